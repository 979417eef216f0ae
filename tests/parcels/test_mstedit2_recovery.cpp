// The before-survey editor under faults: a session that ended without its
// write-back is offered again, a failed or busy write-back keeps the input,
// and a value still being typed survives any way of closing the window.
#include <QCloseEvent>
#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

#include "services/DbLock.h"
#include "services/Module1.h"
#include "app/StartUp.h"
#include "masters/MstEdit1.h"
#include "masters/MstEdit4.h"
#include "platform/ui/ComboList.h"
#include "parcels/EditKyoU.h"
#include "parcels/Mstedit2.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "support/Fixture.h"
#include "test_mstedit2_fixture.h"

using beforefix::count;

namespace {

const QString kRestore = QStringLiteral("前回の入力内容が保存されていません。\n復元しますか？");
const QString kRetry = QStringLiteral("データベースが他のプログラムで使用中です。\n再試行しますか？");

// What a killed program leaves on disk: every committed change, nothing else.
void copyAsAfterAKill(const QString& to) {
    sqlite3* dest = nullptr;
    sqlite3_open(to.toUtf8().constData(), &dest);
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", MainConnection.handle(), "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(dest);
}

// Types `text` into the cell of the current row as a user does, leaving
// the cell editor open.
void typeIntoOpenEditor(ui::DataGrid* grid, int row, int col, const QString& text) {
    grid->setCurrentCell(row, col);
    grid->setFocus();
    QTest::keyClicks(grid, text.left(1));   // the first key opens the editor
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, col)));
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QCOMPARE(editor->text(), text);
    QVERIFY(grid->isEditingCell());
}

// Closes a window the way the window manager does (close box, Alt+F4).
void closeByWindowManager(QWidget* w) {
    QCloseEvent e;
    QApplication::sendEvent(w, &e);
}

}  // namespace

class TestMstedit2Recovery : public QObject, beforefix::EditorGrid {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        beforefix::seedArea();
        w = &Mstedit2::instance();
    }
    void cleanup() {
        fixture::answerMessages(ui::OK);
        if (w->isLoaded()) w->CmdEnd_Click();
        db.reset();
    }

    // Killed with the editor open: an edit saved into the working copy and
    // a parcel deleted with its co-owner and other right.
    void aKilledSessionIsOfferedAtTheNextOpening_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("restored") << int(ui::Yes);
        QTest::newRow("discarded") << int(ui::No);
    }
    void aKilledSessionIsOfferedAtTheNextOpening() {
        QFETCH(int, answer);
        fixture::TempDb keep;   // where the file of the killed program is looked at
        const QString crashed = keep.folder() + "/crashed.db";
        MainConnection.execute("INSERT INTO その他権利調査前 (CODE,権利) VALUES (2,'抵当権')");
        w->OpenL("Z");
        at(0, "地積");
        grid()->typeCell(col("地積"), "150");
        at(1, "地番");   // leaving the row saves it into the working copy
        fixture::answerMessages(ui::Yes);
        w->CmdDel_Click();   // parcel 2, with its co-owner and its other right
        QCOMPARE(column("地番"), QStringList({"1"}));
        copyAsAfterAKill(crashed);
        w->CmdEnd_Click();
        db.reset();

        StartUp(crashed);
        fixture::resetSeam();
        fixture::answerMessages(answer);
        w->OpenL("Z");
        QVERIFY(w->isVisible());
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const ui::MsgCall q = ui::seam().msgLog[0];
        QCOMPARE(q.text, kRestore);
        QCOMPARE(q.icon(), int(ui::Question));
        QCOMPARE(q.buttons(), int(ui::YesNo));
        QCOMPARE(q.defaultButton(), 0);   // Yes
        QCOMPARE(q.title, QString("調査前筆属性入力"));
        // Either way the deleted parcel stays deleted, with nothing behind it.
        QCOMPARE(column("地番"), QStringList({"1"}));
        QCOMPARE(column("地積"), QStringList({answer == ui::Yes ? "150" : "100"}));
        w->CmdEnd_Click();
        QCOMPARE(count("SELECT 地積 FROM 筆属性調査前 WHERE CODE=1"), answer == ui::Yes ? 150 : 100);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=2"), 0);
        QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=2"), 0);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前"), 3);   // the placeholder and 谷地頭's parcel stay
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 0);
        MainConnection.close();
        ReleaseDbLock(crashed);
    }

    void aFailedWriteBackKeepsTheInputForTheNextOpening() {
        w->OpenL("Z");
        at(0, "地積");
        grid()->typeCell(col("地積"), "150");
        MainConnection.execute(
            "CREATE TRIGGER refuse AFTER INSERT ON 筆属性調査前 WHEN NEW.CODE=2 BEGIN SELECT RAISE(ABORT,'disk full'); END");
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const QString text = ui::seam().msgLog[0].text;
        QVERIFY(text.startsWith("調査前の筆属性を保存できませんでした。\n入力内容は保存されずに残っています。次に開いたときに復元できます。"));
        QVERIFY(!text.contains("開いたときの内容のまま"));
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=1 AND 地積='100'"), 1);
        MainConnection.execute("DROP TRIGGER refuse");
        fixture::resetSeam();
        fixture::answerMessages(ui::Yes);
        w->OpenL("Z");
        QCOMPARE(fixture::messages(), QStringList{kRestore});
        QCOMPARE(column("地積"), QStringList({"150", "200"}));
        w->CmdEnd_Click();
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=1 AND 地積='150'"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 0);
    }

    // Another program holds the database while the editor closes, with a
    // row still pending: "再試行" once it let go writes everything.
    void aBusyDatabaseIsRetried() {
        MainConnection.open(db->path, 200);   // a short wait keeps the test quick
        w->OpenL("Z");
        at(0, "地積");
        grid()->typeCell(col("地積"), "150");
        at(1, "地積");
        grid()->typeCell(col("地積"), "250");   // still pending in its row
        fixture::OtherProgramLock other(db->path);
        QVERIFY(other.held);
        fixture::resetSeam();
        ui::seam().msgBox = [&](const ui::MsgCall& m) {
            if (m.text != kRetry) return int(ui::OK);
            other.letGo();
            return int(ui::Retry);
        };
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QVERIFY(!InTrans);
        QCOMPARE(fixture::messages(), QStringList{kRetry});
        const ui::MsgCall q = ui::seam().msgLog.value(0);
        QCOMPARE(q.buttons(), int(ui::RetryCancel));
        QCOMPARE(q.defaultButton(), 0);   // Retry
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=1 AND 地積='150'"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=2 AND 地積='250'"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 0);
    }

    // "キャンセル" to the pending row's question calls the closing off: the
    // window stays open with the value as typed, whether "終了" or the
    // window manager closed it. Closed again once the other program let
    // go, everything is stored.
    void aBusyRowCancelledKeepsTheWindowOpen_data() {
        QTest::addColumn<bool>("byWindowManager");
        QTest::newRow("終了") << false;
        QTest::newRow("close box") << true;
    }
    void aBusyRowCancelledKeepsTheWindowOpen() {
        QFETCH(bool, byWindowManager);
        auto close = [&] {
            if (byWindowManager)
                closeByWindowManager(w);
            else
                w->CmdEnd_Click();
        };
        MainConnection.open(db->path, 200);
        w->OpenL("Z");
        at(0, "地積");
        grid()->typeCell(col("地積"), "150");
        typeIntoOpenEditor(grid(), 1, col("地積"), "250");
        fixture::OtherProgramLock other(db->path);
        QVERIFY(other.held);
        fixture::resetSeam();
        fixture::answerBusyQuestion(ui::Cancel);
        close();
        QVERIFY(w->isLoaded());
        QVERIFY(w->isVisible());
        QVERIFY(!InTrans);
        QCOMPARE(fixture::messages(), QStringList{kRetry});
        QCOMPARE(cell(1, "地積"), QString("250"));
        QVERIFY(grid()->recordset()->editMode() != db::EditMode::None);   // still in edit

        other.letGo();
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        close();
        QVERIFY(!w->isLoaded());
        QVERIFY(fixture::messages().isEmpty());
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=1 AND 地積='150'"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=2 AND 地積='250'"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 0);
    }

    // With no row pending, "キャンセル" to the write-back's question closes the
    // window and keeps the working copy for the next opening.
    void aBusyWriteBackCancelledKeepsTheWorkingCopy() {
        MainConnection.open(db->path, 200);
        w->OpenL("Z");
        at(0, "地積");
        grid()->typeCell(col("地積"), "150");
        at(1, "地積");   // leaving the row saves it into the working copy
        fixture::OtherProgramLock other(db->path);
        QVERIFY(other.held);
        fixture::resetSeam();
        fixture::answerBusyQuestion(ui::Cancel);
        w->CmdEnd_Click();
        other.letGo();
        QVERIFY(!w->isLoaded());
        QVERIFY(!InTrans);
        QCOMPARE(fixture::messages().count(kRetry), 1);
        QVERIFY(fixture::messages().last().contains("次に開いたときに復元できます"));
        QVERIFY(fixture::messages().last().contains("データベースが他のプログラムで使用中です。\nエラー番号：5"));
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=1 AND 地積='100'"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=1 AND 地積='150'"), 1);
    }

    void aValueBeingTypedIsSavedWhenTheWindowManagerCloses() {
        w->OpenL("Z");
        typeIntoOpenEditor(grid(), 0, col("地積"), "77.7");
        closeByWindowManager(w);
        QVERIFY(!w->isLoaded());
        QCOMPARE(MainConnection.scalar("SELECT 地積 FROM 筆属性調査前 WHERE CODE=1").toString(), QString("77.7"));
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 0);
    }

    void aShareBeingTypedIsSavedWhenTheWindowManagerClosesTheCoOwnerEditor() {
        w->OpenL("Z");
        EditKyoU& k = EditKyoU::instance();
        beforefix::whileModal<EditKyoU>(k, [&] { k.OpenL(2, "Z"); }, [](EditKyoU& e) {
            typeIntoOpenEditor(e.DBGrid, 0, e.DBGrid->columnIndex("持分分子"), "3");
            closeByWindowManager(&e);
            QVERIFY(!e.isLoaded());
        });
        QCOMPARE(count("SELECT 持分分子 FROM 共有者調査前 WHERE CODE=2"), 3);
    }

    // The master editors and the co-owner editor call their closing off
    // when the busy database would not take their pending row and the user
    // answers "キャンセル"; closed again once it is free, the value is stored.
    void aMasterRowTheBusyDatabaseWouldNotTakeKeepsItsWindowOpen_data() {
        QTest::addColumn<bool>("address");
        QTest::newRow("flat master") << false;
        QTest::newRow("address master") << true;
    }
    void aMasterRowTheBusyDatabaseWouldNotTakeKeepsItsWindowOpen() {
        QFETCH(bool, address);
        MainConnection.open(db->path, 200);
        ui::Form* f = nullptr;
        ui::DataGrid* g = nullptr;
        QString column, stored;
        if (address) {
            MstEdit4& m = MstEdit4::instance();
            m.OpenL("市・郡マスタ");
            m.CbT->setListIndex(0);   // 北海道: 札幌市
            f = &m, g = m.DBGrid, column = "市・郡名";
            stored = "SELECT 市・郡名 FROM 市・郡マスタ WHERE TCD=1 AND CODE=1";
        } else {
            MstEdit1& m = MstEdit1::instance();
            m.OpenL("所有形態マスタ");
            f = &m, g = m.DBGrid, column = "所有形態";
            stored = "SELECT 所有形態 FROM 所有形態マスタ WHERE CODE=1";
        }
        typeIntoOpenEditor(g, 0, g->columnIndex(column), "Otaru");
        fixture::OtherProgramLock other(db->path);
        QVERIFY(other.held);
        fixture::resetSeam();
        fixture::answerBusyQuestion(ui::Cancel);
        closeByWindowManager(f);
        QVERIFY(f->isLoaded());
        QCOMPARE(fixture::messages(), QStringList{kRetry});
        QCOMPARE(g->cellText(0, g->columnIndex(column)), QString("Otaru"));
        other.letGo();
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        closeByWindowManager(f);
        QVERIFY(!f->isLoaded());
        QCOMPARE(MainConnection.scalar(stored).toString(), QString("Otaru"));
    }

    void aShareTheBusyDatabaseWouldNotTakeKeepsTheCoOwnerEditorOpen() {
        MainConnection.open(db->path, 200);
        w->OpenL("Z");
        EditKyoU& k = EditKyoU::instance();
        beforefix::whileModal<EditKyoU>(k, [&] { k.OpenL(2, "Z"); }, [&](EditKyoU& e) {
            const int c = e.DBGrid->columnIndex("持分分子");
            typeIntoOpenEditor(e.DBGrid, 0, c, "3");
            fixture::OtherProgramLock other(db->path);
            QVERIFY(other.held);
            fixture::resetSeam();
            fixture::answerBusyQuestion(ui::Cancel);
            e.CmdEnd_Click();
            QVERIFY(e.isLoaded());
            QCOMPARE(fixture::messages(), QStringList{kRetry});
            QCOMPARE(e.DBGrid->cellText(0, c), QString("3"));
            other.letGo();
            fixture::resetSeam();
            fixture::answerMessages(ui::OK);
            closeByWindowManager(&e);
            QVERIFY(!e.isLoaded());
        });
        QCOMPARE(count("SELECT 持分分子 FROM 共有者調査前 WHERE CODE=2"), 3);
    }

    void aValueBeingTypedInAMasterIsSavedWhenTheWindowManagerCloses() {
        MstEdit1& m = MstEdit1::instance();
        m.OpenL("所有形態マスタ");
        typeIntoOpenEditor(m.DBGrid, 0, m.DBGrid->columnIndex("所有形態"), "NPO");
        closeByWindowManager(&m);
        QVERIFY(!m.isLoaded());
        QCOMPARE(MainConnection.scalar("SELECT 所有形態 FROM 所有形態マスタ WHERE CODE=1").toString(), QString("NPO"));
    }
};

QTEST_MAIN(TestMstedit2Recovery)
#include "test_mstedit2_recovery.moc"
