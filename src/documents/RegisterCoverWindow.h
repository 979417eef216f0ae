#pragma once
#include "app/ShellForm.h"

class CE地籍簿表紙 : public ShellForm {
public:
    CE地籍簿表紙() : ShellForm(QStringLiteral("地籍簿表紙")) {}
    KOLVANE_FORM_INSTANCE(CE地籍簿表紙)

};
