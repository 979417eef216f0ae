// The main menu: its guards, the windows it opens and the exit sequence.
#include <QFile>
#include <QTimer>
#include <QtTest>

#include "app/MainF.h"
#include "app/Module1.h"
#include "documents/SurveySheetWindow.h"
#include "platform/ui/Ui.h"
#include "support/Fixture.h"

namespace {

using Handler = void (MainF::*)();

// Expected by twelve of the thirteen guard rows; CmdHituA has its own wording.
const char* kNoParcels = "筆属性が入力されていません";

// Takes the place of an open window in the exit tests; the counter tells one unload from none or
// two.
struct ProbeForm : ui::Form {
    int unloads = 0;
    void Form_Unload() override { ++unloads; }
};

}  // namespace

// The tests share one MainF instance, but each builds its own StartedDb and reads what the user
// would have been told from ui::seam().msgLog. The exit tests swap MainF::endApplication for a
// recorder and put an empty function back before their locals go away.
class TestMainF : public QObject {
    Q_OBJECT
    MainF* menu = nullptr;

    // Fills only the place codes and the lot number, which is enough for the before-survey guards.
    // It writes through MainConnection, so a StartedDb must exist first.
    void addParcel() {
        MainConnection.execute("INSERT INTO 筆属性調査前 (都道府県,市・郡,町・村,大字,小字,地番) VALUES (1,1,1,1,1,'1')");
    }

private slots:
    // Runs once, before the first test. An exit that a test reaches then lands in an empty
    // function.
    void initTestCase() {
        menu = &MainF::instance();
        MainF::endApplication = [](int) {};
    }
    // Runs before each test and each data row, so a message count of 1 means a message from that
    // row alone. A later answerMessages call replaces the OK.
    void init() { fixture::resetSeam(); fixture::answerMessages(ui::OK); }

    void documentButtonsNeedBeforeParcels_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const char* names[] = {"CmdFuda", "CmdTuduri", "CmdKyoU", "CmdCyosaG", "CmdCyosaS", "CmdCyosa", "CmdBoH",
                               "CmdCBo", "CmdSyoUK", "CmdTSyoU", "CmdSyoUG", "CmdGenchi", "CmdHituA"};
        // i reaches the test as the index into handlers, so names and handlers must keep one
        // order: 7 is CmdCBo in both.
        for (int i = 0; i < 13; ++i) {
            bool own = i == 12;
            QTest::newRow(names[i]) << i << QString(own ? "調査前の筆属性が入力されていません" : kNoParcels)
                                    << QString(own ? "調査前データ未登録" : "データ未登録");
        }
    }
    void documentButtonsNeedBeforeParcels() {
        QFETCH(int, which);
        QFETCH(QString, text);
        QFETCH(QString, title);
        static const Handler handlers[] = {
            &MainF::CmdFuda_Click, &MainF::CmdTuduri_Click, &MainF::CmdKyoU_Click,  &MainF::CmdCyosaG_Click,
            &MainF::CmdCyosaS_Click, &MainF::CmdCyosa_Click, &MainF::CmdBoH_Click, &MainF::CmdCBo_Click,
            &MainF::CmdSyoUK_Click, &MainF::CmdTSyoU_Click, &MainF::CmdSyoUG_Click, &MainF::CmdGenchi_Click,
            &MainF::CmdHituA_Click};
        // The new database holds no parcels, so the handler stops at its first guard.
        fixture::StartedDb db;
        (menu->*handlers[which])();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const ui::MsgCall& m = ui::seam().msgLog.first();
        QCOMPARE(m.text, text);
        QCOMPARE(m.title, title);
        QCOMPARE(m.icon(), int(ui::Exclamation));
        QVERIFY(ui::Form::loadedForms().isEmpty());
    }

    void registerNeedsAfterParcelsToo() {
        fixture::StartedDb db;
        addParcel();
        // Set beforehand so that the Default check below proves the refused click resets the
        // pointer.
        ui::setMousePointer(ui::Pointer::Hourglass);
        menu->CmdCBo_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog.first().text, QString("調査後筆属性が入力されていません"));
        QCOMPARE(ui::seam().msgLog.first().title, QString("データ未登録"));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
        QVERIFY(ui::Form::loadedForms().isEmpty());
    }

    void passingGuardOpensItsWindowModal() {
        fixture::StartedDb db;
        addParcel();
        QString seen;
        // A modal window holds CmdCyosaG_Click in its own event loop. The zero timer fires inside
        // that loop, records the title and unloads the window; without the unload the click would
        // not return.
        QTimer::singleShot(0, [&] {
            auto forms = ui::Form::loadedForms();
            QVERIFY(!forms.isEmpty());
            seen = forms.last()->windowTitle();
            QVERIFY(forms.last()->isModal() || forms.last()->windowModality() != Qt::NonModal);
            forms.last()->unload();
        });
        menu->CmdCyosaG_Click();
        QCOMPARE(seen, QString("地籍調査票　現地調査用"));
        QVERIFY(CE地籍調査票::instance().Op[0]->isChecked());
        QCOMPARE(CE地籍調査票::instance().Lbt->text(), seen);
        QVERIFY(ui::seam().msgLog.isEmpty());
        QVERIFY(ui::Form::loadedForms().isEmpty());
    }

    void requireMastersJoinsTheEmptyOnes_data() {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("text");
        QTest::newRow("all empty") << "" << "地区名称、地目、所有者、所有形態 のマスタにデータが登録されていません";
        // A row in 小字マスタ alone satisfies the 地区名称 entry, so this script leaves 地目 and 所有者, named
        // in the same order as in the full list.
        QTest::newRow("地目 and 所有者 empty")
            << "INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES (1,1,1,1,1,'x');"
               "INSERT INTO 所有形態マスタ (CODE,所有形態) VALUES (1,'x')"
            << "地目、所有者 のマスタにデータが登録されていません";
        QTest::newRow("none empty")
            << "INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES (1,1,1,1,1,'x');"
               "INSERT INTO 所有形態マスタ (CODE,所有形態) VALUES (1,'x');"
               "INSERT INTO 地目マスタ (CODE,地目名) VALUES ('01','田');"
               "INSERT INTO 所有者マスタ (CODE,名前) VALUES (1,'x')"
            << "";
    }
    void requireMastersJoinsTheEmptyOnes() {
        QFETCH(QString, fill);
        QFETCH(QString, text);
        fixture::StartedDb db;
        if (!fill.isEmpty()) MainConnection.executeScript(fill);
        // An empty expected text stands for the case where RequireMasters finds nothing missing
        // and gives true.
        QCOMPARE(menu->RequireMasters(), text.isEmpty());
        if (text.isEmpty()) {
            QVERIFY(ui::seam().msgLog.isEmpty());
        } else {
            QCOMPARE(ui::seam().msgLog.size(), 1);
            QCOMPARE(ui::seam().msgLog.first().text, text);
            QCOMPARE(ui::seam().msgLog.first().title, QString("マスタ未登録"));
            QCOMPARE(ui::seam().msgLog.first().icon(), int(ui::Exclamation));
        }
    }

    void exitAsksAndNoLeavesEverything() {
        fixture::StartedDb db;
        ProbeForm other;
        other.showModeless();
        // Stays -1 unless the exit gets as far as endApplication, which stores its status here.
        int ended = -1;
        MainF::endApplication = [&](int s) { ended = s; };
        fixture::answerMessages(ui::No);
        menu->CSCmdBtn1_Click();
        const ui::MsgCall& m = ui::seam().msgLog.first();
        QCOMPARE(m.text, QString("システムを終了しますか ?"));
        QCOMPARE(m.title, QString("終了確認！"));
        QCOMPARE(m.buttons(), int(ui::YesNo));
        QCOMPARE(m.icon(), int(ui::Question));
        // The second of Yes and No is No, so a bare Enter keeps the program running.
        QCOMPARE(m.defaultButton(), int(ui::DefaultButton2));
        QCOMPARE(ended, -1);
        QVERIFY(other.isLoaded());
        QVERIFY(MainConnection.isOpen());
        other.unload();
        // The recorder refers to the local ended, so it must be replaced before the test returns.
        MainF::endApplication = [](int) {};
    }

    void exitClosesWindowsConnectionAndTmpFiles() {
        fixture::StartedDb db;
        SetAppFolder(db.folder());
        // Covers both letter cases of the extension; TMP.keep has TMP as its base name and must
        // stay.
        for (const char* n : {"a.TMP", "b.tmp", "keep.txt", "TMP.keep"}) {
            QFile f(db.folder() + "/" + n);
            f.open(QIODevice::WriteOnly);
        }
        ProbeForm other;
        other.showModeless();
        int ended = -1;
        MainF::endApplication = [&](int s) { ended = s; };
        fixture::answerMessages(ui::Yes);
        menu->CSCmdBtn1_Click();
        QCOMPARE(ended, 0);
        QCOMPARE(other.unloads, 1);
        QVERIFY(!other.isLoaded());
        QVERIFY(!MainConnection.isOpen());
        QStringList left = QDir(db.folder()).entryList(QDir::Files);
        QVERIFY(!left.contains("a.TMP"));
        QVERIFY(!left.contains("b.tmp"));
        QVERIFY(left.contains("keep.txt"));
        QVERIFY(left.contains("TMP.keep"));
        QVERIFY(left.contains("kolvane.db"));
        SetAppFolder(QString());
        MainF::endApplication = [](int) {};
    }

    void windowManagerCloseAsksTheExitQuestion() {
        fixture::StartedDb db;
        fixture::answerMessages(ui::No);
        menu->load();
        menu->show();
        menu->close();  // as Alt+F4 would
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog.first().title, QString("終了確認！"));
        QVERIFY(menu->isVisible());
        // Esc does nothing on a window without a control box.
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(menu->isVisible());
        QCOMPARE(ui::seam().msgLog.size(), 1);
        // hide() sends no close event, so the menu goes away without asking the question again.
        menu->hide();
    }
};

QTEST_MAIN(TestMainF)
#include "test_mainf.moc"
