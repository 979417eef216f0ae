// The busy rule over the openings of the editors and lists and the master
// editor's parent picks: while another program holds the database each asks
// once, titled with its window's caption; "再試行" opens as usual once the
// database is free, "キャンセル" shows a plain message, leaves the window
// closed (a pick: the window open) and every table as it was, and no error
// box comes.
#include <QtTest>
#include <QTimer>
#include <sqlite3.h>

#include "masters/AddressMasterEditor.h"
#include "masters/FlatMasterEditor.h"
#include "masters/MasterMenu.h"
#include "parcels/AfterSurveyEditor.h"
#include "parcels/BeforeSurveyEditor.h"
#include "parcels/CoOwnerEditor.h"
#include "parcels/CoOwnerNames.h"
#include "parcels/OtherRightsEditor.h"
#include "parcels/OwnerPickList.h"
#include "parcels/ParcelListWindow.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/PickList.h"
#include "services/Session.h"
#include "support/Fixture.h"
#include "witness/WitnessFixture.h"

namespace {

// Runs `open`, a modal opening: once the window is up, `shown` says what it
// shows and the window is closed again. False when it never came up.
bool whileModal(ui::Form& w, const std::function<void()>& open, const std::function<bool()>& shown) {
    // Starts false, so a cancelled opening, where no tick finds the window up, reports false
    // without further handling. The timer's lambda shares the flag.
    auto seen = std::make_shared<bool>(false);
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&w, seen, shown] {
        // Either sign is enough: the window is the active modal one, or it is loaded and visible.
        // Earlier ticks do nothing, and the next one looks again 20 ms later.
        if (QApplication::activeModalWidget() != &w && !(w.isLoaded() && w.isVisible())) return;
        *seen = shown();
        // Unloading ends the modal opening, so `open` can return. `shown` has to run before it,
        // while the grid still holds its rows.
        w.unload();
    });
    // `open` blocks until the window closes, so the timer must already be running; its ticks
    // arrive through the modal window's own event loop.
    t.start();
    open();
    return *seen;
}

}  // namespace

// One data-driven test serves all the windows. A step's name ties three places together: the row
// list of the _data slot, the exact comparison in step() and the prefix in windowOf(). A new step
// needs all three.
class TestBusyEditors : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    // `prepare` runs before the other program takes the database, `act` is
    // the user's click while it holds it; `done` says whether the step ran
    // to its end, `stays` whether the window is open after a cancel.
    struct Step {
        // Whatever this writes or shows does not count against the step: the table snapshot and
        // the clearing of the message log both come after it.
        std::function<void()> prepare;
        // The result is checked after a retry; after a cancel it is ignored and the window and
        // tables are checked instead.
        std::function<bool()> act;
        // Compared with the title of the first message `act` brings up.
        QString caption;
        // The text of the one message that must follow the question after a cancel.
        QString cancelled;
        bool stays;
    };

    Step step(const QString& name) {
        if (name == "flat master opening")
            return {[] {}, [] {
                        MstEdit1::instance().OpenL("所有者マスタ");
                        return MstEdit1::instance().isLoaded() && MstEdit1::instance().DBGrid->rowCount() == 3;
                    },
                    "所有者マスタ", "画面の表示を中止しました。", false};
        if (name == "address master opening")
            return {[] {}, [] {
                        MstEdit4::instance().OpenL("大字マスタ");
                        // The first parent, 東町, must be chosen on opening, and the grid must hold
                        // its 2 rows. endsWith leaves whatever precedes the name unchecked.
                        return MstEdit4::instance().isLoaded() && MstEdit4::instance().CbC->Text().endsWith("東町") &&
                               MstEdit4::instance().DBGrid->rowCount() == 2;
                    },
                    "大字マスタ", "画面の表示を中止しました。", false};
        if (name == "address master parent pick")
            return {[] { MstEdit4::instance().OpenL("大字マスタ"); }, [] {
                        // 東町 has 2 rows and 西町 has 1, so a row count of 1 shows that the pick
                        // really refilled the grid.
                        MstEdit4::instance().CbC->setListIndex(1);   // 西町: 川口 only
                        return MstEdit4::instance().DBGrid->rowCount() == 1;
                    },
                    "大字マスタ", "一覧の表示を中止しました。", true};
        if (name == "master menu's parent check")
            return {[] { SelectM::instance().load(); }, [] {
                        // The question must carry the caption of the window being opened, not the
                        // menu's. The menu stays loaded from `prepare` until cleanup().
                        SelectM::instance().CmdCyo_Click();
                        return MstEdit4::instance().isLoaded() && MstEdit4::instance().windowTitle() == "町・村マスタ";
                    },
                    "町・村マスタ", "画面の表示を中止しました。", false};
        if (name == "parcel list opening")
            return {[] {}, [] {
                        auto& w = HituMAll::instance();
                        // No contents are compared here; coming up at all is the whole check.
                        return whileModal(w, [&w] { w.showModal(nullptr); }, [] { return true; });
                    },
                    "調査前筆情報一覧", "画面の表示を中止しました。", false};
        if (name == "pick list opening")
            return {[] {}, [] {
                        auto& w = 一覧フォーム::instance();
                        return whileModal(w, [&w] { w.OpenFrm("SELECT * FROM 所有者マスタ", nullptr, "所有者"); },
                                          [&w] { return w.DBGrid->rowCount() == 3; });
                    },
                    "所有者一覧", "画面の表示を中止しました。", false};
        if (name == "owner pick list opening")
            return {[] {}, [] {
                        // This opening returns with the window still loaded, so its state is read
                        // directly afterwards, without whileModal.
                        SyoUL::instance().OpenL();
                        return SyoUL::instance().isLoaded() && SyoUL::instance().List->count() == 3;
                    },
                    "所有者マスタリスト", "画面の表示を中止しました。", false};
        if (name == "co-owner names opening")
            return {[] {}, [] {
                        ChkKyoU::instance().OpenL(1);
                        return ChkKyoU::instance().isLoaded() && ChkKyoU::instance().List1->count() == 2;
                    },
                    "共有者名確認", "画面の表示を中止しました。", false};
        if (name == "co-owner editor opening")
            return {[] {}, [] {
                        auto& w = EditKyoU::instance();
                        return whileModal(w, [&w] { w.OpenL(1, "Z"); }, [&w] { return w.DBGrid->rowCount() == 2; });
                    },
                    "調査前共有者情報", "画面の表示を中止しました。", false};
        if (name == "other-rights editor opening")
            return {[] {}, [] {
                        auto& w = EditEtc::instance();
                        return whileModal(w, [&w] { w.OpenF(1, "宮前", "10", "山田太郎"); }, [] {
                            // Looks at the table instead of the window: while the editor is up,
                            // parcel 1 must have exactly one row.
                            return MainConnection.scalar("SELECT count(*) FROM その他権利調査前 WHERE CODE=1").toInt() == 1;
                        });
                    },
                    "所有権以外の権利情報", "画面の表示を中止しました。", false};
        if (name == "after-survey opening")
            return {[] {}, [] {
                        MstEdit5::instance().OpenL();
                        return MstEdit5::instance().isLoaded() && MstEdit5::instance().CbK->Text().endsWith("宮前") &&
                               !MstEdit5::instance().TbChiN->text().isEmpty();
                    },
                    "調査後筆属性入力", "画面の表示を中止しました。", false};
        if (name == "after-survey 小字 pick")
            return {[] { MstEdit5::instance().OpenL(); }, [] {
                        MstEdit5::instance().CbK->setListIndex(1);   // 坂下: the lots "*" and "3"
                        // Either lot passes, so the step does not depend on which of the two comes
                        // first.
                        return QStringList({"*", "3"}).contains(MstEdit5::instance().TbChiN->text());
                    },
                    "調査後筆属性入力", "一覧の表示を中止しました。", true};
        if (name == "after-survey after-pane pick")
            return {[] { MstEdit5::instance().OpenL(); }, [] {
                        MstEdit5::instance().CbT2->setListIndex(1);   // 西県: the 市・郡 西市 only
                        return MstEdit5::instance().CbS2->ListCount() == 1;
                    },
                    "調査後筆属性入力", "一覧の表示を中止しました。", true};
        if (name == "before-survey 大字 pick")
            return {[] { Mstedit2::instance().OpenL("Z"); }, [] {
                        Mstedit2::instance().CbO->setListIndex(1);   // 本郷: the lot "5" only
                        return Mstedit2::instance().DBGrid->rowCount() == 1;
                    },
                    "調査前筆属性入力", "一覧の表示を中止しました。", true};
        if (name == "before-survey 市・郡 pick")
            return {[] { Mstedit2::instance().OpenL("Z"); }, [] {
                        Mstedit2::instance().CbS->setListIndex(1);   // 北郡: the 町・村 北村
                        return Mstedit2::instance().CbC->ListCount() == 1;
                    },
                    "調査前筆属性入力", "一覧の表示を中止しました。", true};
        // An unknown name gives a Step with empty functions; calling its `prepare` throws
        // std::bad_function_call, which fails the row.
        return {};
    }

    // Matches by prefix, so one line covers all the steps of a window. The address master's steps
    // and the menu's parent check fall through to MstEdit4, as would a new name without a line of
    // its own.
    ui::Form* windowOf(const QString& name) {
        if (name.startsWith("flat")) return &MstEdit1::instance();
        if (name.startsWith("parcel list")) return &HituMAll::instance();
        if (name.startsWith("pick list")) return &一覧フォーム::instance();
        if (name.startsWith("owner pick")) return &SyoUL::instance();
        if (name.startsWith("co-owner names")) return &ChkKyoU::instance();
        if (name.startsWith("co-owner editor")) return &EditKyoU::instance();
        if (name.startsWith("other-rights")) return &EditEtc::instance();
        if (name.startsWith("after-survey")) return &MstEdit5::instance();
        if (name.startsWith("before-survey")) return &Mstedit2::instance();
        return &MstEdit4::instance();
    }

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        witnessfixture::fill();
        MainConnection.execute("UPDATE 初期設定 SET A=1,B=1,C=1,D=1,E=1 WHERE Name='調査後筆属性'");
        // With 30 ms a blocked statement gives up almost at once and the question comes quickly.
        // The setting belongs to the connection, so it has to follow the opening of the database.
        sqlite3_busy_timeout(MainConnection.handle(), 30);
    }
    void cleanup() {
        // The test's own message handler refers to local variables that have ended by now, so a
        // fixed answer is set before unloading can bring up a message.
        fixture::answerMessages(ui::OK);
        // The windows go before the database, so that any closing work still finds it open.
        for (ui::Form* f : ui::Form::loadedForms()) f->unload();
        db.reset();
    }

    // Crosses the 15 steps with both answers, giving 30 rows such as "flat master opening, retry".
    void asksOnceThenOpensOrStaysClosed_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("retry");
        for (const char* s : {"flat master opening", "address master opening", "address master parent pick",
                              "master menu's parent check", "parcel list opening", "pick list opening",
                              "owner pick list opening", "co-owner names opening", "co-owner editor opening",
                              "other-rights editor opening", "after-survey opening", "after-survey 小字 pick", "after-survey after-pane pick",
                              "before-survey 大字 pick", "before-survey 市・郡 pick"})
            for (bool retry : {true, false})
                QTest::newRow(qPrintable(QString("%1, %2").arg(s, retry ? "retry" : "cancel"))) << QString(s) << retry;
    }
    void asksOnceThenOpensOrStaysClosed() {
        QFETCH(QString, name);
        QFETCH(bool, retry);
        const Step s = step(name);
        s.prepare();
        // Taken after `prepare` and before the lock: the tables can still be read, and what
        // `prepare` changed is part of the state to keep.
        const QStringList before = fixture::everyTable();
        ui::seam().msgLog.clear();
        fixture::OtherProgramLock other(db->path);
        QVERIFY(other.held);
        // On a retry the lock is released before the answer is returned, so the repeated attempt
        // finds the database free. On a cancel it stays held until `act` has ended. Other
        // messages, such as the note after a cancel, get OK.
        ui::seam().msgBox = [&](const ui::MsgCall& m) {
            if (m.text != fixture::kBusyQuestion) return int(ui::OK);
            if (!retry) return int(ui::Cancel);
            other.letGo();
            return int(ui::Retry);
        };
        bool done = false;
        try {
            done = s.act();
        } catch (const std::exception& e) {
            // An exception leaving `act` means the window did not deal with the busy database
            // itself.
            QFAIL(qPrintable(QString("reached the catch-all: ") + e.what()));
        }
        // After a cancel the lock is still held and would block reading the tables below. After a
        // retry this is a second release.
        other.letGo();
        const QStringList shown = fixture::messages();
        QCOMPARE(shown.count(fixture::kBusyQuestion), 1);
        QCOMPARE(ui::seam().msgLog.first().title, s.caption);
        for (const ui::MsgCall& m : ui::seam().msgLog) QVERIFY2(m.title != "エラー発生", qPrintable(m.text));
        // Holds for both answers: a transaction left open would keep later work from starting its
        // own.
        QVERIFY(!MainConnection.inTransaction());
        if (retry) {
            QCOMPARE(shown.size(), 1);
            QVERIFY(done);
        } else {
            // Compares the whole list, so order and number count too: the question first, then the
            // plain message, and nothing else.
            QCOMPARE(shown, QStringList({fixture::kBusyQuestion, s.cancelled}));
            QCOMPARE(ui::seam().msgLog.last().icon(), int(ui::Information));
            // True for the picks, whose window was opened by `prepare`; false for the openings,
            // which must not leave a half-loaded window behind.
            QCOMPARE(windowOf(name)->isLoaded(), s.stays);
            QCOMPARE(fixture::everyTable(), before);
        }
    }
};

QTEST_MAIN(TestBusyEditors)
#include "test_busyeditors.moc"
