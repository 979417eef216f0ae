/*
 * Sets up the entry window for a binding cover and draws the portrait page that prints it. The
 * window constructor hands sheetCoverSpec to the base class and places boxes 2 to 38; the layout
 * constructor prints the same number of texts from the columns A to Z and AA to KK. The lower half
 * of the page is table-driven: GridRow lists describe three grids, and gridColumn turns each list
 * into rules, captions, fields and seals. Numbering and column order run in parallel on both
 * sides, so inserting a text shifts everything after it.
 */
#include "documents/SheetCoverWindow.h"

#include "documents/LayoutKit.h"

using report::HAlign;

namespace {

documents::CoverSpec sheetCoverSpec() {
    documents::CoverSpec s;
    s.caption = QStringLiteral("地籍調査票綴");
    s.width = 6855;
    s.height = 8760;
    s.table = QStringLiteral("地籍調査票綴");
    s.levels = 5;
    s.lastBox = 38;
    s.guardEachStatement = true;
    s.endStoresArea = false;
    // Called when the page is wanted, so the layout is not built along with the spec.
    s.layout = []() -> report::Layout& { return CF地籍調査票綴AR::instance(); };
    s.recordSource = QStringLiteral("印刷用地籍調査票綴");
    return s;
}

}  // namespace

CE地籍調査票綴::CE地籍調査票綴() : CoverWindow(sheetCoverSpec()) {
    // H is the distance from one row to the next; y walks down the window by it as rows are
    // placed.
    constexpr int L = 300, C = 1550, H = RowHeight + 5;
    int y = 2150;
    place(QStringLiteral("印刷範囲"), L, y, 1200);
    box(2, C, y, 700);
    place(QStringLiteral("冊の内　第"), C + 750, y, 1000);
    box(3, C + 1750, y, 700);
    place(QStringLiteral("号"), C + 2500, y, 300);
    y += H;
    box(4, C, y, 700);
    place(QStringLiteral("番の"), C + 720, y, 420);
    box(5, C + 1140, y, 600);
    place(QStringLiteral("から"), C + 1760, y, 420);
    box(6, C + 2180, y, 700);
    place(QStringLiteral("番の"), C + 2900, y, 420);
    box(7, C + 3320, y, 600);
    place(QStringLiteral("まで"), C + 3940, y, 420);
    y += H;
    // Places one captioned row and moves y on. Since y is captured by reference, the order of the
    // calls below is the order of the rows on the window.
    const auto text = [&](const QString& label, int n) {
        place(label, L, y, 1200);
        box(n, C, y, 4600);
        y += H;
    };
    // Uses three box numbers starting at n, so calls with 9, 12 and 15 leave 18 as the next free
    // one. An empty label leaves the caption column blank, as for the second line of the survey
    // period.
    const auto date = [&](const QString& label, int n, const QString& tail = QString()) {
        if (!label.isEmpty()) place(label, L, y, 1200);
        dateRow(n, C, y, 2, tail);
        y += H;
    };
    // A heading takes a row of its own without a box.
    place(QStringLiteral("作　成"), L, y, 1200);
    y += H;
    text(QStringLiteral("実施機関名"), 8);
    date(QStringLiteral("作成年月日"), 9);
    date(QStringLiteral("点検①"), 12);
    date(QStringLiteral("点検②"), 15);
    place(QStringLiteral("調　査"), L, y, 1200);
    y += H;
    text(QStringLiteral("実行機関名"), 18);
    date(QStringLiteral("調査期間"), 19, QStringLiteral("から"));
    date(QString(), 22, QStringLiteral("まで"));
    date(QStringLiteral("点検"), 25);
    text(QStringLiteral("実施主体名"), 28);
    date(QStringLiteral("検査①"), 29);
    date(QStringLiteral("検査②"), 32);
    date(QStringLiteral("認証年月日"), 35);
    place(QStringLiteral("番号"), L, y, 1200);
    place(QStringLiteral("第"), C, y, 250);
    box(38, C + 260, y, 1200);
    place(QStringLiteral("号"), C + 1480, y, 300);
    for (int n : {2, 3, 38}) takesNumber(n);
    // These four are the lot number parts of the range, from and to; they are converted to half
    // width, unlike the plain numbers above.
    for (int n = 4; n <= 7; ++n) takesNumber(n, db::toHalfWidthLotNumber);
}

// ---------------------------------------------------------------- the printed cover

namespace {

constexpr int FL = 1559, FR = 10346, FT = 2551, FB = 12898;
constexpr int Unit9 = 180;  // one character of 9 pt

// One row of a lower grid as data. An empty label and a null one differ: "" leaves the caption
// blank but still gets a rule above its contents, while nullptr marks a row that belongs to the
// one before and gets no rule.
struct GridRow {
    const char* label;    // row label; nullptr for the second line of a two-line row
    const char* sub;      // "①", "②" or nullptr
    int kind;             // 0 name field, 1 date, 2 date over two lines, 3 number
    // Kinds 0 and 3 read the first entry, kind 1 the first three and kind 2 all six. Entries left
    // out of a list are null.
    const char* cols[6];  // the columns it prints
    bool seal;
};

// One column of the lower grid: a side heading (or none), labels, contents.
void gridColumn(documents::Kit& k, int left, int right, int top, int rowH, const char* side,
                const QVector<GridRow>& rows) {
    // With a side heading and left = 1559 the edges are 1849, 2799 and 3049. Without one the 290
    // is dropped and the row captions start at the left edge itself.
    const int xs = side ? left + 290 : left;  // after the side heading
    const int xl = xs + 950;                  // after the row labels
    const int xsub = xl + 250;                // after ① and ②
    const int bottom = top + rowH * rows.size();
    k.hline(left, right, top);
    k.hline(left, right, bottom);
    k.vline(left, top, bottom);
    k.vline(right, top, bottom);
    if (side) k.vline(xs, top, bottom);
    k.vline(xl, top, bottom);
    for (int i = 0; i < rows.size(); ++i) {
        const GridRow& r = rows[i];
        const int y = top + rowH * i;
        const bool second = !r.label;
        const bool secondSub = r.sub && QString::fromUtf8(r.sub) == QStringLiteral("②");
        // The first row already has the top rule. A ② row is ruled from xl on, which keeps the
        // caption cell open so that the caption beside ① can stand across both rows.
        if (i > 0 && !second) k.hline(secondSub ? xl : xs, right, y);
        // A line break in a caption splits it into two half-height texts within one row; parts
        // beyond the second would not be printed.
        if (r.label && QString::fromUtf8(r.label).contains(QLatin1Char('\n'))) {
            const QStringList parts = QString::fromUtf8(r.label).split(QLatin1Char('\n'));
            k.text(parts[0], xs, y, xl - xs, rowH / 2).wrap(false);
            k.text(parts[1], xs, y + rowH / 2, xl - xs, rowH / 2).wrap(false);
        } else if (r.label && *r.label) {
            // A caption covers two rows when it has ① beside it or when the next row has a null
            // label. A row with ① therefore relies on a ② row following it.
            const int span = (r.sub || (i + 1 < rows.size() && !rows[i + 1].label)) ? 2 : 1;
            k.text(QString::fromUtf8(r.label), xs, y, xl - xs, rowH * span).wrap(false);
        }
        int x = xl + 60;
        // The contents start 60 after the last vertical rule, so a row with ① or ② moves them past
        // that extra cell.
        if (r.sub) {
            k.vline(xsub, y, y + rowH);
            k.text(QString::fromUtf8(r.sub), xl, y, xsub - xl, rowH).align(HAlign::Center);
            x = xsub + 60;
        }
        const auto col = [&](int c) { return QString::fromUtf8(r.cols[c]); };
        switch (r.kind) {
        case 0:
            k.field(col(0), col(0), x, y, right - x - 60, rowH);
            break;
        case 1:
        case 2: {
            // The day is centred for the three dates of the first grid, recognised by their day
            // columns J, M and P. Renaming one of those columns would change its alignment.
            const HAlign dayAlign = col(2) == "J" || col(2) == "M" || col(2) == "P" ? HAlign::Center : HAlign::Right;
            k.dateLine(x, y, rowH, Unit9, col(0), col(1), col(2), r.kind == 2 ? QStringLiteral("から ") : QString(),
                       HAlign::Right, dayAlign);
            // The second date is drawn from the first row's entry, one row lower. The list must
            // hold an empty row after it, or the date would run into the next entry.
            if (r.kind == 2)
                k.dateLine(x, y + rowH, rowH, Unit9, col(3), col(4), col(5), QStringLiteral("まで "), HAlign::Right,
                           HAlign::Right);
            break;
        }
        case 3:
            k.text(QStringLiteral("第"), x, y, 220, rowH);
            k.field(col(0), col(0), x + 220, y, 1200, rowH).align(HAlign::Right);
            k.text(QStringLiteral("号"), x + 1440, y, 240, rowH);
            break;
        }
        // The seal is 283 high. Over two lines it is centred on the border between the rows, 141
        // above it; otherwise it is centred in its row, 142 below the top when rowH is 567.
        if (r.seal) k.seal(right - 340, r.kind == 2 ? y + rowH - 141 : y + (rowH - 283) / 2);
    }
    if (side)
        k.text(QString::fromUtf8(side), left, top, xs - left, bottom - top).vertical().align(HAlign::Center);
}

}  // namespace

CF地籍調査票綴AR::CF地籍調査票綴AR() : DatedLayout(QStringLiteral("地籍調査票綴")) {
    printWidth = 11625;
    defaultStyle.fontName = QStringLiteral("ＭＳ Ｐ明朝");
    defaultStyle.fontSize = 9;
    addDataControl();
    report::Section& d = detail(16425);
    documents::Kit k(d, &eras);

    k.hline(FL, FR, FT);
    k.hline(FL, FR, FB);
    k.vline(FL, FT, FB);
    k.vline(FR, FT, FB);

    // address: no 都道府県 and no "大字"
    k.field(QStringLiteral("市・郡名"), QStringLiteral("市・郡名"), 1800, FT + 300, 1900, 400).size(10).align(HAlign::Right);
    k.field(QStringLiteral("町・村名"), QStringLiteral("町・村名"), 3750, FT + 300, 1900, 400).size(10).align(HAlign::Right);
    k.field(QStringLiteral("大字名"), QStringLiteral("大字名"), 5800, FT + 300, 1800, 400).size(10);
    k.text(QStringLiteral("字"), 7650, FT + 300, 250, 400).size(10);
    k.field(QStringLiteral("小字名"), QStringLiteral("小字名"), 7950, FT + 300, 2200, 400).size(10);
    k.hline(FL, FR, 3400);

    k.text(QStringLiteral("地　　籍　　調　　査　　票　　綴"), FL, 3900, FR - FL, 700).size(18).align(HAlign::Center).wrap(false);
    k.hline(3000, 8900, 4750).dashed();
    k.hline(FL, FR, 5300);

    k.field(QStringLiteral("A"), QStringLiteral("A"), 3400, 5550, 1200, 450).size(10).align(HAlign::Right);
    k.text(QStringLiteral("冊の内　　　　第"), 4700, 5550, 1900, 450).size(10).wrap(false);
    k.field(QStringLiteral("B"), QStringLiteral("B"), 6600, 5550, 900, 450).size(10).align(HAlign::Right);
    k.text(QStringLiteral("号"), 7550, 5550, 300, 450).size(10);
    k.hline(FL, FR, 6300);

    int x = 2700;
    // Prints a column and the word after it, then leaves x at the next free place. The first call
    // moves x from 2700 to 4310, so the calls must follow the reading order.
    const auto lotPart = [&](const char* col, int w, const char* after, int aw) {
        k.field(QString::fromUtf8(col), QString::fromUtf8(col), x, 6550, w, 450).size(10).align(HAlign::Right);
        x += w + 30;
        k.text(QString::fromUtf8(after), x, 6550, aw, 450).size(10).wrap(false);
        x += aw + 30;
    };
    lotPart("C", 1100, "番の", 450);
    lotPart("D", 800, "から", 450);
    lotPart("E", 1100, "番の", 450);
    lotPart("F", 800, "まで", 450);
    k.hline(FL, FR, 7300);

    constexpr int RowH = 567;
    // Side captions of this grid stand in the 290 wide strip at the frame's left edge, and its
    // four rows end at 8362 + 4 * 567 = 10630.
    gridColumn(k, FL, 5811, 8362, RowH, "作　　　　　　　　　成",
               {{"実行機関名", nullptr, 0, {"G"}, false},
                {"作成年月日", nullptr, 1, {"H", "I", "J"}, true},
                {"　点　検", "①", 1, {"K", "L", "M"}, true},
                {"", "②", 1, {"N", "O", "P"}, true}});
    // Begins where the first grid ends and closes exactly on the frame, 10630 + 2268 = 12898. The
    // row with null label and kind -1 draws nothing; it reserves the height for the second date of
    // the survey period.
    gridColumn(k, FL, 5811, 8362 + 4 * RowH, RowH, "調　　　　　　　　査",
               {{"実行機関名", nullptr, 0, {"Q"}, false},
                {"　調査期間", nullptr, 2, {"R", "S", "T", "U", "V", "W"}, true},
                {nullptr, nullptr, -1, {}, false},
                {"　点　検", nullptr, 1, {"X", "Y", "Z"}, true}});
    // Integer division gives 3118 / 5 = 623, so the five rows end at 12895, 3 above the frame's
    // bottom rule.
    constexpr int RightRowH = (FB - 9780) / 5;
    gridColumn(k, 6094, FR, 9780, RightRowH, nullptr,
               {{"実施主体名", nullptr, 0, {"AA"}, false},
                {"　検　査", "①", 1, {"BB", "CC", "DD"}, true},
                {"", "②", 1, {"EE", "FF", "GG"}, true},
                {" 認　証\n 年月日", nullptr, 1, {"HH", "II", "JJ"}, false},
                {" 番　号", nullptr, 3, {"KK"}, false}});

    makerImprint(d, QStringLiteral("LabelImprint"), FR - 2400, 16050, 2400, 283).align(HAlign::Right);
}

// One layout for the whole run, created at first use and not deleted, so a preview may keep the
// reference.
CF地籍調査票綴AR& CF地籍調査票綴AR::instance() {
    static auto* l = new CF地籍調査票綴AR;
    return *l;
}
