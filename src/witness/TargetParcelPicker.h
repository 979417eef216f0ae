#pragma once
// 対象地番一覧: the before-survey parcels of one landowner in a chosen
// 都道府県 and 市・郡; "登録" adds the selected parcels to the witness
// letters' work table 現地立会地番List, each parcel once.
//
// Controls: CbT 都道府県, CbS 市・郡; List the parcels; CmdPri "登録", CmdEnd "閉じる".

#include "platform/ui/Form.h"
#include "platform/db/Recordset.h"
#include "selection/AreaCombo.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

class 一覧表示用フォーム2 : public ui::Form {
public:
    一覧表示用フォーム2();
    KOLVANE_FORM_INSTANCE(一覧表示用フォーム2)

    // Lists the parcels of the owner SyoCD and shows the window modal over
    // the one-owner letter window.
    void OpenL(qint64 SyoCD);

    QLabel* Label1 = nullptr;   // "都道府県名"
    QLabel* Label2 = nullptr;   // "市・郡名"
    selection::AreaCombo* CbT = nullptr;
    selection::AreaCombo* CbS = nullptr;
    // One item per parcel: location, a full-width space, the 地番, then,
    // out of view, the owner's name and the parcel's CODE; item data CODE.
    QListWidget* List = nullptr;
    QPushButton* CmdPri = nullptr;   // "登録"
    QPushButton* CmdEnd = nullptr;   // "閉じる"

    qint64 SyoCD = 0;
    db::Recordset SettingsRow;

    void CbT_Click();
    void CbS_Click();
    void CmdPri_Click();
    void CmdEnd_Click();

    // What an item registers, kept with the item.
    enum ItemRole { CodeRole = Qt::UserRole, LocationRole, LotRole, NameRole };

protected:
    // Saves the chosen 都道府県 and 市・郡 on every close.
    void Form_Unload() override;
    void closeRequested() override { CmdEnd_Click(); }
};
