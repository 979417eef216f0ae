#pragma once
// The per-landowner statement (土地所有者別調書, 名寄簿): its print step, which
// fills 印刷用所有者別調書 with every chosen before-survey parcel beside the
// after-survey parcel that derives from it, and its layout, one group of
// pages per owner with parcel counts and area totals.

#include "listings/PrintSelection.h"
#include "platform/report/Report.h"

class QWidget;

namespace listings {

// The whole print: 印刷選択List and the work table in one transaction, then
// the preview owned by `owner`. Database failures reach the caller with the
// transaction still open (the caller's error step rolls it back).
void PrintOwnerLedger(const AreaCodes& area, const KoazaPicks& picks, QWidget* owner);

// The record source of the layout.
extern const QString OwnerLedgerSource;

// The sum of the areas of a group as its footer prints them: the whole
// square metres and the two decimal digits of the sum of the areas its
// lines print (half-width digits; a carry raises the whole part).
struct AreaTotal {
    qint64 whole = 0;
    qint64 nanos = 0;   // the decimal parts, in units of 10^-9
    bool hasDecimals = false;
    void add(const QString& intText, const QString& decText);
    QString wholeText() const;
    QString decimalText() const;   // "" without decimals
};

}  // namespace listings

class CF土地所有者別調書 : public report::Layout {
public:
    CF土地所有者別調書();
    static CF土地所有者別調書& instance();

private:
    void GroupHeader1_Format();
    void Detail_Format();
    void GroupFooter1_Format();

    struct Side {
        int count = 0;
        listings::AreaTotal area;
        QString lastLocation, lastLot;
    };
    Side before_, after_;
    bool groupHasAfter_ = false;

    // A parcel's cells of one side: location, 地番, whole and decimals.
    struct SideCells {
        report::Control *location = nullptr, *lot = nullptr, *whole = nullptr, *decimals = nullptr;
    };
    // A side's totals: the "筆" label, the count, whole and decimals.
    struct Totals {
        report::Control *label = nullptr, *count = nullptr, *whole = nullptr, *decimals = nullptr;
    };
    SideCells beforeCells_, afterCells_;
    Totals beforeTotals_, afterTotals_;
};
