#pragma once
#include "platform/ui/Form.h"
#include "listings/Register.h"
#include "selection/SelectionWindow.h"

#include <QRadioButton>

// The print-condition window of the draft cadastral register.
//
// Controls: those of the selection frame and panel (selection/SelectionWindow.h, AreaSelectionPanel.h).
class CE地籍簿 : public selection::SelectionWindow {
public:
    CE地籍簿();
    KOLVANE_FORM_INSTANCE(CE地籍簿)
    // Op[0] "字順に印刷" (on when the window opens), Op[1] "異動理由毎に印刷".
    QRadioButton* Op[2] = {};

protected:
    void PrintSelected() override {
        listings::PrintRegister(listings::ChosenArea(*this), listings::SelectedKoaza(*this), Op[1]->isChecked() ? 1 : 0, this);
    }
    void resetOwnControls() override { Op[0]->setChecked(true); }
};
