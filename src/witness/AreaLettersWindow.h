#pragma once
// 現地立会依頼書(地域単位）: witness request letters for every before-survey
// parcel of the ticked 大字 and 小字, one to the owner and one to each
// co-owner, sorted by addressee. Shares the letter, its inputs, the phrase
// sets, the work table and the remembered area with the one-owner window.
//
// Controls: the panel's (selection/AreaLettersPanel.h); CmdYpsiki opens the set chosen in
// CbTeiKei in the phrase editor; TbIr 依頼人, TbSyutai 実施主体, TbKikan 実施機関.

#include "platform/ui/Form.h"
#include "platform/db/Recordset.h"
#include "selection/AreaLettersPanel.h"
#include "platform/ui/ComboList.h"
#include "witness/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class CE地域単位現地立会依頼書 : public ui::Form, public selection::AreaLettersPanel {
public:
    CE地域単位現地立会依頼書();
    KOLVANE_FORM_INSTANCE(CE地域単位現地立会依頼書)

    // Shows the window modal over `owner` (the main menu) when before-survey
    // parcels exist; a window the phrase editor loaded hidden is shown as it is.
    void OpenL(QWidget* owner);

    QLabel* Picture1 = nullptr;      // title band
    QLineEdit* TbIr = nullptr;       // 依頼人
    ui::ComboList* CbTeiKei = nullptr;  // 使用定形文: 名称, item data Ano
    QPushButton* CmdYpsiki = nullptr;        // "確認"
    QLineEdit* TbSyutai = nullptr;   // 実施主体
    QLineEdit* TbKikan = nullptr;    // 実施機関
    QPushButton* CmdPri = nullptr;   // "印刷"
    QPushButton* CmdEnd = nullptr;   // "終了"

    db::Recordset SettingsRow;       // "現地立会", held while the window is loaded
    db::Recordset LetterRow;         // the row of 現地立会依頼書
    // What the last print of this opening stored in 現地立会依頼書: 依頼人,
    // 実施主体, 実施機関 and 定形文番号; empty while nothing was stored.
    QVariantList StoredInputs;

    void CmdYpsiki_Click();
    void CmdPri_Click();
    void CmdEnd_Click();

    // The (大字 row of Lv, 小字 row of Lv2) pairs of the ticked 小字: Lv2
    // lists the 小字 of the ticked 大字 one 大字 after the other.
    QVector<QPair<int, int>> TickedKoaza() const;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void closeRequested() override { CmdEnd_Click(); }

private:
    void loadSteps();
    void showStoredInputs();
    void printSteps();
};
