/*
 * Sets up an entry window for one cover record and draws the landscape page that prints it.
 * registerCoverSpec gives the base class its tables, area levels and highest box number; the
 * window constructor then places the numbered boxes, and the layout constructor rules the page and
 * names the columns its fields print. The two sides meet in the spec, whose layout function hands
 * out the shared layout. Boxes 2 to 16 hold fifteen texts, as many as the columns A to O on the
 * page, so a text added on one side needs its counterpart on the other.
 */
#include "documents/RegisterCoverWindow.h"

#include "documents/LayoutKit.h"

using report::HAlign;

namespace {

documents::CoverSpec registerCoverSpec() {
    documents::CoverSpec s;
    s.caption = QStringLiteral("地籍簿表紙");
    s.width = 5505;
    s.height = 5955;
    s.table = QStringLiteral("地籍簿表紙");
    s.levels = 4;
    // Must equal the highest number the constructor uses: here the agency's box, 16.
    s.lastBox = 16;
    s.guardEachStatement = false;
    s.endStoresArea = true;
    s.boxForNull = QStringLiteral(" ");
    // Passed as a function, so filling the spec does not build the page; the layout comes into
    // being at the first call of instance().
    s.layout = []() -> report::Layout& { return CF地籍簿表紙::instance(); };
    s.recordSource = QStringLiteral("印刷用地籍簿表紙");
    return s;
}

constexpr int NoLimit = 32767;

}  // namespace

CE地籍簿表紙::CE地籍簿表紙() : CoverWindow(registerCoverSpec()) {
    constexpr int L = 300, C = 1550, H = RowHeight + 5;
    int y = 1850;
    place(QStringLiteral("印刷範囲"), L, y, 1200);
    box(2, C, y, 700, 255);
    place(QStringLiteral("冊の内　第"), C + 750, y, 1000);
    box(3, C + 1750, y, 700, 255);
    place(QStringLiteral("号"), C + 2500, y, 300);
    y += H;
    box(4, C, y, 900, 255);
    place(QStringLiteral("番から"), C + 920, y, 620);
    box(5, C + 1560, y, 900, 255);
    place(QStringLiteral("番まで"), C + 2480, y, 620);
    y += H;
    place(QStringLiteral("調査期間"), L, y, 1200);
    // A date row uses three box numbers from the one given: 6, 7 and 8 here, so the next rows
    // start at 9 and 12 and the following single box is 15.
    dateRow(6, C, y, NoLimit, QStringLiteral("から"));
    y += H;
    dateRow(9, C, y, NoLimit, QStringLiteral("まで"));
    y += H;
    place(QStringLiteral("認証年月日"), L, y, 1200);
    dateRow(12, C, y, NoLimit);
    y += H;
    place(QStringLiteral("番号"), L, y, 1200);
    box(15, C, y, 1200);
    place(QStringLiteral("号"), C + 1220, y, 300);
    y += H;
    place(QStringLiteral("実施機関"), L, y, 1200);
    box(16, C, y, 3300, 255);
    // The volume numbers and the certificate number are registered as plain numbers. Boxes 4 and 5
    // hold lot numbers and also pass a conversion to half width.
    for (int n : {2, 3, 15}) takesNumber(n);
    for (int n : {4, 5}) takesNumber(n, db::toHalfWidthLotNumber);
}

// ---------------------------------------------------------------- the printed cover

CF地籍簿表紙::CF地籍簿表紙() : DatedLayout(QStringLiteral("地籍簿表紙")) {
    orientation = report::Orientation::Landscape;
    // Lengths are twentieths of a point, so that 11.5 pt gives the 230 of Unit below.
    printWidth = 16410;
    defaultStyle.fontName = QStringLiteral("ＭＳ Ｐ明朝");
    defaultStyle.fontSize = 11;
    addDataControl();
    report::Section& d = detail(11625);
    documents::Kit k(d, &eras);
    constexpr int FL = 850, FR = 15874, FT = 1134, FB = 10772;
    k.hline(FL, FR, FT);
    k.hline(FL, FR, FB);
    k.vline(FL, FT, FB);
    k.vline(FR, FT, FB);

    // address: 市・郡 and 町・村 each with its two small kinds stacked, then 大字
    constexpr int AY = 1900;
    // The two small captions share the height of the name, 250 each, and start 20 after it. For x
    // = 2000 the name ends at 4400 and the captions run from 4420 to 4680, clear of the next name
    // at 4800.
    const auto placeName = [&](const QString& column, int x, const char* upper, const char* lower) {
        k.field(column, column, x, AY, 2400, 500).align(HAlign::Right);
        k.text(QString::fromUtf8(upper), x + 2420, AY, 260, 250).size(9).valign(report::VAlign::Top);
        k.text(QString::fromUtf8(lower), x + 2420, AY + 250, 260, 250).size(9).valign(report::VAlign::Top);
    };
    placeName(QStringLiteral("市・郡名"), 2000, "郡", "市");
    placeName(QStringLiteral("町・村名"), 4800, "町", "村");
    k.text(QStringLiteral("大字"), 7700, AY, 500, 500);
    k.field(QStringLiteral("大字名"), QStringLiteral("大字名"), 8250, AY, 2800, 500);

    k.text(QStringLiteral("地　　　　　　　　　籍　　　　　　　　　簿"), FL, 3300, FR - FL, 800)
        .size(16)
        .align(HAlign::Center)
        .wrap(false);

    k.field(QStringLiteral("A"), QStringLiteral("A"), 5400, 4900, 1300, 450);
    k.text(QStringLiteral("冊　の　内"), 6750, 4900, 1200, 450).wrap(false);
    k.text(QStringLiteral("第"), 8100, 4900, 300, 450);
    k.field(QStringLiteral("B"), QStringLiteral("B"), 8450, 4900, 1000, 450);
    k.text(QStringLiteral("号"), 9500, 4900, 300, 450);

    k.field(QStringLiteral("C"), QStringLiteral("C"), 5400, 5800, 1500, 450);
    k.text(QStringLiteral("番　か　ら"), 6950, 5800, 1200, 450).wrap(false);
    k.field(QStringLiteral("D"), QStringLiteral("D"), 8250, 5800, 1500, 450);
    k.text(QStringLiteral("番　ま　で"), 9800, 5800, 1200, 450).wrap(false);

    // the box of the survey period, the certification and the agency
    constexpr int BL = 9780, BR = 15591, BT = 7795, BB = 10346, BC = 11339;
    // Three rows: the rules fall at 7795, 8645, 9495 and 10346, which leaves the last row 851
    // high.
    constexpr int R1 = BT + 850, R2 = R1 + 850;
    k.hline(BL, BR, BT);
    k.hline(BL, BR, R1);
    k.hline(BL, BR, R2);
    k.hline(BL, BR, BB);
    k.vline(BL, BT, BB);
    k.vline(BR, BT, BB);
    k.vline(BC, BT, BB);
    constexpr int Unit = 230;  // one character of 11.5 pt
    k.text(QStringLiteral("調査期間"), BL, BT, BC - BL, 850).align(HAlign::Center);
    // Kit's dateLine adds several controls to d at once. The count taken beforehand marks where
    // they begin, so the loop resizes just those and leaves earlier controls at their own size.
    const auto dateLine = [&](int y, const char* yr, const char* mo, const char* dy, const QString& tail) {
        const int from = d.controls().size();
        k.dateLine(BC + 150, y, 400, Unit, QString::fromUtf8(yr), QString::fromUtf8(mo), QString::fromUtf8(dy), tail,
                   HAlign::Left, HAlign::Left);
        for (int i = from; i < int(d.controls().size()); ++i) d.controls()[i]->size(11.5);
    };
    // Both dates fit the first row of 850: they start 20 and 430 below its top and are 400 high,
    // ending at 420 and 830.
    dateLine(BT + 20, "E", "F", "G", QStringLiteral("から "));
    dateLine(BT + 430, "H", "I", "J", QStringLiteral("まで "));
    k.text(QStringLiteral("認証年月日"), BL, R1, BC - BL, 425).size(11.5).align(HAlign::Center);
    k.text(QStringLiteral("番　　号"), BL, R1 + 425, BC - BL, 425).size(11.5).align(HAlign::Center);
    dateLine(R1 + 20, "K", "L", "M", QString());
    k.field(QStringLiteral("N"), QStringLiteral("N"), BC + 150, R1 + 425, 2200, 400).size(11.5).align(HAlign::Right);
    k.text(QStringLiteral("号"), BC + 2400, R1 + 425, 300, 400).size(11.5);
    k.text(QStringLiteral("実施機関"), BL, R2, BC - BL, BB - R2).size(11.5).align(HAlign::Center);
    k.field(QStringLiteral("O"), QStringLiteral("O"), BC + 150, R2, BR - BC - 300, BB - R2).size(10);

    makerImprint(d, QStringLiteral("LabelImprint"), FR - 2400, FB + 80, 2400, 283).align(HAlign::Right);
}

// Built at the first call and kept until the program ends, so references to it stay valid. Callers
// share one object, and a change made to it carries over to later prints.
CF地籍簿表紙& CF地籍簿表紙::instance() {
    static auto* l = new CF地籍簿表紙;
    return *l;
}
