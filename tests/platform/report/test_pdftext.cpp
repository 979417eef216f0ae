// Characters a layout's font lacks (𠮷 in a name) are drawn from IPAmj明朝,
// on the screen, on the page and in the PDF, whose text keeps them; the
// layout's own font stays for every character it has.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/report/Output.h"
#include "platform/report/PdfText.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/ui/Ui.h"

using namespace report;

namespace {

const QString Yoshi = QString::fromUcs4(U"𠮷");      // U+20BB7: in IPAmj明朝 only
const QString Shikaru = QString::fromUcs4(U"𠮟");    // U+20B9F: the IPA fonts have it
const QString Name = QStringLiteral("田") + Yoshi + QStringLiteral("花子");

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString run(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text drawn on white at (10, 40) of a 200 × 60 image.
QImage drawn(const QFont& font, const QString& text) {
    QImage img(200, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(10, 40), text);
    return img;
}

QFont fallbackLike(const QFont& f) {
    QFont mj(ui::nameFallbackFamily());
    if (f.pixelSize() > 0) mj.setPixelSize(f.pixelSize());
    else mj.setPointSizeF(f.pointSizeF());
    mj.setHintingPreference(f.hintingPreference());
    mj.setKerning(false);
    mj.setBold(f.bold());
    return mj;
}

int ink(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
}

}  // namespace

class TestPdfText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!QRawFont::fromFont(QFont(ui::nameFallbackFamily())).supportsCharacter(0x20BB7))
            QSKIP("IPAmj明朝 (fonts-ipamj-mincho) is not installed");
    }

    // The screen's fonts (the grids, the text boxes) and the pages' fonts:
    // a character the font lacks comes from IPAmj明朝, one it has from itself.
    void missingCharactersComeFromTheFallback_data() {
        QTest::addColumn<QFont>("font");
        QTest::newRow("screen, Ｐゴシック") << ui::windowsFont("ＭＳ Ｐゴシック", 27);
        QTest::newRow("screen, Ｐゴシック bold") << ui::windowsFont("ＭＳ Ｐゴシック", 27, true);
        TextStyle s;
        s.fontName = "ＭＳ ゴシック";
        s.fontSize = 1.8;   // 36 pixels
        QTest::newRow("page, ゴシック") << twipsFont(s);
    }
    void missingCharactersComeFromTheFallback() {
        QFETCH(QFont, font);
        QVERIFY(!QRawFont::fromFont(font).supportsCharacter(0x20BB7));
        const QImage yoshi = drawn(font, Yoshi);
        QVERIFY(ink(yoshi) > 20);
        QCOMPARE(yoshi, drawn(fallbackLike(font), Yoshi));
        // 田 stays in the font's own face (a Gothic), not IPAmj明朝's.
        QFont noFallback = font;
        noFallback.setFamilies({font.family()});
        QCOMPARE(drawn(font, "田"), drawn(noFallback, "田"));
        QVERIFY(drawn(font, "田") != drawn(fallbackLike(font), "田"));
    }

    // A page of the report engine draws 𠮷 of a name from IPAmj明朝.
    void aPageDrawsTheNameWhole() {
        Layout l("names");
        Section& d = l.pageHeader(1000);
        d.label("Name", 0, 0, 6000, 600, Yoshi).font("ＭＳ Ｐゴシック", 18);
        Document doc = layOut(l, nullptr);
        const QVector<Primitive> items = doc.primitives(0);
        const TextLine line = items[0].lines.value(0);
        auto page = [&](const std::function<void(QPainter&)>& draw) {
            QImage img(600, 100, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.scale(0.1, 0.1);
            draw(p);
            return img;
        };
        const QImage shown = page([&](QPainter& p) { renderPage(p, doc, 0); });
        const QImage expected = page([&](QPainter& p) {
            p.setFont(fallbackLike(twipsFont(*items[0].style)));
            p.setPen(Qt::black);
            p.drawText(QPointF(line.x, line.baseline), Yoshi);
        });
        QVERIFY(ink(shown) > 20);
        QCOMPARE(shown, expected);
    }

    // The PDF embeds IPAmj明朝 and its text keeps every character of the
    // names, those outside the first plane too, in either font, page after
    // page; a PDF without such characters is as Qt wrote it.
    void thePdfKeepsTheNames() {
        Layout l("names");
        l.addDataControl();
        Section& d = l.detail(800);
        d.field("Name", 0, 0, 6000, 600, "name").font("ＭＳ Ｐゴシック", 11);
        d.field("Note", 6000, 0, 4000, 600, "note").font("ＭＳ 明朝", 11).wrap(false);
        d.newPageAfter = true;
        DataSet data;
        data.columns = {"name", "note"};
        data.addRow({Name, Shikaru + "る"});
        data.addRow({"吉田", "㐀"});
        data.addRow({Yoshi + "野", "田中"});
        Document doc = layOut(l, &data);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("names.pdf");
        QVERIFY(exportPdf(doc, pdf));
        const QByteArray bytes = contents(pdf);
        QVERIFY(bytes.contains("+IPAmjMincho"));
        QVERIFY(bytes.contains("/FontFile2"));
        QVERIFY(bytes.contains("<D842DFB7>"));   // 𠮷 in the completed map

        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (!pdftotext.isEmpty()) {
            const QString text = run(pdftotext, {pdf, "-"});
            for (const QString& want : {Name, Shikaru + "る", QString("㐀"), Yoshi + "野", QString("吉田")})
                QVERIFY2(text.contains(want), qPrintable(want + " in " + text));
        }
        const QString pdffonts = QStandardPaths::findExecutable("pdffonts");
        if (!pdffonts.isEmpty()) {
            const QString fonts = run(pdffonts, {pdf});
            QVERIFY2(fonts.contains(QRegularExpression("IPAmjMincho +CID TrueType +Identity-H +yes")), qPrintable(fonts));
        }

        // Without them: the file Qt wrote, one cross-reference table.
        DataSet plainData;
        plainData.columns = data.columns;
        plainData.addRow({"田中花子", "吉田"});
        Document plain = layOut(l, &plainData);
        QVERIFY(exportPdf(plain, pdf));
        QCOMPARE(contents(pdf).count("startxref"), 1);
    }

    // Glyphs that do not match what was noted leave the font's map as Qt
    // wrote it rather than give a glyph the wrong character.
    void aMapThatDoesNotMatchIsLeftAlone() {
        Layout l("names");
        l.pageHeader(800).label("Name", 0, 0, 6000, 600, Name).font("ＭＳ Ｐゴシック", 11);
        Document doc = layOut(l, nullptr);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("names.pdf");
        QVERIFY(exportPdf(doc, pdf));
        QByteArray qtWrote = contents(pdf);
        qtWrote.truncate(qtWrote.indexOf("%%EOF") + 6);   // the update cut off
        OutsideBmpText noted;
        noted.note(twipsFont(*doc.primitives(0)[0].style), Name);
        QVERIFY(!outsideBmpUpdate(qtWrote, noted.faces()).isEmpty());
        auto wrong = noted.faces();
        wrong.begin()->chars.push_back(0x2000B);
        QVERIFY(outsideBmpUpdate(qtWrote, wrong).isEmpty());
    }
};

QTEST_MAIN(TestPdfText)
#include "test_pdftext.moc"
