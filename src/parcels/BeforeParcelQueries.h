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
    return QStringLiteral(
        "INSERT INTO 筆属性Tmp前 (CODE, 都道府県, 市・郡, 町・村, 大字, 小字, 小字名, 地番, 地目, 地目名, 地積, "
        "所有者, 所有者名, 所有形態, 所有形態名, 予備１, 予備２) "
        "SELECT p.CODE, p.都道府県, p.市・郡, p.町・村, p.大字, p.小字, "
        "(SELECT k.小字名 FROM 小字マスタ k WHERE k.TCD=p.都道府県 AND k.SCD=p.市・郡 AND k.CCD=p.町・村 "
        "AND k.OCD=p.大字 AND k.CODE=p.小字 ORDER BY k.rowid LIMIT 1), "
        "p.地番, p.地目, "
        "(SELECT c.地目名 FROM 地目マスタ c WHERE c.CODE=p.地目 ORDER BY c.rowid LIMIT 1), "
        "p.地積, p.所有者, "
        "(SELECT o.名前 FROM 所有者マスタ o WHERE o.CODE=p.所有者 ORDER BY o.rowid LIMIT 1), "
        "p.所有形態, "
        "(SELECT f.所有形態 FROM 所有形態マスタ f WHERE f.CODE=p.所有形態 ORDER BY f.rowid LIMIT 1), "
        "p.予備１, p.予備２ "
        "FROM 筆属性調査前 p");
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
