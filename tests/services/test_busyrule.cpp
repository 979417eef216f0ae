// The one busy rule over the steps a user starts: while another program
// holds the database each step waits once, asks, runs again from its start
// on "再試行", and on "キャンセル" ends with a plain message, every table as
// it was and no lock of ours held while the question waits.
#include <QtTest>
#include <sqlite3.h>

#include "documents/RegisterCoverWindow.h"
#include "documents/SurveySignWindow.h"
#include "listings/OwnerAddressWindow.h"
#include "listings/OwnerLedgerWindow.h"
#include "listings/RegisterWindow.h"
#include "platform/ui/Ui.h"
#include "selection/ErrorReport.h"
#include "services/Guards.h"
#include "services/Session.h"
#include "support/Fixture.h"
#include "witness/AreaLettersWindow.h"
#include "witness/WitnessFixture.h"
#include "witness/WitnessLetterWindow.h"

namespace wf = witnessfixture;

namespace {

// Separate waits of MainConnection for another program's lock: a wait
// starts each time the engine calls the handler with a count of 0.
int g_waits = 0;

// SQLite passes the number of earlier calls for the same wait. Counts 0 to 4 sleep 10 ms each and
// try again; count 5 returns 0, so the statement fails as busy after about 50 ms. A step that met
// the lock in two separate statements would raise g_waits to 2.
int countingBusyHandler(void*, int count) {
    if (count == 0) ++g_waits;
    if (count >= 5) return 0;   // the busy timeout, short
    sqlite3_sleep(10);
    return 1;
}

// The print steps count as finished when exactly one preview was asked for, and as cancelled when
// there was none.
int previews() { return ui::seam().previewLog.size(); }

}  // namespace

// One test body runs all the steps. What differs between them is held in a Step, so a new user
// action needs a branch in step() and its name in the data table.
class TestBusyRule : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    // A user step: `open` prepares its window, `act` is the click, `done`
    // says what was stored when it ran to its end, `cancelled` is the plain
    // message of a cancel and `stays` whether the window stays open then.
    struct Step {
        // Runs before the other program takes its lock and before the tables are recorded, so
        // whatever it writes belongs to the "before" state.
        std::function<void()> open;
        std::function<void()> act;
        // Called after the lock has been released, so it can read the tables freely.
        std::function<bool()> done;
        QString cancelled;
        // The title expected on the busy question.
        QString caption;
        std::function<bool()> stays;
    };

    // The lambdas hold a copy of the window pointer, so they stay usable after this function
    // returns. The strings must match the names in eachStepAsksOnce_data exactly.
    Step step(const QString& name) {
        if (name == "address book") {
            auto* w = &CE土地所有者一覧::instance();
            return {[w] { w->load(); }, [w] { w->CmdPri_Click(); },
                    [] {
                        return previews() == 1 &&
                               MainConnection.scalar("SELECT count(*) FROM 印刷用土地所有者現住所録").toInt() == 3;
                    },
                    "印刷を中止しました。", "土地所有者現住所録", [w] { return w->isLoaded(); }};
        }
        if (name == "witness letter print") {
            auto* w = &CE現地立会依頼書::instance();
            return {[w] {
                        wf::setArea(1, 1, 1);
                        wf::setInputs(7, "北辺県南郡東町一丁目1番地", "山田太郎");
                        w->load();
                        w->LV->setChecked(0, true);   // parcel 1 with two co-owners
                        // The text is changed so that the print has an input to store. The check
                        // on column 3 would otherwise pass without any write.
                        w->TbIr->setText("新しい依頼人");
                    },
                    [w] { w->CmdPri_Click(); },
                    [] {
                        return previews() == 1 &&
                               MainConnection.scalar("SELECT count(*) FROM 現地立会地番List").toInt() == 3 &&
                               wf::inputs().value(3).toString() == "新しい依頼人";
                    },
                    "印刷を中止しました。", "現地立会依頼書", [w] { return w->isLoaded(); }};
        }
        // The same edit as for the print, but here closing alone has to store it. Done means both
        // closed and stored, since a window that closed without saving would look finished too.
        if (name == "witness letter closing") {
            auto* w = &CE現地立会依頼書::instance();
            return {[w] {
                        wf::setArea(1, 1, 1);
                        wf::setInputs(7, "北辺県南郡東町一丁目1番地", "山田太郎");
                        w->load();
                        w->TbIr->setText("新しい依頼人");
                    },
                    [w] { w->CmdEnd_Click(); },
                    [w] { return !w->isLoaded() && wf::inputs().value(3).toString() == "新しい依頼人"; },
                    "終了を中止しました。", "現地立会依頼書", [w] { return w->isLoaded(); }};
        }
        if (name == "owner ledger print") {
            auto* w = &CE土地所有者別調書::instance();
            return {[w] {
                        w->load();
                        // Selects every 大字; with nothing selected the click would end in a warning
                        // instead of reaching the database work of the print.
                        w->ChO->click();
                    },
                    [w] { w->CmdPri_Click(); },
                    [] {
                        return previews() == 1 &&
                               MainConnection.scalar("SELECT count(*) FROM 印刷選択List").toInt() > 0;
                    },
                    "印刷を中止しました。", w->spec().caption, [w] { return w->isLoaded(); }};
        }
        if (name == "register closing") {
            auto* w = &CE地籍簿::instance();
            return {[w] {
                        w->load();
                        w->CbS->SetListIndex(1);   // 北郡
                    },
                    [w] { w->CmdEnd_Click(); },
                    [w] {
                        // The second entry of the list has code 2, so B must read 2 once the
                        // closing has saved the area.
                        return !w->isLoaded() &&
                               MainConnection.scalar("SELECT B FROM 初期設定 WHERE Name='地籍簿'").toInt() == 2;
                    },
                    "終了を中止しました。", w->spec().caption, [w] { return w->isLoaded(); }};
        }
        if (name == "register cover print") {
            auto* w = &CE地籍簿表紙::instance();
            return {[w] {
                        w->load();
                        w->Txt[2]->setText("第一地区");
                    },
                    [w] { w->CmdPri_Click(); },
                    [] { return previews() == 1; }, "印刷を中止しました。", w->windowTitle(),
                    [w] { return w->isLoaded(); }};
        }
        if (name == "area letters print") {
            auto* w = &CE地域単位現地立会依頼書::instance();
            return {[w] {
                        wf::setArea(1, 1, 1);
                        wf::setInputs(7, "住所", "山田太郎");
                        w->load();
                        w->ChO->click();
                    },
                    [w] { w->CmdPri_Click(); },
                    [] {
                        return previews() == 1 &&
                               MainConnection.scalar("SELECT count(*) FROM 現地立会地番List").toInt() > 0;
                    },
                    "印刷を中止しました。", w->windowTitle(), [w] { return w->isLoaded(); }};
        }
        if (name == "survey sign print") {
            auto* w = &CE一筆地調査標札::instance();
            return {[w] {
                        MainConnection.execute("UPDATE 筆属性調査前 SET 地積='100.5'");
                        w->load();
                        w->ChO->click();
                    },
                    [w] { w->CmdPri_Click(); },
                    [] {
                        return previews() == 1 &&
                               MainConnection.scalar("SELECT count(*) FROM 印刷用一筆地調査標札").toInt() > 0;
                    },
                    "印刷を中止しました。", w->spec().caption, [w] { return w->isLoaded(); }};
        }
        if (name == "guard before a window opens") {
            // The result is shared by three lambdas that run after step() has returned, so it
            // lives in a shared_ptr; a reference to a local would dangle. "Stays" here means that
            // the guard did not let the window open.
            auto opened = std::make_shared<bool>(false);
            return {[] {}, [opened] { *opened = RequireBeforeParcels("地籍簿表紙"); }, [opened] { return *opened; },
                    "画面の表示を中止しました。", "地籍簿表紙", [opened] { return !*opened; }};
        }
        // An unknown name gives empty functions, and calling one throws, so a misspelt step fails
        // at once.
        return {};
    }

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        // The preview is replaced by one that does nothing, so no print view opens. The calls are
        // still counted through previewLog.
        ui::seam().preview = [](const ui::PreviewCall&) {};
        db = std::make_unique<fixture::StartedDb>();
        wf::fill();
        // A busy handler belongs to one open connection, so it is installed after this open.
        // SQLite keeps a single handler per connection, and this one takes the place of any
        // timeout set before.
        MainConnection.open(db->path);
        sqlite3_busy_handler(MainConnection.handle(), countingBusyHandler, nullptr);
    }
    void cleanup() {
        // The windows are shared instances, so one left open by a cancelled step would still be
        // loaded in the next row. They are unloaded while the database still exists.
        for (ui::Form* f : ui::Form::loadedForms()) f->unload();
        db.reset();
    }

    void eachStepAsksOnce_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("retry");
        // Eight of the steps run with three kinds of lock and two answers, and the guard with one
        // kind and two answers: 8 x 3 x 2 + 2 = 50 rows.
        const char* steps[] = {"address book",       "witness letter print", "witness letter closing",
                               "owner ledger print", "register closing",     "register cover print",
                               "area letters print", "survey sign print", "guard before a window opens"};
        for (const char* s : steps)
            for (const char* how : {"EXCLUSIVE", "IMMEDIATE", "reader"})
                // Reads only: only an EXCLUSIVE lock stops it.
                if (QString(s) != "guard before a window opens" || QString(how) == "EXCLUSIVE")
                for (bool retry : {true, false})
                    QTest::newRow(qPrintable(QString("%1, %2, %3").arg(s, how, retry ? "retry" : "cancel")))
                        << QString(s) << QString(how) << retry;
    }
    void eachStepAsksOnce() {
        QFETCH(QString, name);
        QFETCH(QString, how);
        QFETCH(bool, retry);
        const Step s = step(name);
        s.open();
        // Taken after the window is ready and before the lock, so a cancel is measured against the
        // moment of the click.
        const QStringList before = fixture::everyTable();
        // Messages from preparing the window are dropped, so the exact counts below cover the
        // click alone.
        ui::seam().msgLog.clear();
        fixture::OtherProgramLock other(db->path, how);
        QVERIFY(other.held);
        g_waits = 0;
        // Both start values fail the checks below, so a question that was never asked cannot pass
        // unnoticed.
        int waitsAtQuestion = -1;
        bool lockedAtQuestion = true;
        // Runs while the question is on screen, which is the moment to look at the waits and the
        // transaction. Other messages are answered with OK.
        ui::seam().msgBox = [&](const ui::MsgCall& m) {
            if (m.text != fixture::kBusyQuestion) return int(ui::OK);
            waitsAtQuestion = g_waits;
            // SQLite's autocommit is 0 inside a transaction, so this also catches one that the
            // program's flag does not know about.
            lockedAtQuestion = InTrans || !sqlite3_get_autocommit(MainConnection.handle());
            if (!retry) return int(ui::Cancel);
            // The lock goes before "Retry" is returned, so the second run finds the database free.
            // On a cancel it stays until the click has returned, so the step has to end without
            // the database.
            other.letGo();
            return int(ui::Retry);
        };
        s.act();
        // Needed after a cancel, where the lock is still held and the tables are about to be read.
        // After a retry it is a second call.
        other.letGo();
        const QStringList shown = fixture::messages();
        QCOMPARE(shown.count(fixture::kBusyQuestion), 1);
        QCOMPARE(waitsAtQuestion, 1);          // one wait, then the question
        QVERIFY(!lockedAtQuestion);            // rolled back before asking
        // indexOf cannot give -1 here, because the count of 1 was checked first.
        const ui::MsgCall q = ui::seam().msgLog[shown.indexOf(fixture::kBusyQuestion)];
        QCOMPARE(q.title, s.caption);
        QCOMPARE(q.buttons(), int(ui::RetryCancel));
        // A busy database must not be reported as an error, neither before nor after the question.
        for (const ui::MsgCall& m : ui::seam().msgLog) QVERIFY2(m.title != "エラー発生", qPrintable(m.text));
        QVERIFY(!InTrans);
        QVERIFY(!MainConnection.inTransaction());
        if (retry) {
            // After a successful retry the question is the only message.
            QCOMPARE(shown.size(), 1);
            QVERIFY(s.done());
        } else {
            // Exactly two messages in this order: the question, then the plain note that the step
            // was cancelled.
            QCOMPARE(shown, QStringList({fixture::kBusyQuestion, s.cancelled}));
            QCOMPARE(ui::seam().msgLog.last().icon(), int(ui::Information));
            QCOMPARE(previews(), 0);
            QVERIFY(s.stays());
            QCOMPARE(fixture::everyTable(), before);
        }
    }
};

QTEST_MAIN(TestBusyRule)
#include "test_busyrule.moc"
