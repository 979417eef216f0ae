#pragma once
#include "platform/ui/Form.h"
#include "selection/SelectionWindow.h"

// The print-condition window of the parcel survey signs.
//
// Controls: those of the selection frame and panel (selection/SelectionWindow.h, AreaSelectionPanel.h).
class CE一筆地調査標札 : public selection::SelectionWindow {
public:
    CE一筆地調査標札();
    KOLVANE_FORM_INSTANCE(CE一筆地調査標札)

protected:
    // Fills the sign table for the selected 小字 and previews the signs.
    void PrintSelected() override;
};
