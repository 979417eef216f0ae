#pragma once
// A small survey area for the witness-letter tests:
//   都道府県 1 北辺県 > 市・郡 1 南郡 > 町・村 1 東町 (大字 1 上野: 小字 1 宮前, 2 坂下;
//   大字 2 本郷: 小字 1 池田), 町・村 2 西町 (大字 1 川口: 小字 1 中島);
//   市・郡 2 北郡 > 町・村 1 北村; 都道府県 2 西県 > 西市 > 海町.
//   Owners 7 山田太郎, 8 鈴木花子, 9 佐藤一郎; owner 99 has no master row.
//   Parcel 1 (上野 宮前 10, 山田) has the co-owners 鈴木 and 佐藤; parcel 4
//   (本郷 池田 5, 鈴木) has 山田 and a co-owner 55 without a master row.
#include <QTimer>

#include "services/Session.h"
#include "services/PickList.h"
#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"

namespace witnessfixture {

inline void fill() {
    MainConnection.executeScript(R"SQL(
INSERT INTO 都道府県マスタ (CODE,都道府県名) VALUES (1,'北辺県'),(2,'西県'),(3,'未使用県');
INSERT INTO 市・郡マスタ (TCD,CODE,市・郡名) VALUES (1,1,'南郡'),(1,2,'北郡'),(2,1,'西市');
INSERT INTO 町・村マスタ (TCD,SCD,CODE,町・村名) VALUES (1,1,1,'東町'),(1,1,2,'西町'),(1,2,1,'北村'),(2,1,1,'海町');
INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES
  (1,1,1,1,'上野'),(1,1,1,2,'本郷'),(1,1,2,1,'川口'),(1,2,1,1,'山田'),(2,1,1,1,'浜');
INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES
  (1,1,1,1,1,'宮前'),(1,1,1,1,2,'坂下'),(1,1,1,2,1,'池田'),(1,1,2,1,1,'中島'),(1,2,1,1,1,'奥'),(2,1,1,1,1,'磯');
INSERT INTO 所有者マスタ (CODE,名前,住所) VALUES
  (7,'山田太郎','北辺県南郡東町一丁目1番地'),(8,'鈴木花子','北辺県南郡東町二丁目2番地'),(9,'佐藤一郎','西県西市三丁目3番地');
INSERT INTO 筆属性調査前 (CODE,都道府県,市・郡,町・村,大字,小字,地番,所有者) VALUES
  (1,1,1,1,1,1,'10',7),(2,1,1,1,1,1,'2',7),(3,1,1,1,1,2,'*',7),(4,1,1,1,2,1,'5',8),(5,1,1,1,1,2,'3',8),
  (6,1,1,2,1,1,'7',7),(7,1,2,1,1,1,'1',9),(8,2,1,1,1,1,'4',7),(9,1,1,1,1,1,'8',99);
INSERT INTO 共有者調査前 (CODE,共有者CD,共有者名,持分分子,持分分母) VALUES
  (1,8,'鈴木花子',1,3),(1,9,'佐藤一郎',1,3),(4,7,'山田太郎',1,2),(4,55,'幽霊',1,2);
)SQL");
}

inline void setArea(const QVariant& a, const QVariant& b, const QVariant& c) {
    MainConnection.execute("UPDATE 初期設定 SET A=?, B=?, C=? WHERE Name='現地立会'", {a, b, c});
}

// The stored inputs of the letter (one row).
inline void setInputs(const QVariant& owner, const QString& address, const QString& name,
                      const QVariant& phrase = 1, const QString& requester = "東町長",
                      const QString& body = "東町", const QString& agency = "東町測量") {
    MainConnection.execute("DELETE FROM 現地立会依頼書");
    MainConnection.execute(
        "INSERT INTO 現地立会依頼書 (人CD,住所,氏名,依頼人,実施主体,実施機関,定形文番号) VALUES (?,?,?,?,?,?,?)",
        {owner, address, name, requester, body, agency, phrase});
}

inline QVariantList inputs() {
    const auto rows = MainConnection.query(
        "SELECT 人CD,住所,氏名,依頼人,実施主体,実施機関,定形文番号 FROM 現地立会依頼書");
    return rows.isEmpty() ? QVariantList() : QVariantList(rows.first().begin(), rows.first().end());
}

inline QVariantList area() {
    const auto r = MainConnection.query("SELECT A,B,C FROM 初期設定 WHERE Name='現地立会'").value(0);
    return QVariantList(r.begin(), r.end());
}

// Rows of the work table in rowid order, the listed columns joined by "|".
inline QStringList workRows(const QString& columns = "CODE,対象土地の所在,地番,登記名義人,備考,所有者住所,土地CODE,所有者氏名") {
    QStringList out;
    for (const auto& r : MainConnection.query("SELECT " + columns + " FROM 現地立会地番List ORDER BY rowid")) {
        QStringList cells;
        for (const QVariant& v : r) cells << (v.isNull() ? QString("∅") : v.toString());
        out << cells.join('|');
    }
    return out;
}

// Answers the next pick list with a row (an empty row: closed without a pick).
inline void answerPickList(const QVariantList& row) {
    QTimer::singleShot(0, [row] {
        for (int i = 0; i < row.size(); ++i) PickRow[i] = row[i];
        一覧フォーム::instance().unload();
    });
}

// The document of the last preview.
inline const report::Document& lastDocument() { return previewDocument(ui::seam().previewLog.last()); }

}  // namespace witnessfixture
