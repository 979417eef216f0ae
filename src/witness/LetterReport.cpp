/*
 * Places every part of the letter at fixed twip positions in one detail band that fills the page.
 * Fields given a column name show the current row of the work table; the others get their text by
 * control name from LetterTexts. Both layouts run buildLetter through the base constructor, and
 * the area layout then adds its group to the finished bands. Each is built once, at the first call
 * of its instance().
 */
#include "witness/LetterReport.h"

#include "services/Era.h"

using report::HAlign;
using report::Section;

// Six boundaries make five columns: column i runs from TableX[i] to TableX[i + 1], so the first is
// 2976 - 992 = 1984 wide.
const int CF現地立会依頼書::TableX[6] = {992, 2976, 5811, 6945, 9213, 10630};

namespace {

constexpr int LineHeight = 255;

void buildLetter(report::Layout& L) {
    L.printWidth = 11625;
    // The letter fills the page: the detail and the footer take 16710 of
    // the paper's 16838 twips.
    L.marginTop = 60;
    L.marginBottom = 60;
    L.defaultStyle.fontName = QStringLiteral("ＭＳ Ｐ明朝");
    L.defaultStyle.fontSize = 10;
    L.addDataControl();

    L.pageHeader(0);
    // With both margins the bands take 16425 + 285 + 120 = 16830 twips, which leaves 8 on the
    // sheet. Any more height here no longer fits one page.
    Section& d = L.detail(16425);
    Section& pf = L.pageFooter(285);

    d.field(QStringLiteral("HIDUKE"), 8787, 1417, 2700, LineHeight);
    d.label(QStringLiteral("Label1"), 1134, 1843, 567, LineHeight, QStringLiteral("住所"));
    d.field(QStringLiteral("JUSYO"), 1701, 1843, 8000, LineHeight, QStringLiteral("所有者住所"));
    d.label(QStringLiteral("Label2"), 1134, 2126, 567, LineHeight, QStringLiteral("氏名"));
    d.field(QStringLiteral("SIMEI"), 1701, 2126, 6000, LineHeight, QStringLiteral("所有者氏名"));
    d.field(QStringLiteral("IRAI"), 8220, 2409, 3300, LineHeight);
    d.label(QStringLiteral("Label3"), 2693, 2976, 7500, 300,
            QStringLiteral("国土調査法に基づく地籍調査事業の一筆地調査について（通知）"))
        .size(11.5);
    // The greeting ends at 3685 + 5244 = 8929, and 記 follows at 9354. The parts below have fixed
    // tops, so a box more than 425 taller would run into them.
    d.field(QStringLiteral("AISATU"), 1417, 3685, 9071, 5244).font(QStringLiteral("ＭＳ 明朝"), 10);
    d.label(QStringLiteral("Label4"), 5811, 9354, 400, LineHeight, QStringLiteral("記"));
    d.label(QStringLiteral("Label5"), 1134, 9638, 4500, LineHeight,
            QStringLiteral("１．当日ご持参していただくもの"));
    const int bringTops[4] = {9921, 10205, 10488, 10772};
    const char* bring[4] = {"A1", "B1", "C1", "D1"};
    // Names and tops are paired by index, and the names are also the keys under which LetterTexts
    // sends the four lines.
    for (int i = 0; i < 4; ++i) d.field(QString::fromLatin1(bring[i]), 1417, bringTops[i], 9000, LineHeight);
    d.label(QStringLiteral("Label6"), 1134, 11339, 3000, LineHeight, QStringLiteral("２．立会場所"));
    d.field(QStringLiteral("A2"), 1417, 11764, 9000, LineHeight);
    d.label(QStringLiteral("Label7"), 1134, 12331, 3000, LineHeight, QStringLiteral("３．問い合わせ先"));
    // The text itself starts at 1701, the label's inset before it.
    d.label(QStringLiteral("Label8"), 1671, 12756, 880, LineHeight, QStringLiteral("実施主体"));
    d.field(QStringLiteral("A3"), 2551, 12756, 8000, LineHeight);
    d.label(QStringLiteral("Label9"), 1671, 13181, 880, LineHeight, QStringLiteral("実施機関"));
    d.field(QStringLiteral("B3"), 2551, 13181, 8000, LineHeight);
    d.label(QStringLiteral("Label10"), 1134, 13748, 3000, LineHeight, QStringLiteral("４．立会日程"));

    // The ruled table: a heading row and one row for the parcel, whose date
    // and time cell stays blank for handwriting.
    const int* X = CF現地立会依頼書::TableX;
    // The heading row is 284 high and the parcel row 567, enough for the two 250-high handwriting
    // lines, which end 535 below Mid.
    constexpr int Top = 14173, Mid = 14457, Bottom = 15024;
    const QString heads[5] = {QStringLiteral("立会日時"), QStringLiteral("対象土地の所在"),
                              QStringLiteral("地　番"), QStringLiteral("登記名義人"),
                              QStringLiteral("備　考")};
    for (int i = 0; i < 5; ++i)
        d.label(QStringLiteral("Head%1").arg(i + 1), X[i], Top, X[i + 1] - X[i], Mid - Top, heads[i])
            .align(HAlign::Center)
            .middle();
    // Eleven full-width characters at 10 pt are wider than the cell, so
    // the two handwriting lines are a little smaller.
    d.label(QStringLiteral("Label11"), X[0], Mid + 20, X[1] - X[0], 250, BlankDateCell(DocumentDay()))
        .size(8.5);
    d.label(QStringLiteral("Label12"), X[0], Mid + 285, X[1] - X[0], 250, QStringLiteral("   　　　時　　分～"))
        .size(8.5);
    // The text keeps 60 from the rule on its left and 30 from the one on its right: here it starts
    // at 3036, is 2835 - 90 = 2745 wide and ends at 5781, before the rule at 5811.
    d.field(QStringLiteral("SYOZAI"), X[1] + 60, Mid, X[2] - X[1] - 90, Bottom - Mid, QStringLiteral("対象土地の所在"))
        .middle();
    const char* cells[3] = {"TIBAN", "MEIGI", "BIKOU"};
    const char* columns[3] = {"地番", "登記名義人", "備考"};
    // The first two columns are done, so cell i belongs to column i + 2: TIBAN starts at 5811 + 60
    // = 5871.
    for (int i = 0; i < 3; ++i)
        d.field(QString::fromLatin1(cells[i]), X[i + 2] + 60, Mid, X[i + 3] - X[i + 2] - 90, Bottom - Mid,
                QString::fromUtf8(columns[i]))
            .size(9)
            .align(HAlign::Left)
            .middle();
    for (int y : {Top, Mid, Bottom}) d.line(QStringLiteral("Rule%1").arg(y), X[0], y, X[5], y);
    for (int i = 0; i < 6; ++i) d.line(QStringLiteral("Col%1").arg(i + 1), X[i], Top, X[i], Bottom);

    // The imprint ends at 16157 + 240 = 16397, still inside the 16425 of the detail band.
    L.makerImprint(d, QStringLiteral("Label13"), 10205, 16157, 1417, 240).size(9);
    (void)pf;
}

}  // namespace

CF現地立会依頼書::CF現地立会依頼書() : CF現地立会依頼書(QStringLiteral("現地立会依頼書")) {}

CF現地立会依頼書::CF現地立会依頼書(const QString& name) : report::Layout(name) { buildLetter(*this); }

CF現地立会依頼書& CF現地立会依頼書::instance() {
    // Never deleted, so the reference stays valid until the program ends.
    static auto* layout = new CF現地立会依頼書;
    return *layout;
}

CF地域単位現地立会依頼書::CF地域単位現地立会依頼書() : CF現地立会依頼書(QStringLiteral("現地立会依頼書(地域単位）")) {
    // One group without a key around all letters; both bands print nothing.
    addGroup(QStringLiteral("GroupHeader1"), 0, QStringLiteral("GroupFooter1"), 0);
}

// Hides the instance() of the base class; a call through the base's name gives the one-owner
// layout.
CF地域単位現地立会依頼書& CF地域単位現地立会依頼書::instance() {
    static auto* layout = new CF地域単位現地立会依頼書;
    return *layout;
}

QString BlankDateCell(const QDate& day) { return EraName(day) + QStringLiteral("　　年　　月　　日"); }
