/*
 * A shell window with a fixed caption and one instance.
 */
#pragma once
#include "app/ShellForm.h"

class frmAbout : public ShellForm {
public:
    frmAbout() : ShellForm(QStringLiteral("Kolvane のバージョン情報")) {}
    KOLVANE_FORM_INSTANCE(frmAbout)

};
