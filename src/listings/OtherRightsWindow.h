#pragma once
#include "platform/ui/Form.h"
#include "listings/OtherRights.h"
#include "selection/SelectionWindow.h"

// The print-condition window of the rights other than ownership.
//
// Controls: those of the selection frame and panel (selection/SelectionWindow.h, AreaSelectionPanel.h).
class CEその他の権利 : public selection::SelectionWindow {
public:
    CEその他の権利();
    KOLVANE_FORM_INSTANCE(CEその他の権利)

protected:
    void PrintSelected() override {
        listings::PrintOtherRights(listings::ChosenArea(*this), listings::SelectedKoaza(*this), this);
    }
};
