// The layout pass of the report engine, checked on the page model.
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/report/PreviewDialog.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"

using namespace report;

namespace {

// Section heights in twips, in the order the sections stand on a page. The page counts expected
// below follow from them, so changing one means working those out again.
constexpr int PH = 500, GH = 1000, DH = 1000, GF = 300, PF = 500;

// A portrait list: page header, one group, detail, page footer; counts the
// Format events of each section.
struct ListLayout : Layout {
    QHash<QString, int> formats;
    // An empty key gives a single group over all rows; a column name starts a group at each change
    // of its value. With bound false no data control is added, and the layout has to supply its
    // own rows.
    ListLayout(const QString& key = QString(), bool bound = true) : Layout("list") {
        if (bound) addDataControl();
        Section& ph = pageHeader(PH);
        ph.field("PhNo", 0, 0, 2000, 300, "n");
        ph.pageNumber("PageNo", 9000, 0, 1000, 300);
        ph.pageCount("Pages", 10000, 0, 1000, 300);
        Group g = addGroup("GroupHeader1", GH, "GroupFooter1", GF);
        g.header->groupKey = key;
        g.header->newPageBefore = true;
        g.header->repeatOnEveryPage = true;
        g.header->label("Title", 0, 0, 3000, 400, "一覧");
        g.header->field("Key", 3000, 0, 2000, 400, key.isEmpty() ? QString() : key);
        Section& d = detail(DH);
        d.field("No", 0, 0, 1000, 500, "n");
        d.field("Name", 1000, 0, 3000, 500, "name");
        g.footer->line("Rule", 0, 0, 10000, 0);
        Section& pf = pageFooter(PF);
        pf.field("PfNo", 0, 0, 2000, 300, "n");
        // Runs last, when all sections exist. The hook takes the name by value because n ends with
        // each turn of the loop, and it holds this, so a layout must stay where it was built while
        // it is in use.
        for (Section* s : sections()) {
            QString n = s->name;
            s->format = [this, n] { ++formats[n]; };
        }
    }
};

// With every = 20, rows 1 to 20 get (i - 1) / 20 = 0 and so "g0", and row 21 starts "g1". With
// every = 0 the grp column is Null throughout.
DataSet rows(int n, int every = 0) {
    DataSet d;
    d.columns = {"n", "name", "grp"};
    for (int i = 1; i <= n; ++i) {
        QVariant grp = every ? QVariant(QString("g%1").arg((i - 1) / every)) : QVariant();
        d.addRow({i, QString("name%1").arg(i), grp});
    }
    return d;
}

// The lowest point a body section may reach, and the top of the page footer: 72 is the bottom
// margin, so a height of 16838 gives 16266.
int bodyBottom(const Document& doc) { return doc.paperHeight - 72 - PF; }

int countSections(const Document& doc, const QString& name) {
    int n = 0;
    for (int p = 0; p < doc.pageCount(); ++p) n += doc.sectionNames(p).count(name);
    return n;
}

}  // namespace

// Most tests lay out a ListLayout over generated rows and then ask the finished Document for
// section names, texts or primitives, with no drawing needed. Only the shrinking, preview and PDF
// tests go on to output.
class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void sectionsInOrderAndHeadersRepeated() {
        ListLayout l;
        DataSet d = rows(40);
        // The 14 details leave 694 twips over, too little for another row. The 40 rows therefore
        // fall as 14, 14 and 12, and the group footer comes once, after the last row.
        Document doc = layOut(l, &d);
        // 16838 - 144 margins - 500 - 500 - 1000 leaves 14 details a page.
        QCOMPARE(doc.pageCount(), 3);
        QStringList first = doc.sectionNames(0);
        QCOMPARE(first.first(), QString("PageHeader"));
        QCOMPARE(first.at(1), QString("GroupHeader1"));
        QCOMPARE(first.count("Detail"), 14);
        QCOMPARE(first.last(), QString("PageFooter"));
        QStringList second = doc.sectionNames(1);
        QCOMPARE(second.mid(0, 2), QStringList({"PageHeader", "GroupHeader1"}));
        QStringList last = doc.sectionNames(2);
        QCOMPARE(last.count("Detail"), 12);
        QCOMPARE(last.mid(last.size() - 2), QStringList({"GroupFooter1", "PageFooter"}));
        QCOMPARE(countSections(doc, "GroupFooter1"), 1);
        QCOMPARE(doc.texts(1, "Title"), QStringList({"一覧"}));
    }

    void detailNeverSplitAndNoTrailingBlankPage_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("one row") << 1 << 1;
        // The 694 twips left under 14 rows still hold the 300 of the group footer, so a full page
        // needs no second one just for the footer.
        QTest::newRow("a full page") << 14 << 1;
        QTest::newRow("fifteen") << 15 << 2;
        // Seven pages take 98 rows and the eighth the remaining 2.
        QTest::newRow("many") << 100 << 8;
    }
    void detailNeverSplitAndNoTrailingBlankPage() {
        QFETCH(int, count);
        QFETCH(int, pages);
        ListLayout l;
        DataSet d = rows(count);
        Document doc = layOut(l, &d);
        QCOMPARE(doc.pageCount(), pages);
        int details = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            bool body = false;
            for (const Band& b : doc.bands(p)) {
                const SectionShape& s = doc.sections[b.section];
                if (s.kind == SectionKind::PageFooter) {
                    // The page footer stands at the foot of the paper even when the rows end
                    // higher up, so it is checked for its exact place and left out of the overflow
                    // check.
                    QCOMPARE(b.top, bodyBottom(doc));
                    continue;
                }
                QVERIFY2(b.top + s.height <= bodyBottom(doc), qPrintable(s.name));
                // A page may carry just the group footer, but one with nothing except headers
                // counts as blank.
                if (s.kind == SectionKind::Detail || s.kind == SectionKind::GroupFooter) body = true;
                if (s.kind == SectionKind::Detail) ++details;
            }
            QVERIFY2(body, "a page without rows");
        }
        QCOMPARE(details, count);
        // Rows come in the source's order.
        QCOMPARE(doc.text(0, "No", 0), QString("1"));
        QCOMPARE(doc.texts(doc.pageCount() - 1, "No").last(), QString::number(count));
    }

    void formatOncePerPrintedInstance() {
        ListLayout l("grp");
        // The hooks may have side effects, so trying a section on a full page and formatting it
        // again on the next would be wrong. Comparing the counts with the printed sections would
        // reveal such a second call.
        DataSet d = rows(50, 20);   // groups of 20, 20 and 10 rows
        Document doc = layOut(l, &d);
        for (const QString& s : {"PageHeader", "GroupHeader1", "Detail", "GroupFooter1", "PageFooter"})
            QCOMPARE(l.formats.value(s), countSections(doc, s));
        QCOMPARE(l.formats.value("Detail"), 50);
        QCOMPARE(l.formats.value("PageFooter"), doc.pageCount());
        QVERIFY(l.formats.value("GroupHeader1") > 3);   // repeated on continuation pages
    }

    void groupBreakStartsNewPageAndRepeats() {
        ListLayout l("grp");
        DataSet d = rows(50, 20);
        // The first group asks for a new page too, but must not leave an empty one in front of it:
        // page 0 already shows g0.
        Document doc = layOut(l, &d);
        // g0: 14 + 6, g1: 14 + 6, g2: 10 rows.
        QCOMPARE(doc.pageCount(), 5);
        QStringList keys;
        for (int p = 0; p < doc.pageCount(); ++p) {
            QCOMPARE(doc.sectionNames(p).at(1), QString("GroupHeader1"));
            keys << doc.text(p, "Key");
        }
        QCOMPARE(keys, QStringList({"g0", "g0", "g1", "g1", "g2"}));
        QCOMPARE(doc.texts(1, "No").first(), QString("15"));
        QCOMPARE(doc.texts(2, "No").first(), QString("21"));
        QCOMPARE(countSections(doc, "GroupFooter1"), 3);
        // The footer of g0 follows its twentieth row on the second page, before the break that g1
        // brings.
        QVERIFY(doc.sectionNames(1).contains("GroupFooter1"));
    }

    void newPageAfterFooterLeavesNoBlankPage() {
        ListLayout l("grp");
        // Here the break comes from the footer alone. The one after row 3 moves rows 4 to 6 to the
        // second page, while the one after row 6 has nothing behind it and must not open a third.
        l.groups()[0].header->newPageBefore = false;
        l.groups()[0].footer->newPageAfter = true;
        DataSet d = rows(6, 3);
        Document doc = layOut(l, &d);
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.texts(1, "No"), QStringList({"4", "5", "6"}));
    }

    void pageHeaderShowsFirstRowOfItsPageAndPageNumbers() {
        ListLayout l;
        DataSet d = rows(30);
        Document doc = layOut(l, &d);
        QCOMPARE(doc.pageCount(), 3);
        for (int p = 0; p < doc.pageCount(); ++p) {
            // On the second page the header shows 15 and the footer 28: the header takes its
            // values from the first row of the page, the footer from the last.
            QCOMPARE(doc.text(p, "PhNo"), doc.texts(p, "No").first());
            QCOMPARE(doc.text(p, "PfNo"), doc.texts(p, "No").last());
            QCOMPARE(doc.text(p, "PageNo"), QString::number(p + 1));
            // The total is known only when the last page is laid out, yet the first page has to
            // show it as well.
            QCOMPARE(doc.text(p, "Pages"), QString("3"));
        }
    }

    // A text read from the database prints as QString::fromUtf8 reads it,
    // whatever its bytes; a long one repeated from the row above is the same.
    void utf8TextsReadAsQtReadsThem() {
        const QList<QByteArray> texts = {
            "", "12-1", "北辺県南郡東町3丁目", "ｶﾅ000123", "１２３", "\xEF\xBB\xBF先頭の印", "中\xEF\xBB\xBF間", "\xEF\xBB\xBF\xEF\xBB\xBF二つ", "𠀋𡈽の名",
            "é and ü", "broken \xE3\x81 end", "\xC0\xAF overlong", "lone \x80 byte", "surrogate \xED\xA0\x80",
            "end cut \xE6\x97", "抵当権設定 平成十二年四月一日受付第1号 債権額金五百万円"};
        DataSet d;
        d.columns = {"t"};
        for (const QByteArray& t : texts) {
            // Each text is added twice in a row, so text i stands in rows 2 * i and 2 * i + 1. The
            // second copy covers the case of a value equal to the one above it.
            for (int twice = 0; twice < 2; ++twice) {
                d.addUtf8(t.constData(), t.size());
                d.endRow();
            }
        }
        for (int i = 0; i < texts.size(); ++i)
            for (int twice = 0; twice < 2; ++twice)
                QCOMPARE(d.text(2 * i + twice, 0).toString(), QString::fromUtf8(texts[i]));
    }

    void nullPrintsEmpty() {
        ListLayout l;
        DataSet d;
        d.columns = {"n", "name"};
        // A Null and a null string both print as nothing, while the 0 in the next row must still
        // print as "0".
        d.addRow({QVariant(), QString()});
        d.addRow({0, 2.5});
        Document doc = layOut(l, &d);
        QCOMPARE(doc.texts(0, "No"), QStringList({"", "0"}));
        QCOMPARE(doc.texts(0, "Name"), QStringList({"", "2.5"}));
    }

    void zeroRowsGiveOnePage() {
        ListLayout bound;
        DataSet empty;
        empty.columns = {"n", "name"};
        Document a = layOut(bound, &empty);
        QCOMPARE(a.pageCount(), 1);
        // A bound layout without rows still prints its group header and footer, with no detail
        // between them.
        QCOMPARE(a.sectionNames(0),
                 QStringList({"PageHeader", "GroupHeader1", "GroupFooter1", "PageFooter"}));
        ListLayout unbound(QString(), false);
        Document b = layOut(unbound, nullptr);
        QCOMPARE(b.pageCount(), 1);
        QCOMPARE(b.sectionNames(0).count("Detail"), 0);
    }

    void unknownColumnIsAnError() {
        ListLayout l;
        DataSet d;
        // The layout has a field on "name", which this data lacks. Layout must stop with an error
        // instead of printing the field empty.
        d.columns = {"n"};
        QVERIFY_THROWS_EXCEPTION(ReportError, layOut(l, &d));
    }

    // An unbound layout feeds itself: ReportStart, FetchData until EOF with
    // the row's values handed over, Format on each detail, ReportEnd.
    void unboundLayoutFeedsItsRows() {
        struct Fed : ListLayout {
            QStringList log;
            int next = 0;
            Fed() : ListLayout("grp", false) {
                // Replaces the counting hook of the base for the detail, so formats has no entry
                // for Detail here.
                detailSection()->format = [this] {
                    log << "format" + value("n").toString();
                    control("Name").text = "set" + value("n").toString();
                    // Set on every row, not just on the second, because the control is shared by
                    // all rows: row 3 has to switch it on again.
                    control("No").visible = next != 2;
                };
            }
            void ReportStart() override { log << "start"; }
            void FetchData(bool& eof) override {
                log << "fetch";
                // The fourth call finds next at 3, reports the end and returns without setting
                // values, so the last row is not printed twice.
                eof = next >= 3;
                if (eof) return;
                ++next;
                setValue("n", next);
                setValue("grp", next < 3 ? "a" : "b");
            }
            void ReportEnd() override { log << "end"; }
        } l;
        Document doc = layOut(l, nullptr);
        // Each row is formatted before the next is fetched. The hook relies on this: next still
        // equals the number of the row being formatted.
        QCOMPARE(l.log, QStringList({"start", "fetch", "format1", "fetch", "format2", "fetch",
                                     "format3", "fetch", "end"}));
        QCOMPARE(doc.pageCount(), 2);                       // group "b" on a page of its own
        QCOMPARE(doc.texts(0, "Name"), QStringList({"set1", "set2"}));
        QCOMPARE(doc.texts(0, "No"), QStringList({"1", ""}));   // hidden on the second row
        QCOMPARE(doc.text(1, "Key"), QString("b"));
        // texts() lists a hidden control as an empty text, so the primitives are counted to show
        // that nothing is drawn for it.
        int shown = 0;
        for (const Primitive& p : doc.primitives(0))
            if (p.name == "No") ++shown;
        QCOMPARE(shown, 1);
    }

    void zeroHeightSectionDrawsItsLines() {
        ListLayout l;
        DataSet d = rows(2);
        Document doc = layOut(l, &d);
        bool found = false;
        for (const Primitive& p : doc.primitives(0))
            if (p.name == "Rule") {
                found = true;
                QCOMPARE(p.kind, PrimitiveKind::Line);
                // The line has no height and lies at the top of the group footer: 72 + 500 + 1000
                // + 2 * 1000 = 3572. It must not be dropped for having an empty box.
                QCOMPARE(p.y1, 72 + PH + GH + 2 * DH);
                QCOMPARE(p.x1, doc.marginLeft);
            }
        QVERIFY(found);
    }

    void longTextWrapsAndIsClippedToItsBox() {
        Layout l("wrap");
        Section& d = l.pageHeader(1000);
        const QString longText = QString("抵当権設定　平成十年五月一日 株式会社第一銀行 ").repeated(6);
        // The box is 567 high, room for a few lines of 8 point text (160 twips each) but not for
        // six repeats. The lines that do not fit are left out whole, and clipped reports it.
        d.label("Long", 100, 0, 3260, 567, longText).font("ＭＳ Ｐ明朝", 8).middle();
        d.label("Short", 100, 600, 3260, 300, "地上権").font("ＭＳ Ｐ明朝", 8).middle();
        Document doc = layOut(l, nullptr);
        // The list is kept in a variable because p and s refer into it. Its order is that in which
        // the labels were added.
        const auto items = doc.primitives(0);
        const Primitive& p = items[0];
        QVERIFY(p.lines.size() >= 2);
        QVERIFY(p.clipped);
        QString shown;
        for (const TextLine& t : p.lines) {
            QVERIFY(t.baseline > p.top && t.baseline <= p.top + p.height);
            QVERIFY(t.x >= p.left && t.x + t.width <= p.left + p.width + 0.5);
            shown += t.text;
        }
        QVERIFY(shown.size() < longText.size());
        QVERIFY(longText.startsWith(shown.left(10)));
        const Primitive& s = items[1];
        QCOMPARE(s.lines.size(), 1);
        QVERIFY(!s.clipped);
        // Vertically centred: equal room above and below the line.
        QVERIFY(s.lines[0].baseline > s.top + s.height / 2.0);
    }

    // A text kept on one line prints as before when it fits; wider than
    // its box it is set smaller, never broken, and drawn in that size.
    void oneLineTextShrinksToFit() {
        Layout l("shrink");
        Section& d = l.pageHeader(2000);
        const QString share = "(9877/10000)";
        d.label("Plain", 100, 0, 3000, 500, share).font("ＭＳ Ｐ明朝", 9).middle();
        d.label("Fits", 100, 600, 3000, 500, share).font("ＭＳ Ｐ明朝", 9).middle().shrinkToFit();
        d.label("Wide", 100, 1200, 700, 500, share).font("ＭＳ Ｐ明朝", 9).align(HAlign::Right).middle().shrinkToFit();
        d.label("Wraps", 4000, 1200, 700, 500, share).font("ＭＳ Ｐ明朝", 9).middle();
        Document doc = layOut(l, nullptr);
        const auto items = doc.primitives(0);
        const Primitive &plain = items[0], &fits = items[1], &wide = items[2], &wraps = items[3];
        // The same text in the same 700 wide box breaks when it may, which proves that Wide really
        // has to shrink.
        QCOMPARE(wraps.lines.size(), 2);   // what a number did before

        QCOMPARE(fits.lines.size(), 1);
        QCOMPARE(fits.fontSize, 9.0);
        QCOMPARE(fits.lines[0].x, plain.lines[0].x);
        QCOMPARE(fits.lines[0].width, plain.lines[0].width);
        // The boxes stand 600 apart, so the baselines are compared from the top of each box.
        QCOMPARE(fits.lines[0].baseline - fits.top, plain.lines[0].baseline - plain.top);

        QCOMPARE(wide.lines.size(), 1);
        QCOMPARE(wide.lines[0].text, share);
        QVERIFY(!wide.clipped);
        // As much smaller as the box is narrower, no smaller.
        const double proportional = 9 * (wide.width - 60) / plain.lines[0].width;
        QVERIFY2(wide.fontSize <= proportional && wide.fontSize > proportional - 0.2,
                 qPrintable(QString::number(wide.fontSize)));
        QVERIFY(wide.lines[0].x >= wide.left && wide.lines[0].x + wide.lines[0].width <= wide.left + wide.width);
        QVERIFY(qAbs(wide.lines[0].x + wide.lines[0].width - (wide.left + wide.width - 30)) < 1);   // still right-aligned
        QVERIFY(wide.lines[0].baseline > wide.top + wide.height / 2.0 && wide.lines[0].baseline < wide.top + wide.height);

        // Drawn in the smaller size: no ink beyond the box.
        QImage img(doc.paperWidth / 10, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        painter.scale(0.1, 0.1);
        // Comes after the scaling, so the shift is in twips and brings the top of the box to the
        // top of the image.
        painter.translate(0, -wide.top);
        renderPrimitives(painter, {wide});
        painter.end();
        const int boxLeft = wide.left / 10, boxRight = (wide.left + wide.width) / 10;
        int inside = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    // One pixel of slack on either side allows for the rounding of the division by
                    // 10 and for soft glyph edges.
                    QVERIFY2(x >= boxLeft - 1 && x <= boxRight + 1, qPrintable(QString("ink at x %1").arg(x)));
                    ++inside;
                }
        // Without this, an image left white would pass the loop above.
        QVERIFY(inside > 20);
    }

    void verticalTextIsStacked() {
        Layout l("vertical");
        Section& d = l.pageHeader(2000);
        d.label("Owner", 0, 0, 400, 1500, "所有者").font("ＭＳ Ｐ明朝", 9).vertical().align(HAlign::Center);
        Document doc = layOut(l, nullptr);
        const Primitive p = doc.primitives(0)[0];
        // Each character becomes a line of its own, with a lower baseline than the one before, and
        // is centred on the middle of the 400 wide box.
        QCOMPARE(p.lines.size(), 3);
        QStringList chars;
        for (int i = 0; i < 3; ++i) {
            chars << p.lines[i].text;
            if (i) QVERIFY(p.lines[i].baseline > p.lines[i - 1].baseline);
            QVERIFY(qAbs(p.lines[i].x + p.lines[i].width / 2 - (p.left + 200)) < 1);
        }
        QCOMPARE(chars, QStringList({"所", "有", "者"}));
    }

    // A text is as wide as the font shapes it, whatever its characters:
    // kana, kanji, digits, full-width forms, marks that combine, a
    // character outside the first plane, a tab.
    void textIsAsWideAsShaped() {
        const QStringList texts = {"上野 字 一丁田 1", "11.01 ㎡", "ｶﾞｷﾞﾊﾟ", "か\u3099き\u309A", "〪〭国",
                                   "𠮷野家", "1\t2", "fi office", "（代理人）－１２３",
                                   "抵当権設定 平成十二年四月一日受付第1234号"};
        for (const char* font : {"ＭＳ Ｐゴシック", "ＭＳ 明朝"})
            for (double size : {9.0, 10.5}) {
                Layout l("widths");
                Section& d = l.detail(400 * texts.size());
                for (int i = 0; i < texts.size(); ++i)
                    d.label(QString("T%1").arg(i), 0, 400 * i, 11000, 400, texts[i]).font(font, size);
                Document doc = layOut(l, nullptr);
                for (const Primitive& p : doc.primitives(0)) {
                    const QFontMetricsF fm(twipsFont(*p.style));
                    QCOMPARE(p.lines.size(), 1);
                    QCOMPARE(p.lines[0].width, fm.horizontalAdvance(p.text));
                }
                // The same texts again, as the next page would measure them.
                for (const Primitive& p : doc.primitives(0))
                    QCOMPARE(p.lines[0].width, QFontMetricsF(twipsFont(*p.style)).horizontalAdvance(p.text));
            }
    }

    void fontsAreSizedInTwips() {
        TextStyle s;
        s.fontName = "ＭＳ Ｐ明朝";
        s.fontSize = 11.5;
        QFont f = twipsFont(s);
        // The pixel size counts twips, 20 to the point: 11.5 * 20 = 230.
        QCOMPARE(f.pixelSize(), 230);
        // The Japanese face named in the layout is replaced by the IPA font.
        QCOMPARE(f.family(), QString("IPAPMincho"));
    }

    void previewPagesAndDrawsTheShownPage() {
        ListLayout l;
        DataSet d = rows(40);
        Document doc = layOut(l, &d);
        PreviewDialog dlg(doc, nullptr);
        QCOMPARE(dlg.windowTitle(), QString("list"));
        // The 40 rows make pages 0 to 2. A number outside that range goes to the nearest end, so
        // 99 gives 2 and -1 gives 0.
        dlg.showPage(99);
        QCOMPARE(dlg.currentPage(), 2);
        dlg.showPage(-1);
        QCOMPARE(dlg.currentPage(), 0);
        dlg.setZoom(100);
        dlg.resize(900, 700);
        dlg.show();
        QImage shot = dlg.findChild<QScrollArea*>()->viewport()->grab().toImage();
        int dark = 0;
        // Every second pixel each way is enough to find ink; a blank page would leave the count at
        // or near zero.
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                if (qGray(shot.pixel(x, y)) < 80) ++dark;
        QVERIFY(dark > 50);   // text and rules were drawn
    }

    // The preview, frame included, stays inside the screen's free area,
    // also on a screen smaller than the size it would like.
    void previewFitsTheScreen() {
        ListLayout l;
        DataSet d = rows(5);
        Document doc = layOut(l, &d);
        QWidget owner;
        PreviewDialog dlg(doc, &owner);
        dlg.show();
        // The size of the window frame is settled only when the window system has shown the
        // dialog, so the geometry is read after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect avail = dlg.screen()->availableGeometry();
        QVERIFY2(avail.contains(dlg.frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4").arg(dlg.frameGeometry().x()).arg(dlg.frameGeometry().y())
                                .arg(dlg.frameGeometry().width()).arg(dlg.frameGeometry().height())));
        QVERIFY(dlg.width() <= 1100 && dlg.height() <= 820);
        // On a low screen the dialog should also use the room it has: with 768 free, its frame
        // must be taller than 728.
        if (avail.height() < 820) QVERIFY(dlg.frameGeometry().height() > avail.height() - 40);
    }

    void pdfCarriesTheText() {
        ListLayout l;
        DataSet d = rows(20);
        Document doc = layOut(l, &d);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("list.pdf");
        QVERIFY(exportPdf(doc, pdf));
        const QString tool = QStandardPaths::findExecutable("pdftotext");
        // The export itself has been checked by now; only reading the text back depends on the
        // external tool.
        if (tool.isEmpty()) QSKIP("pdftotext is not installed");
        QProcess p;
        p.start(tool, {pdf, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains("一覧"), qPrintable(text.left(200)));
        QVERIFY(text.contains("name20"));
        // The 20 rows fill two pages, 14 and 6, and pdftotext ends each page with a form feed.
        QCOMPARE(text.count(QChar('\f')), 2);   // one form feed a page
    }
};

// Fonts, painting and the preview dialog need a full GUI application, so the main without a GUI
// will not do here.
QTEST_MAIN(TestEngine)
#include "test_engine.moc"
