#pragma once
#include "app/ShellForm.h"

class CE地籍簿 : public ShellForm {
public:
    CE地籍簿() : ShellForm(QStringLiteral("CE地籍簿")) {}
    KOLVANE_FORM_INSTANCE(CE地籍簿)

};
