#pragma once
// The pick list: the rows of a SELECT in a read-only grid; a double-click on
// a row picks it into PickRow and closes the dialog.
//
// Controls: DBGrid the rows, CmdCls "閉じる".

#include "platform/ui/Form.h"
#include "services/Session.h"

#include <QPushButton>

namespace ui {
class DataGrid;
}

class 一覧フォーム : public ui::Form {
public:
    static 一覧フォーム& instance();

    // Shows the rows of `SQRstr` modal over `Frm`, captioned `Cap` & "一覧";
    // returns when the dialog has closed, the pick (if any) in PickRow.
    // `params` are bound to the `?` of SQRstr.
    void OpenFrm(const QString& SQRstr, QWidget* Frm, const QString& Cap, const QVariantList& params = {});

    ui::DataGrid* DBGrid = nullptr;
    QPushButton* CmdCls = nullptr;

    void DBGrid_DblClick();
    void DBGrid_ColResize(int col, bool& cancel);
    void CmdCls_Click();

    // Width of a column and of the window around the columns, in twips.
    static constexpr int ColumnWidth = 1740;

protected:
    void Form_Load() override;
    void closeRequested() override { CmdCls_Click(); }

private:
    一覧フォーム();
    void placeCloseButton();
};
