// The exit sequence closes the open editors through their own closing path:
// the before-survey editor writes its working copy back before the
// connection closes, or, keeping a row the busy database would not take,
// stops the exit.
#include <QFile>
#include <QtTest>

#include "app/MainMenu.h"
#include "masters/GridRules.h"
#include "parcels/BeforeSurveyEditor.h"
#include "parcels/test_beforesurveyeditor_fixture.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/DbLock.h"
#include "services/Session.h"
#include "support/Fixture.h"

class TestExitWriteBack : public QObject {
    Q_OBJECT
private slots:
    void exitWritesTheWorkingCopyBack() {
        fixture::resetSeam();
        fixture::answerMessages(ui::Yes);
        fixture::StartedDb db;
        SetAppFolder(db.folder());
        beforefix::seedArea();
        int ended = -1;
        MainF::endApplication = [&](int s) { ended = s; };

        MainF::instance().CmdHituB_Click();
        Mstedit2& editor = Mstedit2::instance();
        QVERIFY(editor.isLoaded());
        QVERIFY(beforefix::count("SELECT count(*) FROM 筆属性Tmp前") > 0);
        db::Recordset* rs = editor.DBGrid->recordset();
        QVERIFY(rs);
        rs->moveFirst();
        QVERIFY(rs->find("CODE=1"));
        rs->setValue("地積", QStringLiteral("999.5"));
        rs->update();
        QCOMPARE(MainConnection.scalar("SELECT 地積 FROM 筆属性調査前 WHERE CODE=1").toString(), QString("100"));

        MainF::instance().CSCmdBtn1_Click();
        QCOMPARE(ended, 0);
        QVERIFY(!editor.isLoaded());
        QVERIFY(!MainConnection.isOpen());

        MainConnection.open(db.path);
        QCOMPARE(MainConnection.scalar("SELECT 地積 FROM 筆属性調査前 WHERE CODE=1").toString(), QString("999.5"));
        QCOMPARE(beforefix::count("SELECT count(*) FROM 筆属性調査前"), 4);  // placeholder kept
        QCOMPARE(beforefix::count("SELECT count(*) FROM 筆属性Tmp前"), 0);
        QCOMPARE(beforefix::count("SELECT count(*) FROM 共有者調査前 WHERE CODE=2"), 1);
        SetAppFolder(QString());
        MainF::endApplication = [](int) {};
    }

    // The before-survey editor keeps a row the busy database would not take
    // when the user answers "キャンセル": the exit stops there, with the menu,
    // the windows still open, the connection and the lock. Once the other
    // program let go, the next exit stores the value.
    void exitStopsAtAWindowThatKeepsItsRow() {
        fixture::resetSeam();
        fixture::StartedDb db;
        SetAppFolder(db.folder());
        beforefix::seedArea();
        MainConnection.open(db.path, 200);   // a short wait keeps the test quick
        int ended = -1;
        MainF::endApplication = [&](int s) { ended = s; };
        MainF& menu = MainF::instance();
        menu.load();
        menu.CmdHituB_Click();
        Mstedit2& editor = Mstedit2::instance();
        QVERIFY(editor.isLoaded());
        menu.Command1_Click();   // a window opened after the editor
        ui::Form* about = ui::Form::loadedForms().last();
        QVERIFY(about != &editor && about != &menu);
        ui::DataGrid* grid = editor.DBGrid;
        const int c = grid->columnIndex("地積");
        grid->setCurrentCell(0, c);
        QVERIFY(grid->typeCell(c, "77.7"));   // pending in its row

        fixture::OtherProgramLock other(db.path);
        QVERIFY(other.held);
        fixture::resetSeam();
        ui::seam().msgBox = [](const ui::MsgCall& m) {
            return m.text == fixture::kBusyQuestion ? int(ui::Cancel) : int(ui::Yes);
        };
        menu.CSCmdBtn1_Click();
        QCOMPARE(fixture::messages(),
                 QStringList({"システムを終了しますか ?", fixture::kBusyQuestion, masters::ClosingKeptRow}));
        QCOMPARE(ended, -1);
        QVERIFY(menu.isLoaded());
        QVERIFY(editor.isLoaded());
        QVERIFY(about->isLoaded());
        QVERIFY(MainConnection.isOpen());
        QVERIFY(QFile::exists(DbLockPath(db.path)));
        QCOMPARE(grid->cellText(0, c), QString("77.7"));

        other.letGo();
        fixture::resetSeam();
        fixture::answerMessages(ui::Yes);
        menu.CSCmdBtn1_Click();
        QCOMPARE(ended, 0);
        QVERIFY(!editor.isLoaded());
        QVERIFY(!about->isLoaded());
        QVERIFY(!MainConnection.isOpen());
        MainConnection.open(db.path);
        QCOMPARE(MainConnection.scalar("SELECT 地積 FROM 筆属性調査前 WHERE CODE=1").toString(), QString("77.7"));
        QCOMPARE(beforefix::count("SELECT count(*) FROM 筆属性Tmp前"), 0);
        SetAppFolder(QString());
        MainF::endApplication = [](int) {};
    }
};

QTEST_MAIN(TestExitWriteBack)
#include "test_exitwriteback.moc"
