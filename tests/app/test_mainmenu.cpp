// The main menu: its guards, the windows it opens and the exit sequence.
#include <QFile>
#include <QTimer>
#include <QtTest>

#include "app/MainMenu.h"
#include "documents/SurveySheetWindow.h"
#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "support/Fixture.h"

namespace {

using Handler = void (MainF::*)();

// Shared by the rows of the guard test up to index 11; the last row, CmdHituA, expects a text of
// its own.
const char* kNoParcels = "筆属性が入力されていません";

// A plain window that counts its Form_Unload calls, so the exit test can demand exactly one and
// not merely a closed window.
struct ProbeForm : ui::Form {
    int unloads = 0;
    void Form_Unload() override { ++unloads; }
};

// What a killed PDF save leaves in the folder last saved to: its temporary
// file, beside a finished PDF. Gives the folder.
QString leaveKilledPdfSave(const fixture::StartedDb& db) {
    // A subfolder of the database folder, so the PDF leftovers are listed apart from the files the
    // exit test puts in the application folder.
    const QString folder = db.folder() + "/pdf";
    QDir().mkpath(folder);
    // Makes this the folder last saved to, which is how the exit sequence learns where to look for
    // leftovers.
    RememberPdfFolder(folder);
    // Both files are empty, so only their names tell the leftover from the finished PDF. The
    // leading dot hides the first one on Unix, which is why the listings below ask for
    // QDir::Hidden.
    for (const char* n : {".kolvane-4999999-Qw12Er.part", "一覧表.pdf"}) {
        QFile f(folder + "/" + n);
        f.open(QIODevice::WriteOnly);
    }
    return folder;
}

}  // namespace

// Each test drives the shared MainF instance against its own StartedDb, with message answers
// scripted through the fixture and the shown messages read back from ui::seam().msgLog. Qt Test
// runs the slots in the order they are declared, and that order matters here:
// everyButtonOpensItsWindow loads the menu and does not unload it, so the tests that expect an
// empty loadedForms() stand before it.
class TestMainF : public QObject {
    Q_OBJECT
    MainF* menu = nullptr;

    // Leaves land category, area and owner unset; the before-survey guards look for a row, not for
    // complete data. MainConnection must already be open on the test database.
    void addParcel() {
        MainConnection.execute("INSERT INTO 筆属性調査前 (都道府県,市・郡,町・村,大字,小字,地番) VALUES (1,1,1,1,1,'1')");
    }

private slots:
    // The empty function stays in place for the whole run, except while an exit test records the
    // status.
    void initTestCase() {
        menu = &MainF::instance();
        MainF::endApplication = [](int) {};
    }
    // Qt Test calls this for each data row too, so messages from one row cannot be counted in the
    // next. Tests that need Yes or No set it after this.
    void init() { fixture::resetSeam(); fixture::answerMessages(ui::OK); }

    void documentButtonsNeedBeforeParcels_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const char* names[] = {"CmdFuda", "CmdTuduri", "CmdKyoU", "CmdCyosaG", "CmdCyosaS", "CmdCyosa", "CmdBoH",
                               "CmdCBo", "CmdSyoUK", "CmdTSyoU", "CmdSyoUG", "CmdGenchi", "CmdHituA"};
        // Only the index is passed on, so a name moved here without its handler would label the
        // wrong button in the test output.
        for (int i = 0; i < 13; ++i) {
            bool own = i == 12;
            QTest::newRow(names[i]) << i << QString(own ? "調査前の筆属性が入力されていません" : kNoParcels)
                                    << QString(own ? "調査前データ未登録" : "データ未登録");
        }
    }
    void documentButtonsNeedBeforeParcels() {
        QFETCH(int, which);
        QFETCH(QString, text);
        QFETCH(QString, title);
        // Same order as names in the data function: 0 is CmdFuda and 12 is CmdHituA. The order
        // differs from the table in everyButtonOpensItsWindow, where CmdHituA is 4, so the two
        // cannot be swapped.
        static const Handler handlers[] = {
            &MainF::CmdFuda_Click, &MainF::CmdTuduri_Click, &MainF::CmdKyoU_Click,  &MainF::CmdCyosaG_Click,
            &MainF::CmdCyosaS_Click, &MainF::CmdCyosa_Click, &MainF::CmdBoH_Click, &MainF::CmdCBo_Click,
            &MainF::CmdSyoUK_Click, &MainF::CmdTSyoU_Click, &MainF::CmdSyoUG_Click, &MainF::CmdGenchi_Click,
            &MainF::CmdHituA_Click};
        fixture::StartedDb db;
        (menu->*handlers[which])();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const ui::MsgCall& m = ui::seam().msgLog.first();
        QCOMPARE(m.text, text);
        QCOMPARE(m.title, title);
        QCOMPARE(m.icon(), int(ui::Exclamation));
        // The menu itself is not loaded at this point, so an empty list means the refused click
        // opened nothing.
        QVERIFY(ui::Form::loadedForms().isEmpty());
    }

    // One before-survey row gets CmdCBo past its first guard, so the message must come from the
    // second, which wants after-survey parcels.
    void registerNeedsAfterParcelsToo() {
        fixture::StartedDb db;
        addParcel();
        // Without the hourglass set first, the Default check would pass even if the handler never
        // touched the pointer.
        ui::setMousePointer(ui::Pointer::Hourglass);
        menu->CmdCBo_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog.first().text, QString("調査後筆属性が入力されていません"));
        QCOMPARE(ui::seam().msgLog.first().title, QString("データ未登録"));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
        QVERIFY(ui::Form::loadedForms().isEmpty());
    }

    void passingGuardOpensItsWindowModal() {
        fixture::StartedDb db;
        addParcel();
        QString seen;
        // Queued before the click because the click blocks while the modal window is up. The
        // window's event loop runs this, and the unload ends that loop and lets the click return.
        QTimer::singleShot(0, [&] {
            auto forms = ui::Form::loadedForms();
            QVERIFY(!forms.isEmpty());
            seen = forms.last()->windowTitle();
            QVERIFY(forms.last()->isModal() || forms.last()->windowModality() != Qt::NonModal);
            forms.last()->unload();
        });
        menu->CmdCyosaG_Click();
        QCOMPARE(seen, QString("地籍調査票　現地調査用"));
        // Read after the window was unloaded, so the state set on opening must still be there in
        // the shared instance.
        QVERIFY(CE地籍調査票::instance().Op[0]->isChecked());
        QCOMPARE(CE地籍調査票::instance().Lbt->text(), seen);
        QVERIFY(ui::seam().msgLog.isEmpty());
        QVERIFY(ui::Form::loadedForms().isEmpty());
    }

    // With the data every guard wants, each button opens its own window:
    // the print windows modal over the menu, the editors and the small
    // menus modeless (the master selection menu and the About box with no
    // owner).
    void everyButtonOpensItsWindow_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("ownedByMenu");
        // A null title means the window's title is not checked for that row.
        struct Row { const char* name; const char* title; bool modal; bool owned; };
        // The position of a row is its index into handlers in the test, so a new button goes into
        // both tables at the same place.
        const Row rows[] = {
            {"CmdMstB", "マスタ選択", false, false},
            {"CmdHituB", nullptr, false, false},
            {"CmdM1Ran", nullptr, true, true},
            {"CmdMstA", "変更理由マスタ", false, false},
            {"CmdHituA", nullptr, false, false},
            {"CmdFuda", nullptr, true, true},
            {"CmdTuduri", nullptr, true, true},
            {"CmdKyoU", nullptr, true, true},
            {"CmdCyosaG", "地籍調査票　現地調査用", true, true},
            {"CmdCyosaS", "地籍調査票　所有者希望調査用", true, true},
            {"CmdCyosa", "地籍調査票", true, true},
            {"CmdBoH", nullptr, true, true},
            {"CmdCBo", nullptr, true, true},
            {"CmdSyoUK", nullptr, true, true},
            {"CmdGenchi", nullptr, true, true},
            {"CmdTSyoU", nullptr, true, true},
            {"CmdSyoUG", nullptr, true, true},
            {"Command1", "Kolvaneのﾊﾞｰｼﾞｮﾝ情報", false, false},
        };
        int i = 0;
        // A null title turns into an empty QString, which the test takes as the sign to skip the
        // title check.
        for (const Row& r : rows)
            QTest::newRow(r.name) << i++ << (r.title ? QString(r.title) : QString()) << r.modal << r.owned;
    }
    void everyButtonOpensItsWindow() {
        QFETCH(int, which);
        QFETCH(QString, title);
        QFETCH(bool, modal);
        QFETCH(bool, ownedByMenu);
        static const Handler handlers[] = {
            &MainF::CmdMstB_Click,  &MainF::CmdHituB_Click,  &MainF::CmdM1Ran_Click, &MainF::CmdMstA_Click,
            &MainF::CmdHituA_Click, &MainF::CmdFuda_Click,   &MainF::CmdTuduri_Click, &MainF::CmdKyoU_Click,
            &MainF::CmdCyosaG_Click, &MainF::CmdCyosaS_Click, &MainF::CmdCyosa_Click, &MainF::CmdBoH_Click,
            &MainF::CmdCBo_Click,   &MainF::CmdSyoUK_Click,  &MainF::CmdGenchi_Click, &MainF::CmdTSyoU_Click,
            &MainF::CmdSyoUG_Click, &MainF::Command1_Click};
        fixture::StartedDb db;
        // Passes the guards of all the buttons at once: one row in each place master from
        // prefecture down to 小字, linked by code 1, one in each of the other masters, and the same
        // parcel both before and after the survey.
        MainConnection.executeScript(
            "INSERT INTO 都道府県マスタ (CODE,都道府県名) VALUES (1,'県');"
            "INSERT INTO 市・郡マスタ (TCD,CODE,市・郡名) VALUES (1,1,'市');"
            "INSERT INTO 町・村マスタ (TCD,SCD,CODE,町・村名) VALUES (1,1,1,'町');"
            "INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES (1,1,1,1,'大字');"
            "INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES (1,1,1,1,1,'小字');"
            "INSERT INTO 所有形態マスタ (CODE,所有形態) VALUES (1,'単独');"
            "INSERT INTO 地目マスタ (CODE,地目名,Nm) VALUES ('01','田',1);"
            "INSERT INTO 所有者マスタ (CODE,名前) VALUES (1,'甲');"
            "INSERT INTO 筆属性調査前 (CODE,都道府県,市・郡,町・村,大字,小字,地番,地目,地積,所有者,所有形態) "
            "VALUES (1,1,1,1,1,1,'1','01','10',1,1);"
            "INSERT INTO 筆属性調査後 (CODE,都道府県,市・郡,町・村,大字,小字,地番,地目,地積,所有者,所有形態,後筆数) "
            "VALUES (1,1,1,1,1,1,'1','01','10',1,1,1);");
        // Loading puts the menu itself into loadedForms(), so the timer below has to take it out
        // before it looks for the new window.
        menu->load();
        ui::Form* seen = nullptr;
        bool seenModal = false;
        // One timer serves both kinds of window. For a modal one it fires inside the click, and
        // must unload the window to let the click return. For a modeless one the click returns
        // first and processEvents() below fires it; that window stays loaded until the clean-up
        // loop.
        QTimer::singleShot(0, [&] {
            QList<ui::Form*> forms = ui::Form::loadedForms();
            forms.removeAll(menu);
            // Leaves seen null, so the test fails at its own check instead of on an empty list.
            if (forms.isEmpty()) return;
            seen = forms.last();
            seenModal = seen->windowModality() != Qt::NonModal;
            if (seenModal) seen->unload();
        });
        (menu->*handlers[which])();
        // Needed for the modeless windows, whose handlers return without running an event loop;
        // after a modal window the timer has already fired.
        QCoreApplication::processEvents();
        // A guard that still refuses shows its text in the failure output. The inner isEmpty()
        // keeps first() off an empty list, as the description may be evaluated even when the check
        // passes.
        QVERIFY2(ui::seam().msgLog.isEmpty(),
                 qPrintable(ui::seam().msgLog.isEmpty() ? QString() : ui::seam().msgLog.first().text));
        QVERIFY(seen);
        QCOMPARE(seenModal, modal);
        // A modal window has been unloaded by now, so this and the title check rely on unload()
        // leaving the object alive.
        QCOMPARE(seen->parentWidget() == menu, ownedByMenu);
        if (!title.isEmpty()) QCOMPARE(seen->windowTitle(), title);
        // Clears away the modeless windows so that the next row finds at most the menu loaded.
        for (ui::Form* f : ui::Form::loadedForms())
            if (f != menu) f->unload();
        QVERIFY(ui::Form::loadedForms().size() <= 1);
    }

    void requireMastersJoinsTheEmptyOnes_data() {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("text");
        QTest::newRow("all empty") << "" << "地区名称、地目、所有者、所有形態 のマスタにデータが登録されていません";
        // The script fills the first and last entries of the full list, so the message must join
        // just the two in the middle, with one separator and none left over at either end.
        QTest::newRow("地目 and 所有者 empty")
            << "INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES (1,1,1,1,1,'x');"
               "INSERT INTO 所有形態マスタ (CODE,所有形態) VALUES (1,'x')"
            << "地目、所有者 のマスタにデータが登録されていません";
        QTest::newRow("none empty")
            << "INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES (1,1,1,1,1,'x');"
               "INSERT INTO 所有形態マスタ (CODE,所有形態) VALUES (1,'x');"
               "INSERT INTO 地目マスタ (CODE,地目名) VALUES ('01','田');"
               "INSERT INTO 所有者マスタ (CODE,名前) VALUES (1,'x')"
            << "";
    }
    void requireMastersJoinsTheEmptyOnes() {
        QFETCH(QString, fill);
        QFETCH(QString, text);
        fixture::StartedDb db;
        // The "all empty" row has no script and runs against the masters as the new database has
        // them.
        if (!fill.isEmpty()) MainConnection.executeScript(fill);
        QCOMPARE(menu->RequireMasters(), text.isEmpty());
        if (text.isEmpty()) {
            QVERIFY(ui::seam().msgLog.isEmpty());
        } else {
            QCOMPARE(ui::seam().msgLog.size(), 1);
            QCOMPARE(ui::seam().msgLog.first().text, text);
            QCOMPARE(ui::seam().msgLog.first().title, QString("マスタ未登録"));
            QCOMPARE(ui::seam().msgLog.first().icon(), int(ui::Exclamation));
        }
    }

    void exitAsksAndNoLeavesEverything() {
        fixture::StartedDb db;
        // Put there to show that answering No also leaves the PDF folder alone, not only the
        // windows and the connection.
        const QString pdfFolder = leaveKilledPdfSave(db);
        ProbeForm other;
        other.showModeless();
        // No real status is expected to be -1 here: it remains only if endApplication was not
        // called.
        int ended = -1;
        MainF::endApplication = [&](int s) { ended = s; };
        fixture::answerMessages(ui::No);
        menu->CSCmdBtn1_Click();
        const ui::MsgCall& m = ui::seam().msgLog.first();
        QCOMPARE(m.text, QString("システムを終了しますか ?"));
        QCOMPARE(m.title, QString("終了確認！"));
        QCOMPARE(m.buttons(), int(ui::YesNo));
        QCOMPARE(m.icon(), int(ui::Question));
        // Makes No the preselected answer, so Enter pressed by reflex does not end the program.
        QCOMPARE(m.defaultButton(), int(ui::DefaultButton2));
        QCOMPARE(ended, -1);
        QVERIFY(other.isLoaded());
        QVERIFY(MainConnection.isOpen());
        // Sorting by name fixes the order for the comparison. The extra parentheses keep the comma
        // in the braces from splitting the macro's arguments.
        QCOMPARE(QDir(pdfFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{".kolvane-4999999-Qw12Er.part", "一覧表.pdf"}));
        other.unload();
        MainF::endApplication = [](int) {};
    }

    void exitClosesWindowsConnectionAndTmpFiles() {
        fixture::StartedDb db;
        // Points the clean-up at the temporary database folder; the empty folder is set again at
        // the end so later tests do not inherit this one.
        SetAppFolder(db.folder());
        // Two files the exit must delete, whatever the case of the extension, and two it must
        // keep. TMP.keep would be lost if the match looked at the start of the name.
        for (const char* n : {"a.TMP", "b.tmp", "keep.txt", "TMP.keep"}) {
            QFile f(db.folder() + "/" + n);
            f.open(QIODevice::WriteOnly);
        }
        const QString pdfFolder = leaveKilledPdfSave(db);
        ProbeForm other;
        other.showModeless();
        int ended = -1;
        MainF::endApplication = [&](int s) { ended = s; };
        fixture::answerMessages(ui::Yes);
        menu->CSCmdBtn1_Click();
        QCOMPARE(ended, 0);
        QCOMPARE(other.unloads, 1);
        QVERIFY(!other.isLoaded());
        QVERIFY(!MainConnection.isOpen());
        QStringList left = QDir(db.folder()).entryList(QDir::Files);
        QVERIFY(!left.contains("a.TMP"));
        QVERIFY(!left.contains("b.tmp"));
        QVERIFY(left.contains("keep.txt"));
        QVERIFY(left.contains("TMP.keep"));
        // The exit closes the database but must not remove its file.
        QVERIFY(left.contains("kolvane.db"));
        // The earlier listing takes in neither hidden files nor subfolders, so the PDF folder is
        // checked by itself: the .part file is gone and the finished PDF remains.
        QCOMPARE(QDir(pdfFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"一覧表.pdf"});
        SetAppFolder(QString());
        MainF::endApplication = [](int) {};
    }

    void windowManagerCloseAsksTheExitQuestion() {
        fixture::StartedDb db;
        // With No, the close must be refused; Yes would run the whole exit sequence.
        fixture::answerMessages(ui::No);
        menu->load();
        menu->show();
        menu->close();  // as Alt+F4 would
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog.first().title, QString("終了確認！"));
        QVERIFY(menu->isVisible());
        // Esc does nothing on a window without a control box.
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(menu->isVisible());
        // Still the one message from close(), so Esc neither hid the menu nor asked a second time.
        QCOMPARE(ui::seam().msgLog.size(), 1);
        // Calling close() here would bring the exit question up again; hide() sends no close
        // event.
        menu->hide();
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMainF)
#include "test_mainmenu.moc"
