#pragma once
// The print step of the cadastral survey sheets: the chosen parcels into
// 印刷選択List, the work table of each variant, and the location index the
// data-output sheet looks its parcels up in.

#include "selection/AreaSelectionPanel.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <utility>

class QWidget;

namespace documents {

// The chosen 都道府県, 市・郡 and 町・村.
struct AreaCodes {
    qint64 T = -1, S = -1, C = -1;
};

// One 小字 to print, by its 大字 and its own code, in print order.
struct KoazaChoice {
    qint32 oaza = 0;
    qint32 koaza = 0;
};

// The entries of the panel's print list that are still selected, in entry order.
QVector<KoazaChoice> SelectedKoaza(const selection::EntryTable<selection::KoazaEntry>& printEntries);

// The three variants, as the window's option buttons Op(0) to Op(2).
enum class SheetVariant { OnSite = 0, DataOutput = 1, OwnersWish = 2 };

// Empties 印刷選択List and appends the parcels of every chosen 小字 (no
// placeholders), all in one transaction.
void FillPrintSelectionList(const AreaCodes& area, const QVector<KoazaChoice>& chosen);

// The part of the whole that remains beside the owner when the co-owners'
// shares (numerator, denominator) are summed in the order given: "(r/d)".
QString RemainingShare(const QVector<std::pair<QVariant, QVariant>>& shares);

// The work table of the on-site and owner's-wish sheets from 印刷選択List.
// False (after its warning) when nothing came of the selection.
bool FillSurveySheetTable();

// The chosen parcels of the last data-output print by their CODE, each with
// the location text its sheets print. Rebuilt by every data-output print.
extern QHash<qint64, QString> LocationIndex;
// The parcel a data-output sheet prints, from the CODE its row carries in
// 共有者数前: that code when the parcel is one of the print's, else 0. A
// sheet so never shows the owners of another parcel of the same location.
qint64 LookUpLocation(const QVariant& carriedCode);

// Of every parcel, the co-owners' shares (持分分子, 持分分母) in 共有者CD order
// and its first other right (権利, Null included), as the data-output sheets
// print them. Read whole by every data-output print, so that no page queries
// its own; a table that cannot be read leaves its part of the sheets blank.
extern QHash<qint64, QVector<std::pair<QVariant, QVariant>>> CoOwnerShares;
extern QHash<qint64, QVariant> FirstRights;

// The data-output work table and the location index from 印刷選択List: one
// sheet per after parcel of each chosen parcel, its row carrying the before
// parcel's CODE in 共有者数前, which the layout does not print, and the
// co-owners' shares and rights of the chosen parcels. False (after
// its warning) when there is nothing to print.
bool PrepareDataOutputSheet();

// The whole print for a selection: 印刷選択List, the variant's table and its
// preview over `owner`. Errors reach the caller with any transaction still
// open (the caller's error step rolls it back).
void PrintSurveySheets(SheetVariant variant, const AreaCodes& area, const QVector<KoazaChoice>& chosen,
                       QWidget* owner);

// The location text of a parcel: 大字名 & " 字 " & 小字名 & " " & 地番, for SQL
// over the given parcel and master aliases.
QString LocationTextSql(const QString& parcel, const QString& oaza, const QString& koaza);
// The address-key join of a parcel to its 大字 and 小字 masters.
QString OazaKoazaJoinSql(const QString& parcel, const QString& oaza, const QString& koaza);

}  // namespace documents
