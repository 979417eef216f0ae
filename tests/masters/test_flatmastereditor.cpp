// The flat master editor: adding, the code check, vacating and closing.
#include <QInputMethodEvent>
#include <QtTest>
#include <memory>

#include "masters/FlatMasterEditor.h"
#include "masters/GridRules.h"
#include "platform/db/Values.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
#include "support/Fixture.h"

namespace {

using fixture::messages;

int rowsWhere(const QString& sql) { return MainConnection.scalar(sql).toInt(); }

}  // namespace

class TestMstEdit1 : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    MstEdit1* w = nullptr;
    ui::DataGrid* grid() { return w->DBGrid; }

    // The user types a code into the CODE cell of the current row and leaves the row.
    bool typeCodeAndSave(const QString& code) {
        grid()->setCol(grid()->columnIndex("CODE"));
        return grid()->typeCell(grid()->columnIndex("CODE"), code) && grid()->saveRow();
    }

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        w = &MstEdit1::instance();
    }
    void cleanup() {
        // A row a failed test left refused would keep the window open.
        if (w->isLoaded()) w->DBGrid->cancelRowEdit();
        if (w->isLoaded()) w->CmdEnd_Click();
        db.reset();
    }

    void codeRules_data() {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning");   // "" when the code is taken
        // 都道府県 holds 7 already; owners are never warned of a duplicate.
        QTest::newRow("letter") << "地目マスタ" << "12a" << " CODE には数値を入力して下さい";
        // The code rule speaks before the grid's type check of a number column.
        QTest::newRow("letter in a number column") << "都道府県マスタ" << "12a" << " CODE には数値を入力して下さい";
        QTest::newRow("decimal in a number column") << "所有形態マスタ" << "1.5" << " CODE には数値を入力して下さい";
        QTest::newRow("decimal") << "地目マスタ" << "1.5" << " CODE には数値を入力して下さい";
        QTest::newRow("exponent") << "地目マスタ" << "1e3" << " CODE には数値を入力して下さい";
        QTest::newRow("hex") << "地目マスタ" << "&H10" << " CODE には数値を入力して下さい";
        QTest::newRow("minus one") << "都道府県マスタ" << "-1" << " CODE には数値を入力して下さい";
        QTest::newRow("too big") << "地目マスタ" << "4294967296" << " CODE には数値を入力して下さい";
        QTest::newRow("same number") << "都道府県マスタ" << "007" << " CODE が重複しています\nもう一度入力をして下さい";
        QTest::newRow("text code") << "地目マスタ" << "1" << " CODE が重複しています\nもう一度入力をして下さい";
        QTest::newRow("free code") << "都道府県マスタ" << " 8 " << "";
        QTest::newRow("free text code") << "地目マスタ" << "20" << "";
        // What a Japanese keyboard gives: full-width digits and blanks.
        QTest::newRow("full-width digits") << "都道府県マスタ" << "１２" << "";
        QTest::newRow("blanks around a text code") << "地目マスタ" << "　16 " << "";
        QTest::newRow("full-width text code") << "地目マスタ" << "１７" << "";
    }
    void codeRules() {
        QFETCH(QString, master);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        MainConnection.execute("INSERT INTO 都道府県マスタ (CODE,都道府県名) VALUES (7,'奈良県')");
        MainConnection.execute("INSERT INTO 地目マスタ (CODE,地目名,Nm) VALUES ('01','田',1)");
        w->OpenL(master);
        w->CmdAdd_Click();
        const bool saved = typeCodeAndSave(typed);
        QCOMPARE(saved, warning.isEmpty());
        if (warning.isEmpty()) {
            QVERIFY(ui::seam().msgLog.isEmpty());
            // Stored as the code itself, as a parcel's 地目 refers to it.
            const QString code = db::toHalfWidthNumber(typed).trimmed();
            QCOMPARE(MainConnection.scalar("SELECT CODE FROM " + master + " WHERE CODE=?", {code}).toString(), code);
        } else {
            QCOMPARE(messages(), QStringList{warning});
            QCOMPARE(ui::seam().msgLog[0].title, master);
            QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Exclamation));
            QCOMPARE(grid()->columns("CODE").text(), QString());
        }
        QCOMPARE(rowsWhere("SELECT count(*) FROM " + master + " WHERE CODE IS NULL"), warning.isEmpty() ? 0 : 1);
    }

    void ownersAreNeverWarnedOfDuplicates() {
        MainConnection.execute("INSERT INTO 所有者マスタ (CODE,名前) VALUES (1,'甲'),(2,'乙'),(7,'丙')");
        w->OpenL("所有者マスタ");
        w->CmdAdd_Click();
        QCOMPARE(grid()->columns("CODE").value().toInt(), 8);   // gaps are never reused
        QCOMPARE(grid()->columns("カナ").text(), QString(" "));
        grid()->setCol(grid()->columnIndex("名前"));
        grid()->typeCell(grid()->columnIndex("名前"), "丁");
        QVERIFY(grid()->saveRow());
        QVERIFY(ui::seam().msgLog.isEmpty());
        QVERIFY(w->LbSyoU->isVisible());
    }

    void firstOwnerGetsCodeOne() {
        w->OpenL("所有者マスタ");
        QVERIFY(!grid()->isEnabled());
        w->CmdAdd_Click();
        QVERIFY(grid()->isEnabled());
        QCOMPARE(MainConnection.scalar("SELECT CODE FROM 所有者マスタ").toInt(), 1);
    }

    void addTwiceWarnsAndAddsNothing() {
        w->OpenL("都道府県マスタ");
        w->CmdAdd_Click();
        w->CmdAdd_Click();
        QCOMPARE(messages(), QStringList{"すでに新規レコードが追加されています\n新規レコードのデータを入力して下さい"});
        QCOMPARE(ui::seam().msgLog[0].title, QString("都道府県マスタ"));
        QCOMPARE(rowsWhere("SELECT count(*) FROM 都道府県マスタ"), 1);
        QVERIFY(!w->IsAdding);
    }

    // 地目 is listed by Nm while the table is stored in another order: the
    // edited row is known by its key, so renaming it is no duplicate and the
    // new row is the current one after adding.
    void chimokuRenameAfterReorderAndAddLandsOnNewRow() {
        MainConnection.execute("INSERT INTO 地目マスタ (CODE,地目名,Nm) VALUES ('02','畑',2),('01','田',1),('03','宅地',3)");
        w->OpenL("地目マスタ");
        QCOMPARE(grid()->cellText(0, 1), QString("田"));
        grid()->setCurrentCell(0, 1);
        grid()->typeCell(1, "水田");
        QVERIFY(grid()->saveRow());
        grid()->setCurrentCell(2, 1);   // the leaving-the-grid check on a stored row
        w->DBGrid_LostFocus();
        QVERIFY2(ui::seam().msgLog.isEmpty(), qPrintable(messages().join("|")));
        QCOMPARE(rowsWhere("SELECT count(*) FROM 地目マスタ WHERE CODE IS NULL"), 0);

        w->CmdAdd_Click();
        QVERIFY(grid()->columns("CODE").value().isNull());
        QCOMPARE(grid()->row(), 0);   // the new row has no Nm and is listed first
        QVERIFY(typeCodeAndSave("04"));
        w->CmdEnd_Click();
        QCOMPARE(rowsWhere("SELECT count(*) FROM 地目マスタ"), 4);
        QCOMPARE(MainConnection.scalar("SELECT 地目名 FROM 地目マスタ WHERE CODE='01'").toString(), QString("水田"));
    }

    // A new row still waiting for its code is left for 追加 or 終了 without
    // a word; a code typed there that another row has is warned of on
    // every opening.
    void leavingTheGridChecksATypedCodeOnEveryOpening() {
        MainConnection.execute("INSERT INTO 所有形態マスタ (CODE,所有形態) VALUES (1,'単有')");
        for (int opening = 0; opening < 2; ++opening) {
            fixture::resetSeam();
            fixture::answerMessages(ui::OK);
            w->OpenL("所有形態マスタ");
            QVERIFY(!w->IsClosing);
            w->CmdAdd_Click();
            grid()->setCol(0);
            w->DBGrid_LostFocus();
            QCOMPARE(messages(), QStringList());
            grid()->typeCell(0, "1");
            w->DBGrid_LostFocus();
            QCOMPARE(messages(), QStringList{" CODE が重複しています\nもう一度入力をして下さい"});
            w->CmdEnd_Click();
            QVERIFY(!w->isLoaded());
        }
    }

    void endChecksThePendingCodeAndRemovesCodelessRows() {
        MainConnection.execute("INSERT INTO 変更理由マスタ (CODE,変更理由) VALUES (1,'分筆')");
        w->OpenL("変更理由マスタ");
        w->CmdAdd_Click();
        grid()->setCol(0);
        grid()->typeCell(0, "1");   // a duplicate, still pending when 終了 is pressed
        w->CmdEnd_Click();
        // The user is told and stays, to type another code.
        QCOMPARE(messages(), QStringList{" CODE が重複しています\nもう一度入力をして下さい"});
        QVERIFY(w->isLoaded());
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QCOMPARE(rowsWhere("SELECT count(*) FROM 変更理由マスタ"), 1);
        QCOMPARE(rowsWhere("SELECT count(*) FROM 変更理由マスタ WHERE CODE=1"), 1);
    }

    // A name typed into a row still waiting for its code would go with the
    // closing: the first 終了 says so and stays on that row's code; the
    // code typed then is stored with the name, and a second 終了 without it
    // lets the row go.
    void endWarnsOfACodelessRowWithTypedText_data() {
        QTest::addColumn<QString>("codeThen");   // typed after the warning; empty: 終了 again
        QTest::newRow("code typed after the warning") << "8";
        QTest::newRow("終了 again") << "";
    }
    void endWarnsOfACodelessRowWithTypedText() {
        QFETCH(QString, codeThen);
        w->OpenL("都道府県マスタ");
        w->CmdAdd_Click();
        grid()->setCol(1);
        QVERIFY(grid()->typeCell(1, "新県") && grid()->saveRow());
        w->CmdEnd_Click();
        QCOMPARE(messages(), QStringList{" CODE には数値を入力して下さい"});
        QVERIFY(w->isLoaded());
        QCOMPARE(grid()->columns(grid()->col()).dataField(), QString("CODE"));
        if (!codeThen.isEmpty()) QVERIFY(typeCodeAndSave(codeThen));
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QCOMPARE(messages().size(), 1);
        QCOMPARE(rowsWhere("SELECT count(*) FROM 都道府県マスタ WHERE CODE IS NULL"), 0);
        QCOMPARE(rowsWhere("SELECT count(*) FROM 都道府県マスタ WHERE CODE=8 AND 都道府県名='新県'"), codeThen.isEmpty() ? 0 : 1);
    }

    void deleteVacatesTheOwnerCells() {
        MainConnection.execute(
            "INSERT INTO 所有者マスタ (CODE,名前,カナ,郵便番号,住所,性別,生年月日,TEL) "
            "VALUES (3,'甲','ｺｳ','100-0001','東京都',1,'S10.1.1','03-0000')");
        w->OpenL("所有者マスタ");
        bool cancel = false;
        w->DBGrid_BeforeDelete(cancel);
        QVERIFY(cancel);
        QVERIFY(grid()->saveRow());
        const auto row = MainConnection.query("SELECT CODE,名前,カナ,郵便番号,住所,性別,生年月日,TEL FROM 所有者マスタ");
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][0].toInt(), 3);
        for (int i : {1, 2, 3, 4, 7}) QCOMPARE(row[0][i].toString(), QString("[空き]"));
        QCOMPARE(row[0][5].toInt(), 1);
        QCOMPARE(row[0][6].toString(), QString("S10.1.1"));
    }

    void enterOnTheLastRowRequeriesAndStaysThere() {
        MainConnection.execute("INSERT INTO 所有形態マスタ (CODE,所有形態) VALUES (1,'単有')");
        w->OpenL("所有形態マスタ");
        w->CmdAdd_Click();
        grid()->setCol(0);
        grid()->typeCell(0, "2");
        int key = 13;
        w->DBGrid_KeyPress(key);
        QCOMPARE(key, 0);
        QCOMPARE(grid()->row(), 1);
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 所有形態マスタ WHERE CODE=2").toInt(), 1);
        grid()->setCurrentCell(0, 0);
        key = 13;
        w->DBGrid_KeyPress(key);
        QCOMPARE(key, 0);
        QCOMPARE(grid()->row(), 0);
    }

    void existingCodeIsReadOnly() {
        MainConnection.execute("INSERT INTO 都道府県マスタ (CODE,都道府県名) VALUES (1,'北海道')");
        w->OpenL("都道府県マスタ");
        grid()->setCurrentCell(0, 0);
        QVERIFY(!grid()->allowUpdate());
        grid()->setCurrentCell(0, 1);
        QVERIFY(grid()->allowUpdate());
        grid()->setCurrentCell(0, 0);
        // The new row's code can be typed at once, in the cell the add lands on.
        w->CmdAdd_Click();
        QCOMPARE(grid()->row(), 1);
        QCOMPARE(grid()->col(), 0);
        QVERIFY(grid()->allowUpdate());
    }

    // After 追加 the keys go into the new row, not to the buttons: a
    // conversion key would press 追加 again. An owner's code is given, so
    // the user starts at 名前, where Japanese input lands whole.
    void addPutsTheKeysIntoTheNewRow_data() {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("column");
        QTest::newRow("owners") << "所有者マスタ" << "名前";
        QTest::newRow("flat master") << "都道府県マスタ" << "CODE";
    }
    void addPutsTheKeysIntoTheNewRow() {
        QFETCH(QString, master);
        QFETCH(QString, column);
        w->OpenL(master);
        QTest::mouseClick(w->CmdAdd, Qt::LeftButton);
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(grid()));
        QCOMPARE(grid()->col(), grid()->columnIndex(column));
        QVERIFY(grid()->allowUpdate());
        if (master != "所有者マスタ") return;
        QVERIFY(QTest::qWaitForWindowActive(w));
        for (const QString& preedit : {QString("y"), QString("やまだ"), QString("山田")}) {
            QInputMethodEvent e(preedit, {});
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &e);
        }
        QInputMethodEvent commit;
        commit.setCommitString("山田");
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
        QCoreApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // 性別 typed with the input method in kana mode gives "１".
        grid()->setCol(grid()->columnIndex("性別"));
        QVERIFY(grid()->typeCell(grid()->columnIndex("性別"), "１"));
        QVERIFY(grid()->saveRow());
        QVERIFY(ui::seam().msgLog.isEmpty());
        const auto row = MainConnection.query("SELECT 名前,性別 FROM 所有者マスタ");
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][0].toString(), QString("山田"));
        QCOMPARE(row[0][1].toInt(), 1);
    }

    void gridErrorFilter() {
        int response = 1;
        w->DBGrid_Error(7007, response);
        QCOMPARE(response, 0);
        QCOMPARE(messages(), QStringList{"入力データの値が不正です"});
        for (int n : {7011, 16389, 6153}) {
            response = 1;
            w->DBGrid_Error(n, response);
            QCOMPARE(response, 0);
        }
        response = 1;
        w->DBGrid_Error(19, response);   // a constraint: the grid's own message
        QCOMPARE(response, 1);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        // A row the busy database would not take: asked, written again on
        // 再試行; キャンセル says the row stays unsaved in its cells.
        for (int answer : {int(ui::Retry), int(ui::Cancel)}) {
            fixture::resetSeam();
            fixture::answerBusyQuestion(answer);
            response = 1;
            w->DBGrid_Error(5, response);
            QCOMPARE(response, answer == ui::Retry ? int(ui::DataGrid::RetryWrite) : 0);
            QStringList said{fixture::kBusyQuestion};
            if (answer == ui::Cancel) said << masters::RowKeptUnsaved;
            QCOMPARE(messages(), said);
        }
    }
};

QTEST_MAIN(TestMstEdit1)
#include "test_flatmastereditor.moc"
