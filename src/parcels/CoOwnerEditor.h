#pragma once
// The co-owner editor of one parcel: who the co-owners are (picked from the
// kana-indexed owner list) and their shares. Rows are written as the grid
// saves them; "終了" sweeps the rows left without a co-owner and, for a
// before-survey parcel, tells the before-survey grid whether the parcel
// now has co-owners.
//
// Controls: DBGrid the co-owners and their shares; SList the owners of the letter chosen in Kana,
// a double-click enters one in the grid; CmdAdd "追加", CmdEnd "終了".

#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "parcels/KanaOwnerPicker.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

namespace ui {
class DataGrid;
}

class EditKyoU : public ui::Form {
public:
    KOLVANE_FORM_INSTANCE(EditKyoU)

    // Co-owners of the before-survey parcel CODE ("Z") or of the after-survey
    // parcel whose CODE2 is CODE ("G"); modal, returns when closed.
    void OpenL(qint64 CODE, const QString& ZnGo);

    ui::DataGrid* DBGrid = nullptr;
    QListWidget* SList = nullptr;
    std::unique_ptr<KanaOwnerPicker> Kana;   // FraK, CbKana, CmdKana
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdEnd = nullptr;

    void CmdAdd_Click();
    void CmdEnd_Click();
    void SList_DblClick();
    void DBGrid_BeforeUpdate(bool& cancel);
    void DBGrid_Error(int dataError, int& response);
    void DBGrid_RowColChange(int lastRow, int lastCol);
    // Esc on the row 追加 made: it goes again.
    bool DBGrid_DiscardAddedRow();

    QString ParcelCodeText;
    QString SurveyMode;
    db::Recordset CoOwnerGridSource;
    bool IsRebinding = false;
    bool IsAdding = false;

    // The co-owner table of the mode: 共有者調査前 for "Z", else 共有者調査後.
    QString coOwnerTable() const;

protected:
    void closeRequested() override { CmdEnd_Click(); }

private:
    EditKyoU();
    void ApplyColumnSettings();
    bool gridShowsCoOwners() const;
};
