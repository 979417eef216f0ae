// The co-owner name check of the after-survey entry.
#include <QtTest>
#include <memory>

#include "services/Session.h"
#include "parcels/CoOwnerNames.h"
#include "parcels/AfterSurveyEditor.h"
#include "platform/ui/Ui.h"
#include "item_texts.h"
#include "support/Fixture.h"

// Checks the 共有者名確認 window, which lists the names stored in 共有者調査前 for one parcel, first opened
// directly and then through the button of the after-survey window. Both windows are shared
// instances that outlive a test, so cleanup must unload them.
class TestChkKyoU : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    ChkKyoU* w = nullptr;

private slots:
    void initTestCase() { w = &ChkKyoU::instance(); }
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        // The row of parcel 2 stands between those of parcel 1, so the expected list tests the
        // filter as well as the order.
        MainConnection.executeScript(
            "INSERT INTO 共有者調査前 (CODE,共有者CD,共有者名) VALUES (1,3,'山田太郎'),(2,4,'川上'),(1,5,NULL),(1,6,'鈴木花子');");
    }
    void cleanup() {
        // The after-survey window goes first because it takes the list with it; the next line
        // handles a list opened alone. The database goes last, after its users.
        if (MstEdit5::instance().isLoaded()) MstEdit5::instance().CmdEnd_Click();
        if (w->isLoaded()) w->unload();
        db.reset();
    }

    void listsTheParcelsCoOwnersAndRefillsWhenOpenedAgain() {
        w->OpenL(1);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString("共有者名確認"));
        QCOMPARE(w->parentWidget(), &MstEdit5::instance());
        // In the rows' order; a co-owner without a name keeps an empty line.
        QCOMPARE(itemTexts(w->List1), QStringList({"山田太郎", "", "鈴木花子"}));
        // Opened again without an unload: the old names must be replaced, not added to. Parcel 9
        // has none and still gets a visible, empty window.
        w->OpenL(2);
        QCOMPARE(itemTexts(w->List1), QStringList{"川上"});
        w->OpenL(9);
        QVERIFY(w->isVisible());
        QCOMPARE(w->List1->count(), 0);
        QVERIFY(ui::seam().msgLog.isEmpty());
        w->unload();
        QCOMPARE(w->List1->count(), 0);
    }

    void theConfirmButtonOpensItForTheBeforeParcelShown() {
        MainConnection.executeScript(
            "INSERT INTO 都道府県マスタ VALUES (1,'北辺県');"
            "INSERT INTO 市・郡マスタ VALUES (1,1,'東郡');"
            "INSERT INTO 町・村マスタ VALUES (1,1,1,'本町');"
            "INSERT INTO 大字マスタ VALUES (1,1,1,1,'上野');"
            "INSERT INTO 小字マスタ VALUES (1,1,1,1,1,'宮前');"
            "INSERT INTO 筆属性調査前 (CODE,都道府県,市・郡,町・村,大字,小字,地番) VALUES (1,1,1,1,1,1,'1'),(2,1,1,1,1,1,'2');");
        MstEdit5& m = MstEdit5::instance();
        m.OpenL();
        // Moves on from parcel 1 to parcel 2, whose only co-owner is 川上; a list still tied to the
        // first parcel would show 山田太郎.
        m.CmdNext_Click();
        QVERIFY(m.CmdMKyoU->isEnabled());
        QTest::mouseClick(m.CmdMKyoU, Qt::LeftButton);
        QCOMPARE(itemTexts(w->List1), QStringList{"川上"});
        // The list belongs to the after-survey window and closes with it.
        m.CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TestChkKyoU)
#include "test_coownernames.moc"
