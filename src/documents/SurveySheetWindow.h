#pragma once
#include "platform/ui/Form.h"
#include "selection/SelectionWindow.h"

#include <QLabel>
#include <QRadioButton>

// The survey-sheet print window: its entry method sets the variant.
//
// Controls: those of the selection frame and panel (selection/SelectionWindow.h, AreaSelectionPanel.h).
// Op[0] to Op[2] 現地調査用, データ出力用, 所有者希望調査用, never shown.
class CE地籍調査票 : public selection::SelectionWindow {
public:
    CE地籍調査票();
    KOLVANE_FORM_INSTANCE(CE地籍調査票)
    // Shows the window modal over `owner` (the main menu). `GS`: "G" on-site,
    // "S" data output, "SK" owner's wish; other values change nothing.
    void OpenF(const QString& GS, QWidget* owner);
    // The caption OpenF gives the window for `GS` (empty for an unknown one).
    static QString CaptionOf(const QString& GS);
    // The variant: set by OpenF and read by the print, not offered to the user.
    QRadioButton* Op[3] = {};
    QLabel* Lbt = nullptr;  // the title label in the band

protected:
    void resetOwnControls() override;
    // Builds and previews the variant of Op for the selected 小字.
    void PrintSelected() override;
};
