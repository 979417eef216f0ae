// The windows that carry the selection panel: their frames, what "印刷" does
// on the panel's side, what "終了" writes, and failures of loading and saving.
#include <QtTest>
#include <sqlite3.h>

#include "documents/SurveySheetWindow.h"
#include "documents/SurveySignWindow.h"
#include "listings/CoOwnerListWindow.h"
#include "listings/OtherRightsWindow.h"
#include "listings/OwnerLedgerWindow.h"
#include "listings/RegisterWindow.h"
#include "platform/ui/Ui.h"
#include "selection/ErrorReport.h"
#include "selection/PanelFixture.h"
#include "services/Session.h"
#include "support/Fixture.h"

using selection::SelectionWindow;

namespace {

// A window whose print step records what it was handed, or fails.
template <class W>
struct Probe : W {
    // Counted before failWith runs, so a print step that fails still counts as one call.
    int prints = 0;
    QStringList entries;
    // Called last in the print step, after the entries are recorded. Left empty, the print step
    // succeeds.
    std::function<void()> failWith;
    void PrintSelected() override {
        ++prints;
        // Entries are numbered from 1 and runEnd() is one past the last, so a run of four is read
        // as 1 to 4. The base class depends on W, so its members have to be reached through
        // this->.
        for (int i = 1; i < this->PrintEntries.runEnd(); ++i)
            if (this->PrintEntries[i].Selected == -1)
                entries << QString("%1-%2").arg(this->PrintEntries[i].OazaCode).arg(this->PrintEntries[i].KoazaCode);
        if (failWith) failWith();
    }
};

// The index is the key shared by kNames and by the rows of the data functions below: titles,
// settings rows and expected clearing. Reordering the cases means reordering those tables too.
// Index 5 is handled by the default branch.
std::unique_ptr<SelectionWindow> makeWindow(int which) {
    switch (which) {
    case 0: return std::make_unique<Probe<CE一筆地調査標札>>();
    case 1: return std::make_unique<Probe<CE地籍調査票>>();
    case 2: return std::make_unique<Probe<CE共有者氏名表>>();
    case 3: return std::make_unique<Probe<CE地籍簿>>();
    case 4: return std::make_unique<Probe<CE土地所有者別調書>>();
    default: return std::make_unique<Probe<CEその他の権利>>();
    }
}

// Each Probe<W> is a type of its own and SelectionWindow has no view of prints, so the casts are
// tried one after another. The last cast is used unchecked, which relies on w coming from
// makeWindow.
int printsOf(SelectionWindow* w) {
    if (auto* p = dynamic_cast<Probe<CE一筆地調査標札>*>(w)) return p->prints;
    if (auto* p = dynamic_cast<Probe<CE地籍調査票>*>(w)) return p->prints;
    if (auto* p = dynamic_cast<Probe<CE共有者氏名表>*>(w)) return p->prints;
    if (auto* p = dynamic_cast<Probe<CE地籍簿>*>(w)) return p->prints;
    if (auto* p = dynamic_cast<Probe<CE土地所有者別調書>*>(w)) return p->prints;
    return dynamic_cast<Probe<CEその他の権利>*>(w)->prints;
}

const char* kNames[] = {"標札", "調査票", "共有者氏名表", "地籍簿", "土地所有者別調書", "その他の権利"};

}  // namespace

// Each data row runs against a database of its own: init builds it and cleanup drops it, so a test
// may delete settings rows or add triggers without touching the next one.
class TestSelectionWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    // Declared above the private slots, so Qt Test does not run it as a test. A _data slot calls
    // it to get one row per window.
    void windowRows() {
        QTest::addColumn<int>("which");
        for (int i = 0; i < 6; ++i) QTest::newRow(kNames[i]) << i;
    }

private slots:
    // The message answer is set after resetSeam, and the panel's rows are filled in last, once the
    // started database exists. With OK as the standing answer, tests can click through a message
    // and then read it from msgLog.
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        panelfixture::fill();
    }
    // Qt Test calls this after a failed check as well, so a transaction that a test left open is
    // rolled back here before the database object goes.
    void cleanup() {
        RollbackIfInTrans();
        db.reset();
    }

    // Caption and heading label are separate columns because they can differ: window 3 has "CE地籍簿"
    // on its frame and "地籍簿案" on its label.
    void frames_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("twips");
        QTest::newRow("標札") << 0 << "一筆地調査標礼" << "一筆地調査票札" << QSize(6195, 6165);
        QTest::newRow("調査票") << 1 << "地籍調査票" << "地籍調査票" << QSize(6150, 6165);
        QTest::newRow("共有者氏名表") << 2 << "共有者氏名表" << "共有者氏名表" << QSize(6315, 6120);
        QTest::newRow("地籍簿") << 3 << "CE地籍簿" << "地籍簿案" << QSize(6240, 6915);
        QTest::newRow("土地所有者別調書") << 4 << "土地所有者別調書（名寄簿)" << "土地所有者別調書（名寄簿)"
                                  << QSize(6375, 5985);
        QTest::newRow("その他の権利") << 5 << "所有権以外の権利情報" << "所有権以外の権利情報" << QSize(6150, 6165);
    }
    void frames() {
        QFETCH(int, which);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QSize, twips);
        auto w = makeWindow(which);
        w->load();
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->TitleLabel->text(), title);
        // The sizes in the table are twips. Width and height each go through ui::tw, so the
        // comparison is in the same pixels the window uses.
        QCOMPARE(w->size(), QSize(ui::tw(twips.width()), ui::tw(twips.height())));
        QCOMPARE(w->CmdPri->text(), QString("印刷"));
        QCOMPARE(w->CmdEnd->text(), QString("終了"));
        QCOMPARE(w->ChO->text(), QString("全大字を印刷"));
        QCOMPARE(w->ChK->text(), QString("全小字を印刷"));
        QCOMPARE(w->CmdZCls->text(), QString("字選択をクリア"));
        QCOMPARE(w->Picture1->palette().color(QPalette::Window), QColor(192, 255, 192));
        // Without a close button in the frame, the user is led to "終了", the path that saves the
        // area.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        // Every control lies inside the window.
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(w.get())) QVERIFY2(w->rect().contains(c->geometry()), qPrintable(c->metaObject()->className()));
        w->unload();
    }

    void registerOptionsAndSheetVariantAtOpen() {
        Probe<CE地籍簿> reg;
        // The second option is checked before loading, so the test shows that load() itself puts
        // the choice back to the first one and does not merely leave a default alone.
        reg.Op[1]->setChecked(true);
        reg.load();
        QVERIFY(reg.Op[0]->isChecked());
        QCOMPARE(reg.Op[0]->text(), QString("字順に印刷"));
        QCOMPARE(reg.Op[1]->text(), QString("異動理由毎に印刷"));
        reg.unload();
    }

    void printWarnsWhenNothingIsSelected_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        // These box titles follow the window index and are not the captions: window 4 warns under
        // "名寄簿印刷".
        const char* titles[] = {"一筆地調査標札印刷", "地籍調査票印刷", "共有地氏名表印刷",
                                "地籍簿印刷", "名寄簿印刷", "所有権以外の権利情報"};
        for (int i = 0; i < 6; ++i) QTest::newRow(kNames[i]) << i << QString(titles[i]);
    }
    void printWarnsWhenNothingIsSelected() {
        QFETCH(int, which);
        QFETCH(QString, title);
        auto w = makeWindow(which);
        w->load();
        w->Lv->userToggle(0);  // a ticked 大字 alone selects nothing
        // The hourglass is set by hand so that the later check for Default proves the click resets
        // the pointer. Without it the check would pass even if the click never touched the
        // pointer.
        ui::setMousePointer(ui::Pointer::Hourglass);
        w->CmdPri_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog.first().text, QString("印刷する条件が選択されていません"));
        QCOMPARE(ui::seam().msgLog.first().title, title);
        QCOMPARE(ui::seam().msgLog.first().icon(), int(ui::Exclamation));
        QCOMPARE(ui::seam().msgLog.first().buttons(), int(ui::OKOnly));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
        // The warning has to end the click before the print step is reached.
        QCOMPARE(printsOf(w.get()), 0);
        w->unload();
    }

    // The second 大字 is toggled first and its first 小字 ticked, which gives 2-1. Toggling the first
    // 大字 then brings up its 小字, and ChK ticks all three: 1-1, 1-2, 1-3. The expected list runs in
    // code order, not click order, so 2-1 comes last, and it must survive the move to another 大字.
    void printHandsTheTickedKoazaToThePrintStep() {
        Probe<CE地籍簿> w;
        w.load();
        w.Lv->userToggle(1);
        w.Lv2->userToggle(0);
        w.Lv->userToggle(0);
        w.ChK->click();
        w.CmdPri_Click();
        QCOMPARE(w.prints, 1);
        QCOMPARE(w.entries, QStringList({"1-1", "1-2", "1-3", "2-1"}));
        QVERIFY(ui::seam().msgLog.isEmpty());
        w.unload();
    }

    void printFailureShowsTheErrorBoxAndRollsBack() {
        Probe<CE一筆地調査標札> w;
        w.load();
        // Something must be selected, or the click would end with the "nothing selected" warning
        // and failWith would never run.
        w.ChO->click();
        // The first two statements succeed and the third fails on a table that does not exist. The
        // failure therefore comes after real changes, which the transaction has to undo.
        w.failWith = [] {
            GuardedTransaction([] {
                MainConnection.execute("DELETE FROM 印刷選択List");
                MainConnection.execute("INSERT INTO 印刷選択List (都道府県) VALUES (1)");
                MainConnection.execute("INSERT INTO no_such_table VALUES (1)");
            });
        };
        // Stored outside the transaction, before the click. After the rollback the list must read
        // "7"; if the delete and the insert had been kept it would read "1".
        MainConnection.execute("INSERT INTO 印刷選択List (都道府県) VALUES (7)");
        w.CmdPri_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog.first().title, QString("エラー発生"));
        QCOMPARE(ui::seam().msgLog.first().icon(), int(ui::Critical));
        QVERIFY(!InTrans);
        QCOMPARE(MainConnection.scalar("SELECT group_concat(都道府県) FROM 印刷選択List").toString(), QString("7"));
        // A failed print leaves the window open, unlike a failed save on "終了", which still closes
        // it.
        QVERIFY(w.isLoaded());
        w.unload();
    }

    // The five lines stay where they are; the engine's cause in words, and
    // only it, comes after them as the last line.
    void errorReportLines_data() {
        QTest::addColumn<int>("kind");   // 0 engine error, 1 the program's own refusal, 2 no database error
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("cause");
        // The number column holds what the report prints: the engine's code for SQLITE_FULL, the
        // program's own code for its refusal, and 0 for an exception that carries no database
        // code. The last two have an empty cause, so no sixth line is expected.
        QTest::newRow("disk full") << 0 << "13" << "ディスクの空き容量が足りません。";
        QTest::newRow("phrase set missing") << 1 << "90004" << QString();
        QTest::newRow("not a database error") << 2 << "0" << QString();
    }
    void errorReportLines() {
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QString, cause);
        QWidget place;
        place.setWindowTitle("CE地籍簿");
        const db::DbError full(SQLITE_FULL, "database or disk is full");
        const db::DbError own(db::ErrNoCurrentRow, "使用定形文が登録されていません");
        const std::runtime_error other("phrase set");
        // The casts give all branches the same reference type, so e refers to the chosen object
        // itself. Its real type stays visible to ShowErrorReport, which has to tell a database
        // error from any other.
        const std::exception& e = kind == 0 ? static_cast<const std::exception&>(full)
                                  : kind == 1 ? static_cast<const std::exception&>(own)
                                              : static_cast<const std::exception&>(other);
        selection::ShowErrorReport(&place, e, {});
        // The whole list is compared, so an extra line at the end, even an empty one, fails the
        // test when no cause is expected.
        QStringList expected{"エラーが発生しました。", "エラー番号とエラー発生場所及び発生時の状況を開発者に連絡してください",
                             "", "エラー番号：" + number, "エラー発生場所：CE地籍簿"};
        if (!cause.isEmpty()) expected << cause;
        QCOMPARE(ui::seam().msgLog.last().text.split("\r\n"), expected);
        // A negative number is printed as it is. value(3) is the fourth line, and it gives an
        // empty string instead of a crash if the text is too short.
        QCOMPARE(selection::errorReportText(-5, "CE地籍簿").split("\r\n").value(3), QString("エラー番号：-5"));
    }

    // "終了" saves the area; the co-owner list and the register also blank
    // the other remembered columns of their row.
    void endWritesTheArea_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("clearsOthers");
        // The first three windows use the same settings row, so what one of them saves is what the
        // others open with. The other three have a row each.
        const char* rows[] = {"一筆地調査票札", "一筆地調査票札", "一筆地調査票札", "地籍簿", "土地所有者別", "その他の権利"};
        const bool clears[] = {false, false, true, true, false, false};
        for (int i = 0; i < 6; ++i) QTest::newRow(kNames[i]) << i << QString(rows[i]) << clears[i];
    }
    void endWritesTheArea() {
        QFETCH(int, which);
        QFETCH(QString, row);
        QFETCH(bool, clearsOthers);
        // D to G start with recognisable values, so a column that was blanked can be told from one
        // that was left alone.
        MainConnection.execute("UPDATE 初期設定 SET A=10, B=2, C=1, D=5, E=6, F='f', G='g' WHERE Name=?", {row});
        auto w = makeWindow(which);
        w->load();
        QCOMPARE(w->CbC->Text(), QString("1　東町"));
        // Choosing another 市・郡 drops the 町・村 choice. The remembered area 10/2/1 is therefore saved
        // as 10/1/-1, where -1 stands for nothing chosen.
        w->CbS->SetListIndex(0);  // 前橋市, no 町・村 chosen
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QVERIFY(!InTrans);
        auto r = MainConnection.query("SELECT A,B,C,D,E,F,G FROM 初期設定 WHERE Name=?", {row}).first();
        QCOMPARE(r[0].toInt(), 10);
        QCOMPARE(r[1].toInt(), 1);
        QCOMPARE(r[2].toInt(), -1);
        if (clearsOthers) {
            QCOMPARE(r[3].toInt(), -1);
            QCOMPARE(r[4].toInt(), -1);
            // Compared as a variant, not through toString(), which would turn a NULL into an empty
            // string as well.
            QCOMPARE(r[5], QVariant(QString("")));
            QCOMPARE(r[6], QVariant(QString("")));
        } else {
            QCOMPARE(r[3].toInt(), 5);
            QCOMPARE(r[4].toInt(), 6);
            QCOMPARE(r[5].toString(), QString("f"));
            QCOMPARE(r[6].toString(), QString("g"));
        }
        // The next opening takes the first 町・村 of the remembered 市・郡.
        w->load();
        QCOMPARE(w->CbC->Text(), QString("1　中央町"));
        QVERIFY(ui::seam().msgLog.isEmpty());
        w->unload();
    }

    // The co-owner window saves the second 市・郡, and the survey sheet window must then open there
    // with its single 大字. The register is the counter-check: it reads another row and still shows
    // the first 市・郡.
    void threeWindowsShareOneArea() {
        Probe<CE共有者氏名表> co;
        co.load();
        co.CbS->SetListIndex(1);
        co.CbC->SetListIndex(0);
        co.CmdEnd_Click();
        Probe<CE地籍調査票> sheet;
        sheet.load();
        QCOMPARE(sheet.CbS->Text(), QString("2　高崎市"));
        QCOMPARE(sheet.Lv->count(), 1);
        sheet.unload();
        Probe<CE地籍簿> reg;  // a row of its own
        reg.load();
        QCOMPARE(reg.CbS->Text(), QString("1　前橋市"));
        reg.unload();
    }

    void endFailureRollsBackReportsAndCloses() {
        // The trigger makes any UPDATE of the settings table fail, while reading stays possible.
        // The window can therefore load without a message and fails only when "終了" saves.
        MainConnection.executeScript(
            "CREATE TRIGGER no_save BEFORE UPDATE ON 初期設定 BEGIN SELECT RAISE(ABORT, 'locked'); END;");
        Probe<CE地籍簿> w;
        w.load();
        w.CbS->SetListIndex(1);
        w.CmdEnd_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog.first().title, QString("エラー発生"));
        const QStringList lines = ui::seam().msgLog.first().text.split("\r\n");
        // The report gives SQLite's extended code for a trigger abort, not the general constraint
        // code. The cause line is the wording for a broken constraint, and the trigger's own text
        // 'locked' does not appear.
        QCOMPARE(lines.value(3), QString("エラー番号：%1").arg(SQLITE_CONSTRAINT_TRIGGER));
        QCOMPARE(lines.value(4), QString("エラー発生場所：CE地籍簿"));
        QCOMPARE(lines.value(5), QString("データの制約に反するため書き込めません。"));
        QVERIFY(!InTrans);
        // InTrans is the program's flag and inTransaction() is the connection's own state. Both
        // are checked, since a rollback that reset just one of them would leave the two in
        // disagreement.
        QVERIFY(!MainConnection.inTransaction());
        QVERIFY(!w.isLoaded());
        QCOMPARE(MainConnection.scalar("SELECT B FROM 初期設定 WHERE Name='地籍簿'").toInt(), -1);
    }

    // A remembered area gone stale opens quietly in every window, the gone
    // level and those below unchosen; only the listing windows' loading
    // fails, and only where no 都道府県 is in use at all.
    void loadFailsOnAnEmptyLevel_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("fails");
        const char* cases[][2] = {{"no 都道府県 in use", "DELETE FROM 都道府県マスタ"},
                                  {"都道府県 gone, B -1", "SELECT 1"}};
        // Windows 1 and 2 are left out because they read the same settings row as window 0.
        for (int i : {0, 3, 4, 5})
            for (const auto& c : cases)
                QTest::newRow(qPrintable(QString("%1: %2").arg(kNames[i], c[0])))
                    << i << QString(c[1]) << QVariant(99) << QVariant(-1) << (i >= 4 && c[0][0] == 'n');
        QTest::newRow("その他の権利: 都道府県 gone, B a code")
            << 5 << QString("SELECT 1") << QVariant(99) << QVariant(2) << false;  // C is still -1
        // A fresh row: the first 都道府県 is chosen, and its 市・郡 are gone.
        for (int i : {4, 5})
            QTest::newRow(qPrintable(QString("%1: fresh row, first 都道府県 without 市・郡").arg(kNames[i])))
                << i << QString("DELETE FROM 市・郡マスタ WHERE TCD=10") << QVariant() << QVariant() << false;
    }
    void loadFailsOnAnEmptyLevel() {
        QFETCH(int, which);
        QFETCH(QString, setup);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, fails);
        auto w = makeWindow(which);
        MainConnection.execute(setup);
        // Written after the setup and before load(), which is when the window reads its row. C is
        // -1 in every case.
        panelfixture::setRow(w->spec().settingsName, a, b, -1);
        w->load();
        QCOMPARE(ui::seam().msgLog.size(), fails ? 1 : 0);
        if (fails) {
            QCOMPARE(ui::seam().msgLog.first().title, QString("エラー発生"));
            // The text has to end with the caption, so no cause line from the engine may follow
            // here.
            QVERIFY(ui::seam().msgLog.first().text.endsWith("エラー発生場所：" + w->spec().caption));
        }
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
        QVERIFY(w->CbC->Text().isEmpty());
        QVERIFY(!InTrans);
        // "終了" must close the window even when no area is chosen or loading has failed.
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
    }

    // A loading that fails (here: the settings row is missing) shows the
    // error box naming the window's caption as designed; the window still
    // opens with what was filled, and "終了" then closes it without a write.
    void loadFailureShowsTheErrorBox_data() { windowRows(); }
    void loadFailureShowsTheErrorBox() {
        QFETCH(int, which);
        auto w = makeWindow(which);
        const QString row = w->spec().settingsName;
        const QString caption = w->spec().caption;
        MainConnection.execute("DELETE FROM 初期設定 WHERE Name=?", {row});
        // Window 5 alone rolls back an open transaction when its loading fails. The other five
        // leave it as they found it.
        const bool rollsBack = which == 5;
        // The transaction is opened directly on the connection, so the program's flag has to be
        // set by hand to match. Both are compared after loading.
        MainConnection.beginTrans();
        InTrans = true;
        MainConnection.execute("INSERT INTO 印刷選択List (都道府県) VALUES (3)");
        w->load();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const ui::MsgCall m = ui::seam().msgLog.first();
        QCOMPARE(m.title, QString("エラー発生"));
        QCOMPARE(m.icon(), int(ui::Critical));
        QVERIFY(m.text.startsWith("エラーが発生しました。\r\n"));
        QVERIFY(m.text.endsWith("\r\nエラー発生場所：" + caption));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
        QVERIFY(w->isLoaded());
        QVERIFY(w->CbT->count() > 0);  // filled before the failure
        QCOMPARE(InTrans, !rollsBack);
        QCOMPARE(MainConnection.inTransaction(), !rollsBack);
        // Ends the transaction that five of the windows leave open, so "終了" starts without one.
        // The settings row was deleted before beginTrans, so this rollback does not bring it back.
        RollbackIfInTrans();
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        // Still one message: closing after a failed load adds no second box, and the count below
        // shows that it does not create the missing row either.
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(MainConnection.scalar("SELECT COUNT(*) FROM 初期設定 WHERE Name=?", {row}).toInt(), 0);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSelectionWindows)
#include "test_selectionwindows.moc"
