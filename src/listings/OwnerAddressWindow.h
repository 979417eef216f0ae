#pragma once
// The landowner address book (土地所有者現住所録): its window, which chooses
// the owners of the parcels before or after the survey and the year of the
// survey district, its print step and its layout.
//
// Controls: TbChik the year of the survey district, between the era (Label2) and "年度";
// Op[0] 調査前, Op[1] 調査後; CmdPri "印刷", CmdEnd "終了".

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class CE土地所有者一覧 : public ui::Form {
public:
    CE土地所有者一覧();
    static CE土地所有者一覧& instance();

    QWidget* Picture1 = nullptr;
    QLabel* Label7 = nullptr;   // the title in the band
    QLabel* Label1 = nullptr;   // "地区名："
    QLabel* Label2 = nullptr;   // the era of the year: "令和"
    QLineEdit* TbChik = nullptr;
    QLabel* Label3 = nullptr;   // "年度"
    QRadioButton* Op[2] = {};   // "調査前", "調査後"
    QPushButton* CmdPri = nullptr;
    QPushButton* CmdEnd = nullptr;

    // "印刷": the work table from the chosen owners, then the preview.
    void CmdPri_Click();
    void CmdEnd_Click() { unload(); }

    // The source rows of each choice, as the print reads them.
    static const QString BeforeOwnersSql;
    static const QString AfterOwnersSql;

protected:
    void Form_Load() override;
    void closeRequested() override { CmdEnd_Click(); }

private:
    void printSteps();
};

class CF土地所有者現住所録 : public report::Layout {
public:
    CF土地所有者現住所録();
    static CF土地所有者現住所録& instance();
};
