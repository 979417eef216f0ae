/*
 * A titled ShellForm whose OpenL ignores its argument and shows it modeless.
 */
#pragma once
#include "app/ShellForm.h"

class Mstedit2 : public ShellForm {
public:
    Mstedit2() : ShellForm(QStringLiteral("調査前筆属性入力")) {}
    KOLVANE_FORM_INSTANCE(Mstedit2)
    void OpenL(const QString& ZnGo) {
        (void)ZnGo;
        showModeless();
    }
};
