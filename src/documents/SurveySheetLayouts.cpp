/*
 * Draws the survey sheet in three forms on one common grid. setUp, band, parcelGrid and remarks do
 * the shared work: a block takes its top y, and the constructors carry the bottom of one block on
 * as the top of the next. SurveySheetDesign prints the two handwriting sheets directly from table
 * columns. The data-output sheet leaves three controls unbound, and Detail_Format fills them for
 * every page from the maps in SurveySheetPrint, which the print step must have loaded before the
 * page is formatted.
 */
#include "documents/SurveySheetLayouts.h"

#include "documents/LayoutKit.h"
#include "documents/SurveySheetPrint.h"
#include "services/Session.h"

using documents::Kit;
using report::HAlign;

namespace {

// Across the sheet: the margin rules, the end of the row captions and the
// line between the before and the after side.
constexpr int X0 = 200, X1 = 11425, XL = 1700, XM = 6200;
constexpr int DetailHeight = 16425;
// The 地目 cell of each side ends here, the area cell starts after it.
constexpr int CategoryWidth = 2150;

// Called by both constructors that build a sheet, since the data-output layout does not derive
// from SurveySheetDesign. The default style is set before any control is added.
void setUp(report::Layout& l) {
    l.printWidth = 11625;
    l.defaultStyle.fontName = QStringLiteral("ＭＳ Ｐ明朝");
    l.defaultStyle.fontSize = 9;
    l.addDataControl();
}

// Rules of one band of the grid: its top rule and its two margin rules.
void band(Kit& k, int top, int bottom, bool midRule = true, bool captionRule = true) {
    // Draws no bottom rule: the next band's top rule closes this one. A block followed by a gap or
    // by nothing has to draw its own last rule.
    k.hline(X0, X1, top);
    k.vline(X0, top, bottom);
    k.vline(X1, top, bottom);
    if (captionRule) k.vline(XL, top, bottom);
    if (midRule) k.vline(XM, top, bottom);
}

// The parcel part shared by every sheet: headings, location, category and
// area, owner, registration and entries. Returns the bottom of the entries.
int parcelGrid(Kit& k, int y, bool dataOutput, HAlign beforeAreaAlign) {
    // The Kit's own section, for labels and fields that are added to it directly below.
    report::Section& d = k.section();
    // headings
    band(k, y, y + 350);
    k.text(QStringLiteral("地籍調査前の土地の表示"), XL, y, XM - XL, 350).align(HAlign::Center);
    k.text(QStringLiteral("地籍調査後の土地の表示"), XM, y, X1 - XM, 350).align(HAlign::Center);
    y += 350;
    // location
    band(k, y, y + 500);
    k.text(QStringLiteral("所在・地番"), X0, y, XL - X0, 500).align(HAlign::Center);
    // The control name differs between the sheets, but both print 所在地前.
    k.field(dataOutput ? QStringLiteral("Field1") : QStringLiteral("所在地前"), QStringLiteral("所在地前"), XL + 60, y,
            XM - XL - 120, 500);
    if (dataOutput) {
        k.field(QStringLiteral("所在地後"), QStringLiteral("所在地後"), XM + 60, y, X1 - XM - 120, 500);
    } else {
        // The field gives up the room for the provisional lot number: it ends at 10285, 60 before
        // the rule at 10345.
        k.field(QStringLiteral("所在地後"), QStringLiteral("所在地後"), XM + 60, y, X1 - XM - 1200, 500);
        k.vline(X1 - 1080, y, y + 500);
        k.text(QStringLiteral("仮地番"), X1 - 1080, y, 1080, 500).align(HAlign::Center);
    }
    y += 500;
    // category and area
    band(k, y, y + 500);
    k.text(QStringLiteral("地目・地積"), X0, y, XL - X0, 500).align(HAlign::Center);
    // The small caption takes the upper left of the cell. The field is 1650 wide and stops 50
    // short of the rule that ends the cell at x + 2150.
    const auto categoryCell = [&](int x, const QString& categoryField, double captionSize) {
        k.text(QStringLiteral("地目"), x + 40, y, 400, 250).size(captionSize);
        k.field(categoryField, categoryField, x + 450, y, CategoryWidth - 500, 500);
        k.vline(x + CategoryWidth, y, y + 500);
    };
    // Room is kept for the caption on the left and the unit on the right. On the before side, x =
    // 3850 and right = 6200 put a field of 1500 from 4300 to 5800, and the unit starts at 5820.
    const auto areaCell = [&](int x, int right, const QString& areaField, HAlign align) {
        k.text(QStringLiteral("地積"), x + 40, y, 400, 250).size(8.5);
        k.field(areaField, areaField, x + 450, y, right - x - 850, 500).align(align).shrinkToFit();
        k.text(QStringLiteral("㎡"), right - 380, y, 340, 500);
    };
    categoryCell(XL, QStringLiteral("地目前"), 8.5);
    areaCell(XL + CategoryWidth, XM, QStringLiteral("地積前"), beforeAreaAlign);
    categoryCell(XM, QStringLiteral("地目後"), dataOutput ? 8 : 8.5);
    // On the handwriting sheets the area after the survey stays an empty cell, without caption,
    // field or unit.
    if (dataOutput) areaCell(XM + CategoryWidth, X1, QStringLiteral("地積後"), HAlign::Center);
    y += 500;
    // owner: address and name rows under one vertical caption
    constexpr int XO = X0 + 300;
    band(k, y, y + 1000);
    k.vline(XO, y, y + 1000);
    // Starts at XO, not at the margin, so the vertical owner caption spans both rows.
    k.hline(XO, X1, y + 500);
    k.text(QStringLiteral("所有者"), X0, y, XO - X0, 1000).vertical().align(HAlign::Center);
    k.text(QStringLiteral("住所"), XO, y, XL - XO, 500).align(HAlign::Center);
    k.text(QStringLiteral("氏名又は名称"), XO, y + 500, XL - XO, 500).align(HAlign::Center).wrap(false);
    k.field(QStringLiteral("住所前"), QStringLiteral("住所前"), XL + 60, y, XM - XL - 120, 500);
    k.field(QStringLiteral("住所後"), QStringLiteral("住所後"), XM + 60, y, X1 - XM - 120, 500);
    const int ny = y + 500;
    k.field(QStringLiteral("名前前"), QStringLiteral("名前前"), XL + 60, ny, 2300, 500);
    // In the data-output table 共有者数前 carries the parcel's CODE, so it must not be printed as it
    // stands. Unbound controls take its place there and get their text in Detail_Format; the other
    // sheets print columns that are already finished text.
    if (dataOutput) {
        k.field(QStringLiteral("Field15"), QString(), XL + 2380, ny, 1050, 500).shrinkToFit();
        d.label(QStringLiteral("LbKyoC"), XL + 3450, ny, XM - XL - 3500, 500).middle().shrinkToFit();
    } else {
        k.field(QStringLiteral("共有割合"), QStringLiteral("共有割合"), XL + 2380, ny, 1050, 500).shrinkToFit();
        k.field(QStringLiteral("共有者数前"), QStringLiteral("共有者数前"), XL + 3450, ny, XM - XL - 3500, 500)
            .shrinkToFit();
    }
    k.field(QStringLiteral("名前後"), QStringLiteral("名前後"), XM + 60, ny, X1 - XM - 120, 500);
    y += 1000;
    // registration and its entries
    constexpr int XR = XL + 1200;
    band(k, y, y + 400, false);
    // Drawn once for this band and the next, 400 + 1000 high, which is why neither band draws a
    // middle rule.
    k.vline(XR, y, y + 1400);
    k.text(QStringLiteral("登記関係"), X0, y, XL - X0, 400).align(HAlign::Center);
    k.text(QStringLiteral("所有権"), XL, y, XR - XL, 400).align(HAlign::Center);
    if (dataOutput)
        d.label(QStringLiteral("LbKyoN"), XR, y, X1 - XR, 400, QStringLiteral("そ　の　他　の　登　記"))
            .middle()
            .align(HAlign::Center);
    else
        k.text(QStringLiteral("そ　の　他　の　登　記"), XR, y, X1 - XR, 400).align(HAlign::Center);
    y += 400;
    band(k, y, y + 1000, false);
    k.text(QStringLiteral("表示事項"), X0, y, XL - X0, 1000).align(HAlign::Center);
    k.text(QStringLiteral("既･末"), XL, y, XR - XL, 1000).align(HAlign::Center);
    // Field13 has no column, since Detail_Format supplies the first right of the parcel; the other
    // sheets read it from their table.
    if (dataOutput)
        d.field(QStringLiteral("Field13"), XR + 60, y + 40, X1 - XR - 120, 920);
    else
        d.field(QStringLiteral("その他の権利"), XR + 60, y + 40, X1 - XR - 120, 920, QStringLiteral("その他の権利"));
    y += 1000;
    // The blocks add up to 3750, so a start at 1900 returns 5650. The bottom is still unruled, and
    // the caller's next band closes it.
    return y;
}

void remarks(Kit& k, int top, int bottom) {
    // Keeps just the margin rules, and the line after it closes the block because no band follows.
    band(k, top, bottom, false, false);
    k.hline(X0, X1, bottom);
    k.text(QStringLiteral("〔　　摘　　要　　〕"), X0 + 100, top + 50, 3000, 300);
}

}  // namespace

SurveySheetDesign::SurveySheetDesign(const QString& layoutName, const QString& title, HAlign areaAlign)
    : DatedLayout(layoutName) {
    setUp(*this);
    // Header and footer get no height; everything on the page stands in the detail section.
    pageHeader(0);
    report::Section& d = detail(DetailHeight);
    pageFooter(0);
    Kit k(d, &eras);

    k.text(title, X0, 300, 5000, 400).size(12).wrap(false);
    k.boxedText(QStringLiteral("調査図番号"), 7600, 250, 1400, 450).align(HAlign::Center);
    k.box(9000, 250, X1 - 9000, 450);

    // witness
    int y = 900;
    constexpr int XW = XM + 1500;
    band(k, y, y + 800);
    k.vline(XW, y, y + 800);
    k.text(QStringLiteral("現地調査"), X0, y, XL - X0, 400).align(HAlign::Center);
    k.text(QStringLiteral("立会人"), X0, y + 400, XL - X0, 400).align(HAlign::Center);
    k.eraText(QStringLiteral("　　　年　　　月　　　日"), XL, y, XM - XL, 800).align(HAlign::Center);
    k.text(QStringLiteral("立会人署名"), XM, y, XW - XM, 400).align(HAlign::Center);
    k.text(QStringLiteral("（代理人）"), XM, y + 400, XW - XM, 400).align(HAlign::Center);
    k.seal(X1 - 430, y + 260);
    y += 800;
    // The gap of 200 before the parcel grid means no band rules off the witness block, so it is
    // closed here.
    k.hline(X0, X1, y);

    y = parcelGrid(k, y + 200, false, areaAlign);

    // changes: what the owner agrees to on the left, the other changes on the right
    const int changes = y;
    band(k, y, y + 3000, true, false);
    k.text(QStringLiteral("異動事項（同意・承認事項）"), X0 + 100, y, XM - X0 - 200, 300);
    k.text(QStringLiteral("異動事項"), XM + 100, y, X1 - XM - 200, 300);
    k.hline(X0, X1, y + 300);
    const char* left[9] = {"に分割", "から分割", "を合併", "に合併", "番の一部を合併", "番に一部合併",
                           "番と地番変更（訂正）", "　　年　　月　　日不詳（一部）滅失", "不存在"};
    // The first seven labels continue a lot number to be written in and are passed 1500 where the
    // last two, complete phrases, are passed 80. The ninth line starts 330 + 8 * 270 = 2490 below
    // the top, within the 3000 of the block.
    for (int i = 0; i < 9; ++i)
        k.tickBox(QString::fromUtf8(left[i]), X0 + 150, y + 330 + 270 * i, i < 7 ? 1500 : 80, 3000);
    const char* right[10] = {"　　　年　　　月　　　日不詳（一部）地目変更",
                             "　　　年　　　月　　　日　　　　　と所在変更",
                             "　　　年　　　月　　　日　　　　　と住所変更（訂正）",
                             "　　　年　　　月　　　日　　　　　と氏名変更（訂正）",
                             "　　　年　　　月　　　日不詳新たに",
                             nullptr,
                             "　　　　　　　　を　　　　　　　　と訂正",
                             "　　　　　　　　　　　　番との筆界未定",
                             "現地確認不能",
                             ""};
    // A null entry prints plain text without a tick box, while the empty string at the end still
    // gets a tick box for an item written by hand. Nulling or dropping an entry therefore changes
    // the form.
    for (int i = 0; i < 10; ++i) {
        const int ly = y + 330 + 270 * i;
        if (right[i])
            k.tickBox(QString::fromUtf8(right[i]), XM + 120, ly, 60, X1 - XM - 400);
        else  // the fifth item goes on over a second line
            k.text(QStringLiteral("表示登記をする土地"), XM + 350, ly, 3000, 250);
    }
    y = changes + 3000;

    // the owner's consent to the changes on the left
    constexpr int XC = X0 + 400;
    band(k, y, y + 1900, true, false);
    k.vline(XC, y, y + 1900);
    k.text(QStringLiteral("所有者意見"), X0, y, XC - X0, 1900).vertical().align(HAlign::Center);
    k.text(QStringLiteral("上記のとおり分割・合併・一部合併・"), XC + 150, y + 100, 4500, 260);
    k.text(QStringLiteral("地番変更（訂正）・滅失・不存在について"), XC + 150, y + 380, 4500, 260);
    k.text(QStringLiteral("同意（承認）をする。"), XC + 150, y + 660, 4500, 260);
    k.eraText(QStringLiteral("　　　年　　　月　　　日"), XC + 900, y + 1000, 3500, 260);
    k.text(QStringLiteral("土地所有者署名"), XC + 150, y + 1330, 1500, 260);
    k.text(QStringLiteral("（代理人）"), XC + 150, y + 1580, 1500, 260);
    k.seal(XM - 430, y + 1400);
    y += 1900;

    // Takes whatever height is left, from 10550 to 16000, so a taller block above shortens the
    // remarks.
    remarks(k, y, 16000);
    makerImprint(d, QStringLiteral("LabelImprint"), X1 - 2400, 16080, 2400, 283).align(HAlign::Right);
}

// Apart from its names and title, this sheet differs from the owner's-wish one in setting the area
// before the survey to the right instead of centring it.
CF地籍調査票_現地::CF地籍調査票_現地()
    : SurveySheetDesign(QStringLiteral("地籍調査票（現地調査用）"), QStringLiteral("地籍調査票（現地調査用）"), HAlign::Right) {}

CF地籍調査票_現地& CF地籍調査票_現地::instance() {
    static auto* l = new CF地籍調査票_現地;
    return *l;
}

CF地籍調査票_希望::CF地籍調査票_希望()
    : SurveySheetDesign(QStringLiteral("地籍調査票（所有者希望調査用）"), QStringLiteral("地籍調査票（所有者希望調査用）"),
                        HAlign::Center) {}

CF地籍調査票_希望& CF地籍調査票_希望::instance() {
    static auto* l = new CF地籍調査票_希望;
    return *l;
}

CF地籍調査票_出力::CF地籍調査票_出力() : report::Layout(QStringLiteral("地籍調査票（データ出力用）")) {
    setUp(*this);
    report::Section& d = detail(DetailHeight);
    // The callback holds this object's address, so the layout must outlive its use; instance()
    // ensures that by keeping it for the whole run.
    d.format = [this] { Detail_Format(); };
    // No eras are passed here. parcelGrid and remarks can serve this sheet too because they draw
    // no era text.
    Kit k(d);

    k.text(QStringLiteral("地籍調査票（データ出力用）"), X0, 300, 5000, 400).size(12).wrap(false);
    k.boxedText(QStringLiteral("調査図番号"), X0, 900, 1400, 450).align(HAlign::Center);
    k.box(X0 + 1400, 900, 2600, 450);
    k.boxedText(QStringLiteral("地籍図番号"), XM, 900, 1400, 450).align(HAlign::Center);
    k.box(XM + 1400, 900, 2600, 450);

    int y = parcelGrid(k, 1600, true, HAlign::Center);
    band(k, y, y + 1500, false);
    // Nine characters at 9 pt are wider than the caption column: a little
    // smaller, the caption stays on one line.
    k.text(QStringLiteral("地籍簿への記載事項"), X0, y, XL - X0, 1500).size(8).align(HAlign::Center);
    y += 1500;
    remarks(k, y, 16000);
    makerImprint(d, QStringLiteral("LabelImprint"), X1 - 2400, 16080, 2400, 283).align(HAlign::Right);
    // Looked up by name once parcelGrid has created them. Renaming one of the three there requires
    // the same change here.
    kyoC_ = &control(QStringLiteral("LbKyoC"));
    share_ = &control(QStringLiteral("Field15"));
    rights_ = &control(QStringLiteral("Field13"));
}

// The shared sheet whose cached controls are rewritten for each page, so no text set on it belongs
// to one parcel for long.
CF地籍調査票_出力& CF地籍調査票_出力::instance() {
    static auto* l = new CF地籍調査票_出力;
    return *l;
}

void CF地籍調査票_出力::Detail_Format() {
    // The same controls serve all pages. Without clearing them first, a parcel without co-owners
    // or rights would show the text of the parcel before it.
    kyoC_->text.clear();
    share_->text.clear();
    rights_->text.clear();
    qint64 code = 0;
    try {
        // The column holds the CODE as text. LookUpLocation gives 0 when it is not a number or not
        // among the chosen parcels, and a failure leaves 0 as well; the three controls then stay
        // empty.
        code = documents::LookUpLocation(value(QStringLiteral("共有者数前")));
    } catch (const std::exception&) {
    }
    if (code == 0) return;
    const auto shares = documents::CoOwnerShares.constFind(code);
    if (shares != documents::CoOwnerShares.constEnd() && !shares->isEmpty()) {
        // Counts all co-owner rows, including those without a denominator, which the share skips.
        // It is set before the share, so an overflow there still leaves the count. Shares of 1/4
        // and 1/3 sum to 7/12 and print as (5/12), the part that remains.
        kyoC_->text = QStringLiteral("他%1名").arg(shares->size());
        try {
            share_->text = documents::RemainingShare(*shares);
        } catch (const std::exception&) {
            // A share too large to sum prints the sheet without it.
        }
    }
    // value() gives a null variant for a parcel without rights and adds no entry to the map; null
    // and empty texts both leave the field blank.
    const QVariant r = documents::FirstRights.value(code);
    if (!r.isNull() && !r.toString().isEmpty()) rights_->text = r.toString();
}
