#pragma once
// The parcel survey signs: two signs a landscape page, one per parcel of the
// chosen 小字, from the stored query 一筆地調査標札.

#include "documents/SurveySheetPrint.h"
#include "platform/report/Report.h"

namespace documents {

// A 地積 printed in two columns: the whole number and the two decimals
// (one blank when the area has no decimal point). An area that is not a
// number is an error.
struct AreaParts {
    QString integer;
    QString decimals;
};
AreaParts AreaIntDecSplit(const QVariant& area);

// Empties 印刷用一筆地調査標札 and fills it, left sign then right sign, with
// the parcels of every chosen 小字 in order, one transaction per 小字.
void FillSurveySignTable(const AreaCodes& area, const QVector<KoazaChoice>& chosen);

// The fill and the preview over `owner`. Errors reach the caller with any
// transaction still open.
void PrintSurveySigns(const AreaCodes& area, const QVector<KoazaChoice>& chosen, QWidget* owner);

}  // namespace documents

class CE一筆地調査標札AR : public report::Layout {
public:
    CE一筆地調査標札AR();
    static CE一筆地調査標札AR& instance();
};
