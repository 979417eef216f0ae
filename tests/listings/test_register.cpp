// The draft register: the pairing of before and after parcels, the blanking
// of repeated cells, the two layouts and the empty selection.
#include <QtTest>

#include "listings/ListingData.h"
#include "listings/Register.h"
#include "support/Fixture.h"

using namespace data;

class TestRegister : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    void print(int variant, const listings::KoazaPicks& picks = {Miyamae}) {
        listings::PrintRegister(Area, picks, variant, nullptr);
    }
    QStringList work(const QString& columns, const QString& table = QStringLiteral("印刷用地籍簿")) {
        return rowsOf(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns, table));
    }

private slots:
    void init() {
        db = freshArea();
        owner(1, "山田太郎", "ﾔﾏﾀﾞ", "東町1番地");
        owner(2, "佐藤花子", "ｻﾄｳ", "東町2番地");
    }
    void cleanup() { db.reset(); }

    // A split parcel prints its before cells once and each after parcel's
    // cause only where it differs; areas split into whole and two decimals.
    void splitParcelPrintsItsBeforeCellsOnce() {
        const qint64 p = before({Miyamae, "10", 1, "300.5"});
        after(p, {Miyamae, "10-1", 1, "100.25"}, "分筆 R1", 1, "A-1");
        after(p, {Miyamae, "10-2", 2, "100"}, "分筆 R1", 1, "A-1");
        after(p, {Miyamae, "10-3", 2, "100.25"}, "分筆 R2", 1, "A-2");
        const qint64 q = before({Miyamae, "2", 2, "50"});
        after(q, {Miyamae, "2", 2, "50"}, QVariant(), QVariant(), "A-3");
        print(0);

        QCOMPARE(work("小字前, 地番前, 地目前, 地積前i, 地積前s, 住所前, 名前前, 原因"),
                 QStringList({
                     "宮前|2|田|50| |東町2番地|佐藤花子|<null>",
                     "宮前|10|田|300|50|東町1番地|山田太郎|分筆 R1",
                     "|||||||",
                     "|||||||分筆 R2",
                 }));
        QCOMPARE(work("小字後, 地番後, 地目後, 地積後i, 地積後s, 住所後, 名前後, 地図番号"),
                 QStringList({
                     "宮前|2|田|50| |東町2番地|佐藤花子|A-3",
                     "宮前|10-1|田|100|25|東町1番地|山田太郎|A-1",
                     "宮前|10-2|田|100| |東町2番地|佐藤花子|A-1",
                     "宮前|10-3|田|100|25|東町2番地|佐藤花子|A-2",
                 }));
        const report::Document& doc = lastDocument();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.texts(0, "Field2"), QStringList({"2", "10", "", ""}));
        QCOMPARE(doc.texts(0, "Field9"), QStringList({"2", "10-1", "10-2", "10-3"}));
        QCOMPARE(doc.text(0, "Field17"), QString("1"));
        QCOMPARE(doc.text(0, "Field18"), QString("1"));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // Areas split as the signs split them: full-width digits read, two
    // places rounded half up, a rounding to a whole carried; an area that is
    // no number prints as stored.
    void areasSplitAsTheSignsDo() {
        const qint64 a = before({Miyamae, "1", 1, "１２．５"});
        after(a, {Miyamae, "1", 1, "7.456"});
        const qint64 b = before({Miyamae, "2", 1, "12.999"});
        after(b, {Miyamae, "2", 1, "不明"});
        const qint64 c = before({Miyamae, "3", 1, QVariant()});
        after(c, {Miyamae, "3", 1, "0.5"});
        print(0);
        QCOMPARE(work("地積前i, 地積前s, 地積後i, 地積後s"),
                 QStringList({"12|50|7|46", "13|00|不明|", "<null>||0|50"}));
        const report::Document& doc = lastDocument();
        QCOMPARE(doc.texts(0, "Field4"), QStringList({"12", "13", ""}));
        QCOMPARE(doc.texts(0, "Field12"), QStringList({"46", "", "50"}));
    }

    // Merged parcels and placeholders: the absorbed rows keep their before
    // cells and cause without after cells; placeholders print "*" once and no
    // category or area.
    void mergedParcelsAndPlaceholders() {
        const qint64 a = before({Miyamae, "1"});
        const qint64 b = before({Miyamae, "2"});
        const qint64 c = before({Miyamae, "3"});
        after(a, {Miyamae, "2"}, "2番に合筆");
        after(b, {Miyamae, "2"}, "1番を合筆");
        after(c, {Miyamae, "2"}, "錯誤");
        const qint64 s1 = before({Miyamae, "*", 2, "10"});
        const qint64 s2 = before({Miyamae, "*", 2, "20"});
        after(s1, {Miyamae, "90"}, "新規");
        after(s2, {Miyamae, "91"}, "新規");
        print(0);
        QCOMPARE(rowsOf("SELECT 地番 FROM 印刷選択List ORDER BY rowid"), QStringList({"*", "*", "1", "2", "3"}));
        QCOMPARE(work("地番前, 地目前, 地積前i, 名前前, 地番後, 原因"),
                 QStringList({
                     "*|||佐藤花子|90|新規",
                     "||||91|",
                     "1|田|100|山田太郎||2番に合筆",
                     "2|田|100|山田太郎|2|1番を合筆",
                     "3|田|100|山田太郎||錯誤",
                 }));
    }

    // The second variant: a heading per reason, again when a reason comes back.
    void byReasonPrintsAHeadingPerReason() {
        const qint64 a = before({Miyamae, "1"});
        const qint64 b = before({Miyamae, "2"});
        const qint64 c = before({Miyamae, "3"});
        after(a, {Miyamae, "1"}, "分筆", 1);
        after(b, {Miyamae, "2"}, "合筆", 2);
        after(c, {Miyamae, "3"}, "分筆", 1);
        print(1);
        QCOMPARE(work("地番前, 変更理由", "印刷用地籍簿2"), QStringList({"1|分筆", "3|分筆", "2|合筆"}));
        const report::Document& doc = lastDocument();
        QCOMPARE(doc.texts(0, "Field33"), QStringList({"分筆", "合筆"}));
        QCOMPARE(doc.sectionNames(0).mid(1, 5),
                 QStringList({"GroupHeader1", "Detail", "Detail", "GroupFooter1", "GroupHeader1"}));
    }

    // The page count covers every page of a long register.
    void pageFooterCountsEveryPage() {
        for (int i = 1; i <= 15; ++i) after(before({Miyamae, QString::number(i)}), {Miyamae, QString::number(i)});
        print(0);
        const report::Document& doc = lastDocument();
        QVERIFY(doc.pageCount() >= 3);
        const QString count = QString::number(doc.pageCount());
        for (int page = 0; page < doc.pageCount(); ++page) {
            QCOMPARE(doc.text(page, "Field17"), QString::number(page + 1));
            QCOMPARE(doc.text(page, "Field18"), count);
        }
    }

    // No chosen 小字 holds a parcel with an after parcel.
    void emptyWorkTableWarns() {
        before({Miyamae, "1"});
        print(0, {Kawabata});
        QCOMPARE(messages(),
                 QStringList({"データ未登録: 印刷に必要なデータが登録されていません\n調査前、調査後のデータを確認してください"}));
        QVERIFY(ui::seam().previewLog.isEmpty());
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // A print that fails while it blanks the repeats leaves the register and
    // the chosen parcels of the print before, not a part of its own.
    void aFailedPrintLeavesThePrintBefore() {
        const qint64 p = before({Miyamae, "10", 1, "300.5"});
        after(p, {Miyamae, "10-1", 1, "100.25"}, "分筆 R1", 1, "A-1");
        after(p, {Miyamae, "10-2", 2, "100"}, "分筆 R1", 1, "A-1");
        before({Kawabata, "5", 2, "7"});
        print(0);
        const QStringList register_ = work("*"), chosen = rowsOf("SELECT * FROM 印刷選択List ORDER BY rowid");
        QCOMPARE(register_.size(), 2);
        MainConnection.execute("CREATE TRIGGER refuse BEFORE UPDATE ON 印刷用地籍簿"
                               " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(db::DbError, print(0, {Miyamae, Kawabata}));
        RollbackIfInTrans();
        QCOMPARE(work("*"), register_);
        QCOMPARE(rowsOf("SELECT * FROM 印刷選択List ORDER BY rowid"), chosen);
    }

    void unknownStoredQueryIsAnError() {
        QVERIFY_THROWS_EXCEPTION(db::DbError, listings::StoredQueryRun("印刷用地籍簿Q3"));
        QVERIFY(!InTrans);
    }
};

QTEST_MAIN(TestRegister)
#include "test_register.moc"
