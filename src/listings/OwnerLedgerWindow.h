#pragma once
#include "app/ShellForm.h"

class CE土地所有者別調書 : public ShellForm {
public:
    CE土地所有者別調書() : ShellForm(QStringLiteral("土地所有者別調書（名寄簿)")) {}
    KOLVANE_FORM_INSTANCE(CE土地所有者別調書)

};
