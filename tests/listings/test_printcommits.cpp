// The listing prints write their work tables in a fixed number of commits,
// however many 小字 and parcels are chosen, and a failure part-way leaves
// the chosen-parcel list of the print before.
#include <QtTest>

#include "listings/CoOwnerList.h"
#include "listings/ListingData.h"
#include "listings/OwnerLedger.h"
#include "listings/Register.h"

using namespace data;

namespace {

using Print = std::function<void(const listings::KoazaPicks&)>;

// Commits made by one print.
int commitsOf(const Print& print, const listings::KoazaPicks& picks) {
    int commits = 0;
    MainConnection.traceHook = [&](const QString& s) { commits += s == "COMMIT"; };
    print(picks);
    MainConnection.traceHook = nullptr;
    return commits;
}

}  // namespace

class TestPrintCommits : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    void seed() {
        owner(1, "山田");
        owner(2, "佐藤");
        for (const listings::KoazaPick& k : {Miyamae, Kawabata, ShimoMiyamae})
            for (int i = 1; i <= 4; ++i) {
                const qint64 p = before({k, QString::number(i), i % 2 + 1});
                after(p, {k, QString::number(i), i % 2 + 1});
                coOwner(p, 2, "佐藤", 1, 2);
            }
    }

private slots:
    void init() {
        db = freshArea();
        seed();
    }
    void cleanup() { db.reset(); }

    void commitsDoNotGrowWithTheSelection_data() {
        QTest::addColumn<Print>("print");
        QTest::newRow("register") << Print([](const listings::KoazaPicks& p) { listings::PrintRegister(Area, p, 0, nullptr); });
        QTest::newRow("register by reason")
            << Print([](const listings::KoazaPicks& p) { listings::PrintRegister(Area, p, 1, nullptr); });
        QTest::newRow("per-landowner statement")
            << Print([](const listings::KoazaPicks& p) { listings::PrintOwnerLedger(Area, p, nullptr); });
        QTest::newRow("co-owner list")
            << Print([](const listings::KoazaPicks& p) { listings::PrintCoOwnerList(Area, p, nullptr); });
    }
    void commitsDoNotGrowWithTheSelection() {
        QFETCH(Print, print);
        const int one = commitsOf(print, {Miyamae});
        QCOMPARE(commitsOf(print, {Miyamae, Kawabata, ShimoMiyamae}), one);
        QCOMPARE(ui::seam().previewLog.size(), 2);
    }

    // The register and the co-owner list write their chosen parcels and
    // their rows (the register's blanked repeats too) in one transaction.
    void printsCommitOnce() {
        for (int variant : {0, 1})
            QCOMPARE(commitsOf([&](const listings::KoazaPicks& p) { listings::PrintRegister(Area, p, variant, nullptr); },
                               {Miyamae, Kawabata}),
                     1);
        QCOMPARE(commitsOf([](const listings::KoazaPicks& p) { listings::PrintCoOwnerList(Area, p, nullptr); },
                           {Miyamae, Kawabata}),
                 1);
        QCOMPARE(rowsOf("SELECT count(*) FROM 印刷用共有者氏名表"), QStringList({"8"}));
    }

    void aFailedSelectionLeavesTheListOfThePrintBefore() {
        listings::FillPrintSelectionList(Area, {Miyamae}, listings::Placeholders::Include, "地番");
        const QStringList was = rowsOf("SELECT * FROM 印刷選択List ORDER BY rowid");
        QCOMPARE(was.size(), 4);
        MainConnection.execute("CREATE TRIGGER refuse BEFORE INSERT ON 印刷選択List WHEN NEW.大字 = 6"
                               " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(db::DbError, listings::FillPrintSelectionList(Area, {Kawabata, ShimoMiyamae},
                                                                                listings::Placeholders::Include, "地番"));
        RollbackIfInTrans();
        QCOMPARE(rowsOf("SELECT * FROM 印刷選択List ORDER BY rowid"), was);
    }

    // The statement writes its chosen parcels and its whole work table in
    // one transaction: a failure at its last write leaves both tables of the
    // print before.
    void theStatementCommitsOnceOrNotAtAll() {
        QCOMPARE(commitsOf([](const listings::KoazaPicks& p) { listings::PrintOwnerLedger(Area, p, nullptr); },
                           {Miyamae, Kawabata}),
                 1);
        const QStringList list = rowsOf("SELECT * FROM 印刷選択List ORDER BY rowid");
        const QStringList work = rowsOf("SELECT * FROM 印刷用所有者別調書 ORDER BY rowid");
        QCOMPARE(work.size(), 8);
        // The repeated after cells are the last rows written.
        MainConnection.execute("CREATE TRIGGER refuse BEFORE UPDATE OF 地番後 ON 印刷用所有者別調書"
                               " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // Written just before 下野 宮前 2 of the same owner, whose after parcel it shares.
        const qint64 p = before({ShimoMiyamae, "10", 1});
        after(p, {ShimoMiyamae, "2", 1});
        QVERIFY_THROWS_EXCEPTION(db::DbError, listings::PrintOwnerLedger(Area, {ShimoMiyamae}, nullptr));
        RollbackIfInTrans();
        QCOMPARE(rowsOf("SELECT * FROM 印刷選択List ORDER BY rowid"), list);
        QCOMPARE(rowsOf("SELECT * FROM 印刷用所有者別調書 ORDER BY rowid"), work);
    }
};

QTEST_MAIN(TestPrintCommits)
#include "test_printcommits.moc"
