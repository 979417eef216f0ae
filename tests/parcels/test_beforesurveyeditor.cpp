// The before-survey editor: working copy, opening and closing, the grid with
// its pick lists, adding and the cascade delete.
#include <QApplication>
#include <QHeaderView>
#include <QtTest>
#include <memory>

#include "services/Session.h"
#include "parcels/BeforeSurveyEditor.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "item_texts.h"
#include "support/Fixture.h"
#include "test_beforesurveyeditor_fixture.h"

using beforefix::count;
using beforefix::messages;

namespace {

const QString kSp = QString(QChar(0x3000));

// The four values bind by position: A, B and C are the three upper places, D is the 大字. An UPDATE
// of a missing row changes nothing, so the row for this window must already exist. Call it before
// OpenL, which reads the places while opening.
void setSettings(const QVariantList& abcd) {
    MainConnection.execute("UPDATE 初期設定 SET A=?,B=?,C=?,D=? WHERE Name='調査前筆属性'", abcd);
}

// Gives the row as one list so that a test compares all four places at once. r[0] is taken without
// a check, so the settings row has to exist.
QVariantList settings() {
    const auto r = MainConnection.query("SELECT A,B,C,D FROM 初期設定 WHERE Name='調査前筆属性'");
    return QVariantList(r[0].begin(), r[0].end());
}

}  // namespace

// All tests drive the one shared Mstedit2 instance through the helpers of EditorGrid, so each test
// has to leave it closed. The database is fresh for each test, and the working copy 筆属性Tmp前 and
// the stored table 筆属性調査前 are counted separately to show where an edit has got to.
class TestMstedit2 : public QObject, beforefix::EditorGrid {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    // Also called in the middle of a test, so that messages() afterwards holds just what came
    // since. It sets the answer back to OK too, which ends an earlier Yes or No.
    void clearLog() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
    }

private slots:
    // The area is seeded only after the database is started, since seedArea writes through
    // MainConnection. The window is fetched but not opened, which leaves a test free to change
    // settings, add rows or create triggers that the opening must meet.
    void init() {
        clearLog();
        db = std::make_unique<fixture::StartedDb>();
        beforefix::seedArea();
        w = &Mstedit2::instance();
    }
    // Closing writes the working copy back through MainConnection, so the database may go only
    // after the window has closed.
    void cleanup() {
        // A row a failed test left refused would keep the window open.
        if (w->isLoaded()) w->DBGrid->cancelRowEdit();
        if (w->isLoaded()) w->CmdEnd_Click();
        db.reset();
    }

    // The settings are left as the fresh database has them, and the window falls on the first
    // entry of each combo. Expected values follow from seedArea: 大森 holds CODE 1, CODE 2 and the
    // placeholder CODE 3, whose 地番 is "*".
    void opensOnTheFirstPlacesWithTheNamesAndFlags() {
        w->OpenL("Z");
        QVERIFY(w->isVisible());
        QVERIFY(w->isMaximized());
        QCOMPARE(w->windowTitle(), QString("調査前筆属性入力"));
        QCOMPARE(w->CbT->ListCount(), 2);
        QCOMPARE(w->CbT->Text(), "1" + kSp + "北海道");
        QCOMPARE(w->CbS->Text(), "1" + kSp + "札幌市");
        QCOMPARE(w->CbC->Text(), "1" + kSp + "中央区");
        QCOMPARE(w->CbO->Text(), "5" + kSp + "大森");
        QVERIFY(w->IsGridBound);
        // The placeholder stays out; the names come from the masters.
        QCOMPARE(column("地番"), QStringList({"1", "2"}));
        QCOMPARE(column("小字名"), QStringList({"上", "下"}));
        QCOMPARE(column("地目名"), QStringList({"田", "畑"}));
        QCOMPARE(column("所有者名"), QStringList({"青木一郎", "加藤花子"}));
        QCOMPARE(column("所有形態名"), QStringList({"個人", "共有"}));
        // A co-owner row flags the parcel though its stored flag was empty.
        QCOMPARE(column("共有者"), QStringList({"", "有り"}));
        // The seed has no row in その他権利調査前, so this flag comes from 予備２, stored as 有り for parcel 2.
        QCOMPARE(column("その他の権利"), QStringList({"", "有り"}));
        // The code columns are hidden but stay in the grid, because a pick writes its code there
        // beside the visible name.
        for (const char* hidden : {"CODE", "都道府県", "市・郡", "町・村", "大字", "小字", "地目", "所有者", "所有形態"}) {
            QVERIFY2(!grid()->columns(QString::fromUtf8(hidden)).visible(), hidden);
            QVERIFY(!grid()->columns(QString::fromUtf8(hidden)).allowSizing());
        }
        QCOMPARE(grid()->columns(15).caption(), QString("共有者"));
        QCOMPARE(grid()->columns(16).caption(), QString("その他の権利"));
        // Codes without a master row still copy, with an empty name.
        w->CbO->setListIndex(1);
        // The one parcel of 谷地頭, CODE 4, has 地目 09 and 所有者 7, and neither is in its master. It
        // must still be listed, or closing would lose it.
        QCOMPARE(column("地番"), QStringList({"10"}));
        QCOMPARE(column("地目名"), QStringList({""}));
        QCOMPARE(column("所有者名"), QStringList({""}));
        // Four rows, though the grid never showed more than two: the opening copies the parcels of
        // all places at once, the placeholder included, and the grid shows a selection of them.
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 4);
    }

    void restoreAndStoreTheArea_data() {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QString>("oaza");
        QTest::addColumn<QVariantList>("closed");
        QTest::newRow("remembered 大字") << QVariantList{1, 1, 1, 6} << QString("6" + kSp + "谷地頭")
                                         << QVariantList{1, 1, 1, 6};
        // A remembered place that no longer exists leaves its combo unselected, which is stored as
        // -1. The three places above it are still restored.
        QTest::newRow("大字 gone") << QVariantList{1, 1, 1, 9} << QString() << QVariantList{1, 1, 1, -1};
        // When an upper place is missing, the lower ones cannot be restored either, even if their
        // codes exist elsewhere. Here 1, 1 and 5 are dropped with prefecture 9, and all four
        // become -1.
        QTest::newRow("prefecture gone") << QVariantList{9, 1, 1, 5} << QString() << QVariantList{-1, -1, -1, -1};
    }
    void restoreAndStoreTheArea() {
        QFETCH(QVariantList, stored);
        QFETCH(QString, oaza);
        QFETCH(QVariantList, closed);
        setSettings(stored);
        w->OpenL("Z");
        QCOMPARE(w->CbO->Text(), oaza);
        // The grid is bound only once a 大字 is chosen. 谷地頭 holds one parcel, hence one row.
        QCOMPARE(w->IsGridBound, !oaza.isEmpty());
        QCOMPARE(grid()->rowCount(), oaza.isEmpty() ? 0 : 1);
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QCOMPARE(settings(), closed);
    }

    void closingWritesTheWorkingCopyBack() {
        w->OpenL("Z");
        at(0, "地積");
        grid()->typeCell(col("地積"), "150");
        at(1, "地積");   // leaving the row saves it into the working copy
        // The edit is in the working copy by now, but the stored table must not change before the
        // window closes.
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE 地積='150'"), 0);
        w->CmdAdd_Click();
        // A working-copy row without 地番 is not written back.
        MainConnection.execute("INSERT INTO 筆属性Tmp前 (CODE,都道府県,市・郡,町・村,大字,地番) VALUES (90,1,1,1,5,NULL)");
        // Still being typed when the window closes: saved before the write-back.
        w->CbO->setListIndex(1);
        at(0, "地積");
        grid()->typeCell(col("地積"), "55");
        w->CmdEnd_Click();
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 0);
        const auto rows = MainConnection.query("SELECT CODE,地番,地積,小字,地目,所有者 FROM 筆属性調査前 ORDER BY CODE");
        // Five rows are the four seeded ones and the row from 追加; CODE 90 has no 地番 and is left
        // out. Ordered by CODE, index 2 is the placeholder, index 3 the parcel of 谷地頭 and index 4
        // the new row.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0][2].toString(), QString("150"));
        QCOMPARE(rows[2][1].toString(), QString("*"));   // the placeholder, unchanged with its CODE
        QCOMPARE(rows[2][0].toInt(), 3);
        QVERIFY(rows[2][2].isNull());
        QCOMPARE(rows[3][2].toString(), QString("55"));
        QCOMPARE(rows[4][1].toString(), QString("未入力"));
        // A row never filled in keeps its starting values: 地目 is the text "0" and 小字 stays NULL.
        QCOMPARE(rows[4][4].toString(), QString("0"));
        QVERIFY(rows[4][3].isNull());
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=90"), 0);
        // The unfinished new row is the 大字's pending row again next time.
        clearLog();
        w->OpenL("Z");
        QCOMPARE(w->CbO->ListIndex(), 1);   // the 大字 shown last
        w->CbO->setListIndex(0);
        QCOMPARE(column("地番"), QStringList({"1", "2", "未入力"}));
        w->CmdAdd_Click();
        QCOMPARE(messages(), QStringList{"すでに新規レコードが追加されています\n新規レコードのデータを入力して下さい"});
        QCOMPARE(grid()->rowCount(), 3);
    }

    void aFailedWriteBackKeepsBothTables() {
        w->OpenL("Z");
        at(0, "地積");
        grid()->typeCell(col("地積"), "150");
        at(1, "地積");
        // The trigger lets CODE 1 through and stops at CODE 2, so the write-back fails with part
        // of its work possibly done. Parcel 1 must then read 100 again in the stored table, while
        // the working copy still holds the typed 150.
        MainConnection.execute(
            "CREATE TRIGGER refuse AFTER INSERT ON 筆属性調査前 WHEN NEW.CODE=2 BEGIN SELECT RAISE(ABORT,'disk full'); END");
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        // RAISE(ABORT) undoes only the failing statement and leaves SQLite's transaction open. The
        // editor has to roll back itself, or the next transaction could not begin.
        QVERIFY(!InTrans);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Critical));
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前"), 4);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE 地積='100' AND CODE=1"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 4);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE 地積='150'"), 1);
    }

    void aFailedCopyNeitherShowsNorWritesBack() {
        // This time the copy into the working table fails, at CODE 4. Without a complete copy the
        // window must not load, since closing it would write back a table with parcels missing.
        MainConnection.execute(
            "CREATE TRIGGER refuse AFTER INSERT ON 筆属性Tmp前 WHEN NEW.CODE=4 BEGIN SELECT RAISE(ABORT,'locked'); END");
        w->OpenL("Z");
        QVERIFY(!w->isLoaded());
        QVERIFY(!w->isVisible());
        QVERIFY(!InTrans);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Critical));
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前"), 4);
    }

    void openingAgainKeepsTheEdits() {
        w->OpenL("Z");
        at(0, "地積");
        grid()->typeCell(col("地積"), "150");
        at(1, "地積");
        // OpenL on a window already open must not rebuild the working copy, which would drop the
        // 150. The prefecture list must not be filled a second time either: it stays at 2 entries
        // and does not grow to 4.
        w->OpenL("Z");
        QCOMPARE(w->CbT->ListCount(), 2);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE 地積='150'"), 1);
        w->CmdEnd_Click();
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE 地積='150'"), 1);
    }

    void placeholdersAddedMeanwhileSurviveTheClosing() {
        w->OpenL("Z");
        w->CmdAdd_Click();
        const int added = grid()->columns("CODE").value().toInt();
        // The after-survey window adds a placeholder with its after parcel.
        MainConnection.execute("INSERT INTO 筆属性調査前 (都道府県,市・郡,町・村,大字,小字,地番) VALUES (1,1,1,5,1,'*')");
        const int placeholder = MainConnection.lastInsertRowId();
        // The code of the added row so far belongs to a row in the working copy, while this key is
        // given out by the stored table. It must lie beyond the added one, or the write-back would
        // meet two parcels with the same CODE.
        QVERIFY(placeholder > added);
        w->CmdEnd_Click();
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=? AND 地番='*'", {placeholder}), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=? AND 地番='未入力'", {added}), 1);
        // Four seeded rows, the added row and the placeholder. The write-back may not clear away
        // stored rows that appeared after the working copy was made.
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前"), 6);
    }

    void upperComboEmptiesTheGridAndTheListsBelow() {
        w->OpenL("Z");
        at(0, "小字名");
        QCOMPARE(w->List->count(), 2);
        // Index 0 is already selected here, so choosing the same entry again must also count as a
        // choice. It refills the list directly below without selecting anything, and leaves the 大字
        // list empty until that one is chosen.
        w->CbS->setListIndex(0);
        QVERIFY(!w->IsGridBound);
        QCOMPARE(grid()->rowCount(), 0);
        QCOMPARE(w->CbC->ListIndex(), -1);
        QCOMPARE(w->CbC->ListCount(), 1);
        QCOMPARE(w->CbO->ListCount(), 0);
        QCOMPARE(w->List->count(), 0);
        w->CbC->setListIndex(0);
        w->CbO->setListIndex(0);
        QCOMPARE(grid()->rowCount(), 2);
    }

    // Each row gives a column, whether it can be typed in, what its pick list holds and whether
    // the kana choice shows. Only 地番 and 地積 take typing; the name columns are filled by picks, and
    // the two flag columns accept neither.
    void pickListsAndTypingPerColumn_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("kana");
        QTest::newRow("地番") << "地番" << true << QStringList() << false;
        QTest::newRow("地積") << "地積" << true << QStringList() << false;
        QTest::newRow("小字名") << "小字名" << false << QStringList({"1" + kSp + "上", "2" + kSp + "下"}) << false;
        QTest::newRow("地目名") << "地目名" << false << QStringList({"01" + kSp + "田", "02" + kSp + "畑"}) << false;
        // The owner code is padded to seven characters. The list is narrowed to one first letter:
        // 青木一郎 (ｱｵｷ) appears, but 石田 (ｲｼﾀﾞ) does not.
        QTest::newRow("所有者名") << "所有者名" << false
                              << QStringList({"      1" + kSp + kSp + "青木一郎"}) << true;
        QTest::newRow("所有形態名") << "所有形態名" << false << QStringList({"1" + kSp + "個人", "2" + kSp + "共有"}) << false;
        QTest::newRow("共有者") << "共有者" << false << QStringList() << false;
        QTest::newRow("その他の権利") << "その他の権利" << false << QStringList() << false;
    }
    void pickListsAndTypingPerColumn() {
        QFETCH(QString, column);
        QFETCH(bool, typing);
        QFETCH(QStringList, list);
        QFETCH(bool, kana);
        w->OpenL("Z");
        at(0, "地目名");   // a list that the next column must replace
        grid()->setCurrentCell(1, grid()->columnIndex(column));
        QCOMPARE(grid()->allowUpdate(), typing);
        QCOMPARE(itemTexts(w->List), list);
        QCOMPARE(!w->Kana->FraK->isHidden(), kana);
        // Filling a list must not leave a busy pointer behind.
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    void aPickWritesTheCodeAndTheName() {
        w->OpenL("Z");
        at(0, "地目名");
        w->List->setCurrentRow(1);
        w->List_DblClick();
        // 地目 codes are text, so the leading zero of "02" has to survive the pick; as a number it
        // would no longer match the master.
        QCOMPARE(grid()->columns("地目").value().toString(), QString("02"));
        QCOMPARE(cell(0, "地目名"), QString("畑"));
        at(0, "所有者名");
        w->Kana->CbKana->setListIndex(1);   // カ行
        QCOMPARE(itemTexts(w->List), QStringList({"      2" + kSp + kSp + "加藤花子"}));
        w->List->setCurrentRow(0);
        w->List_DblClick();
        QCOMPARE(grid()->columns("所有者").value().toInt(), 2);
        QCOMPARE(cell(0, "所有者名"), QString("加藤花子"));
        at(1, "地番");   // the row is saved when the user leaves it
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=1 AND 地目='02' AND 所有者=2"), 1);
        // The letter stays for the next time the owner column is entered.
        at(1, "所有者名");
        // The letter is kept in half-width kana, the form the カナ column of the owner master uses.
        // Only 加藤花子 (ｶﾄｳ) matches it.
        QCOMPARE(w->Kana->CurrentKana, QString("ｶ"));
        QCOMPARE(w->List->count(), 1);
    }

    void aBlankLotNumberIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QString("  ");
    }
    void aBlankLotNumberIsRefused() {
        QFETCH(QString, typed);
        w->OpenL("Z");
        at(0, "地番");
        grid()->typeCell(col("地番"), typed);
        // A blank 地番 is refused when the row is saved, not when the cell is left. The row
        // therefore stays in edit, and whatever needs it saved first, such as 追加 or 終了, meets the
        // same refusal.
        QVERIFY(!grid()->saveRow());
        QCOMPARE(messages(), QStringList{" 地番 が入力されていません"});
        QCOMPARE(ui::seam().msgLog[0].title, QString("調査前筆属性入力"));
        QCOMPARE(grid()->row(), 0);
        QVERIFY(w->ParcelGridSource.editMode() != db::EditMode::None);
        // 追加 adds nothing over a refused row, which stays unsaved.
        w->CmdAdd_Click();
        QCOMPARE(grid()->rowCount(), 2);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=1 AND 地番='1'"), 1);
        // Closing neither loses the parcel nor drops the edit unsaid: the
        // window stays with the row; Esc gives the row back as stored.
        w->CmdEnd_Click();
        QVERIFY(w->isLoaded());
        QCOMPARE(messages(), QStringList(3, " 地番 が入力されていません"));   // saving, 追加, 終了
        QTest::keyClick(grid(), Qt::Key_Escape);
        QCOMPARE(cell(0, "地番"), QString("1"));
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=1 AND 地番='1'"), 1);
    }

    // 地積 is printed split at its point: only digits with an optional
    // decimal part are stored; what a Japanese keyboard gives is made half-width.
    void anAreaIsDigitsWithAnOptionalDecimalPart_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // "" when refused
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("negative") << "-5" << "";
        QTest::newRow("full-width negative") << "－５" << "";
        QTest::newRow("exponent") << "1e3" << "";
        QTest::newRow("two points") << "1.2.3" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("whole") << "123" << "123";
        QTest::newRow("decimal") << "12.5" << "12.5";
        QTest::newRow("full-width digits") << "１２３" << "123";
        QTest::newRow("full-width point") << "１２．５" << "12.5";
        QTest::newRow("blanks around") << "　7 " << "7";
    }
    void anAreaIsDigitsWithAnOptionalDecimalPart() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        w->OpenL("Z");
        at(0, "地積");
        // Unlike a blank 地番, a bad area is refused at the cell: typeCell returns false and the old
        // value returns. Saving the row then succeeds with the seeded 100.
        QCOMPARE(grid()->typeCell(col("地積"), typed), !stored.isEmpty());
        QVERIFY(grid()->saveRow());
        QCOMPARE(MainConnection.scalar("SELECT 地積 FROM 筆属性Tmp前 WHERE CODE=1").toString(),
                 stored.isEmpty() ? QString("100") : stored);
        if (stored.isEmpty()) {
            QCOMPARE(messages(), QStringList{"数値を入力して下さい"});
            QCOMPARE(ui::seam().msgLog[0].title, QString("調査前筆属性入力"));
            QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Exclamation));
        } else {
            QVERIFY(ui::seam().msgLog.isEmpty());
        }
    }

    // A 地番 as the input method gives it is stored half-width; only its
    // digits and hyphen or minus signs change. Stored rows stay as they are.
    void aLotNumberIsStoredHalfWidth_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("full-width hyphen-minus") << "１００－１" << "100-1";
        QTest::newRow("minus sign") << "１００−１" << "100-1";
        QTest::newRow("hyphen") << "100‐1" << "100-1";
        QTest::newRow("long-vowel mark after a digit") << "１００ー１" << "100-1";
        QTest::newRow("digits only") << "１２３" << "123";
        // The long-vowel mark turns into a hyphen only behind a digit. Here イ stays, １ becomes 1,
        // the mark after it becomes "-", and the full-width Ａ is left alone.
        QTest::newRow("other characters stay") << "イ１ーＡ" << "イ1-Ａ";
        QTest::newRow("a long-vowel mark after no digit stays") << "ハーフ" << "ハーフ";
    }
    void aLotNumberIsStoredHalfWidth() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Parcel 2 is stored full-width and never edited. It must come through opening and closing
        // unchanged, which shows that the conversion belongs to typing and not to the copying.
        MainConnection.execute("UPDATE 筆属性調査前 SET 地番='２００' WHERE CODE=2");
        w->OpenL("Z");
        at(0, "地番");
        QVERIFY(grid()->typeCell(col("地番"), typed));
        QVERIFY(grid()->saveRow());
        w->CmdEnd_Click();
        QCOMPARE(MainConnection.scalar("SELECT 地番 FROM 筆属性調査前 WHERE CODE=1").toString(), stored);
        QCOMPARE(MainConnection.scalar("SELECT 地番 FROM 筆属性調査前 WHERE CODE=2").toString(), QString("２００"));
        QVERIFY(ui::seam().msgLog.isEmpty());
    }

    // Typed in the cell, a refused area stays there for correction.
    void aRefusedAreaStaysInTheCell() {
        w->OpenL("Z");
        // The keys below go to QApplication::focusWidget(), which is null while no window of the
        // program is active.
        QVERIFY(QTest::qWaitForWindowActive(w));
        at(0, "地積");
        grid()->setFocus();
        // The first key opens the cell editor, which takes the focus, so the focus widget is
        // looked up anew for each key.
        for (const char* key : {"-", "5"}) QTest::keyClicks(QApplication::focusWidget(), key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(messages(), QStringList{"数値を入力して下さい"});
        QVERIFY(grid()->isEditingCell());
        QCOMPARE(grid()->col(), col("地積"));
        QCOMPARE(grid()->columns("地積").text(), QString("-5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), "8");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!grid()->isEditingCell());
        QVERIFY(grid()->saveRow());
        QCOMPARE(MainConnection.scalar("SELECT 地積 FROM 筆属性Tmp前 WHERE CODE=1").toString(), QString("8"));
    }

    // After 追加 the keys go into the new row: the lot number is typed first.
    void addPutsTheKeysIntoTheNewRow() {
        w->OpenL("Z");
        QTest::mouseClick(w->CmdAdd, Qt::LeftButton);
        QCOMPARE(grid()->row(), 2);
        // The click may give the focus to the button, so 追加 has to hand it back to the grid. The
        // window's own focusWidget() is asked because it also answers when the window is not
        // active.
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(grid()));
        QCOMPARE(grid()->col(), col("地番"));
        QVERIFY(grid()->allowUpdate());
        // A second press finds the pending row and goes there the same way.
        grid()->setCurrentCell(0, col("地目名"));
        QTest::mouseClick(w->CmdAdd, Qt::LeftButton);
        QCOMPARE(grid()->row(), 2);
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(grid()));
        QCOMPARE(grid()->col(), col("地番"));
    }

    void enterRequeriesOnlyOnTheLastRow() {
        w->OpenL("Z");
        grid()->setFocus();
        at(0, "地積");
        // Row 0 is not the last row, so Return neither moves the current cell nor requeries.
        QTest::keyClick(grid(), Qt::Key_Return);
        QCOMPARE(grid()->row(), 0);
        QCOMPARE(grid()->col(), col("地積"));
        // A row of this 大字 with a lower CODE appears only after the requery.
        MainConnection.execute("DELETE FROM 筆属性Tmp前 WHERE CODE=3");
        MainConnection.execute("INSERT INTO 筆属性Tmp前 (CODE,都道府県,市・郡,町・村,大字,地番) VALUES (3,1,1,1,5,'3')");
        at(1, "地積");
        QTest::keyClicks(grid(), "7");
        QVERIFY(grid()->isEditingCell());
        // The key goes to the open cell editor and not to the grid. The typed 7 must be saved
        // before the requery reads the rows again, and the last row is current afterwards.
        QTest::keyClick(grid()->indexWidget(grid()->currentIndex()), Qt::Key_Return);
        QCOMPARE(column("地番"), QStringList({"1", "2", "3"}));
        QCOMPARE(grid()->row(), 2);
        // The requery must not bring the hidden code columns back.
        QVERIFY(!grid()->columns("CODE").visible());
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=2 AND 地積='7'"), 1);
    }

    void resizeKeepsTheMinimumAndPlacesTheControls() {
        w->OpenL("Z");
        // The window opens maximized, so it is made normal before it is resized. 100 by 100 lies
        // below the minimum, and the controls are then placed for the minimum size.
        w->showNormal();
        w->resize(100, 100);
        QCOMPARE(w->width(), ui::tw(Mstedit2::MinWidth - 120));
        QCOMPARE(w->height(), ui::tw(Mstedit2::MinHeight - 360));
        QCOMPARE(grid()->height(), ui::tw(2955));
        QCOMPARE(w->CmdEnd->x(), ui::tw(12780 - 1530 - 210));
        QCOMPARE(w->CmdDel->x() + w->CmdDel->width(), w->CmdEnd->x() + w->CmdEnd->width());
        QCOMPARE(w->List->y(), ui::tw(8685 - 3885 - 510));
        QCOMPARE(w->Kana->FraK->geometry().right(), w->List->geometry().right());
        QVERIFY(w->CmdKyoU->x() + w->CmdKyoU->width() < w->CmdEtc->x());
    }

    void addGivesAPendingRowWithAFreshCode() {
        // A co-owner row whose parcel is gone still holds its key.
        MainConnection.execute("INSERT INTO 共有者調査前 (CODE,共有者CD) VALUES (40,1)");
        setSettings({1, 1, 1, 9});
        w->OpenL("Z");
        w->CmdAdd_Click();   // no 大字 chosen
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前"), 4);
        w->CbO->setListIndex(0);
        w->CmdAdd_Click();
        QCOMPARE(grid()->rowCount(), 3);
        QCOMPARE(grid()->row(), 2);
        QCOMPARE(cell(2, "地番"), QString("未入力"));
        QCOMPARE(cell(2, "小字名"), QString("未選択"));
        QCOMPARE(cell(2, "所有者名"), QString("未選択"));
        QCOMPARE(cell(2, "所有形態名"), QString("未選択"));
        QCOMPARE(cell(2, "地目名"), QString("不明等"));
        QCOMPARE(cell(2, "地積"), QString("0"));
        // The new code is one above the highest in use, counting the co-owner row left at 40.
        // Taking 5, the next after the parcels alone, would risk handing an old co-owner to a new
        // parcel once the numbers reach 40.
        QCOMPARE(grid()->columns("CODE").value().toInt(), 41);
        w->CmdAdd_Click();
        QCOMPARE(grid()->rowCount(), 3);
        QCOMPARE(messages().size(), 1);
        at(2, "地番");
        grid()->typeCell(col("地番"), "5");
        // With "5" typed the row no longer counts as pending, so 追加 saves it and adds another,
        // numbered 42, without a message.
        w->CmdAdd_Click();
        QCOMPARE(column("地番"), QStringList({"1", "2", "5", "未入力"}));
        QCOMPARE(grid()->row(), 3);
        QCOMPARE(grid()->columns("CODE").value().toInt(), 42);
        QCOMPARE(messages().size(), 1);
    }

    void deleteRemovesTheParcelAndItsDependants() {
        // After-survey parcels point to their before parcel by CODE and have their own key in
        // CODE2, which 共有者調査後 uses as its CODE. Deleting parcel 2 thus reaches 20 and 21 and their
        // three co-owner rows; the row for 22 belongs to parcel 1 and stays.
        MainConnection.executeScript(
            "INSERT INTO 共有者調査前 (CODE,共有者CD) VALUES (2,3),(1,3);"
            "INSERT INTO その他権利調査前 (CODE,権利) VALUES (2,'抵当権'),(1,'地上権');"
            "INSERT INTO 筆属性調査後 (CODE,CODE2,地番) VALUES (2,20,'2-1'),(2,21,'2-2'),(1,22,'1');"
            "INSERT INTO 共有者調査後 (CODE,共有者CD) VALUES (20,1),(21,2),(21,3),(22,1);");
        w->OpenL("Z");
        at(1, "地番");
        fixture::answerMessages(ui::No);
        w->CmdDel_Click();
        QCOMPARE(messages(), QStringList{"現在選択中のレコードを削除します\n削除する地番に関係する [共有者情報] "
                                         "[調査後地番情報] も削除されます\nよろしいですか？"});
        QCOMPARE(ui::seam().msgLog[0].style, int(ui::Question | ui::YesNo));
        QCOMPARE(ui::seam().msgLog[0].title, QString("レコード削除"));
        QCOMPARE(grid()->rowCount(), 2);
        QCOMPARE(count("SELECT count(*) FROM 共有者調査後"), 4);
        fixture::answerMessages(ui::Yes);
        w->CmdDel_Click();
        QCOMPARE(column("地番"), QStringList({"1"}));
        QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=2"), 0);
        QCOMPARE(count("SELECT count(*) FROM その他権利調査前 WHERE CODE=2"), 0);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査後 WHERE CODE=2"), 0);
        QCOMPARE(count("SELECT count(*) FROM 共有者調査後"), 1);
        // The other parcel's rows stay; the stored parcel goes at once with
        // what hung on it, so an interrupted session cannot bring it back.
        QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=1"), 1);
        QCOMPARE(count("SELECT count(*) FROM その他権利調査前"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=2"), 0);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=2"), 0);
        w->CmdEnd_Click();
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=2"), 0);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前"), 3);
    }

    void deleteAsksNothingWithoutALotNumber() {
        setSettings({1, 1, 1, 9});
        w->OpenL("Z");
        w->CmdDel_Click();   // nothing bound
        w->CbO->setListIndex(0);
        at(0, "地番");
        // The blank is typed but not saved. The delete looks at the 地番 as it stands in the row,
        // finds none and ends before the question.
        grid()->typeCell(col("地番"), "");
        w->CmdDel_Click();
        QVERIFY(ui::seam().msgLog.isEmpty());
        QCOMPARE(grid()->rowCount(), 2);
    }

    void aFailedCascadeStopsAndKeepsTheRow() {
        // The trigger blocks the delete of the after-survey parcels, so the cascade fails after
        // the user has said Yes. The log then holds two messages, the question and the error.
        MainConnection.executeScript(
            "INSERT INTO 筆属性調査後 (CODE,CODE2,地番) VALUES (2,20,'2-1');"
            "CREATE TRIGGER refuse BEFORE DELETE ON 筆属性調査後 BEGIN SELECT RAISE(ABORT,'locked'); END;");
        w->OpenL("Z");
        at(1, "地番");
        fixture::answerMessages(ui::Yes);
        w->CmdDel_Click();
        QCOMPARE(ui::seam().msgLog.size(), 2);
        QCOMPARE(ui::seam().msgLog[1].icon(), int(ui::Critical));
        QVERIFY(!InTrans);
        // One transaction: nothing of the parcel is gone.
        QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=2"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査後 WHERE CODE=2"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=2"), 1);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=2"), 1);
        QCOMPARE(grid()->rowCount(), 2);
    }

    void deletingInTheGridWithTheKeyboard() {
        MainConnection.execute("INSERT INTO 筆属性調査後 (CODE,CODE2,地番) VALUES (1,20,'1')");
        w->OpenL("Z");
        grid()->setFocus();
        QHeaderView* v = grid()->verticalHeader();
        // A click on the row header selects the whole row, which the Delete key then acts on. The
        // point lies 3 pixels below the top of row 0, inside its section.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(v->width() / 2, v->sectionViewportPosition(0) + 3));
        fixture::answerMessages(ui::No);
        QTest::keyClick(grid(), Qt::Key_Delete);
        QCOMPARE(grid()->rowCount(), 2);
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査後"), 1);
        fixture::answerMessages(ui::Yes);
        // The selection outlives the No, so the second Delete needs no new click. It must take the
        // after-survey parcel along, just as the delete button does.
        QTest::keyClick(grid(), Qt::Key_Delete);
        QCOMPARE(column("地番"), QStringList({"2"}));
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査後"), 0);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=1"), 0);
        // The confirmation went with that deletion: a blank 地番 is still refused.
        clearLog();
        at(0, "地番");
        grid()->typeCell(col("地番"), "");
        QVERIFY(!grid()->saveRow());
        QCOMPARE(messages(), QStringList{" 地番 が入力されていません"});
    }
};

QTEST_MAIN(TestMstedit2)
#include "test_beforesurveyeditor.moc"
