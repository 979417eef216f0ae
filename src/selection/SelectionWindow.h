#pragma once
// A print-condition window that carries the selection panel: its frame (title
// band, "印刷" and "終了"), its loading step, which restores the remembered
// area from its row of 初期設定, and its closing step, which saves it.
//
// Controls: Picture1 the title band, TitleLabel its text; CmdPri "印刷", CmdEnd "終了".

#include <QLabel>
#include <QPushButton>

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "selection/AreaSelectionPanel.h"

namespace selection {

struct WindowSpec {
    QString caption;       // as designed
    QString title;         // text of the title band
    bool titleCentred = true;
    int width = 6195, height = 6165;  // twips
    bool centredWhenCreated = false;
    QString settingsName;  // 初期設定.Name
    bool endClearsOtherColumns = false;  // "終了" also writes D, E := -1 and F, G := ""
    bool loadRollsBack = false;          // the loading's error box rolls back an open transaction
    // The loading fails when no 都道府県 is in use at all. A remembered area
    // gone stale opens quietly in every window, the gone level unchosen.
    bool emptyLevelFails = false;
    QString warnTitle;     // title of "印刷する条件が選択されていません"
    PanelRules rules;
    PanelLayout layout;
    int buttonsTop = 5595;
    int priLeft = 3690, endLeft = 4905;
};

class SelectionWindow : public ui::Form, public AreaSelectionPanel {
public:
    explicit SelectionWindow(const WindowSpec& spec);

    QWidget* Picture1 = nullptr;   // the title band
    QLabel* TitleLabel = nullptr;  // the title in the band
    QPushButton* CmdPri = nullptr;
    QPushButton* CmdEnd = nullptr;

    // The window's row of 初期設定, open from the loading until the window closes.
    db::Recordset SettingsRow;

    // "印刷": nothing while no 町・村 is chosen; the warning when nothing is
    // selected; else PrintEntries is built, narrowed to the ticked 大字 and
    // handed to the window's print step.
    void CmdPri_Click();
    // "終了": saves the area to the settings row and closes the window.
    void CmdEnd_Click();

    const WindowSpec& spec() const { return spec_; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void closeRequested() override { CmdEnd_Click(); }

    // The window's own print work over the selected PrintEntries.
    virtual void PrintSelected() {}
    // The window's own controls back to their design state (each loading).
    virtual void resetOwnControls() {}

private:
    void loadSteps();
    WindowSpec spec_;
};

}  // namespace selection
