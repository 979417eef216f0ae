// The survey sheets: the chosen parcels, the work tables of the three
// variants, the share arithmetic and the printed pages.
#include <QtTest>

#include "documents/DocFixture.h"
#include "documents/SurveySheetLayouts.h"
#include "documents/SurveySheetPrint.h"
#include "services/Era.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "support/EraDays.h"
#include "support/Fixture.h"
#include "support/PageText.h"

using namespace documents;
using report::Document;

namespace {

// The same three codes that addArea stores and addParcel writes by default, so parcels added below
// fall inside this area.
const AreaCodes Area{1, 2, 3};
// Each pair is 大字 code, then 小字 code: 宮前 is 5 under 4, 川端 7 under 4, 森下 1 under 6. A 小字 code means
// nothing without its 大字.
const KoazaChoice Miyamae{4, 5}, Kawabata{4, 7}, Morishita{6, 1};

// Returns the first column of the result in row order. A NULL comes back as "<null>", so a
// comparison can tell it from an empty string.
QStringList column(const QString& sql) {
    QStringList out;
    for (const auto& r : MainConnection.query(sql)) out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
    return out;
}

}  // namespace

// Each test adds its parcels to a fresh database, prints through print() or fills the list
// directly, and then checks the work tables, the previewed pages or the messages.
class TestSurveySheets : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    QWidget owner;

    // Prints and returns the previewed document, or null when none was shown.
    const Document* print(SheetVariant v, const QVector<KoazaChoice>& chosen) {
        // previewOf compares the preview count before and after, so two previews from one call
        // give null just as none does.
        return docfix::previewOf([&] { PrintSurveySheets(v, Area, chosen, &owner); });
    }

private slots:
    void init() {
        // startWithArea resets the seam first. The tests that expect msgLog.size() to be exactly 1
        // rely on that; previewOf counts from wherever the log stands.
        db = docfix::startWithArea();
    }
    void cleanup() {
        db.reset();
        // The document day is not part of the database object, so dropping db does not undo it.
        // Without this call a day set by one test would carry over into the next.
        SetDocumentDay(QDate());
    }

    void remainingShare_data() {
        // A flat list of pairs, so its length must be even: the test reads two elements at a time.
        QTest::addColumn<QVariantList>("shares");  // numerator, denominator, ...
        QTest::addColumn<QString>("text");
        QTest::newRow("one third") << QVariantList{1, 3} << "(2/3)";
        QTest::newRow("same denominator") << QVariantList{1, 3, 1, 3} << "(1/3)";
        // 1/6 + 1/3 = 1/2, so 1/2 is left: unlike denominators are brought together and the result
        // is reduced.
        QTest::newRow("sixth and third") << QVariantList{1, 6, 1, 3} << "(1/2)";
        // Nothing left is written as zero over one, neither 0/2 nor an empty text.
        QTest::newRow("halves") << QVariantList{1, 2, 1, 2} << "(0/1)";
        // 2/4 + 1/4 = 3/4 leaves 1/4, already in lowest terms, whereas the next row's 2/4 must
        // come out as 1/2.
        QTest::newRow("quarters do not reduce") << QVariantList{2, 4, 1, 4} << "(1/4)";
        QTest::newRow("single reduced") << QVariantList{2, 4} << "(1/2)";
        // 2/3 + 2/3 = 4/3, and 1 - 4/3 = -1/3. The excess is shown with the sign in the numerator,
        // not cut off at zero.
        QTest::newRow("more than the whole") << QVariantList{2, 3, 2, 3} << "(-1/3)";
        QTest::newRow("empty denominator skipped") << QVariantList{1, 3, 1, QVariant()} << "(2/3)";
        // The unusable first pair must not end the sum or spoil its starting value: only 1/4
        // counts, leaving 3/4.
        QTest::newRow("first without denominator") << QVariantList{1, QVariant(), 1, 4} << "(3/4)";
        // An empty numerator counts as 0 while its denominator stays valid: 0/5 + 1/5 leaves 4/5.
        QTest::newRow("empty numerator") << QVariantList{QVariant(), 5, 1, 5} << "(4/5)";
        // With no usable pair the result is an empty text, not a full share of (1/1).
        QTest::newRow("no share at all") << QVariantList{1, QVariant()} << "";
        // 997 × 991 and its numerator leave the 16-bit range and stay exact.
        QTest::newRow("beyond 16 bits") << QVariantList{1, 997, 1, 991} << "(986039/988027)";
    }
    void remainingShare() {
        QFETCH(QVariantList, shares);
        QFETCH(QString, text);
        // An invalid QVariant in a pair plays the part of an empty database field.
        QVector<std::pair<QVariant, QVariant>> rows;
        for (int i = 0; i < shares.size(); i += 2) rows.append({shares[i], shares[i + 1]});
        QCOMPARE(RemainingShare(rows), text);
    }

    // The list holds the chosen 小字 in choice order, each by owner and
    // numeric 地番, without placeholders; a 小字 with none adds nothing, and
    // a second print holds only its own selection.
    void selectionListFollowsTheChoice() {
        // Lot 10 goes in before lot 9 with the same owner, so neither insertion order nor text
        // order would give the expected 9, 10.
        docfix::addParcel("10", "1", 8);
        docfix::addParcel("9", "1", 8);
        docfix::addParcel("2-1", "1", 7);
        docfix::addParcel("*", "1", 7);
        docfix::addParcel("3", "1", 7, 6, 1);
        docfix::addParcel("*", "1", 7, 4, 7);  // 川端 holds only a placeholder
        FillPrintSelectionList(Area, {Morishita, Kawabata, Miyamae});
        // 森下 was chosen first, so its 3 leads; 川端 adds nothing; in 宮前 owner 7's 2-1 comes before
        // owner 8's 9 and 10. The query has no ORDER BY, so this checks the order in which the
        // rows were stored.
        QCOMPARE(column("SELECT 地番 FROM 印刷選択List"), QStringList({"3", "2-1", "9", "10"}));
        FillPrintSelectionList(Area, {Kawabata});
        // The count falls from four to zero, so the fill must empty the list even when it has
        // nothing new to add.
        QCOMPARE(column("SELECT count(*) FROM 印刷選択List"), QStringList({"0"}));
    }

    void onSiteSheetCarriesSharesAndRights() {
        const qint64 p1 = docfix::addParcel("10");
        const qint64 p2 = docfix::addParcel("9", "55", 8);
        docfix::addParcel("11", "7", 99, 4, 5, "77");  // owner and category without master rows
        docfix::addCoOwner(p1, 20, "佐藤一郎", 1, 3);
        docfix::addCoOwner(p1, 21, "鈴木二郎", 1, 3);
        docfix::addRights(p1, "抵当権設定");
        docfix::addRights(p1, "地上権");

        const Document* doc = print(SheetVariant::OnSite, {Miyamae});
        QVERIFY(doc);
        QCOMPARE(ui::seam().previewLog.last().owner, &owner);
        QCOMPARE(ui::seam().previewLog.last().title, QString("地籍調査票（現地調査用）"));
        // Sorting by the location as text puts 10 and 11 before 9. The pages therefore come in a
        // different order from the rows of the work table, which are 9, 10, 11.
        QCOMPARE(CF地籍調査票_現地::instance().dataControl.recordSource,
                 QString("SELECT * FROM 印刷用地籍調査票 ORDER BY 所在地前"));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);

        // The table itself is in numeric order with the names filled in.
        const auto rows = MainConnection.query(
            "SELECT 所在地前, 地目前, 地積前, 住所前, 名前前, 所在地後, 地目後, 地積後, 住所後, 名前後, 共有者数前, "
            "共有者名前, 共有割合, その他の権利 FROM 印刷用地籍調査票");
        // The parcel with owner 99 and category 77 must still get its row; a missing master entry
        // may not drop a parcel.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0][0].toString(), QString("上野 字 宮前 9"));
        QCOMPARE(rows[1][0].toString(), QString("上野 字 宮前 10"));
        QCOMPARE(rows[1][1].toString(), QString("田"));
        QCOMPARE(rows[1][2].toString(), QString("123.45"));
        QCOMPARE(rows[1][3].toString(), QString("東町上野一番地"));
        // The five columns for the state after the survey hold one blank each, not NULL or an
        // empty string.
        for (int c = 5; c <= 9; ++c) QCOMPARE(rows[1][c].toString(), QString(" "));
        QCOMPARE(rows[1][10].toString(), QString("他 2名"));
        // Every name is followed by its share in full-width brackets and two full-width spaces,
        // the last one too.
        QCOMPARE(rows[1][11].toString(), QString("佐藤一郎 （1/3）　　鈴木二郎 （1/3）　　"));
        // 1 - 1/3 - 1/3 = 1/3, the part not held by the listed co-owners.
        QCOMPARE(rows[1][12].toString(), QString("(1/3)"));
        // The parcel has two rights rows, but the column holds only the one entered first.
        QCOMPARE(rows[1][13].toString(), QString("抵当権設定"));
        QCOMPARE(rows[0][10].toString(), QString(""));  // no co-owners: empty, not the carried code
        QCOMPARE(rows[0][11].toString(), QString(""));
        // Without co-owners or rights the share and the rights stay NULL, while the count and
        // names above are empty strings. toString() would hide that difference, hence isNull().
        QVERIFY(rows[0][12].isNull());
        QVERIFY(rows[0][13].isNull());
        QCOMPARE(rows[2][1].toString(), QString());  // no master: empty names
        QVERIFY(rows[2][4].isNull());

        // The sheets print one a page in the text order of the location.
        QCOMPARE(doc->pageCount(), 3);
        QCOMPARE(doc->text(0, "所在地前"), QString("上野 字 宮前 10"));
        QCOMPARE(doc->text(1, "所在地前"), QString("上野 字 宮前 11"));
        QCOMPARE(doc->text(2, "所在地前"), QString("上野 字 宮前 9"));
        QCOMPARE(doc->text(0, "名前前"), QString("山田太郎"));
        QCOMPARE(doc->text(0, "共有割合"), QString("(1/3)"));
        QCOMPARE(doc->text(0, "共有者数前"), QString("他 2名"));
        QCOMPARE(doc->text(0, "その他の権利"), QString("抵当権設定"));
        QCOMPARE(doc->text(2, "共有者数前"), QString());
        QCOMPARE(doc->text(0, "Label1"), QString("地籍調査票（現地調査用）"));
        QCOMPARE(CF地籍調査票_現地::instance().control("地積前").style.align, report::HAlign::Right);
        docfix::exportForLook(*doc, "survey_sheet_onsite");
        Q_UNUSED(p2);
    }

    // The remaining share and the count print on one line in their cells,
    // smaller when wider: a five-digit denominator, a five-digit numerator.
    void longSharesStayOnOneLine() {
        const qint64 a = docfix::addParcel("1");
        docfix::addCoOwner(a, 8, "川口花子", 123, 10000);
        const qint64 b = docfix::addParcel("2");
        docfix::addCoOwner(b, 8, "川口花子", 20422, 32767);
        // The data-output variant leaves out parcels without an after area, so both need a
        // non-zero one here; otherwise the third pass of the loop would have no pages to check.
        docfix::addAfter(a, "1", "10");
        docfix::addAfter(b, "2", "10");
        for (SheetVariant v : {SheetVariant::OnSite, SheetVariant::OwnersWish, SheetVariant::DataOutput}) {
            const Document* doc = print(v, {Miyamae});
            QVERIFY(doc);
            // The data-output layout has its own control names for the same two values.
            const QString share = v == SheetVariant::DataOutput ? "Field15" : "共有割合";
            const QString count = v == SheetVariant::DataOutput ? "LbKyoC" : "共有者数前";
            // 10000 - 123 = 9877 and 32767 - 20422 = 12345; neither fraction can be reduced, so
            // the full width reaches the cell.
            for (const QString& text : {QString("(9877/10000)"), QString("(12345/32767)")}) {
                const QString problem = fixture::oneLineProblem(*doc, share, text);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
            // The count is spelled differently between variants, so the text to look for is taken
            // from the page itself.
            const QString problem = fixture::oneLineProblem(*doc, count, doc->text(0, count));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            if (v == SheetVariant::OnSite) docfix::exportForLook(*doc, "survey_sheet_long_share");
        }
    }

    void ownersWishSheetSharesTheTable() {
        docfix::addParcel("1");
        const Document* doc = print(SheetVariant::OwnersWish, {Miyamae});
        QVERIFY(doc);
        QCOMPARE(ui::seam().previewLog.last().title, QString("地籍調査票（所有者希望調査用）"));
        QCOMPARE(doc->text(0, "Label1"), QString("地籍調査票（所有者希望調査用）"));
        // The on-site layout aligns this field to the right; the two layouts differ here although
        // they read one table.
        QCOMPARE(CF地籍調査票_希望::instance().control("地積前").style.align, report::HAlign::Center);
        docfix::exportForLook(*doc, "survey_sheet_wish");
    }

    // A 小字 chosen with nothing in it: the warning, and no empty preview.
    void emptySelectionWarnsWithoutPreview() {
        docfix::addParcel("*");
        QVERIFY(!print(SheetVariant::OnSite, {Miyamae}));
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].text, QString("印刷する条件が選択されていません"));
        QCOMPARE(ui::seam().msgLog[0].title, QString("地籍調査票印刷"));
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Exclamation));
        // The hourglass must also be gone when printing stops early with a warning.
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // One sheet per after parcel whose area has been entered, each with the
    // co-owners, share and rights of its before parcel.
    void dataOutputSheetPerAfterParcel() {
        const qint64 a = docfix::addParcel("5");
        docfix::addAfter(a, "5-1", "120.5", 8);
        // An area of 0 counts as not entered, so 5-2 gets no sheet. Of the four after parcels only
        // 5-1 and 5-3 print.
        docfix::addAfter(a, "5-2", "0");
        docfix::addAfter(a, "5-3", "30");
        const qint64 b = docfix::addParcel("6");
        docfix::addAfter(b, "6", "0");
        docfix::addParcel("7");
        docfix::addCoOwner(a, 30, "佐藤一郎", 1, 3);
        docfix::addCoOwner(a, 20, "鈴木二郎", 1, 3);
        docfix::addRights(a, "抵当権設定");

        const Document* doc = print(SheetVariant::DataOutput, {Miyamae});
        QVERIFY(doc);
        QCOMPARE(ui::seam().previewLog.last().title, QString("地籍調査票（データ出力用）"));
        QCOMPARE(doc->title, QString("地籍調査票（データ出力用）"));
        QCOMPARE(CF地籍調査票_出力::instance().dataControl.recordSource, QString("印刷用地籍調査票2"));
        QCOMPARE(doc->pageCount(), 2);
        for (int p = 0; p < 2; ++p) {
            QCOMPARE(doc->text(p, "Field1"), QString("上野 字 宮前 5"));
            // No space after 他 in this variant, unlike the "他 2名" of the on-site sheet.
            QCOMPARE(doc->text(p, "LbKyoC"), QString("他2名"));
            QCOMPARE(doc->text(p, "Field15"), QString("(1/3)"));
            QCOMPARE(doc->text(p, "Field13"), QString("抵当権設定"));
            QCOMPARE(doc->text(p, "LbKyoN"), QString("そ　の　他　の　登　記"));
        }
        QCOMPARE(doc->text(0, "所在地後"), QString("上野 字 宮前 5-1"));
        QCOMPARE(doc->text(0, "地積後"), QString("120.5"));
        QCOMPARE(doc->text(0, "地目後"), QString("畑"));
        // The blanks around the name come straight from the owner master: the print does not trim
        // them.
        QCOMPARE(doc->text(0, "名前後"), QString(" 川口花子 "));
        QCOMPARE(doc->text(1, "所在地後"), QString("上野 字 宮前 5-3"));
        // The index covers all three chosen before parcels and is keyed by CODE. Parcel 6 is found
        // in it although it gets no sheet.
        QCOMPARE(LocationIndex.size(), 3);
        QCOMPARE(LocationIndex.value(b), QString("上野 字 宮前 6"));
        // The code is accepted as text and returned as a number when it is in the index; an
        // unknown or null code gives 0.
        QCOMPARE(LookUpLocation(QString::number(b)), b);
        QCOMPARE(LookUpLocation(QString("999")), 0);
        QCOMPARE(LookUpLocation(QVariant()), 0);
        docfix::exportForLook(*doc, "survey_sheet_data");

        // A parcel without co-owners or rights prints the three empty.
        MainConnection.execute("DELETE FROM 共有者調査前");
        // The rights row stays and only its text is emptied, so an empty right has to print like a
        // missing one.
        MainConnection.execute("UPDATE その他権利調査前 SET 権利 = ''");
        doc = print(SheetVariant::DataOutput, {Miyamae});
        QVERIFY(doc);
        QCOMPARE(doc->text(0, "LbKyoC"), QString());
        QCOMPARE(doc->text(0, "Field15"), QString());
        QCOMPARE(doc->text(0, "Field13"), QString());
    }

    void dataOutputWarnings_data() {
        QTest::addColumn<bool>("withAfter");
        QTest::addColumn<QString>("message");
        QTest::newRow("no after parcel") << false << "調査後のデータが入力されていません";
        QTest::newRow("every area 0") << true << "印刷するデータがありません\n入力されたデータの状態を確認してください";
    }
    void dataOutputWarnings() {
        QFETCH(bool, withAfter);
        QFETCH(QString, message);
        const qint64 a = docfix::addParcel("5");
        // Without the after parcel the first message is due; with one whose area is 0 there is
        // data, but nothing printable, and the second is due.
        if (withAfter) docfix::addAfter(a, "5", "0");
        QVERIFY(!print(SheetVariant::DataOutput, {Miyamae}));
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].text, message);
        QCOMPARE(ui::seam().msgLog[0].title, QString("地籍調査票印刷"));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // Two parcels with one 地番 in one 小字 (an entry mistake): each gives one
    // sheet in every variant, and each data-output sheet shows its own
    // parcel's co-owners, share and rights, though the locations read alike.
    void duplicateLotGivesOneSheetPerParcel() {
        // The areas 1 and 2 serve as marks: the location is the same on both sheets, so the area
        // tells which parcel a sheet belongs to.
        const qint64 a = docfix::addParcel("5", "1", 7);
        const qint64 b = docfix::addParcel("5", "2", 8);
        docfix::addAfter(a, "5", "10");
        docfix::addAfter(b, "5", "20");
        docfix::addRights(a, "甲");
        docfix::addRights(b, "乙");
        // Only the second parcel has a co-owner. If the lookup went by location instead of CODE,
        // the share could turn up on the first parcel's sheet.
        docfix::addCoOwner(b, 20, "佐藤一郎", 1, 4);

        for (SheetVariant v : {SheetVariant::OnSite, SheetVariant::OwnersWish}) {
            const Document* doc = print(v, {Miyamae});
            QVERIFY(doc);
            QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 印刷選択List").toInt(), 2);
            QCOMPARE(column("SELECT 地積前 || '|' || その他の権利 FROM 印刷用地籍調査票 ORDER BY 地積前"),
                     QStringList({"1|甲", "2|乙"}));
            QCOMPARE(doc->pageCount(), 2);
        }

        const Document* doc = print(SheetVariant::DataOutput, {Miyamae});
        QVERIFY(doc);
        // Matching the two before and two after parcels by location would give four rows; matching
        // by CODE gives two.
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 印刷用地籍調査票2").toInt(), 2);
        QCOMPARE(doc->pageCount(), 2);
        QStringList sheets;
        for (int p = 0; p < doc->pageCount(); ++p)
            sheets << doc->text(p, "地積前") + "|" + doc->text(p, "Field13") + "|" + doc->text(p, "LbKyoC") + "|" +
                          doc->text(p, "Field15");
        // Both sheets have the same location and the record source names no order, so the pages
        // are sorted before comparing.
        sheets.sort();
        // The first sheet ends in two empty parts, for no co-owner count and no share; the second
        // has 1 - 1/4 = 3/4 left.
        QCOMPARE(sheets, QStringList({"1|甲||", "2|乙|他1名|(3/4)"}));
    }

    // The fill of the selection list commits once, however many 小字.
    void selectionListCommitsOncePerPrint() {
        docfix::addParcel("1");
        docfix::addParcel("2", "1", 7, 4, 7);
        docfix::addParcel("3", "1", 7, 6, 1);
        int commits = 0;
        // The hook is set after the parcels are added, so only statements of the fill are counted.
        // Each comparison adds 0 or 1.
        MainConnection.traceHook = [&](const QString& sql) { commits += sql.trimmed().startsWith("COMMIT", Qt::CaseInsensitive); };
        FillPrintSelectionList(Area, {Miyamae, Kawabata, Morishita});
        // The hook refers to the local counter, so it must be removed before this function
        // returns, and before the query below runs.
        MainConnection.traceHook = nullptr;
        QCOMPARE(commits, 1);
        QCOMPARE(column("SELECT 地番 FROM 印刷選択List"), QStringList({"1", "2", "3"}));
    }

    // The data-output sheet's caption of the register entries stays on one
    // line in its cell; the sheets' blank dates open with the era of the day
    // of printing, on either side of an era change.
    void captionFitsAndDatesFollowTheDay_data() { fixture::eraChangeDays(); }
    void captionFitsAndDatesFollowTheDay() {
        QFETCH(QDate, day);
        QFETCH(QString, era);
        // The day has to be set before printing, since the era text is chosen for the day the
        // document is made.
        SetDocumentDay(day);
        const qint64 a = docfix::addParcel("5");
        docfix::addAfter(a, "5", "10");
        for (SheetVariant v : {SheetVariant::OnSite, SheetVariant::OwnersWish}) {
            const Document* doc = print(v, {Miyamae});
            QVERIFY(doc);
            QStringList dates;
            for (const report::Primitive& p : doc->primitives(0))
                if (p.text.endsWith("　　　年　　　月　　　日")) dates << p.text;
            // Exactly two blank dates are expected on the first page, so a missing date fails as
            // well as a wrong era.
            QCOMPARE(dates, QStringList({era + "　　　年　　　月　　　日", era + "　　　年　　　月　　　日"}));
        }
        const Document* doc = print(SheetVariant::DataOutput, {Miyamae});
        QVERIFY(doc);
        // Without this flag the loop would pass unnoticed if the caption were absent or worded
        // differently.
        bool seen = false;
        for (const report::Primitive& p : doc->primitives(0)) {
            if (p.text != "地籍簿への記載事項") continue;
            seen = true;
            QCOMPARE(p.lines.size(), 1);
            QVERIFY(!p.clipped);
        }
        QVERIFY(seen);
        // The test runs once per day in the table; the copy for a look is written for one of them
        // only, so runs do not overwrite each other.
        if (day == QDate(2019, 5, 1)) docfix::exportForLook(*doc, "survey_sheet_data_caption");
    }
};

// QTEST_MAIN creates the application before the test object, which its QWidget member needs.
QTEST_MAIN(TestSurveySheets)
#include "test_surveysheets.moc"
