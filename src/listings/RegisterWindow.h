#pragma once
#include "app/ShellForm.h"
#include "selection/SelectionWindow.h"

#include <QRadioButton>

// The print-condition window of the draft cadastral register.
class CE地籍簿 : public selection::SelectionWindow {
public:
    CE地籍簿();
    KOLVANE_FORM_INSTANCE(CE地籍簿)
    // Op[0] "字順に印刷" (on when the window opens), Op[1] "異動理由毎に印刷".
    QRadioButton* Op[2] = {};

protected:
    void resetOwnControls() override { Op[0]->setChecked(true); }
};
