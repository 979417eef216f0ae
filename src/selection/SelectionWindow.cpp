#include "selection/SelectionWindow.h"

#include "platform/ui/TitleBand.h"
#include "platform/ui/Ui.h"
#include "selection/ErrorReport.h"
#include "services/Session.h"

namespace selection {

SelectionWindow::SelectionWindow(const WindowSpec& spec)
    : ui::Form(nullptr), AreaSelectionPanel(this, spec.rules, spec.layout), spec_(spec) {
    setWindowTitle(spec.caption);
    setTwipsSize(spec.width, spec.height);

    TitleLabel = ui::addTitleBand(this, 495, spec.title);
    Picture1 = TitleLabel->parentWidget();
    if (!spec.titleCentred) {
        TitleLabel->setGeometry(ui::tw(240), 0, width() / 2, ui::tw(495));
        TitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    const QFont buttonFont = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true);
    CmdPri = new QPushButton(QStringLiteral("印刷"), this);
    CmdPri->setGeometry(ui::tw(spec.priLeft), ui::tw(spec.buttonsTop), ui::tw(1050), ui::tw(405));
    CmdPri->setFont(buttonFont);
    CmdEnd = new QPushButton(QStringLiteral("終了"), this);
    CmdEnd->setGeometry(ui::tw(spec.endLeft), ui::tw(spec.buttonsTop), ui::tw(1050), ui::tw(405));
    CmdEnd->setFont(buttonFont);
    connect(CmdPri, &QPushButton::clicked, this, [this] { CmdPri_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });

    if (spec.centredWhenCreated) centreOnScreen();
}

void SelectionWindow::Form_Load() {
    // Closing unloaded the controls: they start again as designed.
    resetPanelControls();
    setWindowTitle(spec_.caption);
    TitleLabel->setText(spec_.title);
    resetOwnControls();
    SettingsRow.close();
    runArmed(this, ErrorSteps{true, spec_.loadRollsBack, LoadCancelled}, [this] { loadSteps(); });
}

void SelectionWindow::loadSteps() {
    ui::setMousePointer(ui::Pointer::Hourglass);
    FillCbT();
    if (spec_.emptyLevelFails && CbT->count() == 0)
        throw db::DbError(db::ErrNoCurrentRow, QStringLiteral("使用されている都道府県がありません"));
    SettingsRow.open(MainConnection, QStringLiteral("SELECT * FROM 初期設定 WHERE Name = ?"), db::LockType::Optimistic,
                     {spec_.settingsName});
    if (SettingsRow.eof())
        throw db::DbError(db::ErrNoCurrentRow,
                          QStringLiteral("初期設定に「%1」の行がありません").arg(spec_.settingsName));
    RestoreArea(SettingsRow.value(QStringLiteral("A")), SettingsRow.value(QStringLiteral("B")),
                SettingsRow.value(QStringLiteral("C")));
    centreOnScreen();
    ui::setMousePointer(ui::Pointer::Default);
}

void SelectionWindow::Form_Unload() { SettingsRow.close(); }

void SelectionWindow::CmdPri_Click() {
    if (CbC->Text().isEmpty()) return;
    if (!HasPrintCondition()) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("印刷する条件が選択されていません"), ui::Exclamation, spec_.warnTitle);
        return;
    }
    BuildPrintEntries();
    DeselectUntickedOaza();
    runArmed(this, ErrorSteps{true, true, PrintCancelled}, [this] { PrintSelected(); });
}

void SelectionWindow::CmdEnd_Click() {
    // A loading that failed before the row was read leaves nothing to save.
    if (SettingsRow.isOpen() && !SettingsRow.eof()) {
        const ChosenArea area = chosenArea();
        bool saved = true;
        try {
            saved = RunUserStep(windowTitle(), CloseCancelled, [&] {
                SettingsRow.cancelUpdate();   // what a busy attempt left
                GuardedTransaction([&] {
                    SettingsRow.setValue(QStringLiteral("A"), area.T);
                    SettingsRow.setValue(QStringLiteral("B"), area.S);
                    SettingsRow.setValue(QStringLiteral("C"), area.C);
                    if (spec_.endClearsOtherColumns) {
                        SettingsRow.setValue(QStringLiteral("D"), -1);
                        SettingsRow.setValue(QStringLiteral("E"), -1);
                        SettingsRow.setValue(QStringLiteral("F"), QString(""));
                        SettingsRow.setValue(QStringLiteral("G"), QString(""));
                    }
                    SettingsRow.update();
                });
            });
        } catch (const std::exception& e) {
            // The area is only a convenience: report, undo, and close anyway,
            // so that a broken row never keeps the user inside the window.
            SettingsRow.cancelUpdate();
            ShowErrorReport(this, e, ErrorSteps{true, true});
        }
        if (!saved) {
            // Cancelled while another program held the database: the window
            // stays open, so "終了" can save the area once it is free.
            SettingsRow.cancelUpdate();
            return;
        }
    }
    unload();
}

}  // namespace selection
