#pragma once
// A small survey area for the before-survey editor and its sub-editors:
// 北海道 > 札幌市 > 中央区 > 大森 (two parcels and a placeholder) and 谷地頭 (one
// parcel), with the masters the pick lists read.

#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "parcels/BeforeSurveyEditor.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
#include "support/Fixture.h"

namespace beforefix {

inline void seedArea() {
    MainConnection.executeScript(
        "INSERT INTO 都道府県マスタ (CODE,都道府県名) VALUES (1,'北海道'),(2,'青森県');"
        "INSERT INTO 市・郡マスタ (TCD,CODE,市・郡名) VALUES (1,1,'札幌市'),(2,1,'青森市');"
        "INSERT INTO 町・村マスタ (TCD,SCD,CODE,町・村名) VALUES (1,1,1,'中央区');"
        "INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES (1,1,1,5,'大森'),(1,1,1,6,'谷地頭');"
        "INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES (1,1,1,5,1,'上'),(1,1,1,5,2,'下'),(1,1,1,6,1,'東');"
        "INSERT INTO 地目マスタ (CODE,地目名,Nm) VALUES ('01','田',1),('02','畑',2);"
        "INSERT INTO 所有者マスタ (CODE,名前,カナ) VALUES (1,'青木一郎','ｱｵｷ'),(2,'加藤花子','ｶﾄｳ'),(3,'石田','ｲｼﾀﾞ');"
        "INSERT INTO 所有形態マスタ (CODE,所有形態) VALUES (1,'個人'),(2,'共有');"
        "INSERT INTO 筆属性調査前 (CODE,都道府県,市・郡,町・村,大字,小字,地番,地目,地積,所有者,所有形態,予備１,予備２) VALUES "
        "(1,1,1,1,5,1,'1','01','100',1,1,NULL,NULL),"
        "(2,1,1,1,5,2,'2','02','200',2,2,NULL,'有り'),"
        "(3,1,1,1,5,1,'*',NULL,NULL,NULL,NULL,NULL,NULL),"
        "(4,1,1,1,6,1,'10','09','50',7,1,NULL,NULL);"
        "INSERT INTO 共有者調査前 (CODE,共有者CD,共有者名,持分分子,持分分母) VALUES (2,1,'青木一郎',1,2);");
}

inline int count(const QString& sql, const QVariantList& params = {}) {
    return MainConnection.scalar(sql, params).toInt();
}

using fixture::messages;

// Reading and moving in the before-survey editor's grid by column name.
struct EditorGrid {
    Mstedit2* w = nullptr;
    ui::DataGrid* grid() { return w->DBGrid; }
    int col(const char* name) { return grid()->columnIndex(QString::fromUtf8(name)); }
    void at(int row, const char* column) { grid()->setCurrentCell(row, col(column)); }
    QString cell(int row, const char* column) { return grid()->cellText(row, col(column)); }
    QStringList column(const char* name) {
        QStringList s;
        for (int r = 0; r < grid()->rowCount(); ++r) s << cell(r, name);
        return s;
    }
};

// Runs `inside` once the modal window that `open` shows is up; `close`
// closes it when `inside` left it open.
template <class W>
void whileModal(W& w, const std::function<void()>& open, const std::function<void(W&)>& inside) {
    QTimer::singleShot(0, [&w, inside] {
        inside(w);
        if (w.isLoaded()) w.CmdEnd_Click();
    });
    open();
}

// A test of a sub-editor W of the before-survey editor: a fresh database
// with the area above, messages answered OK; the editor is closed after
// each test.
template <class W>
struct SubEditorTest {
    std::unique_ptr<fixture::StartedDb> db;
    Mstedit2* before = nullptr;
    W* w = nullptr;

    void start() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        seedArea();
        before = &Mstedit2::instance();
        w = &W::instance();
    }
    void stop() {
        if (before->isLoaded()) before->CmdEnd_Click();
        db.reset();
    }
};

}  // namespace beforefix
