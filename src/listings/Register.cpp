/*
 * Builds the before/after survey register in a work table and defines the two landscape layouts
 * that print it. PrintRegister drives the run: it fills 印刷選択List, empties the work table, lets the
 * stored query insert the paired parcels, blanks cells that repeat the rows above, and opens the
 * preview. The query's ORDER BY fixes the rowids, and both the blanking and the grouping by reason
 * depend on that order. One flag, byReason, picks the table, the query and the layout, and these
 * three must stay matched.
 */
#include "listings/Register.h"

#include "listings/LayoutParts.h"
#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"

#include <QHash>
#include <sqlite3.h>
#include <vector>

namespace listings {

namespace {

// One row per pairing of a selected before parcel with an after parcel that
// derives from it: the rows of a before parcel together, its after parcels in
// their own order, in 字 order and numeric 地番 order; the second variant
// grouped by reason of change first. Areas split as the signs split them.
QString registerQuery(bool byReason) {
    // PrintRegister empties and previews the table it names by the same rule, so a change of name
    // has to be made in both places.
    const QString table = byReason ? QStringLiteral("印刷用地籍簿2") : QStringLiteral("印刷用地籍簿");
    // %2 and %7 are both empty in the plain variant and both filled in the other, which keeps the
    // column list and the SELECT list equally long. The single arg() call with all seven texts
    // replaces them in one pass.
    QString sql = QStringLiteral(
                      "INSERT INTO %1 (小字前, 地番前, 地目前, 地積前i, 地積前s, 住所前, 名前前, 小字後, 地番後, 地目後,"
                      " 地積後i, 地積後s, 住所後, 名前後, 原因, 地図番号%2)"
                      " SELECT kb.小字名, p.地番, jb.地目名, %3, %4, ob.住所, ob.名前, ka.小字名, a.地番, ja.地目名,"
                      " %5, %6, oa.住所, oa.名前, a.原因, a.地図番号%7")
                      .arg(table, byReason ? QStringLiteral(", 変更理由") : QString(),
                           QStringLiteral("AreaInt(p.地積)"), QStringLiteral("AreaDec(p.地積)"),
                           QStringLiteral("AreaInt(a.地積)"), QStringLiteral("AreaDec(a.地積)"),
                           byReason ? QStringLiteral(", IFNULL(rm.変更理由, '')") : QString());
    // The inner join drops a selected before parcel that has no after parcel, and gives one with
    // three after parcels three rows. The masters are left joined, so an unknown code costs only
    // its name or address, not the row.
    sql += QStringLiteral(
        " FROM 筆属性調査前 AS p INNER JOIN 筆属性調査後 AS a ON a.CODE = p.CODE"
        " LEFT JOIN 小字マスタ AS kb ON p.都道府県 = kb.TCD AND p.市・郡 = kb.SCD AND p.町・村 = kb.CCD"
        " AND p.大字 = kb.OCD AND p.小字 = kb.CODE"
        " LEFT JOIN 地目マスタ AS jb ON p.地目 = jb.CODE"
        " LEFT JOIN 所有者マスタ AS ob ON p.所有者 = ob.CODE"
        " LEFT JOIN 小字マスタ AS ka ON a.都道府県 = ka.TCD AND a.市・郡 = ka.SCD AND a.町・村 = ka.CCD"
        " AND a.大字 = ka.OCD AND a.小字 = ka.CODE"
        " LEFT JOIN 地目マスタ AS ja ON a.地目 = ja.CODE"
        " LEFT JOIN 所有者マスタ AS oa ON a.所有者 = oa.CODE");
    if (byReason) sql += QStringLiteral(" LEFT JOIN 変更理由マスタ AS rm ON a.変更理由 = rm.CODE");
    sql += QStringLiteral(" WHERE ") + IsSelectedParcel(QStringLiteral("p")) + QStringLiteral(" ORDER BY ");
    // Puts the rows of one reason next to each other, as the group header of the layout needs.
    if (byReason) sql += QStringLiteral("a.変更理由, ");
    // 地番 as text and then CODE break ties between lots with equal numbers, so that the rows of one
    // before parcel stay adjacent; blankRepeatedCells compares a row only with what came just
    // before it.
    sql += QStringLiteral("p.大字, p.小字, ") + NumericLotOrder(QStringLiteral("p.地番")) +
           QStringLiteral(", p.地番, p.CODE, a.CODE2");
    return sql;
}

const QHash<QString, QString>& storedQueries() {
    // Built once, on first use. The texts hold no parameters, because the choice of parcels
    // reaches them through 印刷選択List.
    static const QHash<QString, QString> q = {
        {QStringLiteral("印刷用地籍簿Q"), registerQuery(false)},
        {QStringLiteral("印刷用地籍簿Q2"), registerQuery(true)},
    };
    return q;
}

const QString& storedQuery(const QString& name) {
    // An unknown name throws here, before either caller has opened its transaction.
    const auto q = storedQueries().constFind(name);
    if (q == storedQueries().constEnd())
        throw db::DbError(1, QStringLiteral("クエリ %1 がありません").arg(name));
    return *q;
}

// Blanks the repeated cells of the work table inside the caller's
// transaction. The rows are read once, only the columns that decide, as
// they are stepped; only the rows that change are written, each with one
// UPDATE, once the reading is done.
void blankRepeatedCells(const QString& table) {
    // What to blank in one row: the before cells, the after cells, the cause.
    struct Change {
        qint64 rowid;
        bool before, after, cause;
    };
    std::vector<Change> changes;
    std::string kBefore, lotBefore, causeBefore;
    LastAfterParcel after;
    // Rowid order is the order in which the query inserted the rows, and so the printed order. The
    // column numbers used below follow this SELECT list, with rowid as 0.
    MainConnection.eachRow(
        QStringLiteral("SELECT rowid, 小字前, 地番前, 原因, 小字後, 地番後 FROM %1 ORDER BY rowid").arg(db::quoteIdent(table)), {},
        [&](sqlite3_stmt* s) {
            StepText why = db::columnUtf8(s, 3);
            bool blankBefore = false, blankCause = false;
            const StepText k = db::columnUtf8(s, 1), lot = db::columnUtf8(s, 2);
            // Null equals nothing, so a row with a Null 小字前 or 地番前 starts a new before parcel.
            if (SameText(k, kBefore) && SameText(lot, lotBefore)) {
                // A further after parcel of the same before parcel.
                blankBefore = true;
                // From here on the row counts as having an empty cause, for RepeatedAfterCells as
                // well, which then finds no 合筆 phrase in it.
                if (SameText(why, causeBefore)) {
                    blankCause = true;
                    why = std::string_view();
                }
            } else {
                // Set only by the first row of a before parcel. With causes A, B, A under one
                // parcel, the second row keeps its B and the third is blanked against the first.
                kBefore = k.value_or(std::string_view());
                lotBefore = lot.value_or(std::string_view());
                causeBefore = why.value_or(std::string_view());
            }
            // Called for every row, even one whose before cells are already blanked, because
            // `after` has to follow the whole walk. If lots 3 and 4 both become lot 3, the row of
            // lot 4 with a cause containing "に合筆" loses its after cells and keeps its cause.
            const RepeatedAfter a = RepeatedAfterCells(after, why, db::columnUtf8(s, 4).value_or(std::string_view()),
                                                       db::columnUtf8(s, 5).value_or(std::string_view()));
            blankCause = blankCause || a.cause;
            // The cause needs no test of its own: it is blanked only together with the before or
            // the after cells. For the same reason the SET list below is never empty.
            if (blankBefore || a.cells) changes.push_back({sqlite3_column_int64(s, 0), blankBefore, a.cells, blankCause});
        });
    // 地図番号 and, in the second table, 変更理由 are left out, so repeated rows keep them; the group
    // header needs 変更理由 in each row.
    static const QString beforeCells = QStringLiteral("小字前 = '', 地番前 = '', 地目前 = '', 地積前i = '', 地積前s = '', 住所前 = '', 名前前 = ''");
    static const QString afterCells = QStringLiteral("小字後 = '', 地番後 = '', 地目後 = '', 地積後i = '', 地積後s = '', 住所後 = '', 名前後 = ''");
    for (const Change& c : changes) {
        QStringList sets;
        if (c.before) sets << beforeCells;
        if (c.after) sets << afterCells;
        if (c.cause) sets << QStringLiteral("原因 = ''");
        MainConnection.execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(db::quoteIdent(table), sets.join(QStringLiteral(", "))),
            {c.rowid});
    }
}

}  // namespace

// Runs the query alone: it reads whatever selection 印刷選択List holds and adds its rows to those
// already in the work table.
void StoredQueryRun(const QString& name) {
    const QString& q = storedQuery(name);
    GuardedTransaction([&] { MainConnection.execute(q); });
}

void PrintRegister(const AreaCodes& area, const KoazaPicks& picks, int variant, QWidget* owner) {
    ui::setMousePointer(ui::Pointer::Hourglass);
    const bool byReason = variant != 0;
    const QString table = byReason ? QStringLiteral("印刷用地籍簿2") : QStringLiteral("印刷用地籍簿");
    const QString& query = storedQuery(byReason ? QStringLiteral("印刷用地籍簿Q2") : QStringLiteral("印刷用地籍簿Q"));
    // The whole print in one transaction: a failure leaves the chosen
    // parcels and the register of the print before.
    bool any = false;
    GuardedTransaction([&] {
        // The order given here does not affect the register, whose query only asks whether a
        // parcel is in the list and sorts by itself. Placeholder parcels are included; their cells
        // are dealt with at the end of the transaction.
        WritePrintSelectionList(area, picks, Placeholders::Include, QStringLiteral("地番"));
        MainConnection.execute(QStringLiteral("DELETE * FROM ") + table);
        any = MainConnection.execute(query) > 0;
        // Leaves only the lambda. The message is shown after GuardedTransaction has returned, so
        // that no dialog waits inside the transaction.
        if (!any) return;
        blankRepeatedCells(table);
        // Placeholder parcels print without 地目 and area. Repeated rows have lost their '*' by now
        // and do not match, but the same cells are already blank in them.
        MainConnection.execute(QStringLiteral("UPDATE %1 SET 地目前 = '', 地積前i = '', 地積前s = '' WHERE 地番前 = '*'")
                                   .arg(table));
    });
    if (!any) {
        // The pointer goes back to normal before the dialog, which would otherwise be shown under
        // the hourglass.
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("印刷に必要なデータが登録されていません\n調査前、調査後のデータを確認してください"),
                   ui::Exclamation, QStringLiteral("データ未登録"));
        return;
    }
    ui::setMousePointer(ui::Pointer::Default);
    if (byReason)
        ShowReportPreview(CF地籍簿2::instance(), table, owner);
    else
        ShowReportPreview(CF地籍簿::instance(), table, owner);
}

}  // namespace listings

// ---------------------------------------------------------------- the layouts

using listings::CellKind;
using report::HAlign;
using report::Section;

namespace {

constexpr int Left = 1134, Right = 15732;
// Every vertical rule of the table, left to right (6900 and 6945 are the
// double rule between the before and the after block).
const int ColumnRules[] = {1134, 1984, 2835, 3685, 4535, 4819, 6900, 6945, 7795,
                           8646, 9496, 10346, 10630, 12756, 14882, 15732};
// These two rules stand between the whole and the decimal cells of an area and serve as its
// decimal point, hence their heavier weight. The positions must agree with ColumnRules and with
// the edges of the 地積 fields.
bool isDecimalPoint(int x) { return x == 4535 || x == 10346; }

}  // namespace

CF地籍簿::CF地籍簿() : CF地籍簿(false) {}

// Draws both layouts. byReason adds the visible group header and changes the heights of header and
// footer; the table itself is the same.
CF地籍簿::CF地籍簿(bool byReason) : report::Layout(QStringLiteral("地籍簿案")) {
    orientation = report::Orientation::Landscape;
    printWidth = 16410;
    defaultStyle.fontName = QStringLiteral("ＭＳ Ｐ明朝");
    defaultStyle.fontSize = 10;
    addDataControl();

    Section& ph = pageHeader(3120);
    // The group exists in both variants, but without byReason it has no height and gets no key.
    Group g = addGroup(QStringLiteral("GroupHeader1"), byReason ? 435 : 0, QStringLiteral("GroupFooter1"), 0);
    Section& d = detail(855);
    Section& pf = pageFooter(byReason ? 1125 : 3420);

    // Lines are named by a running number, so adding or moving a rule() call renames all the lines
    // drawn after it.
    int n = 1;
    auto rule = [&](Section& s, int x1, int y1, int x2, int y2) -> report::Control& {
        return s.line(QStringLiteral("Line%1").arg(n++), x1, y1, x2, y2);
    };
    auto head = [&](const QString& name, int x1, int y1, int x2, int y2, const QString& text) {
        ph.label(name, x1, y1, x2 - x1, y2 - y1, text).size(11.5).align(HAlign::Center).middle();
    };

    // The two-level head: the blocks, then a head per column; the 地積 heads
    // carry "㎡" under "地積" and the decimal point rule.
    constexpr int H1 = 1701, H2 = 2268, HA = 2694, H3 = 3120;
    // The map number column has no upper head: the top rule and the upper heads end at its left
    // edge, and the outer right rule starts one level lower.
    constexpr int MapLeft = 14882;
    head(QStringLiteral("Label1"), Left, H1, 6900, H2, QStringLiteral("地籍調査前の土地の表示"));
    head(QStringLiteral("Label2"), 6945, H1, MapLeft, H2, QStringLiteral("地籍調査後の土地の表示"));
    struct Head {
        int x1, x2;
        const char* text;
    };
    const Head heads[] = {
        {1134, 1984, "字名"},   {1984, 2835, "地番"},  {2835, 3685, "地目"},
        {4819, 6900, "所有者の住所及び氏名又は名称"},
        {6945, 7795, "字名"},   {7795, 8646, "地番"},  {8646, 9496, "地目"},
        {10630, 12756, "所有者の住所及び\u3000氏名又は名称"},
        {12756, 14882, "原因及びその日付"}, {14882, 15732, "\u3000地図\u3000番号"},
    };
    // Label1 and Label2 are taken above. The ten heads become Label3 to Label12, and the 地積 loop
    // goes on to Label16.
    int k = 3;
    for (const Head& h : heads) head(QStringLiteral("Label%1").arg(k++), h.x1, H2, h.x2, H3, QString::fromUtf8(h.text));
    // For the before block, 3685 + 1134 = 4819 is the right edge of the whole 地積 column and 3685 +
    // 850 = 4535 its decimal rule, so "㎡" stands over the whole metres only.
    for (int x : {3685, 9496}) {
        head(QStringLiteral("Label%1").arg(k++), x, H2, x + 1134, HA, QStringLiteral("地積"));
        head(QStringLiteral("Label%1").arg(k++), x, HA, x + 850, H3, QStringLiteral("㎡"));
        rule(ph, x, HA, x + 1134, HA);
    }
    rule(ph, Left, H1, MapLeft, H1);
    rule(ph, Left, H2, Right, H2);
    rule(ph, Left, H3, Right, H3);
    for (int x : ColumnRules) {
        const bool block = x == Left || x == 6900 || x == 6945 || x == MapLeft;
        // Block edges run the full height of the head, decimal rules start below "地積", and the
        // others start under the block heads.
        const int top = block ? H1 : isDecimalPoint(x) ? HA : H2;
        rule(ph, x, top, x, H3).weight(isDecimalPoint(x) ? 3 : 1);
    }

    if (byReason) {
        Section& gh = *g.header;
        gh.groupKey = QStringLiteral("変更理由");
        gh.repeatOnEveryPage = true;
        gh.field(QStringLiteral("Field33"), Left + 90, 0, 12472, 435, QStringLiteral("変更理由")).size(11.5).middle();
        rule(gh, Left, 435, Right, 435);
        // The column rules are not drawn in this section, so it draws its own left and right
        // borders.
        rule(gh, Left, 0, Left, 435);
        rule(gh, Right, 0, Right, 435);
    }

    // One line per row: the before block, the after block, cause and map.
    listings::addLineCells(d,
                 {
                     {"Field1", "小字前", 1134, 1984, HAlign::Left},
                     {"Field2", "地番前", 1984, 2835, HAlign::Left, CellKind::Number},
                     {"Field3", "地目前", 2835, 3685, HAlign::Left},
                     {"Field4", "地積前i", 3685, 4535, HAlign::Right, CellKind::Number},
                     {"Field5", "地積前s", 4535, 4819, HAlign::Left, CellKind::Digits},
                     {"Field8", "小字後", 6945, 7795, HAlign::Left},
                     {"Field9", "地番後", 7795, 8646, HAlign::Left, CellKind::Number},
                     {"Field10", "地目後", 8646, 9496, HAlign::Left},
                     {"Field11", "地積後i", 9496, 10346, HAlign::Right, CellKind::Number},
                     {"Field12", "地積後s", 10346, 10630, HAlign::Left, CellKind::Digits},
                     {"Field15", "原因", 12756, 14882, HAlign::Left},
                     {"Field16", "地図番号", 14882, 15732, HAlign::Left, CellKind::Number},
                 },
                 855);
    // Address and name share one cell, one above the other: 567 + 283 = 850 fits the row height of
    // 855. The 45 inset on each side is why the width is reduced by 90.
    const std::tuple<const char*, const char*, const char*, const char*, int, int> owners[] = {
        {"Field6", "住所前", "Field7", "名前前", 4819, 6900}, {"Field13", "住所後", "Field14", "名前後", 10630, 12756}};
    for (const auto& [addr, addrCol, name, nameCol, x1, x2] : owners) {
        d.field(QString::fromUtf8(addr), x1 + 45, 0, x2 - x1 - 90, 567, QString::fromUtf8(addrCol)).size(9).middle();
        d.field(QString::fromUtf8(name), x1 + 45, 567, x2 - x1 - 90, 283, QString::fromUtf8(nameCol)).middle();
    }
    // The rules span the full row height, so they join up from one row to the next.
    for (int x : ColumnRules) rule(d, x, 0, x, 855).weight(isDecimalPoint(x) ? 3 : 1);
    rule(d, Left, 855, Right, 855);

    // Page number / page count, and the imprint.
    const int py = byReason ? 567 : 2835;
    // The three boxes touch (6803 + 1000 = 7803, 7803 + 300 = 8103). With the number aligned right
    // and the count left at its default, they read as one text such as 3/12.
    pf.pageNumber(QStringLiteral("Field17"), 6803, py, 1000, 300).size(12).align(HAlign::Right).middle();
    pf.label(QStringLiteral("Label20"), 7803, py, 300, 300, QStringLiteral("/")).size(12).align(HAlign::Center).middle();
    pf.pageCount(QStringLiteral("Field18"), 8103, py, 1000, 300).size(12).middle();
    makerImprint(pf, QStringLiteral("Label21"), 14315, py, 1417, 300).size(9).align(HAlign::Right).middle();
}

CF地籍簿& CF地籍簿::instance() {
    // Created on first use and never deleted, so each preview gets the same layout object and it
    // stays valid until the process ends.
    static CF地籍簿* layout = new CF地籍簿;
    return *layout;
}

// Differs from its base only in the flag, which must go with the table that has the 変更理由 column.
CF地籍簿2::CF地籍簿2() : CF地籍簿(true) {}

CF地籍簿2& CF地籍簿2::instance() {
    static CF地籍簿2* layout = new CF地籍簿2;
    return *layout;
}
