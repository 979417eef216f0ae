#pragma once
// The parcel survey signs: two signs a landscape page, one per parcel of the
// chosen 小字, from the stored query 一筆地調査標札.

#include "documents/SurveySheetPrint.h"
#include "platform/db/Database.h"
#include "platform/db/Values.h"
#include "platform/report/Report.h"

namespace documents {

// Parcels whose 地積 is no number stop the print (error number 13); the
// text names every one of them by its 小字 and 地番, so the user can correct
// them all before printing again.
class AreaNotANumber : public db::DbError {
public:
    struct Parcel {
        QString koaza, lot, area;
    };
    explicit AreaNotANumber(const QVector<Parcel>& parcels);
};

// Empties 印刷用一筆地調査標札 and fills it, left sign then right sign, with
// the parcels of every chosen 小字 in order, all in one transaction. Areas
// that are no number (db::AreaIntDecSplit) throw AreaNotANumber naming them
// all, with the transaction still open. Returns the number of signs.
int FillSurveySignTable(const AreaCodes& area, const QVector<KoazaChoice>& chosen);

// The fill and the preview over `owner`. Areas that are no number are
// rolled back and named in a warning, and a print without any sign says so,
// both without a preview; other errors reach the caller with any
// transaction still open.
void PrintSurveySigns(const AreaCodes& area, const QVector<KoazaChoice>& chosen, QWidget* owner);

}  // namespace documents

class CE一筆地調査標札AR : public report::Layout {
public:
    CE一筆地調査標札AR();
    static CE一筆地調査標札AR& instance();
};
