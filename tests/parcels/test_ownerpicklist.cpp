// The owner pick list of the after-survey entry.
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "services/Session.h"
#include "parcels/CoOwnerEditor.h"
#include "parcels/AfterSurveyEditor.h"
#include "parcels/OwnerPickList.h"
#include "platform/ui/Ui.h"
#include "item_texts.h"
#include "support/Fixture.h"

namespace {

// Opens the owner list from the after-survey entry window and checks its entries, its position and
// what a double click hands back. A pick puts the owner's code into the Tag of the owner box and
// the name into its text, and closes the list. The entry window writes that code to the
// after-survey table only when its own save button is pressed. Each test starts with one parcel
// owned by owner 7 and four owners in the master.
const QString kSp = QString(QChar(0x3000));

}  // namespace

class TestSyoUL : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    SyoUL* w = nullptr;
    MstEdit5* m = nullptr;

    // The handler works on the current row, so the row has to be selected first.
    void pick(int row) {
        w->List->setCurrentRow(row);
        w->List_DblClick();
    }

private slots:
    void initTestCase() {
        w = &SyoUL::instance();
        m = &MstEdit5::instance();
    }
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        MainConnection.executeScript(
            "INSERT INTO 都道府県マスタ VALUES (1,'北辺県');"
            "INSERT INTO 市・郡マスタ VALUES (1,1,'東郡');"
            "INSERT INTO 町・村マスタ VALUES (1,1,1,'本町');"
            "INSERT INTO 大字マスタ VALUES (1,1,1,1,'上野');"
            "INSERT INTO 小字マスタ VALUES (1,1,1,1,1,'宮前');"
            "INSERT INTO 筆属性調査前 (CODE,都道府県,市・郡,町・村,大字,小字,地番,所有者) VALUES (1,1,1,1,1,1,'1',7);"
            "INSERT INTO 所有者マスタ (CODE,名前) VALUES (7,'山田太郎'),(123456789,'長谷川 一'),(3,NULL),(12,' 川上 ');");
        // Opened only after the rows are in place, since the window shows parcel 1 with owner 7
        // from the start.
        m->OpenL();
    }
    void cleanup() {
        // The list goes before the entry window that is its parent, and the database last. Either
        // window may already be closed by the test.
        if (w->isLoaded()) w->unload();
        if (m->isLoaded()) m->CmdEnd_Click();
        db.reset();
    }

    void listsEveryOwnerOnceInTableOrder() {
        m->CmdSyoU2_Click();
        m->CmdSyoU2_Click();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString("所有者マスタリスト"));
        QCOMPARE(w->parentWidget(), m);
        // The code is right-aligned to seven places and a longer one is not cut: 12 gets five
        // blanks, 123456789 none. A full-width space follows, then the name untrimmed, or nothing
        // when it is NULL. The order is that of insertion, not of the codes, and the second click
        // adds no entries.
        QCOMPARE(itemTexts(w->List), QStringList({"      7" + kSp + "山田太郎", "123456789" + kSp + "長谷川 一",
                                                "      3" + kSp, "     12" + kSp + " 川上 "}));
        QCOMPARE(parcels::ownerListEntry(QVariant(), QVariant()), QString(7, ' ') + kSp);
    }

    void aDoubleClickHandsTheOwnerToTheAfterPaneAndSaveStoresIt_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("stored");
        // Nine digits overrun the seven places, so a code taken from a fixed width of the entry
        // would fail here.
        QTest::newRow("long code") << 1 << "123456789" << "長谷川 一" << QVariant(123456789);
        QTest::newRow("no name") << 2 << "3" << "" << QVariant(3);
        QTest::newRow("blanks trimmed") << 3 << "12" << "川上" << QVariant(12);
    }
    void aDoubleClickHandsTheOwnerToTheAfterPaneAndSaveStoresIt() {
        QFETCH(int, row);
        QFETCH(QString, tag);
        QFETCH(QString, name);
        QFETCH(QVariant, stored);
        QCOMPARE(m->TbSyoU2->Tag, QString("7"));
        m->CmdSyoU2_Click();
        pick(row);
        QVERIFY(!w->isLoaded());
        QCOMPARE(m->TbSyoU2->Tag, tag);
        QCOMPARE(m->TbSyoU2->text(), name);
        m->CmdUd_Click();
        QCOMPARE(MainConnection.scalar("SELECT 所有者 FROM 筆属性調査後 WHERE CODE=1"), stored);
    }

    // With an empty list there is no current row; the list must stay open and the owner box keep
    // its 7.
    void aDoubleClickOnNothingDoesNothing() {
        MainConnection.execute("DELETE FROM 所有者マスタ");
        m->CmdSyoU2_Click();
        QCOMPARE(w->List->count(), 0);
        w->List_DblClick();
        QVERIFY(w->isLoaded());
        QCOMPARE(m->TbSyoU2->Tag, QString("7"));
    }

    void placedBelowTheOwnerBoxAndKeptOnTheScreen() {
        const QRect screen = m->screen()->geometry();
        m->move(screen.left() + 10, screen.top() + 20);
        m->CmdSyoU2_Click();
        const int below = m->frameGeometry().top() + m->FrG->y() + m->TbSyoU2->y() + m->TbSyoU2->height() + ui::tw(360);
        QCOMPARE(w->frameGeometry().left(), m->frameGeometry().left());
        // The list may not reach below the screen: with a screen 1080 high and a list 400 high, a
        // wanted top of 900 becomes 680.
        QCOMPARE(w->frameGeometry().top(), std::min(below, screen.height() - w->frameGeometry().height()));
        w->unload();
        // Low on the screen: its bottom edge goes to the screen's bottom.
        m->move(screen.left() + 10, screen.height() - m->height() / 2);
        m->CmdSyoU2_Click();
        QCOMPARE(w->frameGeometry().top(), screen.height() - w->frameGeometry().height());
    }

    void theCoOwnerButtonOpensTheEditorForTheShownAfterParcel() {
        const qint64 code2 = MainConnection.scalar("SELECT CODE2 FROM 筆属性調査後 WHERE CODE=1").toLongLong();
        // A missing row would read as 0, which must not pass for a parcel code.
        QVERIFY(code2 > 0);
        bool shownModal = false;
        // The click returns only when the modal editor closes, so the check is queued beforehand
        // and runs inside the modal loop. It must unload the editor, or the test would hang.
        QTimer::singleShot(0, [&] {
            EditKyoU& e = EditKyoU::instance();
            shownModal = e.isVisible() && QApplication::activeModalWidget() == &e &&
                         e.ParcelCodeText == QString::number(code2) && e.SurveyMode == "G";
            e.unload();
        });
        m->CmdKyoU_Click();
        QVERIFY(shownModal);
    }
};

QTEST_MAIN(TestSyoUL)
#include "test_ownerpicklist.moc"
