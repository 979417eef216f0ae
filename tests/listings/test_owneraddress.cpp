// The landowner address book: its window, the one line per owner and the
// texts of the printed book.
#include <QtTest>

#include "listings/ListingData.h"
#include "listings/OwnerAddressWindow.h"
#include "services/Era.h"
#include "support/EraDays.h"
#include "support/Fixture.h"

using namespace data;

class TestOwnerAddress : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    CE土地所有者一覧* w = nullptr;

    QStringList book() { return rowsOf("SELECT 番号, 名前, 住所, 性別 FROM 印刷用土地所有者現住所録 ORDER BY rowid"); }

private slots:
    void initTestCase() { w = &CE土地所有者一覧::instance(); }
    void init() {
        db = freshArea();
        w->load();
    }
    void cleanup() {
        if (w->isLoaded()) w->CmdEnd_Click();
        db.reset();
        SetDocumentDay(QDate());
    }

    // The district's year counts in the era of the day the book is made, on
    // the window and on paper, on either side of an era change.
    void eraFollowsTheDay_data() { fixture::eraChangeDays(); }
    void eraFollowsTheDay() {
        QFETCH(QDate, day);
        QFETCH(QString, era);
        SetDocumentDay(day);
        w->CmdEnd_Click();
        w->load();
        QCOMPARE(w->Label2->text(), era);
        owner(1, "山田太郎", "ﾔﾏﾀﾞ", "東町1番地");
        before({Miyamae, "1", 1});
        w->CmdPri_Click();
        QCOMPARE(lastDocument().text(0, "Label3"), era);
    }

    void opensEmptyWithBeforeChosen() {
        w->TbChik->setText("16");
        w->Op[1]->setChecked(true);
        w->CmdEnd_Click();
        w->load();
        QCOMPARE(w->windowTitle(), QString("土地所有者現住所録"));
        QCOMPARE(w->TbChik->text(), QString());
        QVERIFY(w->Op[0]->isChecked());
    }

    // Before: in kana order, each owner once however many parcels; two
    // owners at one address, or of one name at two addresses, two lines;
    // placeholder parcels and owner codes without a master row add nothing.
    void beforeOwnersInKanaOrderOnePerLine() {
        owner(1, "山田太郎", "ﾔﾏﾀﾞﾀﾛｳ", "東町1番地", 1);
        owner(2, "山田花子", "ﾔﾏﾀﾞﾊﾅｺ", "東町1番地", 2);
        owner(3, "青木一郎", "ｱｵｷ", "東町3番地", 9);
        owner(4, "青木一郎", "ｱｵｷｲﾁﾛｳ", "西町1番地");
        owner(5, "仮置", "ﾝ", "東町5番地");
        for (int o : {1, 1, 2, 3, 4, 77}) before({Miyamae, QString::number(o), o});
        before({Miyamae, "*", 5});
        w->TbChik->setText("16");
        w->CmdPri_Click();
        QCOMPARE(book(), QStringList({"1|青木一郎|東町3番地|<null>", "2|青木一郎|西町1番地|<null>",
                                      "3|山田太郎|東町1番地|男", "4|山田花子|東町1番地|女"}));
        const report::Document& doc = lastDocument();
        QCOMPARE(doc.text(0, "LBZG"), QString("調査前"));
        QCOMPARE(doc.text(0, "LbC"), QString("16"));
        QCOMPARE(doc.texts(0, "Field1"), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(doc.texts(0, "Field3"), QStringList({"100-0003", "100-0004", "100-0001", "100-0002"}));
        QCOMPARE(doc.texts(0, "Field8"), QStringList({"", "", "", ""}));
        QCOMPARE(doc.text(0, "Field10"), QString("1"));
        QCOMPARE(doc.text(0, "Field11"), QString("1"));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // After: the owners of the after parcels; none at all gives the warning
    // and an empty book.
    void afterOwnersAndTheEmptyCase() {
        owner(1, "山田太郎", "ﾔﾏﾀﾞ", "東町1番地");
        owner(2, "佐藤花子", "ｻﾄｳ", "東町2番地");
        const qint64 p = before({Miyamae, "1", 1});
        w->Op[1]->setChecked(true);
        w->CmdPri_Click();
        QCOMPARE(messages(), QStringList({"土地所有者現住所録印刷: 所有者の情報が登録されていません"}));
        QVERIFY(ui::seam().previewLog.isEmpty());
        QCOMPARE(book(), QStringList());

        after(p, {Miyamae, "1-1", 2});
        after(p, {Miyamae, "1-2", 2});
        w->CmdPri_Click();
        QCOMPARE(book(), QStringList({"1|佐藤花子|東町2番地|<null>"}));
        QCOMPARE(lastDocument().text(0, "LBZG"), QString("調査後"));
        QCOMPARE(lastDocument().text(0, "LbC"), QString());
    }

    // A database failure is reported and leaves nothing half-written.
    void failureIsReported() {
        MainConnection.execute("DROP VIEW 調査前所有者");
        w->CmdPri_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Critical));
        QVERIFY(!InTrans);
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }
};

QTEST_MAIN(TestOwnerAddress)
#include "test_owneraddress.moc"
