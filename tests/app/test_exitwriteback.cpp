// The exit sequence closes the open editors through their own closing path:
// the before-survey editor writes its working copy back before the
// connection closes.
#include <QtTest>

#include "app/MainF.h"
#include "app/Module1.h"
#include "parcels/Mstedit2.h"
#include "parcels/test_mstedit2_fixture.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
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
};

QTEST_MAIN(TestExitWriteBack)
#include "test_exitwriteback.moc"
