#pragma once
// The address master editor: 市・郡, 町・村, 大字 or 小字マスタ, one level at a
// time, its rows under the parents chosen in the combos above the grid. The
// chosen parents are remembered in the level's row of 初期設定.
//
// Controls: CbT, CbS, CbC, CbO the parent lists 都道府県, 市・郡, 町・村, 大字 in the band PB (as many
// as the level has parents), Label1 to Label4 their captions; CmdAdd "追加", CmdEnd "終了".

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

namespace ui {
class ComboList;
class DataGrid;
}

class MstEdit4 : public ui::Form {
public:
    KOLVANE_FORM_INSTANCE(MstEdit4)

    void OpenL(const QString& MstN);

    QWidget* PB = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    ui::ComboList *CbT = nullptr, *CbS = nullptr, *CbC = nullptr, *CbO = nullptr;
    ui::DataGrid* DBGrid = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdEnd = nullptr;

    void CbT_Click();
    void CbS_Click();
    void CbC_Click();
    void CbO_Click();
    void CmdAdd_Click();
    void CmdEnd_Click();

    void DBGrid_AfterColEdit(int col);
    void DBGrid_BeforeDelete(bool& cancel);
    void DBGrid_BeforeUpdate(bool& cancel);
    void DBGrid_LostFocus();
    void DBGrid_KeyPress(int& keyAscii);
    void DBGrid_Error(int dataError, int& response);
    void DBGrid_RowColChange(int lastRow, int lastCol);
    // Esc on the row 追加 made: it goes again.
    bool DBGrid_DiscardAddedRow();

    QString masterName() const { return MstN_; }
    db::Recordset MasterGridSource;
    db::Recordset SettingsRow;
    bool IsGridBound = false;
    bool IsRebinding = false;
    bool IsAdding = false;

protected:
    void Form_Load() override;
    void closeRequested() override { CmdEnd_Click(); }

public:
    struct Level;

private:
    MstEdit4();
    const Level* level() const;
    int depth() const;
    ui::ComboList* combo(int i) const;
    ui::ComboList* lastParent() const;
    void RestoreParentSelection(const QString& MstN);
    void ApplyColumnLayout();
    void UnbindByEmptyQuery();
    void BindGrid();
    // The level's grid source for the chosen parents, and its parameters.
    QString gridSource() const;
    QVariantList parentCodes() const;
    void cascade(int index);
    void requeryToLastRow();
    QString MstN_;
};
