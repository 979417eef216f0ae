/*
 * Declares a shell window titled マスタ選択 with no further behaviour.
 */
#pragma once
#include "app/ShellForm.h"

class SelectM : public ShellForm {
public:
    SelectM() : ShellForm(QStringLiteral("マスタ選択")) {}
    KOLVANE_FORM_INSTANCE(SelectM)

};
