/*
 * Prints a page for each chosen parcel flagged as carrying other rights. The print step fills the
 * selection list, asks a short query whether there is anything to show, and hands the full query
 * to the layout as its record source. Most cells are bound to columns of that query, but the
 * co-owner line is not: ReportStart gathers the co-owners into a hash by parcel code, and
 * Detail_Format looks up the current parcel through a hidden field. ReportEnd empties the hash
 * again.
 */
#include "listings/OtherRights.h"

#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"

namespace listings {

namespace {
const QString Title = QStringLiteral("所有権以外の権利情報");
}

// The layout binds its fields to these column names and aliases, so renaming one here needs the
// same change in the constructor. A missing master row leaves its part of 所在 empty instead of
// dropping the parcel; without IFNULL, one Null would make the whole joined text Null.
const QString OtherRightsSql =
    QStringLiteral(
        "SELECT p.CODE, IFNULL(町・村マスタ.町・村名, '') || IFNULL(大字マスタ.大字名, '') || ' 字 ' ||"
        " IFNULL(小字マスタ.小字名, '') AS 所在, p.地番, 地目マスタ.地目名, 所有者マスタ.名前 AS 所有者,"
        " その他権利調査前.権利"
        " FROM 筆属性調査前 AS p"
        " LEFT JOIN 町・村マスタ ON p.都道府県 = 町・村マスタ.TCD AND p.市・郡 = 町・村マスタ.SCD"
        " AND p.町・村 = 町・村マスタ.CODE"
        " LEFT JOIN 大字マスタ ON p.都道府県 = 大字マスタ.TCD AND p.市・郡 = 大字マスタ.SCD"
        " AND p.町・村 = 大字マスタ.CCD AND p.大字 = 大字マスタ.CODE"
        " LEFT JOIN 小字マスタ ON p.都道府県 = 小字マスタ.TCD AND p.市・郡 = 小字マスタ.SCD"
        " AND p.町・村 = 小字マスタ.CCD AND p.大字 = 小字マスタ.OCD AND p.小字 = 小字マスタ.CODE"
        " LEFT JOIN 地目マスタ ON p.地目 = 地目マスタ.CODE"
        " LEFT JOIN その他権利調査前 ON p.CODE = その他権利調査前.CODE"
        " LEFT JOIN 所有者マスタ ON p.所有者 = 所有者マスタ.CODE"
        " WHERE p.予備２ = '有り' AND ") +
    IsSelectedParcel(QStringLiteral("p")) +
    // The pages follow the order the parcels were chosen in.
    QStringLiteral(" ORDER BY ") + SelectionOrder(QStringLiteral("p")) + QStringLiteral(", p.CODE");

// Whether OtherRightsSql gives a row at all: its joins are all LEFT, so it
// has one for every flagged selected parcel; the first found answers.
const QString AnyOtherRightsSql = QStringLiteral("SELECT 1 FROM 筆属性調査前 AS p WHERE p.予備２ = '有り' AND ") +
                                  IsSelectedParcel(QStringLiteral("p")) + QStringLiteral(" LIMIT 1");

void PrintOtherRights(const AreaCodes& area, const KoazaPicks& picks, QWidget* owner) {
    ui::setMousePointer(ui::Pointer::Hourglass);
    // These sort keys also decide the order of the pages, since the query sorts by the selection
    // order: within a 小字, the parcels of one owner follow one another, in numeric 地番 order.
    FillPrintSelectionList(area, picks, Placeholders::Exclude,
                           QStringLiteral("大字, 小字, 所有者, ") + NumericLotOrder(QStringLiteral("地番")));
    // Null means that no flagged parcel was selected. The test needs the list just filled, so it
    // cannot come earlier.
    if (MainConnection.scalar(AnyOtherRightsSql).isNull()) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("選択範囲に所有権以外の権利情報の登録はありません"), ui::Exclamation, Title);
        return;
    }
    ui::setMousePointer(ui::Pointer::Default);
    ShowReportPreview(CFその他の権利::instance(), OtherRightsSql, owner);
}

}  // namespace listings

using listings::textOf;
using report::Section;

CFその他の権利::CFその他の権利() : report::Layout(QStringLiteral("所有権以外の権利情報")) {
    printWidth = 11625;
    // The detail is a page high: the margins leave room for it and the footer.
    marginTop = 60;
    // Margins of 60 twice, 16440 of detail and 270 of footer make 16830 twips, 8 less than the
    // height of an A4 page. Making any of them larger soon pushes the detail off its page.
    marginBottom = 60;
    defaultStyle.fontName = QStringLiteral("ＭＳ Ｐ明朝");
    addDataControl();

    pageHeader(0);
    Section& d = detail(16440);
    pageFooter(270);

    d.label(QStringLiteral("Label7"), 1843, 1276, 8503, 567,
            QStringLiteral("所　有　権　以　外　の　権　利　情　報"))
        .size(12)
        .align(report::HAlign::Center)
        .middle();

    constexpr int L = 1843, M = 3260, R = 10346;
    // Seven edges bound six lines: line i runs from rows[i] to rows[i + 1], so the co-owner line,
    // i = 4, takes 4535 to 5669. The captions, values and rules below all index this array.
    const int rows[] = {2268, 2835, 3402, 3969, 4535, 5669, 13606};
    const char* captions[] = {"所在", "地番", "地目", "所有者", "共有者", "所有権以外の権利"};
    for (int i = 0; i < 6; ++i) {
        report::Control& c = d.label(QStringLiteral("Label%1").arg(i + 1), L + 90, rows[i], M - L - 180, rows[i + 1] - rows[i],
                             QString::fromUtf8(captions[i]))
                         .size(11.5)
                         .middle();
        // The last cell is 7937 twips high; its caption stands near the top, beside the start of
        // the rights text, and not halfway down.
        if (i == 5) c.valign(report::VAlign::Top).top += 120;
    }
    const std::pair<const char*, const char*> values[] = {
        {"Field1", "所在"}, {"Field38", "地番"}, {"Field39", "地目名"}, {"Field40", "所有者"}};
    for (int i = 0; i < 4; ++i)
        d.field(QString::fromUtf8(values[i].first), M + 120, rows[i], R - M - 240, rows[i + 1] - rows[i],
                QString::fromUtf8(values[i].second))
            .size(11)
            .middle();
    // A label and not a bound field, because Detail_Format composes its text for each page.
    d.label(QStringLiteral("LbKyoU"), M + 120, rows[4] + 141, R - M - 240, 851).size(11.5).middle();
    d.field(QStringLiteral("Field42"), M + 142, rows[5] + 142, 6803, 6945, QStringLiteral("権利")).size(11);
    // Never printed; it carries the CODE of the current row to Detail_Format.
    d.field(QStringLiteral("CD"), 0, 0, 500, 200, QStringLiteral("CODE")).visible = false;

    int n = 1;
    auto rule = [&](int x1, int y1, int x2, int y2) { d.line(QStringLiteral("Line%1").arg(n++), x1, y1, x2, y2); };
    for (int y : rows) rule(L, y, R, y);
    rule(L, rows[0], L, rows[6]);
    rule(M, rows[0], M, rows[6]);
    rule(R, rows[0], R, rows[6]);

    makerImprint(d, QStringLiteral("Label8"), 8929, 16000, 1417, 284).size(9).align(report::HAlign::Right);

    d.format = [this] { Detail_Format(); };
    coOwnersLine_ = &control(QStringLiteral("LbKyoU"));
    parcelCode_ = &control(QStringLiteral("CD"));
}

CFその他の権利& CFその他の権利::instance() {
    static CFその他の権利* layout = new CFその他の権利;
    return *layout;
}

// Runs before the pages. The hash is emptied first because the shared layout may still hold
// entries from a run before, and += would append to them.
void CFその他の権利::ReportStart() {
    // Every parcel's co-owners read once, in the order a page lists them.
    coOwners_.clear();
    // One query serves all pages instead of one per page. A co-owner with the share 1/2 adds "name
    // (1/2)" and three spaces, which separate it from the next. Rows without a CODE are left out,
    // as toLongLong would file them under 0.
    for (const db::Row& r : MainConnection.query(QStringLiteral(
             "SELECT CODE, 共有者名, 持分分子, 持分分母 FROM 共有者調査前 WHERE CODE IS NOT NULL ORDER BY CODE, 共有者CD, rowid")))
        coOwners_[r[0].toLongLong()] +=
            textOf(r[1]) + QStringLiteral(" (") + textOf(r[2]) + QLatin1Char('/') + textOf(r[3]) + QStringLiteral(")   ");
}

void CFその他の権利::ReportEnd() { coOwners_.clear(); }

void CFその他の権利::Detail_Format() {
    // QHash::value gives an empty string for a parcel without co-owners, which then prints as
    // "無し".
    const QString text = coOwners_.value(parcelCode_->text.toLongLong());
    coOwnersLine_->text = text.isEmpty() ? QStringLiteral("無し") : text;
    coOwnersLine_->visible = true;
}
