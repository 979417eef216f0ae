#pragma once
#include "app/ShellForm.h"

class CEその他の権利 : public ShellForm {
public:
    CEその他の権利() : ShellForm(QStringLiteral("所有権以外の権利情報")) {}
    KOLVANE_FORM_INSTANCE(CEその他の権利)

};
