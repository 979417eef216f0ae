/*
 * Runs the modal window that prints the survey sheets in one of three variants. OpenF turns its
 * code into a checked radio button and a matching title, and PrintSelected later reads that button
 * back, so the hidden buttons carry the variant from opening to printing. The tables and the
 * preview are left to documents::PrintSurveySheets.
 */
#include "documents/SurveySheetWindow.h"

#include "documents/SurveySheetPrint.h"
#include "platform/ui/Ui.h"

namespace {
selection::WindowSpec sheetSpec() {
    selection::WindowSpec s;
    s.caption = QStringLiteral("地籍調査票");
    s.title = QStringLiteral("地籍調査票");
    s.width = 6150;
    s.height = 6165;
    s.centredWhenCreated = true;
    s.settingsName = QStringLiteral("一筆地調査票札");
    s.loadRollsBack = false;
    s.warnTitle = QStringLiteral("地籍調査票印刷");
    s.rules = {selection::PanelFlavor::PrintWindows, true, true};
    s.layout.lv2Left = 3195;
    s.priLeft = 3660;
    s.endLeft = 4875;
    return s;
}
}  // namespace

CE地籍調査票::CE地籍調査票() : SelectionWindow(sheetSpec()) {
    Lbt = TitleLabel;
    const char* texts[3] = {"現地調査用", "データ出力用", "所有者希望調査用"};
    for (int i = 0; i < 3; ++i) {
        // The shared parent Picture1 makes these buttons exclusive in Qt, so checking one clears
        // the others.
        Op[i] = new QRadioButton(QString::fromUtf8(texts[i]), Picture1);
        Op[i]->setVisible(false);
    }
}

void CE地籍調査票::resetOwnControls() {
    // As designed: the data-output variant, whose title is the design caption.
    Op[1]->setChecked(true);
}

QString CE地籍調査票::CaptionOf(const QString& GS) {
    if (GS == QLatin1String("G")) return QStringLiteral("地籍調査票　現地調査用");
    if (GS == QLatin1String("S")) return QStringLiteral("地籍調査票");
    if (GS == QLatin1String("SK")) return QStringLiteral("地籍調査票　所有者希望調査用");
    return QString();
}

void CE地籍調査票::OpenF(const QString& GS, QWidget* owner) {
    load();  // the window's loading runs before the caption is set
    const QString cap = CaptionOf(GS);
    int op = -1;
    if (GS == QLatin1String("G"))
        op = 0;
    else if (GS == QLatin1String("S"))
        op = 1;
    else if (GS == QLatin1String("SK"))
        op = 2;
    // CaptionOf returns an empty text for the same codes that leave op at -1, so a new code needs
    // a branch in both places.
    if (op >= 0) {
        Op[op]->setChecked(true);
        setWindowTitle(cap);
        Lbt->setText(cap);
    }
    showModal(owner);
}

void CE地籍調査票::PrintSelected() {
    // Data output stands unless Op[0] or Op[2] is checked. Nothing is caught here, so print errors
    // reach the caller.
    documents::SheetVariant v = documents::SheetVariant::DataOutput;
    if (Op[0]->isChecked()) v = documents::SheetVariant::OnSite;
    else if (Op[2]->isChecked()) v = documents::SheetVariant::OwnersWish;
    const selection::ChosenArea a = chosenArea();
    documents::PrintSurveySheets(v, {a.T, a.S, a.C}, documents::SelectedKoaza(PrintEntries), this);
}
