/*
 * Shows a modeless window whose title is the name OpenL receives.
 */
#pragma once
#include "app/ShellForm.h"

class MstEdit4 : public ShellForm {
public:
    MstEdit4() : ShellForm(QStringLiteral("")) {}
    KOLVANE_FORM_INSTANCE(MstEdit4)
    void OpenL(const QString& MstN) {
        setWindowTitle(MstN);
        showModeless();
    }
};
