#pragma once
#include "app/ShellForm.h"

class CE一筆地調査標札 : public ShellForm {
public:
    CE一筆地調査標札() : ShellForm(QStringLiteral("一筆地調査標礼")) {}
    KOLVANE_FORM_INSTANCE(CE一筆地調査標札)

};
