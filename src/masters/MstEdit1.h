/*
 * Shows a modeless window titled with the master name given to OpenL.
 */
#pragma once
#include "app/ShellForm.h"

class MstEdit1 : public ShellForm {
public:
    MstEdit1() : ShellForm(QStringLiteral("")) {}
    KOLVANE_FORM_INSTANCE(MstEdit1)
    void OpenL(const QString& MstN) {
        setWindowTitle(MstN);
        showModeless();
    }
};
