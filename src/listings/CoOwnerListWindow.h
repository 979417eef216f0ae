#pragma once
#include "app/ShellForm.h"

class CE共有者氏名表 : public ShellForm {
public:
    CE共有者氏名表() : ShellForm(QStringLiteral("共有者氏名表")) {}
    KOLVANE_FORM_INSTANCE(CE共有者氏名表)

};
