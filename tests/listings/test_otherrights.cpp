// The list of rights other than ownership: which parcels print and what each
// page shows.
#include <QtTest>

#include "listings/ListingData.h"
#include "listings/OtherRights.h"
#include "support/Fixture.h"

using namespace data;

class TestOtherRights : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    void print(const listings::KoazaPicks& picks = {Miyamae}) { listings::PrintOtherRights(Area, picks, nullptr); }
    void rights(qint64 parcel, const QString& text) {
        MainConnection.execute("INSERT INTO その他権利調査前 (CODE, 権利) VALUES (?, ?)", {parcel, text});
    }

private slots:
    void init() {
        db = freshArea();
        owner(1, "山田太郎");
        owner(2, "佐藤花子");
    }
    void cleanup() { db.reset(); }

    // Only parcels flagged "有り" print, one page each; the co-owner line is
    // "無し" or every co-owner in 共有者CD order, three spaces after each.
    void printsAPagePerFlaggedParcel() {
        const qint64 a = before({Miyamae, "10", 2, "100", "有り", "02"});
        before({Miyamae, "2", 1, "100", "有り"});
        before({Miyamae, "3", 1, "100", "1"});
        before({Miyamae, "4", 1, "100", "１"});
        before({Miyamae, "5"});
        const qint64 star = before({Miyamae, "*", 1, "100", "有り"});
        rights(a, "抵当権 平成10年");
        rights(star, "地役権");
        coOwner(a, 9, "乙", 1, 2);
        coOwner(a, 3, "甲", 1, 2);
        print();

        const report::Document& doc = lastDocument();
        QCOMPARE(doc.pageCount(), 2);
        // Pages in the order of the selection: by owner, then numeric 地番.
        QCOMPARE(doc.text(0, "Field38"), QString("2"));
        QCOMPARE(doc.text(0, "Field1"), QString("東町上野 字 宮前"));
        QCOMPARE(doc.text(0, "Field40"), QString("山田太郎"));
        QCOMPARE(doc.text(0, "LbKyoU"), QString("無し"));
        QCOMPARE(doc.text(0, "Field42"), QString());
        QCOMPARE(doc.text(1, "Field38"), QString("10"));
        QCOMPARE(doc.text(1, "Field39"), QString("宅地"));
        QCOMPARE(doc.text(1, "LbKyoU"), QString("甲 (1/2)   乙 (1/2)   "));
        QCOMPARE(doc.text(1, "Field42"), QString("抵当権 平成10年"));
        QCOMPARE(doc.text(1, "CD"), QString());   // hidden
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    void noFlaggedParcelWarns() {
        before({Miyamae, "1"});
        before({Miyamae, "*", 1, "1", "有り"});
        print();
        QCOMPARE(messages(), QStringList({"所有権以外の権利情報: 選択範囲に所有権以外の権利情報の登録はありません"}));
        QVERIFY(ui::seam().previewLog.isEmpty());
        QCOMPARE(rowsOf("SELECT 地番 FROM 印刷選択List"), QStringList({"1"}));
    }
};

QTEST_MAIN(TestOtherRights)
#include "test_otherrights.moc"
