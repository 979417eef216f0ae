#pragma once
// What the listing prints share: the chosen 小字 as the print steps receive
// them, the fill of 印刷選択List and the pieces of
// SQL and text the listings build their rows with.

#include <QString>
#include "platform/db/Values.h"
#include <QVariant>
#include <QVector>

#include <optional>
#include <string>
#include <string_view>

namespace selection {
class AreaSelectionPanel;
}

namespace listings {

// The chosen 都道府県, 市・郡 and 町・村 codes.
struct AreaCodes {
    qint64 T = -1, S = -1, C = -1;
};

// One 小字 to print, by its 大字 and 小字 codes.
struct KoazaPick {
    qint32 oaza = 0;
    qint32 koaza = 0;
};
using KoazaPicks = QVector<KoazaPick>;

// What a print window's panel hands its print step: the chosen codes of
// CbT, CbS and CbC, and the 小字 of PrintEntries still selected, in entry
// order (after BuildPrintEntries and DeselectUntickedOaza).
AreaCodes ChosenArea(const selection::AreaSelectionPanel& panel);
KoazaPicks SelectedKoaza(const selection::AreaSelectionPanel& panel);

enum class Placeholders { Include, Exclude };

// Empties 印刷選択List and appends, 小字 by 小字 in the order given, the
// before-survey parcels of each with their five codes and 地番, ordered by
// `orderBy` (an ORDER BY list over 筆属性調査前); all in one transaction, so
// that a failure leaves the list as it was.
void FillPrintSelectionList(const AreaCodes& area, const KoazaPicks& picks, Placeholders placeholders,
                            const QString& orderBy);
// The same inside the caller's transaction, for a print that writes all its
// tables in one.
void WritePrintSelectionList(const AreaCodes& area, const KoazaPicks& picks, Placeholders placeholders,
                             const QString& orderBy);

// An SQL condition: the parcel row `alias` of 筆属性調査前 is listed in
// 印刷選択List (all six columns equal). Each selected parcel is then read once
// even where two parcels of one 小字 share a 地番.
QString IsSelectedParcel(const QString& alias);

// An SQL sort key: where the parcel row `alias` first comes in 印刷選択List.
QString SelectionOrder(const QString& alias);

// "LotMain(c), LotBranch(c)": 地番 ordered by the numbers before and after "-".
QString NumericLotOrder(const QString& column);

// The integer part of an area text (up to its first "."; the whole text when
// it has none) and the characters after the first "." ("" when none).
QString AreaIntSql(const QString& column);
QString AreaDecSql(const QString& column);

// A text of the work table's row being stepped, in UTF-8 as stored; no
// value for Null. The walks over a work table compare these with the row
// before without turning them into QString.
using StepText = std::optional<std::string_view>;

// A work-table value equals the text remembered from the row before (Null
// equals nothing).
inline bool SameText(const StepText& v, std::string_view remembered) { return v && *v == remembered; }

// The after-survey parcel last printed in full, as a work table is walked.
struct LastAfterParcel {
    std::string location, lot, cause;
};
// Whether a row's after-survey cells repeat the parcel printed last (with its
// 原因 when that repeats too), from its 原因 and the after parcel's location
// and 地番; `last` follows the rows. A row merged into another parcel
// ("に合筆") never shows the after parcel.
struct RepeatedAfter {
    bool cells = false, cause = false;
};
RepeatedAfter RepeatedAfterCells(LastAfterParcel& last, const StepText& why, std::string_view location,
                                 std::string_view lot);

// A value as printed text: Null as "".
using db::textOf;

}  // namespace listings
