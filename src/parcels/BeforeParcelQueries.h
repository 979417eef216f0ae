#pragma once
// The two action queries of the before-survey editor's working copy. Both
// copy whole tables in one statement; the caller runs each inside
// GuardedTransaction.

#include <QString>

namespace parcels {

// Appends to 筆属性Tmp前 one row for every row of 筆属性調査前 (the "*"
// placeholders included), same CODE and values, with the names of its
// 小字, 地目, 所有者 and 所有形態 looked up in their masters; a code without a
// master row leaves that name empty. A master with two rows of one code
// still gives one row per parcel.
inline QString 調査前Tmp書込み() {
    // Each master is joined through its first row (lowest rowid) per code, so
    // that the names come in one pass over the parcels instead of a look-up
    // per parcel and name. The "+" keeps the first rows a test on the row the
    // key index found: as an index term the list of first rows would be
    // walked for every parcel.
    const auto firstRows = [](const char* table, const char* key, const char* name) {
        return QStringLiteral("(SELECT %2, %3 FROM %1 WHERE +rowid IN (SELECT min(rowid) FROM %1 GROUP BY %2))")
            .arg(QString::fromUtf8(table), QString::fromUtf8(key), QString::fromUtf8(name));
    };
    return QStringLiteral(
               "INSERT INTO 筆属性Tmp前 (CODE, 都道府県, 市・郡, 町・村, 大字, 小字, 小字名, 地番, 地目, 地目名, 地積, "
               "所有者, 所有者名, 所有形態, 所有形態名, 予備１, 予備２) "
               "SELECT p.CODE, p.都道府県, p.市・郡, p.町・村, p.大字, p.小字, k.小字名, p.地番, p.地目, c.地目名, "
               "p.地積, p.所有者, o.名前, p.所有形態, f.所有形態, p.予備１, p.予備２ "
               "FROM 筆属性調査前 p "
               "LEFT JOIN %1 k ON k.TCD=p.都道府県 AND k.SCD=p.市・郡 AND k.CCD=p.町・村 AND k.OCD=p.大字 "
               "AND k.CODE=p.小字 "
               "LEFT JOIN %2 c ON c.CODE=p.地目 "
               "LEFT JOIN %3 o ON o.CODE=p.所有者 "
               "LEFT JOIN %4 f ON f.CODE=p.所有形態 "
               "ORDER BY p.CODE")
        .arg(firstRows("小字マスタ", "TCD, SCD, CCD, OCD, CODE", "小字名"), firstRows("地目マスタ", "CODE", "地目名"),
             firstRows("所有者マスタ", "CODE", "名前"), firstRows("所有形態マスタ", "CODE", "所有形態"));
}

// Appends to 筆属性調査前 one row for every row of 筆属性Tmp前, same CODE and
// stored columns (the names are for display only and stay behind).
inline QString 変更筆属性登録前() {
    return QStringLiteral(
        "INSERT INTO 筆属性調査前 (CODE, 都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地目, 地積, 所有者, 所有形態, "
        "予備１, 予備２) "
        "SELECT CODE, 都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地目, 地積, 所有者, 所有形態, 予備１, 予備２ "
        "FROM 筆属性Tmp前");
}

}  // namespace parcels
