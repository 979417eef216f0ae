/*
 * A titled ShellForm whose OpenL shows it without blocking the caller.
 */
#pragma once
#include "app/ShellForm.h"

class MstEdit5 : public ShellForm {
public:
    MstEdit5() : ShellForm(QStringLiteral("調査後筆属性入力")) {}
    KOLVANE_FORM_INSTANCE(MstEdit5)
    void OpenL() { showModeless(); }
};
