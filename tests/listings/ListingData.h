#pragma once
// A small survey area for the listing tests: 北辺県 南郡 東町 with the 大字
// 上野 (4: 小字 宮前 5 and 川端 7) and 下野 (6: 小字 宮前 5), the land
// categories 田 and 宅地, and helpers that add owners, parcels before and
// after the survey, co-owners and rights.

#include <QVariant>
#include <stdexcept>

#include "listings/PrintSelection.h"
#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "support/Fixture.h"

#include <memory>

namespace data {

inline const listings::AreaCodes Area{1, 2, 3};
inline const listings::KoazaPick Miyamae{4, 5}, Kawabata{4, 7}, ShimoMiyamae{6, 5};

inline void addMasters() {
    for (const char* sql : {
             "INSERT INTO 都道府県マスタ (CODE, 都道府県名) VALUES (1, '北辺県')",
             "INSERT INTO 市・郡マスタ (TCD, CODE, 市・郡名) VALUES (1, 2, '南郡')",
             "INSERT INTO 町・村マスタ (TCD, SCD, CODE, 町・村名) VALUES (1, 2, 3, '東町')",
             "INSERT INTO 大字マスタ (TCD, SCD, CCD, CODE, 大字名) VALUES (1, 2, 3, 4, '上野')",
             "INSERT INTO 大字マスタ (TCD, SCD, CCD, CODE, 大字名) VALUES (1, 2, 3, 6, '下野')",
             "INSERT INTO 小字マスタ (TCD, SCD, CCD, OCD, CODE, 小字名) VALUES (1, 2, 3, 4, 5, '宮前')",
             "INSERT INTO 小字マスタ (TCD, SCD, CCD, OCD, CODE, 小字名) VALUES (1, 2, 3, 4, 7, '川端')",
             "INSERT INTO 小字マスタ (TCD, SCD, CCD, OCD, CODE, 小字名) VALUES (1, 2, 3, 6, 5, '宮前')",
             "INSERT INTO 地目マスタ (CODE, 地目名, Nm) VALUES ('01', '田', 1)",
             "INSERT INTO 地目マスタ (CODE, 地目名, Nm) VALUES ('02', '宅地', 2)",
             "INSERT INTO 変更理由マスタ (CODE, 変更理由) VALUES (1, '分筆')",
             "INSERT INTO 変更理由マスタ (CODE, 変更理由) VALUES (2, '合筆')",
         })
        MainConnection.execute(QString::fromUtf8(sql));
}

// A fresh started database holding the masters of the area, messages
// answered with OK and previews taken without showing them.
inline std::unique_ptr<fixture::StartedDb> freshArea() {
    fixture::resetSeam();
    fixture::answerMessages(ui::OK);
    ui::seam().preview = [](const ui::PreviewCall&) {};
    auto db = std::make_unique<fixture::StartedDb>();
    addMasters();
    return db;
}

inline void owner(int code, const QString& name, const QString& kana = QString(),
                  const QVariant& address = QVariant(), const QVariant& sex = QVariant()) {
    MainConnection.execute(
        "INSERT INTO 所有者マスタ (CODE, 名前, カナ, 郵便番号, 住所, 性別, 生年月日, TEL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {code, name, kana, QStringLiteral("100-000%1").arg(code), address, sex, QStringLiteral("S10.1.%1").arg(code),
         QStringLiteral("01-%1").arg(code)});
}

struct Parcel {
    listings::KoazaPick at = Miyamae;
    QString lot;
    int owner = 1;
    QVariant area = QStringLiteral("100");
    QVariant yobi2;
    QString category = QStringLiteral("01");
};

inline qint64 before(const Parcel& p) {
    MainConnection.execute(
        "INSERT INTO 筆属性調査前 (都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地目, 地積, 所有者, 予備２)"
        " VALUES (1, 2, 3, ?, ?, ?, ?, ?, ?, ?)",
        {p.at.oaza, p.at.koaza, p.lot, p.category, p.area, p.owner, p.yobi2});
    return MainConnection.lastInsertRowId();
}

inline qint64 after(qint64 parcel, const Parcel& p, const QVariant& cause = QVariant(),
                    const QVariant& reason = QVariant(), const QVariant& map = QVariant()) {
    MainConnection.execute(
        "INSERT INTO 筆属性調査後 (CODE, 都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地目, 地積, 所有者, 原因, 変更理由, 地図番号)"
        " VALUES (?, 1, 2, 3, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {parcel, p.at.oaza, p.at.koaza, p.lot, p.category, p.area, p.owner, cause, reason, map});
    return MainConnection.lastInsertRowId();
}

inline void coOwner(qint64 parcel, const QVariant& cd, const QString& name, const QVariant& num,
                    const QVariant& den, const QVariant& remark = QVariant()) {
    MainConnection.execute(
        "INSERT INTO 共有者調査前 (CODE, 共有者CD, 共有者名, 持分分子, 持分分母, 備考) VALUES (?, ?, ?, ?, ?, ?)",
        {parcel, cd, name, num, den, remark});
}

// The rows of a table (or SELECT) as texts, Null as "<null>".
inline QStringList rowsOf(const QString& sql) {
    QStringList out;
    for (const db::Row& r : MainConnection.query(sql)) {
        QStringList cells;
        for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The document of the last preview.
inline const report::Document& lastDocument() {
    if (ui::seam().previewLog.isEmpty()) throw std::runtime_error("no preview");
    return previewDocument(ui::seam().previewLog.last());
}

// Texts of the messages shown so far.
inline QStringList messages() {
    QStringList out;
    for (const ui::MsgCall& m : ui::seam().msgLog) out << m.title + QStringLiteral(": ") + m.text;
    return out;
}

}  // namespace data
