#pragma once
#include "app/ShellForm.h"

class CE地籍調査票綴 : public ShellForm {
public:
    CE地籍調査票綴() : ShellForm(QStringLiteral("地籍調査票綴")) {}
    KOLVANE_FORM_INSTANCE(CE地籍調査票綴)

};
