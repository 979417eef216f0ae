// The co-owner name list: which parcels and co-owners reach the work table,
// the text of each column, and the pages of the layout.
#include <QtTest>

#include "listings/CoOwnerList.h"
#include "listings/ListingData.h"
#include "support/Fixture.h"

using namespace data;

class TestCoOwnerList : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    void print(const listings::KoazaPicks& picks) { listings::PrintCoOwnerList(Area, picks, nullptr); }
    QStringList work() {
        return rowsOf("SELECT 住所2, 地番1, 住所1, 名称1, 持分1, 備考1 FROM 印刷用共有者氏名表 ORDER BY rowid");
    }

private slots:
    void init() {
        db = freshArea();
        owner(1, "山田太郎", "ﾔﾏﾀﾞ", "東町1番地");
        owner(2, "佐藤花子");
        owner(3, "鈴木一郎", "ｽｽﾞｷ", "上野3番地");
    }
    void cleanup() { db.reset(); }

    // Every co-owner row of a selected parcel, the flag in 予備１ not read;
    // placeholders, unselected 小字 and co-owners without an owner row left out.
    void writesOneRowPerCoOwnerOfTheSelectedParcels() {
        const qint64 p10 = before({Miyamae, "10"});
        const qint64 p2 = before({Miyamae, "2-1"});
        before({Miyamae, "3"});   // no co-owners
        MainConnection.execute("UPDATE 筆属性調査前 SET 予備１ = '有り' WHERE 地番 = '3'");
        const qint64 star = before({Miyamae, "*"});
        const qint64 other = before({Kawabata, "1"});
        coOwner(p10, 1, "山田太郎", 1, 2, "代表");
        coOwner(p10, 2, "佐藤花子", 1, QVariant());
        coOwner(p10, 99, "名簿にない人", 1, 2);
        coOwner(p2, 3, "鈴木一郎", QVariant(), QVariant());
        coOwner(star, 1, "山田太郎", 1, 1);
        coOwner(other, 1, "山田太郎", 1, 1);

        print({Miyamae});
        QCOMPARE(rowsOf("SELECT 地番 FROM 印刷選択List ORDER BY rowid"), QStringList({"2-1", "3", "10"}));
        QCOMPARE(work(), QStringList({
                             "上野  字 宮前  2-1|2-1|上野3番地|鈴木一郎| ／ |",
                             "上野  字 宮前  10|10|東町1番地|山田太郎|1 ／ 2|代表",
                             "上野  字 宮前  10|10||佐藤花子|1 ／ |",
                         }));
        QCOMPARE(ui::seam().previewLog.size(), 1);
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // No co-owned parcel: the warning, and the previous print stays.
    void selectionWithoutCoOwnersKeepsThePreviousPrint() {
        const qint64 p = before({Miyamae, "1"});
        before({Kawabata, "5"});
        coOwner(p, 1, "山田太郎", 1, 2);
        print({Miyamae});
        const QStringList previous = work();

        print({Kawabata});
        QCOMPARE(messages(), QStringList({"共有地氏名表印刷: 印刷選択範囲内の地番に共有地はありません"}));
        QCOMPARE(ui::seam().msgLog.last().icon(), int(ui::Exclamation));
        QCOMPARE(work(), previous);
        QCOMPARE(rowsOf("SELECT 地番 FROM 印刷選択List"), QStringList({"5"}));
        QCOMPARE(ui::seam().previewLog.size(), 1);
    }

    // A parcel whose address does not resolve along the chain of masters.
    void parcelOutsideTheMastersIsLeftOut() {
        MainConnection.execute("INSERT INTO 小字マスタ (TCD, SCD, CCD, OCD, CODE, 小字名) VALUES (1, 2, 9, 4, 8, '迷子')");
        const qint64 p = before({{4, 8}, "1"});
        coOwner(p, 1, "山田太郎", 1, 2);
        print({{4, 8}});
        QCOMPARE(messages().size(), 1);
    }

    // Pages: one per parcel in text order of the heading, 22 rows a page,
    // a 23rd co-owner on a second page under the same heading.
    void layoutPagesPerParcelAndRunsOnAfterTwentyTwo() {
        const qint64 p2 = before({Miyamae, "2"});
        const qint64 p10 = before({Miyamae, "10"});
        const qint64 p3 = before({Miyamae, "3"});
        for (int i = 1; i <= 23; ++i) coOwner(p2, 1, QStringLiteral("甲%1").arg(i), i, 100);
        for (int i = 1; i <= 22; ++i) coOwner(p10, 2, QStringLiteral("乙%1").arg(i), i, 100);
        coOwner(p3, 3, "鈴木一郎", 1, 1, "備考あり");
        print({Miyamae});

        const report::Document& doc = lastDocument();
        QCOMPARE(doc.pageCount(), 4);
        QCOMPARE(doc.text(0, "Field1"), QString("上野  字 宮前  10"));   // "10" sorts before "2" as text
        QCOMPARE(doc.text(0, "Field121"), QString("22 ／ 100"));
        QCOMPARE(doc.text(1, "Field1"), QString("上野  字 宮前  2"));
        QCOMPARE(doc.text(1, "Field100"), QString("1 ／ 100"));
        QCOMPARE(doc.text(1, "Field121"), QString("22 ／ 100"));
        QCOMPARE(doc.text(2, "Field1"), QString("上野  字 宮前  2"));
        QCOMPARE(doc.text(2, "Field100"), QString("23 ／ 100"));
        QCOMPARE(doc.text(2, "Field101"), QString());
        QCOMPARE(doc.text(3, "Field1"), QString("上野  字 宮前  3"));
        QCOMPARE(doc.text(3, "Field200"), QString("上野3番地"));
        QCOMPARE(doc.text(3, "Field300"), QString("鈴木一郎"));
        QCOMPARE(doc.text(3, "Field400"), QString("備考あり"));
        QCOMPARE(doc.text(3, "Field301"), QString());
        // The ruled table is on every page: frame, 22 row rules and the columns.
        for (int page = 0; page < doc.pageCount(); ++page) {
            int rules = 0;
            for (const report::Primitive& p : doc.primitives(page))
                if (p.kind == report::PrimitiveKind::Line) ++rules;
            QCOMPARE(rules, 4 + 1 + 22 + 1 + 3);
        }
    }

    // Two parcels whose headings read the same share their pages.
    void sameHeadingInTwoOazaOfOneNameSharesAPage() {
        MainConnection.execute("UPDATE 大字マスタ SET 大字名 = '上野' WHERE CODE = 6");
        const qint64 a = before({Miyamae, "1"});
        const qint64 b = before({ShimoMiyamae, "1"});
        coOwner(a, 1, "山田太郎", 1, 2);
        coOwner(b, 2, "佐藤花子", 1, 2);
        print({Miyamae, ShimoMiyamae});
        const report::Document& doc = lastDocument();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.text(0, "Field300"), QString("山田太郎"));
        QCOMPARE(doc.text(0, "Field301"), QString("佐藤花子"));
    }
};

QTEST_MAIN(TestCoOwnerList)
#include "test_coownerlist.moc"
