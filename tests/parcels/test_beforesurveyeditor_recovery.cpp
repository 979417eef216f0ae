// The before-survey editor under faults: a session that ended without its
// write-back is offered again, a failed or busy write-back keeps the input,
// and a value still being typed survives any way of closing the window.
#include <QCloseEvent>
#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

#include "services/DbLock.h"
#include "services/Session.h"
#include "app/StartUp.h"
#include "masters/FlatMasterEditor.h"
#include "masters/AddressMasterEditor.h"
#include "masters/GridRules.h"
#include "platform/ui/ComboList.h"
#include "parcels/BeforeParcelQueries.h"
#include "parcels/CoOwnerEditor.h"
#include "parcels/BeforeSurveyEditor.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "support/Fixture.h"
#include "test_beforesurveyeditor_fixture.h"

using beforefix::count;

namespace {

const QString kRestore = QStringLiteral("前回の入力内容が保存されていません。\n復元しますか？");
const QString kRetry = QStringLiteral("データベースが他のプログラムで使用中です。\n再試行しますか？");
const QString kNotOurs = QStringLiteral(
    "調査前の筆属性の作業データが、別のプログラムで変更されています。\n"
    "このウィンドウの入力内容は書き込みませんでした。作業データはそのまま残してあります。");

// The stored columns of a parcel table, row by row in CODE order.
QVector<db::Row> storedRows(const char* table) {
    return MainConnection.query(QStringLiteral("SELECT CODE,都道府県,市・郡,町・村,大字,小字,地番,地目,地積,所有者,所有形態,"
                                               "予備１,予備２ FROM %1 ORDER BY CODE")
                                    .arg(QString::fromUtf8(table)));
}

// The working copy as an opening builds it, marked by the session `mark`.
void buildWorkingCopyAs(const QString& mark) {
    MainConnection.execute("DELETE FROM 筆属性Tmp前");
    MainConnection.execute(parcels::調査前Tmp書込み());
    MainConnection.execute("UPDATE 筆属性Tmp前 SET 予備１='有り' WHERE CODE IN (SELECT CODE FROM 共有者調査前)");
    MainConnection.execute("DELETE FROM 筆属性Tmp前情報");
    MainConnection.execute("INSERT INTO 筆属性Tmp前情報 (セッション) VALUES (?)", {mark});
}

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
    // "いいえ" asks once more, saying what goes; only "はい" there discards,
    // so Esc (which answers "いいえ") never throws the input away.
    void aKilledSessionIsOfferedAtTheNextOpening_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("restored");
        QTest::newRow("restored") << QList<int>{ui::Yes} << true;
        QTest::newRow("discarded") << QList<int>{ui::No, ui::Yes} << false;
        QTest::newRow("Esc twice") << QList<int>{ui::No, ui::No} << true;
    }
    void aKilledSessionIsOfferedAtTheNextOpening() {
        QFETCH(QList<int>, answers);
        QFETCH(bool, restored);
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
        ui::seam().msgBox = [answers](const ui::MsgCall&) mutable { return answers.isEmpty() ? int(ui::OK) : answers.takeFirst(); };
        w->OpenL("Z");
        QVERIFY(w->isVisible());
        QCOMPARE(ui::seam().msgLog.size(), answers.size());
        const ui::MsgCall q = ui::seam().msgLog[0];
        QCOMPARE(q.text, kRestore);
        QCOMPARE(q.icon(), int(ui::Question));
        QCOMPARE(q.buttons(), int(ui::YesNo));
        QCOMPARE(q.defaultButton(), 0);   // Yes
        QCOMPARE(q.title, QString("調査前筆属性入力"));
        if (answers.size() > 1) {
            const ui::MsgCall loss = ui::seam().msgLog[1];
            QCOMPARE(loss.text, QString("前回の入力内容（変更 1 筆、追加 0 筆、削除 0 筆）を破棄して、"
                                        "保存されている調査前の筆属性から作り直します。\n"
                                        "破棄した入力内容は元に戻せません。よろしいですか？\n\n"
                                        "「いいえ」を選ぶと前回の入力内容を復元します。"));
            QCOMPARE(loss.buttons(), int(ui::YesNo));
            QCOMPARE(loss.defaultButton(), int(ui::DefaultButton2));   // No: keep
            QCOMPARE(loss.title, QString("調査前筆属性入力"));
        }
        // Either way the deleted parcel stays deleted, with nothing behind it.
        QCOMPARE(column("地番"), QStringList({"1"}));
        QCOMPARE(column("地積"), QStringList({restored ? "150" : "100"}));
        w->CmdEnd_Click();
        QCOMPARE(count("SELECT 地積 FROM 筆属性調査前 WHERE CODE=1"), restored ? 150 : 100);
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
        QCOMPARE(fixture::messages(), QStringList({kRetry, masters::ClosingKeptRow}));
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

    // With no row pending, the settings row and the write-back wait once for
    // the busy database and ask once; "キャンセル" calls the closing off and
    // writes nothing. Closed again once it is free, both are stored.
    void aBusyWriteBackCancelledKeepsTheWindowOpen() {
        MainConnection.open(db->path, 200);
        w->OpenL("Z");
        w->CbO->setListIndex(1);   // 谷地頭: remembered at the closing
        at(0, "地積");
        grid()->typeCell(col("地積"), "150");
        w->CbO->setListIndex(0);   // leaving the 大字 saves the row into the working copy
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=4 AND 地積='150'"), 1);
        fixture::OtherProgramLock other(db->path);
        QVERIFY(other.held);
        fixture::resetSeam();
        int waits = 0, waitsBeforeQuestion = -1;
        MainConnection.traceHook = [&](const QString& sql) { waits += sql.startsWith("BEGIN"); };
        ui::seam().msgBox = [&](const ui::MsgCall& m) {
            if (m.text == kRetry && waitsBeforeQuestion < 0) waitsBeforeQuestion = waits;
            return m.text == kRetry ? int(ui::Cancel) : int(ui::OK);
        };
        w->CmdEnd_Click();
        MainConnection.traceHook = nullptr;
        QCOMPARE(waitsBeforeQuestion, 1);
        QVERIFY(w->isLoaded());
        QVERIFY(w->isVisible());
        QVERIFY(!InTrans);
        QCOMPARE(fixture::messages(),
                 QStringList({kRetry, "調査前の筆属性を保存しませんでした。\n入力内容はこのウィンドウに残っています。"}));
        QCOMPARE(ui::seam().msgLog[0].title, QString("調査前筆属性入力"));
        other.letGo();
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=4 AND 地積='50'"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=4 AND 地積='150'"), 1);
        QCOMPARE(count("SELECT D FROM 初期設定 WHERE Name='調査前筆属性'"), -1);
        QCOMPARE(column("地番"), QStringList({"1", "2"}));   // the window as it was

        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QVERIFY(fixture::messages().isEmpty());
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=4 AND 地積='150'"), 1);
        QCOMPARE(count("SELECT D FROM 初期設定 WHERE Name='調査前筆属性'"), 5);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 0);
    }

    // Given up while the busy database would not let the working copy be
    // built: the window does not open, nothing changed, and no engine text
    // is shown.
    void anOpeningGivenUpOnABusyDatabaseChangesNothing() {
        MainConnection.open(db->path, 200);
        const QVector<db::Row> stored = storedRows("筆属性調査前");
        fixture::OtherProgramLock other(db->path);
        QVERIFY(other.held);
        fixture::answerBusyQuestion(ui::Cancel);
        w->OpenL("Z");
        other.letGo();
        QVERIFY(!w->isLoaded());
        QVERIFY(!InTrans);
        QCOMPARE(fixture::messages(), QStringList({kRetry, "調査前筆属性入力を開くのを中止しました。"}));
        QCOMPARE(storedRows("筆属性調査前"), stored);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 0);
    }

    // The working copy left by a session that never closed is offered only
    // when it holds something a rebuild would not give; otherwise it is
    // rebuilt without a word.
    void theRestoreQuestionOnlyForACopyThatDiffers_data() {
        QTest::addColumn<QString>("change");   // SQL run on the left-over copy
        QTest::addColumn<bool>("asked");
        QTest::newRow("unchanged") << "" << false;
        QTest::newRow("names only") << "UPDATE 筆属性Tmp前 SET 所有者名='別名' WHERE CODE=1" << false;
        QTest::newRow("placeholder stored since")
            << "INSERT INTO 筆属性調査前 (都道府県,市・郡,町・村,大字,小字,地番) VALUES (1,1,1,5,1,'*')" << false;
        QTest::newRow("changed") << "UPDATE 筆属性Tmp前 SET 地積='999' WHERE CODE=1" << true;
        QTest::newRow("added") << "INSERT INTO 筆属性Tmp前 (CODE,都道府県,市・郡,町・村,大字,地番,地目,地積) "
                                  "VALUES (50,1,1,1,5,'未入力','0','0')"
                               << true;
        QTest::newRow("deleted") << "DELETE FROM 筆属性Tmp前 WHERE CODE=1" << true;
        QTest::newRow("co-owner flag cleared") << "UPDATE 筆属性Tmp前 SET 予備１=NULL WHERE CODE=2" << true;
    }
    void theRestoreQuestionOnlyForACopyThatDiffers() {
        QFETCH(QString, change);
        QFETCH(bool, asked);
        buildWorkingCopyAs("a killed program");
        if (!change.isEmpty()) MainConnection.execute(change);
        // Kept: the copy is stored. Rebuilt: what a fresh copy holds is.
        QVector<db::Row> expected = storedRows("筆属性Tmp前");
        if (!asked) {
            MainConnection.beginTrans();
            buildWorkingCopyAs("probe");
            expected = storedRows("筆属性Tmp前");
            MainConnection.rollbackTrans();
        }
        fixture::answerMessages(ui::Yes);
        w->OpenL("Z");
        QVERIFY(w->isVisible());
        QCOMPARE(fixture::messages(), asked ? QStringList{kRestore} : QStringList{});
        if (!asked) QCOMPARE(column("所有者名"), QStringList({"青木一郎", "加藤花子"}));   // built afresh
        w->CmdEnd_Click();
        QCOMPARE(storedRows("筆属性調査前"), expected);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 0);
    }

    // Another program rebuilt the working copy while this window had it
    // open, or wrote it back and emptied it: the closing writes nothing,
    // keeps the copy and says why. The next opening offers the copy.
    void aWorkingCopyAnotherProgramReplacedIsNeverWritten_data() {
        QTest::addColumn<bool>("emptied");
        QTest::newRow("rebuilt by another program") << false;
        QTest::newRow("written back and emptied by another program") << true;
    }
    void aWorkingCopyAnotherProgramReplacedIsNeverWritten() {
        QFETCH(bool, emptied);
        w->OpenL("Z");
        w->CbO->setListIndex(1);
        at(0, "地積");
        grid()->typeCell(col("地積"), "150");
        w->CbO->setListIndex(0);
        const QVector<db::Row> stored = storedRows("筆属性調査前");
        if (emptied) {
            MainConnection.executeScript("DELETE FROM 筆属性Tmp前; DELETE FROM 筆属性Tmp前情報;");
        } else {
            buildWorkingCopyAs("another program");
            MainConnection.execute("UPDATE 筆属性Tmp前 SET 地積='777' WHERE CODE=2");
        }
        const QVector<db::Row> copy = storedRows("筆属性Tmp前");
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QVERIFY(!InTrans);
        QCOMPARE(fixture::messages(), QStringList{kNotOurs});
        QCOMPARE(ui::seam().msgLog[0].title, QString("調査前筆属性入力"));
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Exclamation));
        QCOMPARE(storedRows("筆属性調査前"), stored);
        QCOMPARE(storedRows("筆属性Tmp前"), copy);
        QCOMPARE(count("SELECT D FROM 初期設定 WHERE Name='調査前筆属性'"), 5);   // the settings row is saved

        fixture::resetSeam();
        fixture::answerMessages(ui::Yes);
        w->OpenL("Z");
        QCOMPARE(fixture::messages(), emptied ? QStringList{} : QStringList{kRestore});
        w->CmdEnd_Click();
        QCOMPARE(count("SELECT 地積 FROM 筆属性調査前 WHERE CODE=2"), emptied ? 200 : 777);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前"), 4);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 0);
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
        QCOMPARE(fixture::messages(), QStringList({kRetry, masters::ClosingKeptRow}));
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
            QCOMPARE(fixture::messages(), QStringList({kRetry, masters::ClosingKeptRow}));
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
#include "test_beforesurveyeditor_recovery.moc"
