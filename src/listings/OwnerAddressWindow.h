#pragma once
#include "app/ShellForm.h"

class CE土地所有者一覧 : public ShellForm {
public:
    CE土地所有者一覧() : ShellForm(QStringLiteral("土地所有者現住所録")) {}
    KOLVANE_FORM_INSTANCE(CE土地所有者一覧)

};
