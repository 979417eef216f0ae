#pragma once
// 現地立会依頼書: witness request letters for one landowner. The user picks
// the area, the owner among the owners of before-survey parcels there, ticks
// the owner's parcels, types the requester and the contacts and chooses a
// stock-phrase set; "印刷" prints one letter per ticked parcel and per
// co-owner of it. The area is remembered in the settings row "現地立会", the
// other inputs in the one-row table 現地立会依頼書.
//
// Controls: CbT, CbS, CbC the 都道府県, 市・郡, 町・村 of 印刷対象地域; TbJusyo, TbNa the owner,
// picked with CmdSyoUL; CmdYpsiki opens the set chosen in CbTeiKei in the phrase editor.

#include "platform/ui/Form.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CheckListView.h"
#include "selection/AreaCombo.h"
#include "platform/ui/ComboList.h"
#include "witness/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class CE現地立会依頼書 : public ui::Form {
public:
    CE現地立会依頼書();
    KOLVANE_FORM_INSTANCE(CE現地立会依頼書)

    // Opens the window modal over `owner` (the main menu) when before-survey
    // parcels exist.
    void OpenL(QWidget* owner);

    QLabel* Picture1 = nullptr;      // title band
    QGroupBox* Frame1 = nullptr;     // "印刷対象地域"
    selection::AreaCombo* CbT = nullptr;
    selection::AreaCombo* CbS = nullptr;
    selection::AreaCombo* CbC = nullptr;
    QPushButton* CmdTiikiTanni = nullptr;  // "地域単位印刷"
    QLineEdit* TbJusyo = nullptr;    // the owner's address (read-only)
    QLineEdit* TbNa = nullptr;       // the owner's name (read-only)
    QPushButton* CmdSyoUL = nullptr; // "リスト"
    QLineEdit* TbIr = nullptr;       // 依頼人
    ui::ComboList* CbTeiKei = nullptr;  // 使用定形文: 名称, item data Ano
    QPushButton* CmdYpsiki = nullptr;        // "確認"
    QLineEdit* TbSyutai = nullptr;   // 実施主体
    QLineEdit* TbKikan = nullptr;    // 実施機関
    // 立会地番: text the parcel's CODE, then the location and the 地番.
    ui::CheckListView* LV = nullptr;
    QPushButton* CmdPri = nullptr;   // "印刷"
    QPushButton* CmdEnd = nullptr;   // "終了"
    QPushButton* CmdHi = nullptr;    // "追加", never shown

    // The chosen owner's 所有者マスタ.CODE, carried with the name box; an
    // owner is chosen while the name box is not empty.
    qint64 OwnerCode = 0;
    bool ownerChosen() const { return !TbNa->text().isEmpty(); }

    // The settings row "現地立会" and the row of 現地立会依頼書, open while
    // the window is shown.
    db::Recordset SettingsRow;
    db::Recordset LetterRow;

    void CbT_Click();
    void CbS_Click();
    void CbC_Click();
    void CmdSyoUL_Click();
    void CmdYpsiki_Click();
    void CmdTiikiTanni_Click();
    void CmdPri_Click();
    void CmdEnd_Click();
    void CmdHi_Click();

    // The owners of the chosen 町・村's parcels, each once: CODE, 名前, 住所.
    QString OwnerPickSql() const;
    QVariantList OwnerPickParams() const;
    // Lists the chosen owner's parcels of the chosen 町・村, unticked.
    void FillOwnerParcelList();
    // Writes the inputs into 現地立会依頼書 and the area into the settings
    // row, in one transaction.
    void SaveInputs();
    // The same writes inside the caller's transaction.
    void WriteInputs();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void closeRequested() override { CmdEnd_Click(); }

private:
    void loadSteps();
    // No owner any more: owner, requester, contacts and the parcel list cleared.
    void dropOwner();
    QVector<db::Row> ownerParcels() const;
    void printSteps();
};
