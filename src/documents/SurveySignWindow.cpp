/*
 * Passes the area and the still selected 小字 of the selection window to
 * documents::PrintSurveySigns, which fills the sign table and previews it.
 */
#include "documents/SurveySignWindow.h"

#include "documents/SurveySignPrint.h"

namespace {
selection::WindowSpec signSpec() {
    selection::WindowSpec s;
    s.caption = QStringLiteral("一筆地調査標礼");
    s.title = QStringLiteral("一筆地調査票札");
    s.width = 6195;
    s.height = 6165;
    s.settingsName = QStringLiteral("一筆地調査票札");
    s.warnTitle = QStringLiteral("一筆地調査標札印刷");
    s.rules = {selection::PanelFlavor::PrintWindows, true, true};
    return s;
}
}  // namespace

CE一筆地調査標札::CE一筆地調査標札() : SelectionWindow(signSpec()) {}

// A 地積 that is no number ends in a warning there; other errors pass through.
void CE一筆地調査標札::PrintSelected() {
    const selection::ChosenArea a = chosenArea();
    documents::PrintSurveySigns({a.T, a.S, a.C}, documents::SelectedKoaza(PrintEntries), this);
}
