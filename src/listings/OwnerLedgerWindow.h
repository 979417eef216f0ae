#pragma once
#include "platform/ui/Form.h"
#include "listings/OwnerLedger.h"
#include "selection/SelectionWindow.h"

// The print-condition window of the per-landowner statement (名寄簿).
//
// Controls: those of the selection frame and panel (selection/SelectionWindow.h, AreaSelectionPanel.h).
class CE土地所有者別調書 : public selection::SelectionWindow {
public:
    CE土地所有者別調書();
    KOLVANE_FORM_INSTANCE(CE土地所有者別調書)

protected:
    void PrintSelected() override {
        listings::PrintOwnerLedger(listings::ChosenArea(*this), listings::SelectedKoaza(*this), this);
    }
};
