#pragma once
// The three layouts of the cadastral survey sheet, one parcel a page: the
// on-site and the owner's-wish sheet (one design under two titles) and the
// data-output sheet, which looks up each parcel's co-owners, remaining share
// and other rights, read once by the print step, as it formats the page.

#include "documents/LayoutKit.h"
#include "platform/report/Report.h"

// On-site and owner's-wish sheet: before-survey data on the left, the
// after-survey side and the witness blocks left for handwriting.
class SurveySheetDesign : public documents::DatedLayout {
public:
    SurveySheetDesign(const QString& name, const QString& title, report::HAlign areaAlign);
};

class CF地籍調査票_現地 : public SurveySheetDesign {
public:
    CF地籍調査票_現地();
    static CF地籍調査票_現地& instance();
};

class CF地籍調査票_希望 : public SurveySheetDesign {
public:
    CF地籍調査票_希望();
    static CF地籍調査票_希望& instance();
};

class CF地籍調査票_出力 : public report::Layout {
public:
    CF地籍調査票_出力();
    static CF地籍調査票_出力& instance();
    // Sets LbKyoC, Field15 and Field13 of the sheet being formatted.
    void Detail_Format();

private:
    report::Control *kyoC_, *share_, *rights_;
};
