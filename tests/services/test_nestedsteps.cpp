// Windows opened modally from another window's handler run their own steps:
// while another program holds the database, the opening and every step
// begun in such a window ask once, titled with that window's caption, and a
// cancel ends with that window's own message; the window that opened it
// never swallows the question, and no error box comes. The checks before a
// window opens are titled with the caption of the window opened.
#include <QtTest>
#include <QTimer>
#include <sqlite3.h>

#include "app/MainMenu.h"
#include "listings/OwnerAddressWindow.h"
#include "parcels/BeforeSurveyEditor.h"
#include "parcels/CoOwnerEditor.h"
#include "parcels/OtherRightsEditor.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/PickList.h"
#include "services/Session.h"
#include "support/Fixture.h"
#include "witness/AreaLettersWindow.h"
#include "witness/PhraseEditor.h"
#include "witness/TargetParcelPicker.h"
#include "witness/WitnessFixture.h"
#include "witness/WitnessLetterWindow.h"

namespace wf = witnessfixture;

namespace {

// One window of the way in: once `window` is the modal window in front,
// `act` runs in its event loop.
struct Stage {
    // Compared by address with the modal widget in front; the stage does not own the window.
    ui::Form* window;
    std::function<void()> act;
};

// Runs `open` (the first click) and each stage as its window comes up, each
// on a timer of its own, so that a stage that opens a deeper window waits in
// that window's loop while the next stage runs. Returns how many stages ran:
// a window that never came up (a cancelled opening) runs none.
int drive(const std::function<void()>& open, const QList<Stage>& stages) {
    // The timers live until drive() returns. Leaving the function destroys them, so a stage whose
    // window never came up stops waiting and cannot fire into a later test.
    std::vector<std::unique_ptr<QTimer>> timers;
    auto ran = std::make_shared<int>(0);
    for (const Stage& s : stages) {
        auto t = std::make_unique<QTimer>();
        t->setInterval(10);
        QTimer* raw = t.get();
        QObject::connect(raw, &QTimer::timeout, [raw, s, ran] {
            // A tick that comes too early does nothing and the next one, 10 ms later, looks again.
            // With several stages this keeps the order, as each waits for its own window to be in
            // front.
            if (QApplication::activeModalWidget() != s.window || !s.window->isVisible()) return;
            // Stopped before the act runs: the window may still be in front afterwards, and a
            // further tick would run the stage a second time.
            raw->stop();
            ++*ran;
            s.act();
        });
        t->start();
        timers.push_back(std::move(t));
    }
    // The stages can only run in the event loops entered inside this call. Once it returns nothing
    // more is counted, so the windows must be closed again by their own stages.
    open();
    return *ran;
}

CE現地立会依頼書& one() { return CE現地立会依頼書::instance(); }
CE地域単位現地立会依頼書& area() { return CE地域単位現地立会依頼書::instance(); }
現地立会定形文& phrases() { return 現地立会定形文::instance(); }

}  // namespace

// Each data row names a case, a kind of lock and an answer. caseOf() turns the name into the
// clicks, the expected texts and two checks; ownQuestionAndMessage() prepares the windows, lets
// drive() go through them with the database held, and compares the message log. The windows are
// shared instances that outlive a test, so cleanup() has to unload them.
class TestNestedSteps : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    // Empty until lock() runs. It points at the database file of `db`, so it is released before
    // that one goes.
    std::unique_ptr<fixture::OtherProgramLock> other;
    // The kind of lock of the current data row. lock() reads it from here, because the stages call
    // lock() without arguments.
    QString how;
    QStringList before;   // every table as the other program took the database

    // Another program takes the database now (inside the window in front).
    void lock() {
        // The snapshot reads through MainConnection, so it has to come before the lock: an
        // EXCLUSIVE holder would stop the reading.
        before = fixture::everyTable();
        other = std::make_unique<fixture::OtherProgramLock>(db->path, how);
        // A failure here leaves lock() only, not the test function. The test is marked as failed,
        // yet the steps after the call still run.
        QVERIFY(other->held);
    }

    // The way in: `open` is the click in the window the user is in, the
    // stages the windows that come up; `lockFirst` takes the database before
    // the click (an opening), else the last stage takes it before its click.
    struct Case {
        // Runs before the message log is cleared and before the snapshot, so neither its messages
        // nor its writes count in the comparison.
        std::function<void()> prepare;
        std::function<void()> open;
        // From the outermost window to the innermost. A stage that opens the next window does not
        // return until that window is closed.
        QList<Stage> stages;
        // It also sets the expected count of stages: a cancelled opening with `lockFirst` runs
        // none, while a lock taken inside a window lets all of them run.
        bool lockFirst;
        // The title expected on the question and, after a cancel, on the closing message too.
        QString caption;
        QString cancelled;
        std::function<bool()> done;    // after 再試行: what was stored or shown
        std::function<bool()> closed;  // after キャンセル: the window the step belongs to is as it should be
    };

    // The titles are read from the instances at this point, before any window of the case is
    // opened. The checks are closures, since they must look at the state after the drive and not
    // at the state now.
    Case caseOf(const QString& name) {
        // Captures nothing, so it can be copied into the closures that outlive this function. The
        // area and the inputs are stored before load(), and load() must return by itself, as no
        // stage is waiting yet.
        auto oneOpen = [] {
            wf::setArea(1, 1, 1);
            wf::setInputs(7, "北辺県南郡東町一丁目1番地", "山田太郎");
            one().load();
        };
        // For the openings: after a retry the window does come up, and something has to close it
        // or the click that opened it would never return.
        auto closeArea = Stage{&area(), [] { area().CmdEnd->click(); }};
        // The window is gone after either answer, closed by its stage or never opened. What tells
        // the two apart is the number of stages run, which ownQuestionAndMessage() checks.
        if (name == "area letters opening")
            return {oneOpen, [] { one().CmdTiikiTanni->click(); }, {closeArea}, true, area().windowTitle(),
                    "画面の表示を中止しました。", [] { return !area().isLoaded(); },
                    [] { return !area().isLoaded() && one().isLoaded(); }};
        // The row is deleted in the preparation, so the snapshot is taken without it. After a
        // retry a row of seven values is back; after a cancel the tables must equal the snapshot,
        // with the row still absent.
        if (name == "area letters loading")
            return {[oneOpen] {
                        oneOpen();
                        // The loading writes the row of the inputs again.
                        MainConnection.execute("DELETE FROM 現地立会依頼書");
                    },
                    [] { one().CmdTiikiTanni->click(); }, {closeArea}, true, area().windowTitle(),
                    "画面の表示を中止しました。", [] { return !area().isLoaded() && wf::inputs().size() == 7; },
                    [] { return !area().isLoaded() && one().isLoaded(); }};
        // The changed text must travel three ways on a retry: to the preview, to the stored row
        // and back into the window underneath. After a cancel the window underneath still shows
        // 東町長.
        if (name == "area letters print")
            return {oneOpen, [] { one().CmdTiikiTanni->click(); },
                    {{&area(),
                      [this] {
                          area().ChO->click();
                          area().TbIr->setText("地域の依頼人");
                          // Taken after the inputs are set, so that the print is the step that
                          // meets the lock.
                          lock();
                          area().CmdPri->click();
                          // The print click has returned by now with its question answered, so the
                          // window can be closed in the same stage after either answer.
                          area().CmdEnd->click();
                      }}},
                    false, area().windowTitle(), "印刷を中止しました。",
                    [] {
                        return ui::seam().previewLog.size() == 1 && wf::inputs().value(3) == "地域の依頼人" &&
                               one().TbIr->text() == "地域の依頼人";
                    },
                    [] { return ui::seam().previewLog.isEmpty() && one().TbIr->text() == "東町長"; }};
        // The step begins with a choice in a list and not with a button. After a retry the
        // dependent list holds one entry; a cancel has nothing more to check than the messages and
        // the tables.
        if (name == "area letters 市・郡 choice")
            return {oneOpen, [] { one().CmdTiikiTanni->click(); },
                    {{&area(),
                      [this] {
                          lock();
                          area().CbS->SetListIndex(1);   // 北郡: 北村 only
                          area().CmdEnd->click();
                      }}},
                    false, area().windowTitle(), "一覧の表示を中止しました。",
                    [] { return area().CbC->count() == 1; }, [] { return true; }};
        auto closePhrases = Stage{&phrases(), [] { phrases().CmdEnd->click(); }};
        // Used by two cases. It addresses the phrase editor alone, so it works the same whichever
        // window opened the editor.
        auto typeAndUpdate = Stage{&phrases(), [this] {
                                       phrases().TbTeK->setPlainText("新しい挨拶");
                                       lock();
                                       phrases().CmdUd->click();
                                       phrases().CmdEnd->click();
                                   }};
        // Reads the stored phrase and not the text box, which holds the typed text even when
        // nothing was saved.
        auto updated = [] {
            return MainConnection.scalar("SELECT 定形文 FROM 現地立会依頼書定形文 WHERE Ano=1").toString() == "新しい挨拶";
        };
        if (name == "phrase editor opening")
            return {oneOpen, [] { one().CmdYpsiki->click(); }, {closePhrases}, true, phrases().windowTitle(),
                    "画面の表示を中止しました。", [] { return !phrases().isLoaded(); },
                    [] { return !phrases().isLoaded() && one().isLoaded(); }};
        if (name == "phrase editor update")
            return {oneOpen, [] { one().CmdYpsiki->click(); }, {typeAndUpdate}, false, phrases().windowTitle(),
                    "定形文を更新しませんでした。", updated, [] { return true; }};
        // Three windows deep: the letter window opens the area letters, and these open the phrase
        // editor. The question must carry the title of the innermost.
        if (name == "phrase editor update, from the area letters")
            return {oneOpen, [] { one().CmdTiikiTanni->click(); },
                    {{&area(),
                      [] {
                          // Does not return until the next stage has closed the phrase editor. The
                          // line after it then closes the area letters, so the windows go in the
                          // reverse order of their opening.
                          area().CmdYpsiki->click();
                          area().CmdEnd->click();
                      }},
                     typeAndUpdate},
                    false, phrases().windowTitle(), "定形文を更新しませんでした。", updated, [] { return true; }};
        // The title is written out, because the pick list builds it from the caption it is opened
        // with: 所有者 becomes 所有者一覧.
        if (name == "owner pick list opening")
            return {oneOpen, [] { one().CmdSyoUL->click(); }, {{&一覧フォーム::instance(), [] { 一覧フォーム::instance().unload(); }}},
                    true, "所有者一覧", "画面の表示を中止しました。", [] { return !一覧フォーム::instance().isLoaded(); },
                    [] { return !一覧フォーム::instance().isLoaded() && one().isLoaded(); }};
        auto* picker = &一覧表示用フォーム2::instance();
        if (name == "target parcel picker opening")
            return {oneOpen, [] { one().CmdHi->click(); }, {{picker, [picker] { picker->CmdEnd->click(); }}}, true,
                    picker->windowTitle(), "画面の表示を中止しました。", [picker] { return !picker->isLoaded(); },
                    [picker] { return !picker->isLoaded() && one().isLoaded(); }};
        if (name == "target parcel picker registration")
            return {[oneOpen] {
                        oneOpen();
                        // Set before lock() takes its snapshot. Closing the picker stores the
                        // area, and after a cancel every table must still equal that snapshot.
                        MainConnection.execute("UPDATE 初期設定 SET A=1, B=1 WHERE Name='現地立会'");
                    },
                    [] { one().CmdHi->click(); },
                    {{picker,
                      [this, picker] {
                          picker->List->item(0)->setSelected(true);
                          lock();
                          picker->CmdPri->click();
                          // After a cancel the lock is still held, and the write on closing would
                          // ask a second time where exactly one question is expected. After a
                          // retry it was already let go and this call does nothing.
                          other->letGo();   // closing stores the area chosen
                          // The window may already be closed by a registration that went through,
                          // so the button is clicked only while it is loaded.
                          if (picker->isLoaded()) picker->CmdEnd->click();
                      }}},
                    false, picker->windowTitle(), "地番を登録しませんでした。",
                    [] { return MainConnection.scalar("SELECT count(*) FROM 現地立会地番List").toInt() == 1; },
                    [] { return MainConnection.scalar("SELECT count(*) FROM 現地立会地番List").toInt() == 0; }};
        // The cancel message says the input stays in the window, so the stage closes the window
        // itself afterwards. After a retry exactly one row with the typed right must be stored.
        if (name == "other rights update, from the before-survey editor") {
            auto* rights = &EditEtc::instance();
            return {[] {
                        Mstedit2::instance().OpenL("Z");
                        Mstedit2::instance().DBGrid->setCurrentCell(0, Mstedit2::instance().DBGrid->columnIndex("地番"));
                    },
                    [] { Mstedit2::instance().CmdEtc->click(); },
                    {{rights,
                      [this, rights] {
                          rights->TbKenri->setPlainText("地上権");
                          lock();
                          rights->Cmd106->click();
                          rights->CmdEnd->click();
                      }}},
                    false, rights->windowTitle(),
                    "所有権以外の権利情報を保存しませんでした。\n入力内容はこのウィンドウに残っています。",
                    [] { return MainConnection.scalar("SELECT count(*) FROM その他権利調査前 WHERE 権利='地上権'").toInt() == 1; },
                    [] { return true; }};
        }
        if (name == "co-owner editor opening, from the before-survey editor") {
            auto* co = &EditKyoU::instance();
            return {[] {
                        Mstedit2::instance().OpenL("Z");
                        Mstedit2::instance().DBGrid->setCurrentCell(0, Mstedit2::instance().DBGrid->columnIndex("地番"));
                    },
                    [] { Mstedit2::instance().CmdKyoU->click(); }, {{co, [co] { co->CmdEnd->click(); }}}, true,
                    "調査前共有者情報", "画面の表示を中止しました。", [co] { return !co->isLoaded(); },
                    [co] { return !co->isLoaded() && Mstedit2::instance().isLoaded(); }};
        }
        // The handler of the main menu is called directly, so no window has to be prepared.
        if (name == "witness letters from the main menu")
            return {[] {}, [] { MainF::instance().CmdGenchi_Click(); }, {{&one(), [] { one().CmdEnd->click(); }}},
                    true, one().windowTitle(), "画面の表示を中止しました。", [] { return !one().isLoaded(); },
                    [] { return !one().isLoaded(); }};
        if (name == "address book from the main menu")
            return {[] {}, [] { MainF::instance().CmdTSyoU_Click(); },
                    {{&CE土地所有者一覧::instance(), [] { CE土地所有者一覧::instance().CmdEnd->click(); }}}, true,
                    CE土地所有者一覧::instance().windowTitle(), "画面の表示を中止しました。",
                    [] { return !CE土地所有者一覧::instance().isLoaded(); },
                    [] { return !CE土地所有者一覧::instance().isLoaded(); }};
        // An unknown name gives a case without `open`, which the test function rejects before it
        // calls anything.
        return {};
    }

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        // An empty handler lets a preview return at once. The call is still logged, and the print
        // case counts that log.
        ui::seam().preview = [](const ui::PreviewCall&) {};
        db = std::make_unique<fixture::StartedDb>();
        wf::fill();
        // MainConnection waits 30 ms for a lock before it reports the database as busy, which
        // keeps the many locked rows quick.
        sqlite3_busy_timeout(MainConnection.handle(), 30);
    }
    void cleanup() {
        // Let go first, so that a window that writes while it is unloaded does not meet the lock.
        other.reset();
        // The handler left by the test refers to local variables of a function that has ended. It
        // is replaced before the unloading below can raise a box.
        fixture::answerMessages(ui::OK);
        // Unloaded while the database is still open, since closing a window may store something.
        // After a failed check windows can still be loaded here.
        for (ui::Form* f : ui::Form::loadedForms()) f->unload();
        db.reset();
    }

    void ownQuestionAndMessage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("retry");
        const char* cases[] = {"area letters opening",
                               "area letters loading",
                               "area letters print",
                               "area letters 市・郡 choice",
                               "phrase editor opening",
                               "phrase editor update",
                               "phrase editor update, from the area letters",
                               "owner pick list opening",
                               "target parcel picker opening",
                               "target parcel picker registration",
                               "other rights update, from the before-survey editor",
                               "co-owner editor opening, from the before-survey editor",
                               "witness letters from the main menu",
                               "address book from the main menu"};
        // The fourteen names give 38 rows. Five writing steps run with both locks and both
        // answers, 20 rows; eight reading ones run with EXCLUSIVE alone, 16 rows; the loading runs
        // with the reader alone, 2 rows.
        for (const char* c : cases) {
            // An opening only reads: only an EXCLUSIVE lock stops it.
            const bool writes = !QString(c).contains("opening") && !QString(c).contains("main menu") &&
                                !QString(c).contains("choice");
            // The loading's write: only a reader leaves the check before it through.
            if (QString(c) == "area letters loading") {
                for (bool retry : {true, false})
                    QTest::newRow(qPrintable(QString("%1, reader, %2").arg(c, retry ? "retry" : "cancel")))
                        << QString(c) << QString("reader") << retry;
                continue;
            }
            for (const char* h : {"EXCLUSIVE", "reader"})
                if (writes || QString(h) == "EXCLUSIVE")
                    for (bool retry : {true, false})
                        QTest::newRow(qPrintable(QString("%1, %2, %3").arg(c, h, retry ? "retry" : "cancel")))
                            << QString(c) << QString(h) << retry;
        }
    }
    void ownQuestionAndMessage() {
        QFETCH(QString, name);
        QFETCH(QString, how);
        QFETCH(bool, retry);
        // The local variable hides the member of the same name, and lock() reads the member.
        this->how = how;
        const Case c = caseOf(name);
        QVERIFY(c.open);
        c.prepare();
        // From here on the log holds only what the way in itself shows, so the comparisons below
        // can name the complete list.
        ui::seam().msgLog.clear();
        if (c.lockFirst) lock();
        // On a retry the lock is let go before the answer is returned, so the repeated step
        // succeeds. If it were still held, the question would come again and the count of one
        // would fail.
        ui::seam().msgBox = [&](const ui::MsgCall& m) {
            if (m.text != fixture::kBusyQuestion) return int(ui::OK);
            if (!retry) return int(ui::Cancel);
            other->letGo();
            return int(ui::Retry);
        };
        const int ran = drive(c.open, c.stages);
        // An opening given up shows no window; every other way in shows each.
        QCOMPARE(ran, c.lockFirst && !retry ? 0 : int(c.stages.size()));
        // Needed after a cancel, since the checks below read the tables. `other` is empty if the
        // stage that should have taken the lock never ran.
        if (other) other->letGo();
        const QStringList shown = fixture::messages();
        QCOMPARE(shown.count(fixture::kBusyQuestion), 1);
        // The count of one just checked guarantees that indexOf() finds the entry. The texts and
        // the log have the same order, so the index fits both.
        const ui::MsgCall q = ui::seam().msgLog[shown.indexOf(fixture::kBusyQuestion)];
        QCOMPARE(q.title, c.caption);
        for (const ui::MsgCall& m : ui::seam().msgLog) QVERIFY2(m.title != "エラー発生", qPrintable(m.text));
        // A step given up halfway must not leave its transaction open, or the next step would run
        // inside it.
        QVERIFY(!MainConnection.inTransaction());
        if (retry) {
            QCOMPARE(shown, QStringList({fixture::kBusyQuestion}));
            QVERIFY(c.done());
        } else {
            QCOMPARE(shown, QStringList({fixture::kBusyQuestion, c.cancelled}));
            QCOMPARE(ui::seam().msgLog.last().title, c.caption);
            QCOMPARE(ui::seam().msgLog.last().icon(), int(ui::Information));
            QVERIFY(c.closed());
            // `before` dates from the moment of the lock, so this covers the cancelled step and
            // also what the windows did while closing.
            QCOMPARE(fixture::everyTable(), before);
        }
    }
};

QTEST_MAIN(TestNestedSteps)
#include "test_nestedsteps.moc"
