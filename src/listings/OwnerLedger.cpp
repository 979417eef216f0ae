#include "listings/OwnerLedger.h"

#include "listings/LayoutParts.h"
#include "platform/ui/Ui.h"
#include "services/Era.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"

#include <sqlite3.h>
#include <vector>

namespace listings {

namespace {

const QString Title = QStringLiteral("名寄簿印刷");

// The owner a row prints under: the parcel's own, or for a placeholder
// parcel the owner of its after-survey parcel (the first with an owner row,
// where there are several), else its own.
const QString RowOwnerSql = QStringLiteral(
    "CASE WHEN p.地番 = '*' THEN IFNULL((SELECT x.所有者 FROM 筆属性調査後 AS x"
    " INNER JOIN 所有者マスタ AS m ON x.所有者 = m.CODE WHERE x.CODE = p.CODE ORDER BY x.CODE2 LIMIT 1), p.所有者)"
    " ELSE p.所有者 END");

// The after-survey parcel a row shows: the first (in CODE2 order) of those
// deriving from the parcel that have their 大字, 小字 and 地目 rows.
const QString AfterParcelSql = QStringLiteral(
    "(SELECT min(x.CODE2) FROM 筆属性調査後 AS x"
    " INNER JOIN 大字マスタ ON x.都道府県 = 大字マスタ.TCD AND x.市・郡 = 大字マスタ.SCD"
    " AND x.町・村 = 大字マスタ.CCD AND x.大字 = 大字マスタ.CODE"
    " INNER JOIN 小字マスタ ON x.都道府県 = 小字マスタ.TCD AND x.市・郡 = 小字マスタ.SCD"
    " AND x.町・村 = 小字マスタ.CCD AND x.大字 = 小字マスタ.OCD AND x.小字 = 小字マスタ.CODE"
    " INNER JOIN 地目マスタ ON x.地目 = 地目マスタ.CODE WHERE x.CODE = p.CODE)");

// The co-owner text of the parcel: 名前(分子/分母) per co-owner in the order
// they were entered, one U+3000 apart; Null without co-owners.
const QString CoOwnerTextSql = QStringLiteral(
    "(SELECT trim(group_concat('\u3000' || IFNULL(c.共有者名, '') || '(' || IFNULL(c.持分分子, '') || '/'"
    " || IFNULL(c.持分分母, '') || ')', ''), ' \u3000') FROM 共有者調査前 AS c WHERE c.CODE = p.CODE)");

QString addressJoin(const QString& parcel, const QString& oaza, const QString& koaza) {
    return QStringLiteral(
               " LEFT JOIN 大字マスタ AS %2 ON %1.都道府県 = %2.TCD AND %1.市・郡 = %2.SCD"
               " AND %1.町・村 = %2.CCD AND %1.大字 = %2.CODE"
               " LEFT JOIN 小字マスタ AS %3 ON %1.都道府県 = %3.TCD AND %1.市・郡 = %3.SCD"
               " AND %1.町・村 = %3.CCD AND %1.大字 = %3.OCD AND %1.小字 = %3.CODE")
        .arg(parcel, oaza, koaza);
}

// Every row of the work table at once: one row per selected parcel,
// placeholders included, owner by owner within each 小字, beside its
// after-survey parcel. Areas are split as the register splits them (a text
// without a point leaves the decimals empty); a placeholder parcel has no
// 地目 and no area of its own.
QString fillSql() {
    const QString beforeInt = QStringLiteral("AreaInt(p.地積)"), beforeDec = QStringLiteral("trim(AreaDec(p.地積))");
    const QString afterInt = QStringLiteral("AreaInt(a.地積)"), afterDec = QStringLiteral("NULLIF(trim(AreaDec(a.地積)), '')");
    return QStringLiteral(
               "INSERT INTO 印刷用所有者別調書 (CODE, 住所, 名前, 所在前, 地番前, 地目前, 地積前i, 地積前s,"
               " 所在後, 地番後, 地目後, 地積後i, 地積後s, 原因, 所有権前, 共有者前, Grp用)"
               " SELECT o.CODE, o.住所, o.名前, IFNULL(bo.大字名, '') || ' 字 ' || IFNULL(bk.小字名, ''), p.地番,"
               " CASE WHEN p.地番 = '*' THEN '' ELSE bc.地目名 END,"
               " CASE WHEN p.地番 = '*' THEN '' ELSE %1 END, CASE WHEN p.地番 = '*' THEN '' ELSE %2 END,"
               " CASE WHEN a.CODE2 IS NULL THEN NULL ELSE IFNULL(ao.大字名, '') || ' 字 ' || IFNULL(ak.小字名, '') END,"
               " a.地番, ac.地目名, %3, %4, a.原因,"
               " CASE WHEN p.予備２ IN ('1', '１') THEN '抵' ELSE p.予備２ END, %5, o.名前"
               " FROM 筆属性調査前 AS p"
               " LEFT JOIN 所有者マスタ AS o ON o.CODE = %6 %7"
               " LEFT JOIN 地目マスタ AS bc ON p.地目 = bc.CODE"
               " LEFT JOIN 筆属性調査後 AS a ON a.CODE2 = %8 %9"
               " LEFT JOIN 地目マスタ AS ac ON a.地目 = ac.CODE WHERE ")
               .arg(beforeInt, beforeDec, afterInt, afterDec, CoOwnerTextSql, RowOwnerSql,
                    addressJoin(QStringLiteral("p"), QStringLiteral("bo"), QStringLiteral("bk")), AfterParcelSql,
                    addressJoin(QStringLiteral("a"), QStringLiteral("ao"), QStringLiteral("ak"))) +
           IsSelectedParcel(QStringLiteral("p")) +
           // Owner by owner as the parcels were registered: a placeholder
           // parcel takes the place of its own owner.
           QStringLiteral(
               " ORDER BY p.都道府県, p.市・郡, p.町・村, p.大字, p.小字,"
               " CASE WHEN p.地番 = '*' THEN (SELECT m.CODE FROM 所有者マスタ AS m WHERE m.CODE = p.所有者 LIMIT 1)"
               " ELSE o.CODE END, p.地番, p.CODE");
}

// Co-owners join the owner group key.
const QString CoOwnerGroupSql = QStringLiteral(
    "UPDATE 印刷用所有者別調書 SET Grp用 = IFNULL(Grp用, '') || ' ' || 共有者前 WHERE 共有者前 IS NOT NULL");

// Cells that repeat the line before are blanked, only in the rows that
// change. Before side: a line that repeats the location and 地番 of the
// line before prints no before cells; every placeholder parcel is a parcel
// of its own and keeps its cells, however many follow one another. After
// side: the after cells that repeat the after parcel printed last, and
// those of a parcel merged into another.
void blankRepeatedCells() {
    // The rows are read as they are stepped and written once the reading is done.
    struct Change {
        qint64 rowid;
        bool before, after, cause;
    };
    std::vector<Change> changes;
    std::string locBefore, lotBefore;
    LastAfterParcel last;
    MainConnection.eachRow(
        QStringLiteral("SELECT rowid, 所在前, 地番前, 原因, 所在後, 地番後 FROM 印刷用所有者別調書 ORDER BY rowid"), {},
        [&](sqlite3_stmt* s) {
            const StepText loc = db::columnUtf8(s, 1), lot = db::columnUtf8(s, 2);
            Change c{sqlite3_column_int64(s, 0), false, false, false};
            if (SameText(loc, locBefore) && SameText(lot, lotBefore) && !SameText(lot, "*")) {
                c.before = true;
            } else {
                locBefore = loc.value_or(std::string_view());
                lotBefore = lot.value_or(std::string_view());
            }
            const RepeatedAfter blank = RepeatedAfterCells(last, db::columnUtf8(s, 3),
                                                           db::columnUtf8(s, 4).value_or(std::string_view()),
                                                           db::columnUtf8(s, 5).value_or(std::string_view()));
            c.after = blank.cells;
            c.cause = blank.cause;
            if (c.before || c.after) changes.push_back(c);
        });
    for (const Change& c : changes) {
        if (c.before)
            MainConnection.execute(QStringLiteral("UPDATE 印刷用所有者別調書 SET 所在前 = '', 地番前 = '', 地目前 = '',"
                                                  " 地積前i = '', 地積前s = '' WHERE rowid = ?"),
                                   {c.rowid});
        if (!c.after) continue;
        MainConnection.execute(
            QStringLiteral("UPDATE 印刷用所有者別調書 SET 所在後 = '', 地番後 = '', 地目後 = '', 地積後i = '', 地積後s = '',"
                           " 原因 = CASE WHEN ? THEN '' ELSE 原因 END WHERE rowid = ?"),
            {c.cause ? 1 : 0, c.rowid});
    }
}

}  // namespace

// Ties (two placeholder parcels of one owner and 小字) print in the order
// the fill wrote them.
const QString OwnerLedgerSource =
    QStringLiteral("SELECT * FROM 印刷用所有者別調書 ORDER BY 所在前, Grp用, 地番前, rowid");

void PrintOwnerLedger(const AreaCodes& area, const KoazaPicks& picks, QWidget* owner) {
    ui::setMousePointer(ui::Pointer::Hourglass);
    // The chosen parcels and the whole work table in one transaction: a
    // failure leaves the tables of the print before.
    bool any = false;
    GuardedTransaction([&] {
        WritePrintSelectionList(area, picks, Placeholders::Include, QStringLiteral("大字, 小字, 所有者, 地番"));
        MainConnection.execute(QStringLiteral("DELETE * FROM 印刷用所有者別調書"));
        any = MainConnection.execute(fillSql()) > 0;
        if (!any) return;
        MainConnection.execute(CoOwnerGroupSql);
        blankRepeatedCells();
    });
    if (!any) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("所有者の情報が登録されていません"), ui::Exclamation, Title);
        return;
    }
    ui::setMousePointer(ui::Pointer::Default);
    // The consent's blank date opens with the era of the day of the print.
    ShowReportPreview(CF土地所有者別調書::instance(), OwnerLedgerSource, owner,
                      {{QStringLiteral("Label22"), EraName(DocumentDay())}});
}

// ---------------------------------------------------------------- area totals

namespace {
// The leading digits of a text as a number, 0 when there are none.
qint64 leadingNumber(const QString& t) {
    qint64 n = 0;
    for (int i = 0; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9') && i < 15; ++i)
        n = n * 10 + t[i].digitValue();
    return n;
}
}  // namespace

void AreaTotal::add(const QString& intText, const QString& decText) {
    whole += leadingNumber(intText);
    if (decText.isEmpty()) return;
    hasDecimals = true;
    // "5" is five tenths, "05" five hundredths; digits beyond the ninth are dropped.
    qint64 n = 0;
    int digits = 0;
    for (; digits < 9 && digits < decText.size() && decText[digits] >= QLatin1Char('0') &&
           decText[digits] <= QLatin1Char('9');
         ++digits)
        n = n * 10 + decText[digits].digitValue();
    for (int i = digits; i < 9; ++i) n *= 10;
    nanos += n;
}

namespace {
// The sum in hundredths, rounded half up.
qint64 totalHundredths(const AreaTotal& t) { return t.whole * 100 + (t.nanos + 5000000) / 10000000; }
}  // namespace

QString AreaTotal::wholeText() const {
    return QString::number(hasDecimals ? totalHundredths(*this) / 100 : whole);
}

QString AreaTotal::decimalText() const {
    if (!hasDecimals) return QString();
    return QStringLiteral("%1").arg(totalHundredths(*this) % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace listings

// ---------------------------------------------------------------- the layout

using listings::AreaTotal;
using listings::CellKind;
using report::HAlign;
using report::Section;

namespace {

constexpr int Left = 1134, Right = 15307;
// Every vertical rule of the parcel table, left to right; the two rules at
// the decimal points are drawn heavier.
const int TableRules[] = {1134, 2268, 3402, 4535, 5386, 5811, 6803, 6874, 7866,
                          7937, 8721, 8787, 9921, 11055, 12189, 13039, 13465, 15307};
bool isDecimalPoint(int x) { return x == 5386 || x == 13039; }

void tableRules(Section& s, const QString& prefix, int top, int bottom) {
    int n = 1;
    for (int x : TableRules)
        s.line(QStringLiteral("%1V%2").arg(prefix).arg(n++), x, top, x, bottom).weight(isDecimalPoint(x) ? 3 : 1);
    s.line(QStringLiteral("%1Top").arg(prefix), Left, top, Right, top);
    s.line(QStringLiteral("%1Bottom").arg(prefix), Left, bottom, Right, bottom);
}

}  // namespace

CF土地所有者別調書::CF土地所有者別調書() : report::Layout(QStringLiteral("土地所有者別調書（名寄簿）")) {
    orientation = report::Orientation::Landscape;
    printWidth = 16410;
    defaultStyle.fontName = QStringLiteral("ＭＳ Ｐ明朝");
    defaultStyle.fontSize = 10;
    addDataControl();

    Section& ph = pageHeader(3555);
    Group g = addGroup(QStringLiteral("GroupHeader1"), 0, QStringLiteral("GroupFooter1"), 1785);
    g.header->groupKey = QStringLiteral("Grp用");
    Section& d = detail(855);
    Section& gf = *g.footer;
    gf.newPageAfter = true;
    Section& pf = pageFooter(960);

    // Title and owner block.
    ph.label(QStringLiteral("Label1"), Left, 567, Right - Left, 425, QStringLiteral("土地所有者別調書（名寄簿）"))
        .size(14)
        .align(HAlign::Center)
        .middle();
    constexpr int O1 = 1843, O2 = 2126, O3 = 2409;
    ph.label(QStringLiteral("Label2"), Left, O1, 1134, 283, QStringLiteral("住所")).align(HAlign::Center).middle();
    ph.field(QStringLiteral("Field2"), 2340, O1, 9780, 283, QStringLiteral("住所")).middle();
    ph.label(QStringLiteral("Label3"), 12189, O1, 1276, 283, QStringLiteral("コード")).align(HAlign::Center).middle();
    ph.label(QStringLiteral("Label4"), Left, O2, 1134, 283, QStringLiteral("氏名")).align(HAlign::Center).middle();
    ph.field(QStringLiteral("Field1"), 2340, O2, 4400, 283, QStringLiteral("名前")).size(9).middle();
    ph.label(QStringLiteral("Label5"), 6803, O2, 1134, 283, QStringLiteral("共有者")).align(HAlign::Center).middle();
    ph.field(QStringLiteral("Field12"), 8000, O2, 4120, 283, QStringLiteral("共有者前")).size(9).middle();
    ph.label(QStringLiteral("Label6"), 12189, O2, 1276, 283, QStringLiteral("整理番号")).align(HAlign::Center).middle();
    int n = 1;
    auto rule = [&](Section& s, int x1, int y1, int x2, int y2) {
        return std::ref(s.line(QStringLiteral("Line%1").arg(n++), x1, y1, x2, y2));
    };
    for (int y : {O1, O2, O3}) rule(ph, Left, y, Right, y);
    for (int x : {Left, 2268, 12189, 13465, Right}) rule(ph, x, O1, x, O3);
    for (int x : {6803, 7937}) rule(ph, x, O2, x, O3);

    // Column heads: the block heads over the first line, the column heads
    // under them; the hand-filled columns and "備 考" take both lines.
    constexpr int H1 = 2700, H2 = 3128, H3 = 3555;
    struct Head {
        const char* name;
        const char* text;
        int x1, x2;
        bool both;
    };
    const Head heads[] = {
        {"Label7", "地籍調査前の土地の表示", 1134, 6803, false},
        {"Label8", "地籍調査後の土地の表示", 8787, 15307, false},
        {"Label9", "所　在", 1134, 2268, false},
        {"Label10", "地　番", 2268, 3402, false},
        {"Label11", "地　目", 3402, 4535, false},
        {"Label12", "地　積　㎡", 4535, 5811, false},
        {"Label13", "調査図　番号", 5811, 6803, true},
        {"Label14", "　調　査　　年月日", 6874, 7866, true},
        {"Label15", "備 考", 7937, 8721, true},
        {"Label16", "所　在", 8787, 9921, false},
        {"Label17", "地　番", 9921, 11055, false},
        {"Label18", "地　目", 11055, 12189, false},
        {"Label19", "地　積　㎡", 12189, 13465, false},
        {"Label20", "原因及びその日付", 13465, 15307, false},
    };
    for (const Head& h : heads) {
        const bool block = QString::fromUtf8(h.text).endsWith(QStringLiteral("表示"));
        const int top = h.both || block ? H1 : H2;
        const int bottom = block ? H2 : H3;
        ph.label(QString::fromUtf8(h.name), h.x1, top, h.x2 - h.x1, bottom - top, QString::fromUtf8(h.text))
            .align(HAlign::Center)
            .middle();
    }
    rule(ph, Left, H1, 6803, H1);
    rule(ph, 6803, H1, 6874, H1);
    rule(ph, 6874, H1, 7866, H1);
    rule(ph, 7866, H1, 7937, H1);
    rule(ph, 7937, H1, 8721, H1);
    rule(ph, 8721, H1, 8787, H1);
    rule(ph, 8787, H1, Right, H1);
    rule(ph, Left, H2, 5811, H2);
    rule(ph, 8787, H2, Right, H2);
    rule(ph, Left, H3, Right, H3);
    for (int x : TableRules) {
        // The block heads span their columns; the rules of the hand-filled
        // columns, of "備 考" and the frame run the full height.
        const bool full = x == Left || x == Right || (x >= 5811 && x <= 8787);
        rule(ph, x, full ? H1 : H2, x, H3).get().weight(isDecimalPoint(x) ? 3 : 1);
    }

    // One line per parcel.
    listings::addLineCells(d,
                 {
                     {"ZF1", "所在前", 1134, 2268, HAlign::Left},
                     {"ZF2", "地番前", 2268, 3402, HAlign::Left, CellKind::Number},
                     {"Field5", "地目前", 3402, 4535, HAlign::Left},
                     {"ZF3", "地積前i", 4535, 5386, HAlign::Right, CellKind::Number},
                     {"ZF4", "地積前s", 5386, 5811, HAlign::Left, CellKind::Number},
                     {"Field11", "所有権前", 7937, 8721, HAlign::Center},
                     {"GF1", "所在後", 8787, 9921, HAlign::Left},
                     {"GF2", "地番後", 9921, 11055, HAlign::Left, CellKind::Number},
                     {"Field10", "地目後", 11055, 12189, HAlign::Left},
                     {"GF3", "地積後i", 12189, 13039, HAlign::Right, CellKind::Number},
                     {"GF4", "地積後s", 13039, 13465, HAlign::Left, CellKind::Number},
                     {"Field13", "原因", 13465, 15307, HAlign::Left},
                 },
                 855);
    tableRules(d, QStringLiteral("D"), 0, 855);
    d.find(QStringLiteral("DTop"))->visible = false;

    // Totals, consent, date and seal.
    constexpr int T1 = 142, T2 = 850;
    gf.field(QStringLiteral("ZFcnt"), 2313, T1, 737, T2 - T1).align(HAlign::Right).shrinkToFit().middle();
    gf.label(QStringLiteral("LBZhitu"), 3080, T1, 300, T2 - T1, QStringLiteral("筆")).middle();
    gf.field(QStringLiteral("ZFCi"), 4580, T1, 761, T2 - T1).align(HAlign::Right).shrinkToFit().middle();
    gf.field(QStringLiteral("ZFCs"), 5431, T1, 335, T2 - T1).shrinkToFit().middle();
    gf.field(QStringLiteral("GFcnt"), 9966, T1, 737, T2 - T1).align(HAlign::Right).shrinkToFit().middle();
    gf.label(QStringLiteral("LbGhitu"), 10733, T1, 300, T2 - T1, QStringLiteral("筆")).middle();
    gf.field(QStringLiteral("GFCi"), 12234, T1, 760, T2 - T1).align(HAlign::Right).shrinkToFit().middle();
    gf.field(QStringLiteral("GFCs"), 13084, T1, 336, T2 - T1).shrinkToFit().middle();
    tableRules(gf, QStringLiteral("F"), T1, T2);
    gf.label(QStringLiteral("Label21"), Left, 1050, 8000, 283,
             QStringLiteral("以上の内容を確認しました。登記することについて同意します。"))
        .font(QStringLiteral("ＭＳ Ｐゴシック"), 9)
        .middle();
    const std::pair<const char*, int> date[] = {{"", 8787}, {"年", 10205}, {"月", 11339}, {"日", 12472}, {"印", 14740}};
    int k = 22;  // Label22, the era, is set by the print
    for (const auto& [text, x] : date)
        gf.label(QStringLiteral("Label%1").arg(k++), x, 1400, 567, 283, QString::fromUtf8(text))
            .font(QStringLiteral("ＭＳ Ｐゴシック"), 9)
            .middle();

    makerImprint(pf, QStringLiteral("Label30"), 13890, 340, 1417, 284).size(9).align(HAlign::Right);

    // The controls the events read and write, looked up once.
    beforeCells_ = {&control(QStringLiteral("ZF1")), &control(QStringLiteral("ZF2")), &control(QStringLiteral("ZF3")),
                    &control(QStringLiteral("ZF4"))};
    afterCells_ = {&control(QStringLiteral("GF1")), &control(QStringLiteral("GF2")), &control(QStringLiteral("GF3")),
                   &control(QStringLiteral("GF4"))};
    beforeTotals_ = {&control(QStringLiteral("LBZhitu")), &control(QStringLiteral("ZFcnt")),
                     &control(QStringLiteral("ZFCi")), &control(QStringLiteral("ZFCs"))};
    afterTotals_ = {&control(QStringLiteral("LbGhitu")), &control(QStringLiteral("GFcnt")),
                    &control(QStringLiteral("GFCi")), &control(QStringLiteral("GFCs"))};

    g.header->format = [this] { GroupHeader1_Format(); };
    d.format = [this] { Detail_Format(); };
    gf.format = [this] { GroupFooter1_Format(); };
}

CF土地所有者別調書& CF土地所有者別調書::instance() {
    static CF土地所有者別調書* layout = new CF土地所有者別調書;
    return *layout;
}

void CF土地所有者別調書::GroupHeader1_Format() {
    before_ = Side();
    after_ = Side();
    groupHasAfter_ = false;
}

void CF土地所有者別調書::Detail_Format() {
    // A parcel counts once however many lines it takes: only where location
    // or 地番 change from the parcel counted last. A placeholder parcel is
    // always one of its own.
    auto count = [](Side& side, const SideCells& c) {
        const QString &l = c.location->text, &n = c.lot->text;
        if (n == side.lastLot && l == side.lastLocation && n != QLatin1String("*")) return;
        ++side.count;
        side.area.add(c.whole->text, c.decimals->text);
        side.lastLocation = l;
        side.lastLot = n;
    };
    count(before_, beforeCells_);
    if (afterCells_.location->text.isEmpty()) return;
    groupHasAfter_ = true;
    count(after_, afterCells_);
}

void CF土地所有者別調書::GroupFooter1_Format() {
    const Totals& b = beforeTotals_;
    b.count->text = QString::number(before_.count);
    const QString whole = before_.area.wholeText();
    b.whole->text = whole == QStringLiteral("0") ? QString() : whole;
    b.decimals->text = before_.area.decimalText();

    const Totals& a = afterTotals_;
    for (report::Control* c : {a.label, a.count, a.whole, a.decimals}) c->visible = groupHasAfter_;
    if (!groupHasAfter_) return;
    a.count->text = QString::number(after_.count);
    a.whole->text = after_.area.wholeText();
    a.decimals->text = after_.area.decimalText();
}
