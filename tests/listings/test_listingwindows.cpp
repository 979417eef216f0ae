// The four listing windows with their selection panel: "印刷" hands the
// chosen 小字 to the window's print step and shows its document, and a
// failure of the step gets the error box naming the window.
#include <QtTest>

#include "listings/CoOwnerListWindow.h"
#include "listings/ListingData.h"
#include "listings/OtherRightsWindow.h"
#include "listings/OwnerLedgerWindow.h"
#include "listings/RegisterWindow.h"
#include "support/Fixture.h"

using namespace data;

namespace {

// Maps a data row's index to a window as its SelectionWindow base, so one test body can drive all
// four. 0 to 2 are named cases; any other value gives その他の権利.
selection::SelectionWindow& window(int which) {
    switch (which) {
    case 0: return CE共有者氏名表::instance();
    case 1: return CE地籍簿::instance();
    case 2: return CE土地所有者別調書::instance();
    default: return CEその他の権利::instance();
    }
}

}  // namespace

// Each test opens a window over a freshly seeded database, clicks ChO, runs the print step
// directly and reads the result from the ui seam's message and preview logs and from the work
// tables. The windows come from instance(), so each test ends with unload().
class TestListingWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

private slots:
    void init() {
        db = freshArea();
        owner(1, "山田太郎", "ﾔﾏﾀﾞ", "東町1番地");
        for (auto at : {Miyamae, Kawabata, ShimoMiyamae}) {
            // One before parcel per 小字, so a print over all three lists exactly 3. The "有り" flag
            // matters to the other-rights list, which prints only flagged parcels.
            const qint64 p = before({at, "1", 1, "10", "有り"});
            after(p, {at, "1"});
            coOwner(p, 1, "山田太郎", 1, 2);
        }
    }
    void cleanup() {
        // Runs before the database goes, ending a transaction that a test may have left open.
        RollbackIfInTrans();
        db.reset();
    }

    // The index feeds window(); the expected title is the document's own, which can differ from
    // the row name, as 地籍簿案 does.
    void printShowsTheDocumentOfTheChosenArea_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        QTest::newRow("共有者氏名表") << 0 << "共有者氏名表";
        QTest::newRow("地籍簿") << 1 << "地籍簿案";
        QTest::newRow("土地所有者別調書") << 2 << "土地所有者別調書（名寄簿）";
        QTest::newRow("その他の権利") << 3 << "所有権以外の権利情報";
    }
    void printShowsTheDocumentOfTheChosenArea() {
        QFETCH(int, which);
        QFETCH(QString, title);
        selection::SelectionWindow& w = window(which);
        w.load();
        QCOMPARE(w.CbC->Text().isEmpty(), false);
        w.ChO->click();
        // Taken after the click, so only changes made by the print itself can fail the comparison.
        const QStringList settings = rowsOf("SELECT * FROM 初期設定 ORDER BY Name");
        w.CmdPri_Click();
        // The print leaves the remembered areas alone.
        QCOMPARE(rowsOf("SELECT * FROM 初期設定 ORDER BY Name"), settings);
        QCOMPARE(ui::seam().msgLog.size(), 0);
        // A failed QCOMPARE leaves the test function, so this also guards the previewLog[0] reads
        // below.
        QCOMPARE(ui::seam().previewLog.size(), 1);
        QCOMPARE(ui::seam().previewLog[0].title, title);
        QCOMPARE(ui::seam().previewLog[0].owner, &w);
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 印刷選択List").toInt(), 3);
        w.unload();
    }

    // The register's second option prints under reason headings.
    void registerOptionChoosesTheLayout() {
        CE地籍簿& w = CE地籍簿::instance();
        w.load();
        w.ChO->click();
        w.Op[1]->setChecked(true);
        w.CmdPri_Click();
        QCOMPARE(lastDocument().sectionNames(0).contains("GroupHeader1"), true);
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 印刷用地籍簿2").toInt(), 3);
        w.unload();
    }

    void failureShowsTheErrorBoxAndRollsBack() {
        CE共有者氏名表& w = CE共有者氏名表::instance();
        w.load();
        w.ChO->click();
        // Dropped only after the window has loaded, so the failure falls in the print step.
        MainConnection.execute("DROP TABLE 印刷用共有者氏名表");
        w.CmdPri_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].title, QString("エラー発生"));
        // The place on the fifth line; the engine's failure in words last.
        const QStringList lines = ui::seam().msgLog[0].text.split("\r\n");
        // value() gives an empty string past the end, so a shorter message fails the comparison
        // instead of reading out of range.
        QCOMPARE(lines.value(4), QString("エラー発生場所：共有者氏名表"));
        QCOMPARE(lines.size(), 6);
        QVERIFY(!InTrans);
        QVERIFY(ui::seam().previewLog.isEmpty());
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
        w.unload();
    }
};

QTEST_MAIN(TestListingWindows)
#include "test_listingwindows.moc"
