#pragma once
#include "platform/ui/Form.h"
#include "listings/CoOwnerList.h"
#include "selection/SelectionWindow.h"

// The print-condition window of the co-owner name list.
//
// Controls: those of the selection frame and panel (selection/SelectionWindow.h, AreaSelectionPanel.h).
class CE共有者氏名表 : public selection::SelectionWindow {
public:
    CE共有者氏名表();
    KOLVANE_FORM_INSTANCE(CE共有者氏名表)

protected:
    void PrintSelected() override {
        listings::PrintCoOwnerList(listings::ChosenArea(*this), listings::SelectedKoaza(*this), this);
    }
};
