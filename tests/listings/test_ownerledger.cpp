// The per-landowner statement: the work table row by row after the print
// step, and the owner groups with their counts and totals on the pages.
#include <QtTest>

#include "listings/ListingData.h"
#include "listings/OwnerLedger.h"
#include "services/Era.h"
#include "support/EraDays.h"
#include "support/Fixture.h"

using namespace data;

class TestOwnerLedger : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    void print(const listings::KoazaPicks& picks = {Miyamae}) { listings::PrintOwnerLedger(Area, picks, nullptr); }
    QStringList work(const QString& columns) {
        return rowsOf(QStringLiteral("SELECT %1 FROM 印刷用所有者別調書 ORDER BY rowid").arg(columns));
    }

private slots:
    void init() {
        db = freshArea();
        owner(1, "山田太郎", "ﾔﾏﾀﾞ", "東町1番地");
        owner(2, "佐藤花子", "ｻﾄｳ", "東町2番地");
    }
    void cleanup() {
        db.reset();
        SetDocumentDay(QDate());
    }

    // The consent's blank date opens with the era of the day of printing, on
    // either side of an era change.
    void consentDateFollowsTheDay_data() { fixture::eraChangeDays(); }
    void consentDateFollowsTheDay() {
        QFETCH(QDate, day);
        QFETCH(QString, era);
        SetDocumentDay(day);
        before({Miyamae, "1", 1});
        print();
        const report::Document& doc = lastDocument();
        QStringList line;
        for (int i = 22; i <= 25; ++i) line << doc.text(0, QStringLiteral("Label%1").arg(i));
        QCOMPARE(line, QStringList({era, "年", "月", "日"}));
    }

    // Before cells, after cells, remark and owner of each kind of parcel.
    void fillsEachParcelBesideItsAfterParcel() {
        // Inserted owner by owner, 地番 as text: the unknown owner, then the
        // placeholder (still under its before owner 1), then 1 and 2.
        before({Miyamae, "1", 1, "123.45", "1"});                   // no after parcel, mortgage mark
        const qint64 split = before({Miyamae, "2", 1, "123", "有り"});
        after(split, {Miyamae, "2-1", 1, "60.5"}, "分筆 令和1年");
        after(split, {Miyamae, "2-2", 1, "62"}, "分筆 令和1年");
        const qint64 star = before({Miyamae, "*", 1, "5.", "１"});
        after(star, {Miyamae, "50", 2, "40", {}, "02"}, "新規");
        before({Miyamae, "3", 77, "8"});                            // owner without master row
        print();

        QCOMPARE(work("CODE, 住所, 名前, 所在前, 地番前, 地目前, 地積前i, 地積前s, 所有権前, Grp用"),
                 QStringList({
                     "<null>|<null>|<null>|上野 字 宮前|3|田|8||<null>|<null>",
                     "2|東町2番地|佐藤花子|上野 字 宮前|*||||抵|佐藤花子",
                     "1|東町1番地|山田太郎|上野 字 宮前|1|田|123|45|抵|山田太郎",
                     "1|東町1番地|山田太郎|上野 字 宮前|2|田|123||有り|山田太郎",
                 }));
        QCOMPARE(work("所在後, 地番後, 地目後, 地積後i, 地積後s, 原因"),
                 QStringList({
                     "|||||<null>",   // no after parcel, like the (empty) one remembered
                     "上野 字 宮前|50|宅地|40|<null>|新規",
                     "<null>|<null>|<null>|<null>|<null>|<null>",
                     "上野 字 宮前|2-1|田|60|50|分筆 令和1年",
                 }));
        QCOMPARE(ui::seam().previewLog.size(), 1);
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // Co-owners join the owner group key; the same owner without them is a
    // group of its own.
    void coOwnersMakeAGroupOfTheirOwn() {
        const qint64 a = before({Miyamae, "1"});
        before({Miyamae, "2"});
        coOwner(a, 1, "甲", 1, 2);
        coOwner(a, 2, "乙", 1, QVariant());
        print();
        QCOMPARE(work("共有者前, Grp用"), QStringList({"甲(1/2)\u3000乙(1/)|山田太郎 甲(1/2)\u3000乙(1/)",
                                                     "<null>|山田太郎"}));
        const report::Document& doc = lastDocument();
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.text(0, "Field1"), QString("山田太郎"));
        QCOMPARE(doc.text(0, "Field12"), QString());
        QCOMPARE(doc.text(1, "Field12"), QString("甲(1/2)\u3000乙(1/)"));
    }

    // Merged parcels: the absorbed ones print their cause without after
    // cells; a later line of the same after parcel prints no after cells and
    // its cause only where it differs.
    void blanksMergedAndRepeatedAfterCells() {
        const qint64 absorbed = before({Miyamae, "1"});
        const qint64 absorbing = before({Miyamae, "2"});
        const qint64 third = before({Miyamae, "3"});
        const qint64 fourth = before({Miyamae, "4"});
        after(absorbed, {Miyamae, "2"}, "2番に合筆");
        after(absorbing, {Miyamae, "2"}, "1番を合筆");
        after(third, {Miyamae, "2"}, "1番を合筆");
        after(fourth, {Miyamae, "2"}, "錯誤");
        print();
        QCOMPARE(work("所在後, 地番後, 原因"), QStringList({"||2番に合筆", "上野 字 宮前|2|1番を合筆",
                                                         "上野 字 宮前|2|1番を合筆", "||錯誤"}));
    }

    void emptySelectionWarns() {
        before({Miyamae, "1"});
        print({Kawabata});
        QCOMPARE(messages(), QStringList({"名寄簿印刷: 所有者の情報が登録されていません"}));
        QVERIFY(ui::seam().previewLog.isEmpty());
    }

    // Counts and area totals per group on both sides.
    void groupFooterCountsAndTotals() {
        struct Case {
            QStringList areas;
            QString count, whole, decimals;
        };
        const Case cases[] = {
            {{"10.5", "3.75", "7"}, "3", "21", "25"},
            {{"10", "7"}, "2", "17", ""},
            {{"0.5", "0.50"}, "2", "1", "00"},
            {{"0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1"}, "10", "1", "00"},
        };
        for (const Case& c : cases) {
            MainConnection.execute("DELETE FROM 筆属性調査前");
            MainConnection.execute("DELETE FROM 筆属性調査後");
            int lot = 1;
            for (const QString& a : c.areas) {
                const qint64 p = before({Miyamae, QString::number(lot), 1, a});
                after(p, {Kawabata, QString::number(lot++), 1, a});
            }
            print();
            const report::Document& doc = lastDocument();
            const int last = doc.pageCount() - 1;
            for (const char* side : {"ZF", "GF"}) {
                QCOMPARE(doc.text(last, QString(side) + "cnt"), c.count);
                QCOMPARE(doc.text(last, QString(side) + "Ci"), c.whole);
                QCOMPARE(doc.text(last, QString(side) + "Cs"), c.decimals);
            }
        }
    }

    // Placeholders only: a before count without area; no after data: the
    // after totals are hidden.
    void groupWithoutBeforeAreaOrAfterData() {
        const qint64 star = before({Miyamae, "*", 2});
        after(star, {Miyamae, "9", 2, "0"});
        before({Miyamae, "1", 1, "12.3"});
        print();
        const report::Document& doc = lastDocument();
        QCOMPARE(doc.pageCount(), 2);
        // Pages in 所在前, Grp用 order: 佐藤花子 (the placeholder) before 山田太郎.
        QCOMPARE(doc.text(0, "Field1"), QString("佐藤花子"));
        QCOMPARE(doc.text(0, "ZFcnt"), QString("1"));
        QCOMPARE(doc.text(0, "ZFCi"), QString());
        QCOMPARE(doc.text(0, "GFcnt"), QString("1"));
        QCOMPARE(doc.text(0, "GFCi"), QString("0"));
        QCOMPARE(doc.text(1, "ZFCi"), QString("12"));
        QCOMPARE(doc.text(1, "ZFCs"), QString("30"));
        QCOMPARE(doc.text(1, "GFcnt"), QString());
        QCOMPARE(doc.text(1, "LbGhitu"), QString());
    }

    // Placeholder parcels one after the other in one 小字: each is a line of
    // its own with its "*", in the statement of its after parcel's owner and
    // counted there; no other statement comes of them.
    void consecutivePlaceholdersStayWithTheirOwner() {
        before({Miyamae, "1", 2, "10"});
        for (const char* lot : {"20", "21", "22"}) {
            const qint64 star = before({Miyamae, "*", 1, ""});
            after(star, {Miyamae, lot, 2, "5.5"}, "新規");
        }
        before({Miyamae, "3", 1, "7"});
        print();
        const report::Document& doc = lastDocument();
        QCOMPARE(doc.pageCount(), 2);
        const int sato = doc.text(0, "Field1") == "佐藤花子" ? 0 : 1;
        QCOMPARE(doc.text(sato, "Field1"), QString("佐藤花子"));
        QCOMPARE(doc.texts(sato, "ZF2"), QStringList({"*", "*", "*", "1"}));
        QCOMPARE(doc.texts(sato, "GF2"), QStringList({"20", "21", "22", ""}));
        QCOMPARE(doc.text(sato, "ZFcnt"), QString("4"));
        QCOMPARE(doc.text(sato, "ZFCi"), QString("10"));
        QCOMPARE(doc.text(sato, "GFcnt"), QString("3"));
        QCOMPARE(doc.text(sato, "GFCi"), QString("16"));
        QCOMPARE(doc.text(sato, "GFCs"), QString("50"));
        QCOMPARE(doc.text(1 - sato, "Field1"), QString("山田太郎"));
        QCOMPARE(doc.texts(1 - sato, "ZF2"), QStringList({"3"}));
    }

    // Areas split as the register splits them, full-width digits read as
    // half-width and decimals rounded to two places; the totals add up the
    // printed areas.
    void areasSplitAndAddUpAsPrinted_data() {
        QTest::addColumn<QStringList>("areas");
        QTest::addColumn<QStringList>("printed");   // whole|decimals per line
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("decimals");
        QTest::newRow("full-width") << QStringList({"181.75", "１２．５"}) << QStringList({"181|75", "12|50"}) << "194"
                                    << "25";
        QTest::newRow("three decimals") << QStringList({"7.456", "7.456"}) << QStringList({"7|46", "7|46"}) << "14"
                                        << "92";
        QTest::newRow("full-width whole") << QStringList({"１２３", "4"}) << QStringList({"123|", "4|"}) << "127" << "";
        QTest::newRow("rounding up") << QStringList({"0.999", "1.5"}) << QStringList({"1|00", "1|50"}) << "2" << "50";
    }
    void areasSplitAndAddUpAsPrinted() {
        QFETCH(QStringList, areas);
        QFETCH(QStringList, printed);
        QFETCH(QString, whole);
        QFETCH(QString, decimals);
        int lot = 1;
        for (const QString& a : areas) {
            const qint64 p = before({Miyamae, QString::number(lot), 1, a});
            after(p, {Kawabata, QString::number(lot++), 1, a});
        }
        print();
        const report::Document& doc = lastDocument();
        QCOMPARE(doc.pageCount(), 1);
        for (const char* side : {"ZF", "GF"}) {
            const QString s = QString::fromLatin1(side);
            const QStringList w = doc.texts(0, s + "3"), d = doc.texts(0, s + "4");
            QStringList lines;
            for (int i = 0; i < w.size(); ++i) lines << w[i] + "|" + d.value(i);
            QCOMPARE(lines, printed);
            QCOMPARE(doc.text(0, s + "Ci"), whole);
            QCOMPARE(doc.text(0, s + "Cs"), decimals);
        }
    }

    // A group longer than a page shows its owner on every page.
    void longGroupRepeatsItsOwner() {
        for (int i = 1; i <= 12; ++i) before({Miyamae, QString::number(i), 2});
        print();
        const report::Document& doc = lastDocument();
        QVERIFY(doc.pageCount() >= 2);
        for (int page = 0; page < doc.pageCount(); ++page) QCOMPARE(doc.text(page, "Field1"), QString("佐藤花子"));
        QCOMPARE(doc.text(doc.pageCount() - 1, "ZFcnt"), QString("12"));
    }
};

QTEST_MAIN(TestOwnerLedger)
#include "test_ownerledger.moc"
