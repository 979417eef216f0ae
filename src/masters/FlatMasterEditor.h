#pragma once
// The flat master editor: one grid over 都道府県, 地目, 所有形態, 所有者 or
// 変更理由マスタ, the master named by its table name, which is also the
// window's caption.
//
// Controls: DBGrid the master's rows, CmdAdd "追加", CmdEnd "終了"; LbSyoU the 性別 key
// ("1:男  2:女"), shown over 所有者マスタ only.

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

namespace ui {
class DataGrid;
}

class MstEdit1 : public ui::Form {
public:
    KOLVANE_FORM_INSTANCE(MstEdit1)

    void OpenL(const QString& MstN);

    ui::DataGrid* DBGrid = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdEnd = nullptr;
    QLabel* LbSyoU = nullptr;

    void CmdAdd_Click();
    void CmdEnd_Click();

    // Grid handlers.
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
    bool IsRebinding = false;
    bool IsAdding = false;
    bool IsClosing = false;

protected:
    void Form_Load() override;
    void closeRequested() override { CmdEnd_Click(); }
    void resizeEvent(QResizeEvent* e) override;

private:
    MstEdit1();
    // The code-less row the closing last warned of: a second 終了 drops it.
    qint64 warnedCodeless_ = -1;
    void ApplyColumnLayout();
    bool isOwner() const;
    // The requery after the last row got its code: the row stays current.
    void requeryKeepingRow();
    // The CODE cell back to its stored code: empty on a new row.
    void blankNewCode();
    bool codeTaken(qint32 code) const;
    QString MstN_;
};
