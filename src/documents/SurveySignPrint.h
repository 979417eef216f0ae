#pragma once
// The parcel survey signs: two signs a landscape page, one per parcel of the
// chosen 小字, from the stored query 一筆地調査標札.

#include "documents/SurveySheetPrint.h"
#include "platform/db/Database.h"
#include "platform/db/Values.h"
#include "platform/report/Report.h"

namespace documents {

// A parcel whose 地積 is no number stops the print (error number 13); the
// text names the parcel by its 小字 and 地番 so the user can correct it.
class AreaNotANumber : public db::DbError {
public:
    AreaNotANumber(const QString& koaza, const QString& lot, const QString& area);
};

// Empties 印刷用一筆地調査標札 and fills it, left sign then right sign, with
// the parcels of every chosen 小字 in order, all in one transaction. An area
// that is no number (db::AreaIntDecSplit) throws AreaNotANumber with the
// transaction still open.
void FillSurveySignTable(const AreaCodes& area, const QVector<KoazaChoice>& chosen);

// The fill and the preview over `owner`. An area that is no number is
// rolled back and named in a warning, without a preview; other errors reach
// the caller with any transaction still open.
void PrintSurveySigns(const AreaCodes& area, const QVector<KoazaChoice>& chosen, QWidget* owner);

}  // namespace documents

class CE一筆地調査標札AR : public report::Layout {
public:
    CE一筆地調査標札AR();
    static CE一筆地調査標札AR& instance();
};
