#pragma once
// 調査前筆情報一覧: every before-survey parcel with the names of its address
// levels, land category, owner and form of ownership, its co-owner flag and
// the text of its other rights, in a read-only grid; "印刷" prints the list.
//
// Controls: DBGrid the list, CmdPri "印刷", CmdEnd "終了".

#include "platform/ui/Form.h"
#include "platform/db/Recordset.h"

#include <QPushButton>
#include <QTableView>

class HituMAll : public ui::Form {
public:
    HituMAll();
    KOLVANE_FORM_INSTANCE(HituMAll)

    // The list's statement, built when the window loads.
    static QString buildParcelListSql();

    QString ParcelListSql;
    db::Recordset ParcelListSource;

    QTableView* DBGrid = nullptr;
    QPushButton* CmdPri = nullptr;
    QPushButton* CmdEnd = nullptr;

    void CmdPri_Click();
    void CmdEnd_Click();
    // Lays the grid and the buttons out for the window's size.
    void Form_Resize();

    // The window's outer size in twips (title bar and borders included), and
    // setting it.
    int outerWidthTwips() const;
    int outerHeightTwips() const;
    void setOuterSizeTwips(int width, int height);

    static constexpr int MinWidth = 3960;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void closeSource();
    class Model;
    Model* model_ = nullptr;
    bool centred_ = false;
};
