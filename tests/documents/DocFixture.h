#pragma once
// A small survey area for the document tests: 北辺県 > 南郡 > 東町 with the
// 大字 上野 (小字 宮前, 川端) and 下野 (小字 森下), two owners and two land
// categories; parcels are added by each test.

#include <QDir>
#include <QVariantList>
#include <functional>
#include <memory>

#include "platform/report/Render.h"
#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "support/Fixture.h"

namespace docfix {

inline void addArea() {
    for (const char* sql : {
             "INSERT INTO 都道府県マスタ (CODE, 都道府県名) VALUES (1, '北辺県')",
             "INSERT INTO 市・郡マスタ (TCD, CODE, 市・郡名) VALUES (1, 2, '南')",
             "INSERT INTO 町・村マスタ (TCD, SCD, CODE, 町・村名) VALUES (1, 2, 3, '東')",
             "INSERT INTO 大字マスタ (TCD, SCD, CCD, CODE, 大字名) VALUES (1, 2, 3, 4, '上野')",
             "INSERT INTO 大字マスタ (TCD, SCD, CCD, CODE, 大字名) VALUES (1, 2, 3, 6, '下野')",
             "INSERT INTO 小字マスタ (TCD, SCD, CCD, OCD, CODE, 小字名) VALUES (1, 2, 3, 4, 5, '宮前')",
             "INSERT INTO 小字マスタ (TCD, SCD, CCD, OCD, CODE, 小字名) VALUES (1, 2, 3, 4, 7, '川端')",
             "INSERT INTO 小字マスタ (TCD, SCD, CCD, OCD, CODE, 小字名) VALUES (1, 2, 3, 6, 1, '森下')",
             "INSERT INTO 地目マスタ (CODE, 地目名, Nm) VALUES ('01', '田', 1)",
             "INSERT INTO 地目マスタ (CODE, 地目名, Nm) VALUES ('02', '畑', 2)",
             "INSERT INTO 所有者マスタ (CODE, 名前, 住所) VALUES (7, '山田太郎', '東町上野一番地')",
             "INSERT INTO 所有者マスタ (CODE, 名前, 住所) VALUES (8, ' 川口花子 ', ' 東町下野二番地 ')",
         })
        MainConnection.execute(QString::fromUtf8(sql));
}

// A started database holding the area, messages answered OK and previews
// recorded without being shown.
inline std::unique_ptr<fixture::StartedDb> startWithArea() {
    fixture::resetSeam();
    fixture::answerMessages(ui::OK);
    ui::seam().preview = [](const ui::PreviewCall&) {};
    auto db = std::make_unique<fixture::StartedDb>();
    addArea();
    return db;
}

// Runs `action`; the document it previewed, or null unless it showed exactly one.
inline const report::Document* previewOf(const std::function<void()>& action) {
    const int before = ui::seam().previewLog.size();
    action();
    return ui::seam().previewLog.size() == before + 1 ? &previewDocument(ui::seam().previewLog.last()) : nullptr;
}

// A before-survey parcel in 上野 宮前 unless told otherwise; returns its CODE.
inline qint64 addParcel(const QString& lot, const QString& area = QStringLiteral("123.45"), qint64 owner = 7,
                        int oaza = 4, int koaza = 5, const QString& category = QStringLiteral("01")) {
    MainConnection.execute(
        "INSERT INTO 筆属性調査前 (都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地目, 地積, 所有者) "
        "VALUES (1, 2, 3, ?, ?, ?, ?, ?, ?)",
        {oaza, koaza, lot, category, area, owner});
    return MainConnection.lastInsertRowId();
}

inline void addAfter(qint64 before, const QString& lot, const QString& area, qint64 owner = 7,
                     const QString& category = QStringLiteral("02")) {
    MainConnection.execute(
        "INSERT INTO 筆属性調査後 (CODE, 都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地目, 地積, 所有者, 後筆数) "
        "SELECT CODE, 都道府県, 市・郡, 町・村, 大字, 小字, ?, ?, ?, ?, 1 FROM 筆属性調査前 WHERE CODE = ?",
        {lot, category, area, owner, before});
}

inline void addCoOwner(qint64 parcel, qint64 who, const QString& name, const QVariant& num, const QVariant& den) {
    MainConnection.execute("INSERT INTO 共有者調査前 (CODE, 共有者CD, 共有者名, 持分分子, 持分分母) VALUES (?, ?, ?, ?, ?)",
                           {parcel, who, name, num, den});
}

inline void addRights(qint64 parcel, const QString& text) {
    MainConnection.execute("INSERT INTO その他権利調査前 (CODE, 権利) VALUES (?, ?)", {parcel, text});
}

// With DOCUMENTS_PDF_DIR set, the documents are also written there for a look.
inline void exportForLook(const report::Document& doc, const QString& name) {
    const QString dir = qEnvironmentVariable("DOCUMENTS_PDF_DIR");
    if (!dir.isEmpty()) report::exportPdf(doc, QDir(dir).filePath(name + ".pdf"));
}

}  // namespace docfix
