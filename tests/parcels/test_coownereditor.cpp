// The co-owner editor: adding, picking an owner, the grid rules and the
// mark it leaves in the before-survey grid.
#include <QHeaderView>
#include <QtTest>
#include <memory>

#include "parcels/BeforeSurveyEditor.h"
#include "parcels/CoOwnerEditor.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
#include "support/Fixture.h"
#include "test_beforesurveyeditor_fixture.h"

using beforefix::count;
using beforefix::messages;

// Runs the co-owner editor inside its modal loop and checks three places: the widgets, the 共有者調査前
// and 共有者調査後 tables, and the mark in the before-survey grid. A test passes `run` a lambda that
// acts while the editor is open; checks placed after `run` see what closing the editor did. Grid
// rows count from 0 and parcel codes from 1, so row 0 of the before-survey grid is parcel 1.
class TestEditKyoU : public QObject, beforefix::SubEditorTest<EditKyoU> {
    Q_OBJECT

    // Opens the before-survey editor on 大森 with parcel `row` current.
    void openBefore(int row) {
        before->OpenL("Z");
        before->DBGrid->setCurrentCell(row, before->DBGrid->columnIndex("地番"));
    }
    // Column 15 is the cell that markCurrentParcel("共有者", ...) writes, here read by position.
    QString beforeMark(int row) { return before->DBGrid->cellText(row, 15); }
    // OpenL is modal, so `inside` has to do all the work on the open editor. A failed QCOMPARE in
    // the lambda returns from the lambda alone; the rest of the test still runs.
    void run(qint64 code, const QString& mode, const std::function<void(EditKyoU&)>& inside) {
        beforefix::whileModal<EditKyoU>(*w, [&] { w->OpenL(code, mode); }, inside);
    }
    // `listRow` counts within the kana letter now listed, so row 0 is 青木一郎 under ｱ but 加藤花子 once
    // カ行 is chosen.
    static void pickOwner(EditKyoU& e, int listRow) {
        e.SList->setCurrentRow(listRow);
        e.SList_DblClick();
    }

private slots:
    void init() { start(); }
    void cleanup() { stop(); }

    void addPickAndMarkInModeZ() {
        openBefore(0);
        QString caption;
        // Starts as true so that a lambda that stops before reading the column fails the check
        // after `run`.
        bool codeShown = true;
        run(1, "Z", [&](EditKyoU& e) {
            caption = e.windowTitle();
            QCOMPARE(e.DBGrid->rowCount(), 0);
            pickOwner(e, 0);   // nothing to fill yet
            QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=1"), 0);
            // After 追加 the keys go into the new row, not to the buttons.
            QTest::mouseClick(e.CmdAdd, Qt::LeftButton);
            // focusWidget() gives the editor's own focus child, so the check does not depend on
            // the window being active.
            QCOMPARE(e.focusWidget(), static_cast<QWidget*>(e.DBGrid));
            QCOMPARE(e.DBGrid->row(), 0);
            QVERIFY(e.DBGrid->allowUpdate());
            QCOMPARE(e.DBGrid->columns(e.DBGrid->col()).caption(), QString("持分分子"));
            // A second 追加 while the blank row is still unfilled adds nothing: it gives one message
            // and the row count stays at 1.
            e.CmdAdd_Click();
            // The whole message list is compared, which also shows that the pick without a row and
            // the first 追加 gave no message.
            QCOMPARE(messages(), QStringList{"すでに新規レコードが追加されています\n新規レコードのデータを入力して下さい"});
            QCOMPARE(ui::seam().msgLog[0].title, QString("調査前共有者情報"));
            QCOMPARE(e.DBGrid->rowCount(), 1);
            codeShown = e.DBGrid->columns("CODE").visible();
            QCOMPARE(e.DBGrid->columns("共有者名").width(), 3000);
            pickOwner(e, 0);   // 青木一郎 under ｱ
            // The pick is already in the table while the editor is open, with both the code and
            // the name filled from the list entry.
            QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=1 AND 共有者CD=1 AND 共有者名='青木一郎'"), 1);
            // The same owner again, also on the row that holds him: refused.
            pickOwner(e, 0);
            QCOMPARE(messages().last(), QString("既に共有者として登録されいます"));
            // The refusal of a duplicate has a shorter title than the refusal of a second blank
            // row above.
            QCOMPARE(ui::seam().msgLog.last().title, QString("共有者情報"));
            // Shares are typed; who the co-owner is is not.
            e.DBGrid->setCurrentCell(0, e.DBGrid->columnIndex("持分分子"));
            QVERIFY(e.DBGrid->allowUpdate());
            e.DBGrid->typeCell(e.DBGrid->columnIndex("持分分子"), "1");
            e.DBGrid->setCurrentCell(0, e.DBGrid->columnIndex("共有者名"));
            QVERIFY(!e.DBGrid->allowUpdate());
            e.DBGrid->setCurrentCell(0, e.DBGrid->columnIndex("共有者CD"));
            QVERIFY(!e.DBGrid->allowUpdate());
            // 終了 saves the typed share first.
        });
        QCOMPARE(caption, QString("調査前共有者情報"));
        QVERIFY(!codeShown);
        QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=1 AND 持分分子=1"), 1);
        QCOMPARE(beforeMark(0), QString("有り"));
        // The mark is an edit of the before-survey row, saved with it.
        before->DBGrid->setCurrentCell(1, 7);
        // Moving to row 1 is what writes row 0, so the mark reaches 筆属性Tmp前 only after that move.
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=1 AND 予備１='有り'"), 1);
    }

    // With a filled row current, a pick overwrites its code and name in place. Parcel 2 starts
    // with one co-owner, whose share of 1/2 must survive the change.
    void aPickReplacesTheCurrentCoOwnerAndKeepsTheShares() {
        openBefore(1);
        run(2, "Z", [&](EditKyoU& e) {
            QCOMPARE(e.DBGrid->rowCount(), 1);
            e.Kana->CbKana->setListIndex(1);   // カ行: 加藤花子
            pickOwner(e, 0);
        });
        const auto r = MainConnection.query("SELECT 共有者CD,共有者名,持分分子,持分分母 FROM 共有者調査前 WHERE CODE=2");
        // One record, not two: the pick changed the existing row and inserted none.
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toInt(), 2);
        QCOMPARE(r[0][1].toString(), QString("加藤花子"));
        QCOMPARE(r[0][2].toInt(), 1);
        QCOMPARE(r[0][3].toInt(), 2);
    }

    void endSweepsBlankRowsAndClearsTheMark_data() {
        QTest::addColumn<bool>("deleteExisting");
        QTest::newRow("blank row only") << false;
        QTest::newRow("last co-owner deleted") << true;
    }
    // Both cases end with no co-owner left, once by sweeping a blank row and once by deletion, and
    // so both must clear the mark.
    void endSweepsBlankRowsAndClearsTheMark() {
        QFETCH(bool, deleteExisting);
        // The check after closing counts blanks over the whole table, so the sweep must also take
        // this row of parcel 4, not just those of the parcel being edited.
        MainConnection.execute("INSERT INTO 共有者調査前 (CODE,共有者CD) VALUES (4,NULL)");   // another parcel's blank
        // Parcel 2 has one co-owner; parcel 1 none, though its cell says so.
        const int row = deleteExisting ? 1 : 0;
        openBefore(row);
        // Sets the mark beforehand, since an empty cell at the end would prove nothing if it had
        // been empty all along.
        before->markCurrentParcel("共有者", "有り");
        QCOMPARE(beforeMark(row), QString("有り"));
        run(row + 1, "Z", [&](EditKyoU& e) {
            if (deleteExisting) {
                e.DBGrid->setFocus();
                // A click on the row header selects the whole row before Delete is sent to the
                // grid; the 3 pixels put the click inside the first section.
                QHeaderView* v = e.DBGrid->verticalHeader();
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                                  QPoint(v->width() / 2, v->sectionViewportPosition(0) + 3));
                QTest::keyClick(e.DBGrid, Qt::Key_Delete);   // no question asked
                QCOMPARE(e.DBGrid->rowCount(), 0);
            } else {
                e.CmdAdd_Click();
            }
            // The editor is still open here: the blank row is already stored (1) and the deleted
            // one already gone (0), so the blank is swept only on closing.
            QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=?", {row + 1}), deleteExisting ? 0 : 1);
        });
        QVERIFY(ui::seam().msgLog.isEmpty());
        QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE 共有者CD Is Null"), 0);
        QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=?", {row + 1}), 0);
        QCOMPARE(beforeMark(row), QString());
    }

    // Two rows act as decoys: parcel 16 in the same table and parcel 15 in the before-survey
    // table. Only 加藤花子 matches both the table and the code.
    void modeGShowsTheAfterParcelsCoOwners() {
        MainConnection.executeScript(
            "INSERT INTO 共有者調査後 (CODE,共有者CD,共有者名) VALUES (15,2,'加藤花子'),(16,1,'青木一郎');"
            "INSERT INTO 共有者調査前 (CODE,共有者CD,共有者名) VALUES (15,3,'石田');");
        openBefore(0);
        QString caption;
        QStringList names;
        run(15, "G", [&](EditKyoU& e) {
            caption = e.windowTitle();
            for (int r = 0; r < e.DBGrid->rowCount(); ++r)
                names << e.DBGrid->cellText(r, e.DBGrid->columnIndex("共有者名"));
            e.CmdAdd_Click();
            // The added row carries the code passed to OpenL before anything is typed.
            QVERIFY(e.DBGrid->columns("CODE").value().toInt() == 15);
        });
        QCOMPARE(caption, QString("調査後共有者情報"));
        QCOMPARE(names, QStringList{"加藤花子"});
        QCOMPARE(count("SELECT count(*) FROM 共有者調査後"), 2);   // the blank row is swept
        QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=15"), 1);
        QCOMPARE(beforeMark(0), QString());   // the before-survey grid is not touched
        // An unchanged cell could hide an edit that was begun and not saved, so the edit mode is
        // checked as well.
        QCOMPARE(before->ParcelGridSource.editMode(), db::EditMode::None);
    }

    void aSavedRowAlwaysBelongsToTheParcel() {
        MainConnection.execute("INSERT INTO 共有者調査前 (CODE,共有者CD,共有者名) VALUES (1,2,'加藤花子')");
        run(1, "Z", [&](EditKyoU& e) {
            e.DBGrid->setCurrentCell(0, e.DBGrid->columnIndex("備考"));
            e.DBGrid->typeCell(e.DBGrid->columnIndex("備考"), "持分未確認");
            // Puts a foreign code into the hidden column. Saving must write 1 again, otherwise the
            // note would move to parcel 99.
            e.DBGrid->columns("CODE").setValue(99);
            QVERIFY(e.DBGrid->saveRow());
        });
        QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=1 AND 備考='持分未確認'"), 1);
        QCOMPARE(count("SELECT count(*) FROM 共有者調査前 WHERE CODE=99"), 0);
    }
};

QTEST_MAIN(TestEditKyoU)
#include "test_coownereditor.moc"
