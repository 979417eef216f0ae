#pragma once
// The after-survey entry: the upper pane shows one before-survey parcel of a
// chosen 小字 (paged through), the lower pane one of its after-survey parcels
// (paged through in creation order) for editing. A parcel the survey found
// without a registered predecessor is stored under a placeholder
// before-survey parcel whose 地番 is "*".
//
// Controls: Cb lists, Tb boxes, Cmd buttons; a trailing 2 marks the after pane (FrG) where both have one.
// Address lists: CbT, CbS, CbC, CbO, CbK 都道府県, 市・郡, 町・村, 大字, 小字 (CbT2 .. CbK2 after).
// Before pane (Frame1): TbChiN 地番, TbChim 地目, TbChiS 地積, TbKyoU 共有者 ("有り"/"無し"), TbSyoU
// 所有者, TbSyoK 所有形態; CmdMKyoU "確認" its co-owners; CmdPre, CmdNext page; ChMNo "調査前地番無し" in PicCh.
// After pane (FrG): CbHen 変更理由, TbGenin 原因及びその日付, TbZNo 地図番号, TbChiN2 地番, CbChiM 地目,
// TbChiS2 地積, TbSyoU2 所有者 (CmdSyoU2 "リスト" picks it), CbSyoK 所有形態, CmdKyoU "共有者情報".
// After paging: CmdPre2, CmdNext2 with TbGrp the shown one's number; TbGcnt 調査後の筆数; CmdUd "更新".

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>

namespace ui {
class ComboList;
}

namespace parcels {

// A text box with the tag, the key and the focus events the window's
// handlers use. KeyPress gets the key code (13 for Enter) and swallows the
// key by setting it to 0.
class TextBox : public QLineEdit {
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString Tag;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void()> GotFocus;
    // Grey (&H00C0C0C0) or the usual window colour behind the text.
    void setGreyBack(bool grey);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

}  // namespace parcels

class MstEdit5 : public ui::Form {
public:
    KOLVANE_FORM_INSTANCE(MstEdit5)

    // Prepares the window (lists, remembered area, first parcel) and shows it
    // modeless; an open window is brought to the front.
    void OpenL();

    // ---- before pane ----
    QGroupBox* Frame1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    ui::ComboList *CbT = nullptr, *CbS = nullptr, *CbC = nullptr, *CbO = nullptr, *CbK = nullptr;
    QLabel *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr;
    parcels::TextBox *TbChiN = nullptr, *TbChim = nullptr, *TbChiS = nullptr, *TbKyoU = nullptr,
                     *TbSyoU = nullptr, *TbSyoK = nullptr;
    QPushButton *CmdMKyoU = nullptr, *CmdPre = nullptr, *CmdNext = nullptr;
    QFrame* PicCh = nullptr;
    QCheckBox* ChMNo = nullptr;

    // ---- after pane ----
    QGroupBox* FrG = nullptr;
    QLabel *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr,
           *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr, *Label21 = nullptr,
           *Label22 = nullptr, *Label23 = nullptr, *Label24 = nullptr, *Label25 = nullptr;
    ui::ComboList *CbHen = nullptr, *CbT2 = nullptr, *CbS2 = nullptr, *CbC2 = nullptr, *CbO2 = nullptr,
                  *CbK2 = nullptr, *CbChiM = nullptr, *CbSyoK = nullptr;
    parcels::TextBox *TbGenin = nullptr, *TbZNo = nullptr, *TbChiN2 = nullptr, *TbChiS2 = nullptr,
                     *TbSyoU2 = nullptr, *TbGrp = nullptr, *TbGcnt = nullptr;
    QPushButton *CmdKyoU = nullptr, *CmdSyoU2 = nullptr, *CmdPre2 = nullptr, *CmdNext2 = nullptr,
                *CmdUd = nullptr;
    QFrame* Line1 = nullptr;

    QPushButton* CmdEnd = nullptr;

    // ---- handlers ----
    void CbT_Click();
    void CbS_Click();
    void CbC_Click();
    void CbO_Click();
    void CbK_Click();
    void CbT2_Click();
    void CbS2_Click();
    void CbC2_Click();
    void CbO2_Click();
    void CbHen_Click();
    void CmdNext_Click();
    void CmdPre_Click();
    void CmdNext2_Click();
    void CmdPre2_Click();
    void CmdUd_Click();
    void TbGcnt_GotFocus();
    void TbGcnt_KeyPress(int& keyAscii);
    void TbChiS2_KeyPress(int& keyAscii);
    void ChMNo_Click();
    void CmdSyoU2_Click();
    void CmdKyoU_Click();
    void CmdMKyoU_Click();
    void CmdEnd_Click();

    // ---- steps ----
    void ShowBeforeParcel();
    void LoadAfterParcels();
    void ShowAfterParcel();
    void ClearBeforePane();
    void ClearAfterPane();
    void ApplyPlaceholderState();

    // ---- members ----
    db::Recordset BeforeParcels;
    int BeforePosition = 0;
    int BeforeCount = 0;
    db::Recordset AfterParcels;
    int AfterPosition = 0;
    int AfterCount = 0;
    db::Recordset SettingsRow;
    bool IsLoading = false;
    bool IsPaging = false;
    struct SavedPane {
        QString texts[6];
        bool pre = false, next = false, mKyoU = false;
    } SavedBeforePane;

    // The user ticked "調査前地番無し" on an ordinary before parcel.
    bool isNewParcelMode() const;

protected:
    void Form_QueryUnload(bool& cancel) override;
    void closeRequested() override { CmdEnd_Click(); }

private:
    MstEdit5();
    void resetForOpening();
    void cascadeBefore(int level);
    void cascadeAfter(int level);
    void selectByData(ui::ComboList* cb, const QVariant& data);
    void moveAfterTo(int position);
    void setAfterArrows();
    void writePane(const QVariant& beforeCode);
    void addAfterCopies(int count, int afterCount);
    // Sets the number of after parcels of the shown before parcel: removes
    // the newest or adds copies of the before parcel, and sets 後筆数 on
    // every sibling, all in one transaction. False when it failed or the
    // user called it off; nothing changed and the user has been told.
    bool changeAfterCount(int count);
    void setSiblingCount(int n);
    void saveNewParcel();
    void reportError(const QString& description);
    void reportError(const db::DbError& e);
    void guarded(const std::function<void()>& body);
    // As guarded, for reads a user starts that may run again as a whole: a
    // busy database asks whether to retry; false when the user called it
    // off (told with `cancelled`) or it failed.
    bool guardedStep(const QString& cancelled, const std::function<void()>& body);
    // The five address lists of a pane, 都道府県 to 小字.
    using Levels = std::array<ui::ComboList*, 5>;
    Levels beforeLevels() const;
    Levels afterLevels() const;
    // The codes chosen in the first `levels` lists.
    static QVariantList codesOf(const Levels& combos, int levels);
    QVariantList beforeCodes(int levels) const;
    QVariantList afterCodes(int levels) const;
    QList<parcels::TextBox*> beforeBoxes() const;
};
