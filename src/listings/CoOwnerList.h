#pragma once
// The co-owner name list (共有者氏名表): its print step and its layout, one
// A4 page per co-owned parcel with a ruled table of 22 co-owner rows.

#include "listings/PrintSelection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"

class QWidget;

namespace listings {

// Fills 印刷選択List with the parcels (placeholders left out) of the chosen
// 小字, writes one 印刷用共有者氏名表 row per co-owner of them and previews the
// list owned by `owner`. A selection without co-owned parcels warns and keeps
// the work table of the previous print. Database failures reach the caller.
void PrintCoOwnerList(const AreaCodes& area, const KoazaPicks& picks, QWidget* owner);

}  // namespace listings

// The layout feeds itself: it reads 印刷用共有者氏名表 through MainConnection,
// sorted by 住所2, and fills a page per detail.
class CF共有者氏名表AR3 : public report::Layout {
public:
    CF共有者氏名表AR3();
    static CF共有者氏名表AR3& instance();

    static constexpr int RowsPerPage = 22;
    // Top of each row and the foot of the last.
    static const int RowY[RowsPerPage + 1];

protected:
    void ReportStart() override;
    void FetchData(bool& eof) override;
    void ReportEnd() override;

private:
    void Detail_Format();
    db::Recordset rs_;
    // Field1 and the cells of the 22 rows (Field100.., Field200.., Field300..,
    // Field400..), looked up once.
    report::Control* heading_;
    report::Control* cells_[RowsPerPage][4];
};
