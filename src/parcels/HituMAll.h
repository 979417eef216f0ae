/*
 * Adds only a title to ShellForm; it has no behaviour of its own.
 */
#pragma once
#include "app/ShellForm.h"

class HituMAll : public ShellForm {
public:
    HituMAll() : ShellForm(QStringLiteral("調査前筆情報一覧")) {}
    KOLVANE_FORM_INSTANCE(HituMAll)

};
