// Every print of the program on one small area, page by page: each printed
// text with its place, compared with the pages kept in printed_pages.txt.
// A change of the printed results shows as a diff of that file.
//
//   KOLVANE_UPDATE_PAGES=1 app_test_printedpages    rewrites the file from
//                                                    today's output
//
// One line per printed text: "page.section.control x,y text", positions in
// twips from the top left of the paper, line breaks inside a text as "⏎".
#include <QFile>
#include <QtTest>

#include "app/MainMenu.h"
#include "documents/RegisterCoverWindow.h"
#include "documents/SheetCoverWindow.h"
#include "documents/SurveySheetPrint.h"
#include "documents/SurveySignPrint.h"
#include "listings/CoOwnerList.h"
#include "listings/ListingData.h"
#include "listings/OtherRights.h"
#include "listings/OwnerAddressWindow.h"
#include "listings/OwnerLedger.h"
#include "listings/Register.h"
#include "parcels/ParcelListWindow.h"
#include "services/Era.h"
#include "support/Fixture.h"
#include "witness/AreaLettersWindow.h"
#include "witness/WitnessLetterWindow.h"

using namespace data;

namespace {

// The path comes from a build macro, so reading and rewriting both go to the file in the source
// tree, whatever the current directory is.
const QString ExpectedFile = QStringLiteral(KOLVANE_SOURCE_DIR "/tests/app/printed_pages.txt");

// Flattens a laid-out document into comparable lines: one with page count and orientation, then
// for each page its section names and its texts. A band is one placing of a section on a page, so
// a control's place is the band's plus its own: with marginLeft 500, c.left 120, b.top 2000 and
// c.top 40 the line says "620,2040". The band top is used without a margin added.
QStringList pageLines(const report::Document& doc) {
    QStringList out;
    out << QStringLiteral("%1 pages, %2").arg(doc.pageCount()).arg(doc.orientation == report::Orientation::Landscape
                                                                         ? QStringLiteral("landscape")
                                                                         : QStringLiteral("portrait"));
    for (int page = 0; page < doc.pageCount(); ++page) {
        out << QStringLiteral("-- page %1: %2").arg(page + 1).arg(doc.sectionNames(page).join(QLatin1Char(' ')));
        for (const report::Band& b : doc.bands(page)) {
            const report::SectionShape& s = doc.sections[b.section];
            for (size_t i = 0; i < s.controls.size(); ++i) {
                const report::ControlShape& c = s.controls[i];
                // A negative textSlot marks a control that carries no text. Hiding is asked for
                // per band, since the same control can be hidden in one placing of its section and
                // shown in another.
                if (c.textSlot < 0 || doc.isHidden(b, int(i))) continue;
                const QString text = doc.bandText(b, c);
                // An empty text leaves no line at all, so a text that becomes empty shows up in
                // the comparison as a missing line.
                if (text.isEmpty()) continue;
                // Section and control name go into one arg() call and the printed text into the
                // last one, so a "%1" inside the text is not taken for a place marker. Line breaks
                // are replaced because the kept file is split at every '\n'.
                out << QStringLiteral("%1.%2.%3 %4,%5 %6")
                           .arg(page + 1)
                           .arg(s.name, c.name)
                           .arg(doc.marginLeft + c.left)
                           .arg(b.top + c.top)
                           .arg(QString(text).replace(QLatin1Char('\n'), QStringLiteral("⏎")).remove(QLatin1Char('\r')));
            }
        }
    }
    return out;
}

// The kept pages: "### name" opens the lines of one print.
QMap<QString, QStringList> readExpected() {
    // A file that cannot be opened gives an empty map; compare() then fails each print as not
    // kept, unless the run is an update.
    QMap<QString, QStringList> out;
    QFile f(ExpectedFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
    QString current;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // mid(4) cuts off "### ". Blank lines and anything before the first heading are dropped. A
        // printed text cannot pass for a heading, because pageLines() starts each line with a
        // number or "-- page".
        if (line.startsWith(QStringLiteral("### "))) current = line.mid(4);
        else if (!current.isEmpty() && !line.isEmpty()) out[current] << line;
    }
    return out;
}

}  // namespace

// Each print slot hands its print to compare(), which picks up the preview it opens, turns it into
// lines and checks them against the kept ones. initTestCase() fills one database for all of them
// and nothing resets it in between, so whatever a print leaves in the tables is there for the
// next. In an update run the lines collect in seen, and cleanupTestCase() writes them out.
class TestPrintedPages : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    // Both maps are keyed by the print's name, the same text as the "### " heading. QMap keeps its
    // keys sorted, so the rewritten file has the same order whichever slots ran.
    QMap<QString, QStringList> expected, seen;
    // Only the presence of the variable counts, not its value: setting it to 0 also turns the
    // update on.
    const bool update = qEnvironmentVariableIsSet("KOLVANE_UPDATE_PAGES");

    // The log must have grown by exactly one. With 3 entries before the print, 4 after it give the
    // newest document, while 3 (nothing opened) or 5 (two previews) give nullptr.
    static const report::Document* lastPreview(int before) {
        return ui::seam().previewLog.size() == before + 1 ? &previewDocument(ui::seam().previewLog.last()) : nullptr;
    }

    // Runs one print and compares its pages with the kept ones.
    void compare(const QString& name, const std::function<void()>& print) {
        // The log keeps growing from slot to slot, so its size is taken just before the print.
        const int before = ui::seam().previewLog.size();
        print();
        const report::Document* doc = lastPreview(before);
        // A failing QVERIFY2 leaves only compare(), not the slot that called it, so slots should
        // do nothing after the call that relies on its success.
        QVERIFY2(doc, qPrintable(name + ": no preview; " + data::messages().join(" / ")));
        const QStringList lines = pageLines(*doc);
        seen[name] = lines;
        if (update) return;
        QVERIFY2(expected.contains(name), qPrintable(name + ": not kept in printed_pages.txt"));
        const QStringList& want = expected[name];
        // Runs to the longer of the two lists. value() gives an empty string past the end and
        // pageLines() never makes an empty line, so with 40 kept lines and 41 now, the step i = 40
        // fails instead of passing unnoticed.
        for (int i = 0; i < std::max(lines.size(), want.size()); ++i)
            QVERIFY2(lines.value(i) == want.value(i),
                     qPrintable(QStringLiteral("%1, line %2:\n   kept: %3\n  now: %4\n(KOLVANE_UPDATE_PAGES=1 rewrites the file)")
                                    .arg(name)
                                    .arg(i + 1)
                                    .arg(want.value(i, QStringLiteral("(none)")), lines.value(i, QStringLiteral("(none)")))));
    }

private slots:
    void initTestCase() {
        MainF::instance();
        db = freshArea();
        expected = readExpected();
        if (update) seen = expected;   // a run of some prints keeps the others
        // A fixed day keeps texts that depend on the document day the same in every run;
        // cleanupTestCase() takes it back.
        SetDocumentDay(QDate(2024, 4, 1));
        MakerImprint = QStringLiteral("北辺測量");
        owner(1, "山田太郎", "ﾔﾏﾀﾞﾀﾛｳ", "北辺県南郡東町大字上野123番地の4", 1);
        owner(2, "佐藤花子", "ｻﾄｳﾊﾅｺ", "北辺県南郡東町大字下野45番地", 2);
        owner(3, "鈴木一郎", "ｽｽﾞｷｲﾁﾛｳ", "東京都千代田区丸の内一丁目1番1号");

        // 宮前: a parcel split in two with co-owners and rights; one merged
        // into another; two placeholder parcels one after the other; areas
        // typed full-width and with three decimals.
        const qint64 a = before({Miyamae, "10", 1, "300.5", "有り"});
        // Both rows hang on the one id that before() returned, which is what makes this a split:
        // 150.25 + 150.25 gives the 300.5 of the parcel before.
        after(a, {Miyamae, "10-1", 1, "150.25"}, "①10番から分筆 令和2年4月1日", 1, "12");
        after(a, {Miyamae, "10-2", 2, "150.25"}, "①10番から分筆 令和2年4月1日", 1, "12");
        const qint64 b = before({Miyamae, "11", 1, "55", "1", "02"});
        after(b, {Miyamae, "12"}, "③12番に合筆 令和2年4月1日", 2, "12");
        const qint64 c = before({Miyamae, "12", 1, "120.33", {}, "02"});
        // The merged area sits on this row alone: 55 + 120.33 = 175.33. The row of the parcel that
        // was merged away names number 12 and gives no area.
        after(c, {Miyamae, "12", 1, "175.33", {}, "02"}, "③11番を合筆 令和2年4月1日", 2, "13");
        const qint64 star1 = before({Miyamae, "*", 3, ""});
        after(star1, {Miyamae, "20", 3, "33.3"}, "新規登録", QVariant(), "13");
        // The same values as the first placeholder, so only the returned id ties each new parcel
        // to its own row.
        const qint64 star2 = before({Miyamae, "*", 3, ""});
        after(star2, {Miyamae, "21", 3, "12.5", {}, "02"}, "新規登録", QVariant(), "13");
        const qint64 d = before({Miyamae, "13", 2, "１２．５"});
        after(d, {Miyamae, "13", 2, "１２．５"});
        // 川端 and 下野 宮前.
        const qint64 e = before({Kawabata, "5", 2, "7.456", "有り"});
        after(e, {Kawabata, "5", 2, "7.456"}, "地積更正 令和2年5月1日", 1, "14");
        const qint64 f = before({ShimoMiyamae, "1-1", 3, "1000"});
        after(f, {ShimoMiyamae, "1-1", 3, "999.99"});
        coOwner(a, 1, "山田太郎", 1, 2, "持分登記済");
        coOwner(a, 2, "佐藤花子", 1, 2);
        coOwner(c, 3, "鈴木一郎", 2, 3);
        MainConnection.execute("INSERT INTO その他権利調査前 (CODE, 権利) VALUES (?, ?)",
                               {a, "抵当権設定 平成12年4月1日受付第1234号\n債権額 金500万円\n抵当権者 株式会社北辺銀行"});
        MainConnection.execute("INSERT INTO その他権利調査前 (CODE, 権利) VALUES (?, ?)", {e, "地上権設定"});
        MainConnection.execute("UPDATE 初期設定 SET A = 1, B = 2, C = 3 WHERE Name = '現地立会'");
        // Emptied first, so that the letter inserted next is the only row and the print does not
        // depend on what the table held.
        MainConnection.execute("DELETE FROM 現地立会依頼書");
        MainConnection.execute(
            "INSERT INTO 現地立会依頼書 (人CD, 住所, 氏名, 依頼人, 実施主体, 実施機関, 定形文番号) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {1, "北辺県南郡東町大字上野123番地の4", "山田太郎", "東町長　東太郎", "東町", "東町測量", 1});
    }
    void cleanupTestCase() {
        // Forms are unloaded while the database is still there, in case unloading one still uses
        // it.
        for (ui::Form* f : ui::Form::loadedForms()) f->unload();
        db.reset();
        SetDocumentDay(QDate());
        if (!update) return;
        QFile f(ExpectedFile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        QString text;
        // The blank line after each block is only for reading; readExpected() skips it, so a
        // written file reads back as the same lines.
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            text += QStringLiteral("### ") + it.key() + QLatin1Char('\n') + it.value().join(QLatin1Char('\n')) +
                    QStringLiteral("\n\n");
        f.write(text.toUtf8());
    }

    void surveySheets_data() {
        // The variant travels as an int, so the enum needs no metatype declaration, and is cast
        // back in the slot. The row names double as headings in the pages file: renaming one means
        // renaming its block.
        QTest::addColumn<int>("variant");
        QTest::newRow("地籍調査票 現地") << int(documents::SheetVariant::OnSite);
        QTest::newRow("地籍調査票 データ出力") << int(documents::SheetVariant::DataOutput);
        QTest::newRow("地籍調査票 所有者希望") << int(documents::SheetVariant::OwnersWish);
    }
    void surveySheets() {
        QFETCH(int, variant);
        compare(QString::fromUtf8(QTest::currentDataTag()), [&] {
            documents::PrintSurveySheets(documents::SheetVariant(variant), {1, 2, 3}, {{4, 5}, {4, 7}, {6, 5}},
                                         nullptr);
        });
    }
    void signs() {
        compare("一筆地調査標札", [] { documents::PrintSurveySigns({1, 2, 3}, {{4, 5}, {4, 7}, {6, 5}}, nullptr); });
    }
    void sheetCover() {
        compare("地籍調査票綴", [] {
            auto& w = CE地籍調査票綴::instance();
            w.load();
            // The fields are set after load() and before the click, so the print uses these values
            // rather than whatever load() put there.
            w.Txt[2]->setText("3");
            w.Txt[3]->setText("1");
            w.Txt[8]->setText("北辺県東町");
            w.Txt[9]->setText("20");
            w.CmdPri_Click();
            w.unload();
        });
    }
    void registerCover() {
        compare("地籍簿表紙", [] {
            auto& w = CE地籍簿表紙::instance();
            w.load();
            w.Txt[2]->setText("3");
            w.CmdPri_Click();
            w.unload();
        });
    }
    void registers_data() {
        QTest::addColumn<int>("order");
        QTest::newRow("地籍簿 字順") << 0;
        QTest::newRow("地籍簿 異動理由毎") << 1;
    }
    void registers() {
        QFETCH(int, order);
        compare(QString::fromUtf8(QTest::currentDataTag()),
                [&] { listings::PrintRegister(Area, {Miyamae, Kawabata, ShimoMiyamae}, order, nullptr); });
    }
    void ownerLedger() {
        compare("土地所有者別調書",
                [] { listings::PrintOwnerLedger(Area, {Miyamae, Kawabata, ShimoMiyamae}, nullptr); });
    }
    void addressBook() {
        compare("土地所有者現住所録", [] {
            auto& w = CE土地所有者一覧::instance();
            w.load();
            w.CmdPri_Click();
            w.unload();
        });
    }
    void coOwnerList() {
        compare("共有者氏名表", [] { listings::PrintCoOwnerList(Area, {Miyamae, Kawabata, ShimoMiyamae}, nullptr); });
    }
    void otherRights() {
        compare("その他の権利", [] { listings::PrintOtherRights(Area, {Miyamae, Kawabata, ShimoMiyamae}, nullptr); });
    }
    void letterOneOwner() {
        compare("現地立会依頼書", [] {
            auto& w = CE現地立会依頼書::instance();
            w.load();
            // Ticks every listed line, so the letters printed do not depend on which ones load()
            // had ticked.
            for (int i = 0; i < w.LV->count(); ++i) w.LV->setChecked(i, true);
            w.CmdPri_Click();
            w.unload();
        });
    }
    void lettersByArea() {
        compare("現地立会依頼書 地域単位", [] {
            auto& w = CE地域単位現地立会依頼書::instance();
            w.load();
            w.ChO->setChecked(true);
            // The handler is called by hand, so the test does not rely on setChecked() to run it.
            w.ChO_Click();
            // A negative index means no phrase is chosen yet; a choice made by load() is left as
            // it is.
            if (w.CbTeiKei->ListIndex() < 0) w.CbTeiKei->setListIndex(0);
            w.CmdPri_Click();
            w.unload();
        });
    }
    void parcelList() {
        compare("筆情報一覧表", [] {
            auto& w = HituMAll::instance();
            w.load();
            w.CmdPri_Click();
            w.unload();
        });
    }
};

// The prints go through windows, so this main creates a full QApplication. The .moc include after
// it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPrintedPages)
#include "test_printedpages.moc"
