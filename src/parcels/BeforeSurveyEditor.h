#pragma once
// The before-survey parcel editor: the parcels of one 大字 at a time in a
// grid. It works on the working copy 筆属性Tmp前, filled from 筆属性調査前
// when the window opens and written back as one transaction when it closes.
// Co-owners, other rights and the after-survey parcels of a deleted parcel
// change at once in their own tables.
//
// Controls: CbT, CbS, CbC, CbO the 都道府県, 市・郡, 町・村, 大字 lists in the band Picture1; DBGrid the
// parcels; List the codes for the grid's current column (the owners of the letter chosen in Kana
// for 所有者), a double-click enters one in the cell; CmdDel "地番データ削除", CmdKyoU "共有者情報",
// CmdEtc "その他の権利", CmdAdd "追加", CmdEnd "終了".

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "parcels/KanaOwnerPicker.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

namespace ui {
class ComboList;
class DataGrid;
}

class Mstedit2 : public ui::Form {
public:
    KOLVANE_FORM_INSTANCE(Mstedit2)

    // Prepares and shows the window modeless and maximised; ZnGo is "Z".
    // On a window that is already open it only brings it to the front, so
    // the edits in its working copy stay.
    void OpenL(const QString& ZnGo);

    QWidget* Picture1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    ui::ComboList *CbT = nullptr, *CbS = nullptr, *CbC = nullptr, *CbO = nullptr;
    ui::DataGrid* DBGrid = nullptr;
    QListWidget* List = nullptr;
    std::unique_ptr<KanaOwnerPicker> Kana;   // FraK, CbKana, CmdKana
    QPushButton *CmdAdd = nullptr, *CmdDel = nullptr, *CmdKyoU = nullptr, *CmdEtc = nullptr, *CmdEnd = nullptr;

    void CbT_Click();
    void CbS_Click();
    void CbC_Click();
    void CbO_Click();
    void List_DblClick();
    void CmdAdd_Click();
    void CmdDel_Click();
    void CmdKyoU_Click();
    void CmdEtc_Click();
    void CmdEnd_Click();

    void DBGrid_BeforeDelete(bool& cancel);
    void DBGrid_BeforeUpdate(bool& cancel);
    void DBGrid_BeforeColUpdate(int col, QString& text, bool& cancel);
    void DBGrid_Error(int dataError, int& response);
    void DBGrid_KeyPress(int& keyAscii);
    void DBGrid_LostFocus() {}
    void DBGrid_RowColChange(int lastRow, int lastCol);
    // Esc on the row 追加 made: it goes again, with the keys it took.
    bool DBGrid_DiscardAddedRow();

    // Hides the code columns and captions 予備１ / 予備２.
    void LayOutParcelColumns();

    // Writes `mark` ("有り" or empty) into the cell of the column captioned
    // `caption` ("共有者", "その他の権利") of the grid's current row; the
    // grid saves it with the row. Nothing when no parcel row is current.
    void markCurrentParcel(const QString& caption, const QString& mark);

    QString SurveyMode;
    db::Recordset ParcelGridSource;
    db::Recordset SettingsRow;
    bool IsGridBound = false;
    bool IsAdding = false;
    bool IsRebinding = false;
    int DeleteConfirmed = 0;
    // The working copy was filled at this opening: only then may the
    // closing write it back.
    bool WorkingCopyReady = false;

    // Outer size of the window below which the resize rule enlarges it (twips).
    static constexpr int MinWidth = 12780;
    static constexpr int MinHeight = 8685;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    // The close box, Alt+F4 and the window manager close as "終了" does.
    void closeRequested() override { CmdEnd_Click(); }
    void resizeEvent(QResizeEvent* e) override;

private:
    Mstedit2();
    void Form_Resize();
    void fillList(const QString& sql, const QVariantList& params, const QString& nameColumn);
    void RestoreArea();
    void UnbindByEmptyQuery();
    void cascadeFrom(int index);
    // The row's pending edit goes into the working copy before the grid's
    // rows are taken away; one refused or not taken is given up.
    void saveRowBeforeRebinding();
    QVariantList chosenCodes(int levels) const;
    // Builds the working copy afresh from 筆属性調査前, marked as this
    // program's. False when it failed; the user has been told.
    bool RefreshWorkingCopy();
    // The working copy still holds rows at the opening: an earlier session
    // ended without its write-back (the program was killed, the machine
    // lost power, the write-back failed, or another program has it). When
    // they differ from what a rebuild would give, the user is asked; true
    // when the user keeps them.
    bool RestoreLeftoverWorkingCopy();
    // Marks the kept working copy as this program's.
    bool TakeOverWorkingCopy();
    // The settings row and the write-back of the working copy, one
    // transaction. A copy that is not this program's is never written.
    // False when the database stayed busy and the user answered
    // "キャンセル": nothing was written.
    bool WriteBackWorkingCopy();
    // Sets the settings row from the combos and updates it; throws.
    void SaveSettingsRow();
    // Deletes one parcel with everything that hangs on it (co-owners, other
    // rights, after-survey parcels and their co-owners), its stored row and
    // its working-copy row, all in one transaction: a crash or a failure
    // leaves either the whole parcel or nothing of it. False when it
    // failed; the user has been told.
    bool DeleteParcel(qint64 code);
    void ParcelCascadeDelete(qint64 code);
    qint64 NextParcelCode();
    // The parcel 追加 made last and the key counters as they stood before.
    struct AddedParcel {
        qint64 code = -1;
        QVariant countersBefore[2];
    };
    AddedParcel LastAdded;
    bool gridShowsParcels() const;
    QString cellText(const QString& column) const;
    void requeryToLastRow();
};
