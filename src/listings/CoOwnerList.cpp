/*
 * Prints the co-owner table in two stages: the print step writes one work-table row per co-owner
 * inside a transaction, then the preview runs a layout that reads that table itself. One joined
 * row source serves both the test for co-owners and the fill, so the two agree on what counts. In
 * the layout, FetchData just tells whether records are left, while Detail_Format moves through
 * them, up to a page of rows at a time. The layout is one shared object, so its recordset and
 * cells are used again by the next preview.
 */
#include "listings/CoOwnerList.h"

#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"

namespace listings {

namespace {

const QString Title = QStringLiteral("共有地氏名表印刷");

// The rows of a selected parcel's co-owners whose address resolves along the
// whole chain of masters and whose co-owner names an owner.
const QString CoOwnerRowsSql = QStringLiteral(
    " FROM 筆属性調査前 AS p"
    " INNER JOIN 共有者調査前 ON p.CODE = 共有者調査前.CODE"
    " INNER JOIN 所有者マスタ ON 共有者調査前.共有者CD = 所有者マスタ.CODE"
    " INNER JOIN 都道府県マスタ ON p.都道府県 = 都道府県マスタ.CODE"
    " INNER JOIN 市・郡マスタ ON p.市・郡 = 市・郡マスタ.CODE AND p.都道府県 = 市・郡マスタ.TCD"
    " INNER JOIN 町・村マスタ ON p.都道府県 = 町・村マスタ.TCD AND p.市・郡 = 町・村マスタ.SCD"
    " AND p.町・村 = 町・村マスタ.CODE"
    " INNER JOIN 大字マスタ ON p.都道府県 = 大字マスタ.TCD AND p.市・郡 = 大字マスタ.SCD"
    " AND p.町・村 = 大字マスタ.CCD AND p.大字 = 大字マスタ.CODE"
    " INNER JOIN 小字マスタ ON p.都道府県 = 小字マスタ.TCD AND p.市・郡 = 小字マスタ.SCD"
    " AND p.町・村 = 小字マスタ.CCD AND p.大字 = 小字マスタ.OCD AND p.小字 = 小字マスタ.CODE"
    " WHERE ") + IsSelectedParcel(QStringLiteral("p"));

// One work-table row per co-owner, in 字 order and numeric 地番 order: the
// parcel's heading, 地番, the co-owner's address and name, the share and the
// remark, each Null printed as "".
const QString FillSql =
    QStringLiteral("INSERT INTO 印刷用共有者氏名表 (住所2, 地番1, 住所1, 名称1, 持分1, 備考1)"
                   " SELECT IFNULL(大字マスタ.大字名, '') || '  字 ' || IFNULL(小字マスタ.小字名, '') || '  ' ||"
                   " IFNULL(p.地番, ''), IFNULL(p.地番, ''), IFNULL(所有者マスタ.住所, ''), IFNULL(所有者マスタ.名前, ''),"
                   " IFNULL(共有者調査前.持分分子, '') || ' ／ ' || IFNULL(共有者調査前.持分分母, ''),"
                   " IFNULL(共有者調査前.備考, '')") +
    CoOwnerRowsSql +
    QStringLiteral(" ORDER BY p.大字, p.小字, LotMain(p.地番), LotBranch(p.地番), p.CODE, 共有者調査前.rowid");

}  // namespace

void PrintCoOwnerList(const AreaCodes& area, const KoazaPicks& picks, QWidget* owner) {
    ui::setMousePointer(ui::Pointer::Hourglass);
    // One transaction for the print; a selection without co-owners keeps
    // the work table of the print before.
    bool any = false;
    GuardedTransaction([&] {
        // The selection list is written first because the test and the fill below both filter on
        // the selected parcels.
        WritePrintSelectionList(area, picks, Placeholders::Exclude, NumericLotOrder(QStringLiteral("地番")));
        // A Null scalar means that no row was found; LIMIT 1 stops at the first match. The work
        // table is emptied only once there is something to put in its place.
        any = !MainConnection.scalar(QStringLiteral("SELECT 1") + CoOwnerRowsSql + QStringLiteral(" LIMIT 1")).isNull();
        if (!any) return;
        MainConnection.execute(QStringLiteral("DELETE * FROM 印刷用共有者氏名表"));
        MainConnection.execute(FillSql);
    });
    if (!any) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("印刷選択範囲内の地番に共有地はありません"), ui::Exclamation, Title);
        return;
    }
    ui::setMousePointer(ui::Pointer::Default);
    // The record source stays empty because the layout opens the work table itself in ReportStart.
    ShowReportPreview(CF共有者氏名表AR3::instance(), QString(), owner);
}

}  // namespace listings

using listings::textOf;
using report::Section;

// These are row edges, one more than there are rows: row r fills RowY[r] to RowY[r + 1], so the
// first runs from 2835 to 3402. The steps are 566 or 567 twips, and the last edge, 15307, must
// equal the foot B of the frame drawn in the constructor.
const int CF共有者氏名表AR3::RowY[RowsPerPage + 1] = {
    2835, 3402, 3969, 4535, 5102, 5669, 6236, 6803, 7370, 7937, 8504, 9071,
    9638, 10205, 10772, 11339, 11906, 12472, 13039, 13606, 14173, 14740, 15307};

CF共有者氏名表AR3::CF共有者氏名表AR3() : report::Layout(QStringLiteral("共有者氏名表")) {
    printWidth = 11625;
    // The detail fills the page: together the margins may take 158 twips.
    marginTop = 72;
    // An A4 page is 16838 twips high; 16425 of detail and 255 of footer leave 158, of which the
    // two margins use 144.
    marginBottom = 72;

    pageHeader(0);
    addGroup(QStringLiteral("GroupHeader1"), 0, QStringLiteral("GroupFooter1"), 0);
    Section& d = detail(16425);
    Section& pf = pageFooter(255);

    d.label(QStringLiteral("Label1"), 1701, 1276, 1701, 425, QStringLiteral("共有者氏名表"))
        .font(QStringLiteral("ＭＳ Ｐ明朝"), 12)
        .middle();
    d.label(QStringLiteral("Label2"), 1701, 1843, 1559, 283, QStringLiteral("土地の所在・地番")).middle();
    d.field(QStringLiteral("Field1"), 3543, 1843, 6803, 283).middle();
    d.label(QStringLiteral("Label3"), 1843, 2409, 992, 284, QStringLiteral("共有持分")).middle();
    d.label(QStringLiteral("Label4"), 3969, 2409, 2267, 284, QStringLiteral("住　　　　　　　　　所")).middle();
    d.label(QStringLiteral("Label5"), 6945, 2409, 1559, 284, QStringLiteral("氏名又は名称")).middle();
    d.label(QStringLiteral("Label6"), 9071, 2409, 1275, 284, QStringLiteral("備　　　　考")).middle();

    struct Cell {
        int series, left, width;
    };
    const Cell cells[4] = {{100, 1984, 851}, {200, 3118, 3260}, {300, 6661, 1843}, {400, 8787, 1559}};
    // A cell's name is its series plus its row: r = 5 gives Field105, Field205, Field305 and
    // Field405, the names looked up again at the end of the constructor.
    for (int r = 0; r < RowsPerPage; ++r)
        for (const Cell& c : cells)
            d.field(QStringLiteral("Field%1").arg(c.series + r), c.left, RowY[r], c.width, RowY[r + 1] - RowY[r])
                .middle();

    constexpr int L = 1701, R = 10488, T = 1701, B = 15307;
    int n = 1;
    auto rule = [&](int x1, int y1, int x2, int y2) { d.line(QStringLiteral("Line%1").arg(n++), x1, y1, x2, y2); };
    rule(L, T, R, T);
    rule(L, B, R, B);
    rule(L, T, L, B);
    rule(R, T, R, B);
    rule(L, 2268, R, 2268);
    // Only the tops of the rows are ruled here; the foot of the last row is the frame's own rule
    // at B.
    for (int r = 0; r < RowsPerPage; ++r) rule(L, RowY[r], R, RowY[r]);
    rule(3402, T, 3402, 2268);
    for (int x : {2976, 6520, 8646}) rule(x, 2268, x, B);

    makerImprint(d, QStringLiteral("Label7"), 10205, 16157, 1417, 284).font(QStringLiteral("ＭＳ Ｐ明朝"), 9);
    (void)pf;

    d.format = [this] { Detail_Format(); };
    heading_ = &control(QStringLiteral("Field1"));
    // Column c belongs to series 100 * (c + 1), so cells_[5][1] is Field205, the address in the
    // sixth row.
    for (int r = 0; r < RowsPerPage; ++r)
        for (int c = 0; c < 4; ++c) cells_[r][c] = &control(QStringLiteral("Field%1").arg(100 * (c + 1) + r));
}

CF共有者氏名表AR3& CF共有者氏名表AR3::instance() {
    static CF共有者氏名表AR3* layout = new CF共有者氏名表AR3;
    return *layout;
}

void CF共有者氏名表AR3::ReportStart() {
    rs_.open(MainConnection, QStringLiteral("印刷用共有者氏名表"), db::LockType::ReadOnly);
    rs_.setSort(QStringLiteral("住所2"));
    if (rs_.recordCount() > 0) rs_.moveFirst();
}

// Must not advance the recordset: the record current here is the first one Detail_Format prints,
// and a move would lose a co-owner on each page.
void CF共有者氏名表AR3::FetchData(bool& eof) { eof = rs_.eof(); }

void CF共有者氏名表AR3::ReportEnd() { rs_.close(); }

void CF共有者氏名表AR3::Detail_Format() {
    const int headingColumn = rs_.fieldIndex(QStringLiteral("住所2"));
    // The order is that of the cells from left to right, share, address, name and remark, because
    // cells_ is indexed with the same c.
    const int columns[4] = {rs_.fieldIndex(QStringLiteral("持分1")), rs_.fieldIndex(QStringLiteral("住所1")),
                            rs_.fieldIndex(QStringLiteral("名称1")), rs_.fieldIndex(QStringLiteral("備考1"))};
    // Kept as a copy, since the recordset moves on while the page fills and each following record
    // is compared with this one.
    const QString heading = textOf(rs_.value(headingColumn));
    heading_->text = heading;
    // The controls still hold the page before: after a page of 22 co-owners, a parcel with 3 would
    // otherwise show 19 stale rows.
    for (auto& row : cells_)
        for (report::Control* c : row) c->text.clear();
    // The parcel's co-owners fill the rows from the top; the page ends at its
    // last co-owner or after 22, and the next page goes on from there.
    for (int r = 0; r < RowsPerPage && !rs_.eof(); ++r) {
        for (int c = 0; c < 4; ++c) cells_[r][c]->text = textOf(rs_.value(columns[c]));
        rs_.moveNext();
        // Leaving here keeps the next parcel's first record current for the next page. With 25
        // co-owners the loop ends by its count instead, and the remaining 3 get a second page
        // under the same heading.
        if (!rs_.eof() && textOf(rs_.value(headingColumn)) != heading) break;
    }
}
