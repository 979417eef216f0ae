// The other-rights editor: its one row per parcel, the text it stores and
// the mark in the before-survey grid.
#include <QtTest>
#include <memory>

#include "parcels/BeforeSurveyEditor.h"
#include "parcels/OtherRightsEditor.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
#include "support/Fixture.h"
#include "test_beforesurveyeditor_fixture.h"

using beforefix::count;

// Drives the other-rights editor from the before-survey grid and checks the text it stores, the
// mark it leaves and how that mark reaches the survey table. openOn() opens the area, selects a
// parcel, presses the button and runs the given checks while the editor is modal. Saving writes
// the text to its own table but leaves the mark as a pending edit of the grid row. That edit goes
// to the working copy when the row is left or its area changes, and to the survey table when the
// window closes.
class TestEditEtc : public QObject, beforefix::SubEditorTest<EditEtc> {
    Q_OBJECT

    void openOn(int row, const std::function<void(EditEtc&)>& inside) {
        before->OpenL("Z");
        before->DBGrid->setCurrentCell(row, before->DBGrid->columnIndex("地番"));
        beforefix::whileModal<EditEtc>(*w, [&] { before->CmdEtc_Click(); }, inside);
    }
    // Reads the cell as the grid shows it, so a mark that is still a pending edit is seen before
    // the working copy has it.
    QString mark(int row) { return before->DBGrid->cellText(row, 16); }

private slots:
    void init() { start(); }
    void cleanup() { stop(); }

    void openingCreatesTheRowAndShowsTheParcel() {
        // Texts are collected while the editor is open and compared afterwards, because a failing
        // QCOMPARE inside the lambda would leave only the lambda and let the test run on.
        QStringList shown;
        openOn(0, [&](EditEtc& e) {
            shown << e.TbKAza->text() << e.TbCNo->text() << e.TbSyoU->text() << e.TbKenri->toPlainText();
            QVERIFY(e.parentWidget() == before);
        });
        QCOMPARE(shown, QStringList({"上", "1", "青木一郎", ""}));
        const auto r = MainConnection.query("SELECT CODE,権利 FROM その他権利調査前");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toInt(), 1);
        QVERIFY(r[0][1].isNull());
        QCOMPARE(mark(0), QString());
        // Opening alone must not start an edit of the parcel row; only saving may touch the mark.
        QCOMPARE(before->ParcelGridSource.editMode(), db::EditMode::None);
        // Opening again makes no second row.
        openOn(0, [](EditEtc&) {});
        QCOMPARE(count("SELECT count(*) FROM その他権利調査前"), 1);
    }

    // One closing line break and the half-width blanks around the text are dropped, nothing more:
    // two breaks after 抵当権 leave one, and full-width blanks are kept as typed.
    void theStoredTextAndTheMark_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("one line break only") << "\n" << "";
        QTest::newRow("two closing breaks") << "抵当権\n\n" << "抵当権\n";
        QTest::newRow("half-width blanks") << "  地上権 " << "地上権";
        QTest::newRow("full-width blanks stay") << "　地役権　" << "　地役権　";
        QTest::newRow("blanks only") << "   " << "";
    }
    void theStoredTextAndTheMark() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        MainConnection.execute("INSERT INTO その他権利調査前 (CODE,権利) VALUES (1,'賃借権')");
        QString shown;
        openOn(0, [&](EditEtc& e) {
            shown = e.TbKenri->toPlainText();
            e.TbKenri->setPlainText(typed);
            e.Cmd106_Click();
            QVERIFY(e.isVisible());   // stays open after saving
        });
        QCOMPARE(shown, QString("賃借権"));
        const auto r = MainConnection.query("SELECT 権利 FROM その他権利調査前 WHERE CODE=1");
        QCOMPARE(r.size(), 1);
        // Saving an emptied text stores an empty string, unlike the NULL of a row that was opened
        // but not yet saved.
        QVERIFY(!r[0][0].isNull());
        QCOMPARE(r[0][0].toString(), stored);
        QCOMPARE(mark(0), stored.isEmpty() ? QString() : QString("有り"));
    }

    // Clearing empties only the box. The saved 根抵当権 therefore stays in the table, and 書きかけ, typed
    // without saving, never gets there.
    void clearAndEndWithoutSaving() {
        openOn(1, [&](EditEtc& e) {
            e.TbKenri->setPlainText("根抵当権");
            e.Cmd106_Click();
            e.CmdCls_Click();
            QCOMPARE(e.TbKenri->toPlainText(), QString());
            e.TbKenri->setPlainText("書きかけ");
        });
        QCOMPARE(count("SELECT count(*) FROM その他権利調査前 WHERE CODE=2 AND 権利='根抵当権'"), 1);
        QCOMPARE(mark(1), QString("有り"));
        // The mark reaches the working copy with the row.
        before->DBGrid->setCurrentCell(0, 7);
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=2 AND 予備２='有り'"), 1);
        // Clearing and then saving keeps the row with an empty text and takes the mark away again.
        openOn(1, [&](EditEtc& e) {
            e.CmdCls_Click();
            e.Cmd106_Click();
        });
        QCOMPARE(count("SELECT count(*) FROM その他権利調査前 WHERE CODE=2 AND 権利=''"), 1);
        QCOMPARE(mark(1), QString());
    }

    // The mark is a pending edit of the row; choosing another area above the
    // 大字 takes the rows away and must save it first.
    void theMarkSurvivesChoosingAnotherArea_data() {
        QTest::addColumn<int>("level");   // 0 CbT, 1 CbS, 2 CbC
        QTest::newRow("都道府県") << 0;
        QTest::newRow("市・郡") << 1;
        QTest::newRow("町・村") << 2;
    }
    void theMarkSurvivesChoosingAnotherArea() {
        QFETCH(int, level);
        openOn(0, [&](EditEtc& e) {
            e.TbKenri->setPlainText("地役権");
            e.Cmd106_Click();
        });
        QCOMPARE(mark(0), QString("有り"));
        // The order must match the level column of the data rows: 0, 1 and 2 index this array.
        ui::ComboList* combos[] = {before->CbT, before->CbS, before->CbC};
        combos[level]->setListIndex(0);
        QVERIFY(!before->IsGridBound);
        // Checked before the window closes, so the pending mark must have been saved by the change
        // of area itself and not by the closing.
        QCOMPARE(count("SELECT count(*) FROM 筆属性Tmp前 WHERE CODE=1 AND 予備２='有り'"), 1);
        before->CmdEnd_Click();
        QCOMPARE(count("SELECT count(*) FROM 筆属性調査前 WHERE CODE=1 AND 予備２='有り'"), 1);
    }

    // The limit is tested with real key strokes: after 100 letters the further b and c are ignored
    // and the text stays as it was.
    void theTextTakesAtMostAHundredCharacters() {
        openOn(0, [&](EditEtc& e) {
            e.TbKenri->setFocus();
            QTest::keyClicks(e.TbKenri, QString(100, QLatin1Char('a')));
            QTest::keyClicks(e.TbKenri, "bc");
            QCOMPARE(e.TbKenri->toPlainText(), QString(100, QLatin1Char('a')));
            // Enter in a shown box goes on to the text.
            e.TbCNo->setFocus();
            QTest::keyClick(e.TbCNo, Qt::Key_Return);
            QCOMPARE(e.TbCNo->text(), QString("1"));
        });
    }
};

QTEST_MAIN(TestEditEtc)
#include "test_otherrightseditor.moc"
