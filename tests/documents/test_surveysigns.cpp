// The parcel survey signs: the area split, the two-a-page fill and the page.
#include <QtTest>

#include "documents/DocFixture.h"
#include "documents/SurveySignPrint.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "support/Fixture.h"

using namespace documents;
using report::Document;

namespace {
// Runs the survey sign print from parcel rows to finished pages and, apart from it, the split of
// an area into integer and decimal text. The print tests add parcels to a newly started database,
// print a choice of 小字, then read the document, the logged messages and previews, or the work
// table 印刷用一筆地調査標札. Tests that expect pages go through print(), which throws when no preview came;
// tests that expect a refusal call PrintSurveySigns directly.
const AreaCodes Area{1, 2, 3};
// Each pair is the 大字 code, then the 小字 code: 宮前 is {4, 5}, the same 4 and 5 that the raw insert
// further down writes into those columns. 森下 lies in another 大字, so choosing it with the others
// also crosses a 大字 border.
const KoazaChoice Miyamae{4, 5}, Kawabata{4, 7}, Morishita{6, 1};
}  // namespace

class TestSurveySigns : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    // Passed as the parent of previews and messages. A QWidget needs a running QApplication, which
    // QTEST_MAIN creates before it constructs this object.
    QWidget owner;

    // Throws instead of using QVERIFY, because that macro expands to a bare return and cannot
    // stand in a function that returns a reference.
    const Document& print(const QVector<KoazaChoice>& chosen) {
        const Document* doc = docfix::previewOf([&] { PrintSurveySigns(Area, chosen, &owner); });
        if (!doc) throw std::runtime_error("no preview");
        return *doc;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no parcel or
    // sign carries over from one to the next.
    void init() {
        db = docfix::startWithArea();
    }
    void cleanup() { db.reset(); }

    // Without a point the decimals are a single blank, but a point with nothing after it gives
    // "00". Longer fractions round half up on the written digits: 0.125 becomes 0 and 13, and
    // 7.995 carries into the integer to give 8 and 00.
    void areaSplit_data() {
        QTest::addColumn<QVariant>("area");
        QTest::addColumn<QString>("integer");
        QTest::addColumn<QString>("decimals");
        QTest::newRow("two decimals") << QVariant("123.45") << "123" << "45";
        QTest::newRow("no point") << QVariant("123") << "123" << " ";
        QTest::newRow("one decimal") << QVariant("123.5") << "123" << "50";
        QTest::newRow("full-width") << QVariant("１２３．４５") << "123" << "45";
        QTest::newRow("full-width one decimal") << QVariant("１２．５") << "12" << "50";
        QTest::newRow("point and nothing after") << QVariant("123.") << "123" << "00";
        QTest::newRow("three decimals round half up") << QVariant("7.456") << "7" << "46";
        QTest::newRow("half up from the written digits") << QVariant("0.125") << "0" << "13";
        QTest::newRow("rounding up carries") << QVariant("12.999") << "13" << "00";
        QTest::newRow("carries at .995") << QVariant("7.995") << "8" << "00";
        QTest::newRow("blanks around") << QVariant(" 50.1 ") << "50" << "10";
        QTest::newRow("stored as a number") << QVariant(42.5) << "42" << "50";
    }
    void areaSplit() {
        QFETCH(QVariant, area);
        QFETCH(QString, integer);
        QFETCH(QString, decimals);
        const std::optional<db::AreaParts> p = db::AreaIntDecSplit(area);
        // Returns from the test when the split gave nothing, so the dereferences below never touch
        // an empty optional.
        QVERIFY(p);
        QCOMPARE(p->integer, integer);
        QCOMPARE(p->decimals, decimals);
    }
    void areaThatIsNoNumberGivesNothing() {
        // "12a" is here because leading digits alone must not count as a number; null and empty
        // text must give no parts either, rather than zero.
        for (const QVariant& v : {QVariant(QString("不明")), QVariant(), QVariant(QString("")), QVariant(QString("12a"))})
            QVERIFY2(!db::AreaIntDecSplit(v), qPrintable(v.toString()));
    }

    // Three parcels of one 小字: two pages, the second's right sign empty; the
    // side runs on into the next 小字; names lose their outer blanks.
    void twoSignsAPage() {
        docfix::addParcel("1", "10.5");
        docfix::addParcel("2", "20", 8);
        // A placeholder parcel gets no sign. If it did, it would take the left half of page two
        // and push parcel 3 to the right.
        docfix::addParcel("*");
        docfix::addParcel("3", "30");
        const Document& doc = print({Miyamae});
        QCOMPARE(ui::seam().previewLog.last().title, QString("一筆地調査標札"));
        QCOMPARE(ui::seam().previewLog.last().owner, &owner);
        QCOMPARE(doc.orientation, report::Orientation::Landscape);
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.text(0, "字1"), QString("上野 字 宮前"));
        QCOMPARE(doc.text(0, "地番1"), QString("1"));
        QCOMPARE(doc.text(0, "地目1"), QString("田"));
        QCOMPARE(doc.text(0, "地積i1"), QString("10"));
        QCOMPARE(doc.text(0, "地積s1"), QString("50"));
        QCOMPARE(doc.text(0, "地番2"), QString("2"));
        QCOMPARE(doc.text(0, "名前2"), QString("川口花子"));
        QCOMPARE(doc.text(0, "住所2"), QString("東町下野二番地"));
        // Parcel 2 has the area "20" with no point, so its decimals box holds one blank, not "00".
        QCOMPARE(doc.text(0, "地積s2"), QString(" "));
        QCOMPARE(doc.text(1, "地番1"), QString("3"));
        QCOMPARE(doc.text(1, "地番2"), QString());
        QCOMPARE(doc.text(1, "字2"), QString());
        QCOMPARE(doc.texts(1, "Label1"), QStringList({"一筆地調査標札"}));  // fixed texts still print
        docfix::exportForLook(doc, "survey_signs");

        // Only 宮前 has parcels, so the three signs again make two pages. Had the rows of the first
        // print stayed, six signs would need three.
        const Document& next = print({Kawabata, Miyamae, Morishita});
        QCOMPARE(next.pageCount(), 2);  // the earlier print's rows are gone
        // The last two arguments are the 大字 and 小字 codes, here those of 森下. 川端 is still without
        // parcels, so the next print has one sign and one page.
        docfix::addParcel("9", "1", 7, 6, 1);
        const Document& runOn = print({Morishita, Kawabata});
        QCOMPARE(runOn.pageCount(), 1);
        QCOMPARE(runOn.text(0, "字1"), QString("下野 字 森下"));
    }

    // Nothing left to print (only placeholder parcels, or a 小字 without
    // parcels): the warning of an empty print, no blank preview.
    void placeholdersOnlySayThereIsNothingToPrint() {
        docfix::addParcel("*");
        docfix::addParcel("*");
        // Called directly, since print() would throw when no preview follows.
        PrintSurveySigns(Area, {Miyamae, Kawabata}, &owner);
        QCOMPARE(ui::seam().previewLog.size(), 0);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const auto& m = ui::seam().msgLog[0];
        QCOMPARE(m.text, QString("印刷するデータがありません\n入力されたデータの状態を確認してください"));
        QCOMPARE(m.title, QString("一筆地調査標札印刷"));
        QCOMPARE(m.icon(), int(ui::Exclamation));
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 印刷用一筆地調査標札").toInt(), 0);
        // Checks both the program's own flag and the state of the connection, as either could be
        // left open when a print ends early.
        QVERIFY(!InTrans && !MainConnection.inTransaction());
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // Areas that are no number stop the print with a warning that names
    // every such parcel of every chosen 小字; the whole print is rolled back,
    // so the signs of the print before stay as they were and no preview
    // follows.
    void badAreaNamesTheParcelsAndLeavesTheSignsBefore_data() {
        QTest::addColumn<QVariant>("area");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not a number") << QVariant("x") << "「x」";
        QTest::newRow("empty") << QVariant() << "「」";
    }
    void badAreaNamesTheParcelsAndLeavesTheSignsBefore() {
        QFETCH(QVariant, area);
        QFETCH(QString, shown);
        // A good parcel in 森下, printed first so that the work table holds a sign which the refused
        // print could destroy.
        docfix::addParcel("1", "10", 7, 6, 1);
        print({Morishita});
        // Binds the area as a QVariant so that the "empty" row can store NULL, which the message
        // shows as 「」. The codes 4 and 5 put the parcel in 宮前.
        MainConnection.execute("INSERT INTO 筆属性調査前 (都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地積, 所有者) "
                               "VALUES (1, 2, 3, 4, 5, '2-3', ?, 7)",
                               {area});
        // Has a valid area in the same 小字 as a bad one, so the message must leave it out.
        docfix::addParcel("4", "20");
        docfix::addParcel("5", "不明", 7, 4, 7);
        // The print of 森下 has already made a preview, so the later check compares with this count
        // and not with zero.
        const int previews = ui::seam().previewLog.size();
        PrintSurveySigns(Area, {Morishita, Miyamae, Kawabata}, &owner);
        QCOMPARE(ui::seam().previewLog.size(), previews);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const auto& m = ui::seam().msgLog[0];
        QCOMPARE(m.title, QString("一筆地調査標札印刷"));
        QCOMPARE(m.icon(), int(ui::Exclamation));
        QCOMPARE(m.text, QString("地積が数値ではない筆があるため、印刷を中止しました。\n"
                                 "小字：上野 字 宮前　地番：2-3　地積：" + shown + "\n"
                                 "小字：上野 字 川端　地番：5　地積：「不明」\n"
                                 "調査前筆属性入力で地積を直してから印刷してください。"));
        QVERIFY(!InTrans && !MainConnection.inTransaction());
        // The 1 comes from the first print. On an emptied table group_concat yields NULL, which
        // reads as empty text, so this also fails if the old signs were cleared and not restored.
        QCOMPARE(MainConnection.scalar("SELECT group_concat(地番1) FROM 印刷用一筆地調査標札").toString(), QString("1"));
    }

    // Beyond twenty the message counts the rest instead of naming them.
    void manyBadAreasAreCounted() {
        for (int i = 1; i <= 23; ++i) docfix::addParcel(QString::number(i), "？");
        PrintSurveySigns(Area, {Miyamae}, &owner);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const QStringList lines = ui::seam().msgLog[0].text.split('\n');
        // One heading, twenty named parcels, then the count line and the closing advice, 23 lines
        // in all. Checking the size first keeps the index 21 below within the list.
        QCOMPARE(lines.size(), 1 + 20 + 2);
        QCOMPARE(lines.filter(QRegularExpression("^小字：上野 字 宮前　地番：\\d+　地積：「？」$")).size(), 20);
        QCOMPARE(lines[21], QString("ほか 3 筆"));
        QCOMPARE(lines.last(), QString("調査前筆属性入力で地積を直してから印刷してください。"));
        QCOMPARE(ui::seam().previewLog.size(), 0);
    }

    // The fill commits once for the whole print, however many 小字.
    void oneCommitPerPrint() {
        docfix::addParcel("1", "10", 7, 6, 1);
        docfix::addParcel("2", "10");
        docfix::addParcel("3", "10", 7, 4, 7);
        int commits = 0;
        // Adds 1 for each traced statement that begins with COMMIT in either case. The hook is set
        // after the parcels are added, so their inserts are not counted.
        MainConnection.traceHook = [&](const QString& sql) { commits += sql.trimmed().startsWith("COMMIT", Qt::CaseInsensitive); };
        const Document& doc = print({Morishita, Miyamae, Kawabata});
        // The hook refers to the local counter, so it must be cleared before this function ends.
        // Doing it ahead of the comparisons matters because a failed QCOMPARE returns at once.
        MainConnection.traceHook = nullptr;
        // Three 小字 with one parcel each share two pages; starting a new page for each 小字 would
        // make three.
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(commits, 1);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestSurveySigns)
#include "test_surveysigns.moc"
