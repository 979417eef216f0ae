// Window frames: the title bars the windows ask the window manager for, and
// the minimising or maximising a window without those buttons undoes.
#include <QtTest>

#include "app/AboutBox.h"
#include "app/MainMenu.h"
#include "documents/RegisterCoverWindow.h"
#include "documents/SheetCoverWindow.h"
#include "documents/SurveySheetWindow.h"
#include "documents/SurveySignWindow.h"
#include "listings/CoOwnerListWindow.h"
#include "listings/OtherRightsWindow.h"
#include "listings/OwnerAddressWindow.h"
#include "listings/OwnerLedgerWindow.h"
#include "listings/RegisterWindow.h"
#include "masters/AddressMasterEditor.h"
#include "masters/FlatMasterEditor.h"
#include "masters/MasterMenu.h"
#include "parcels/AfterSurveyEditor.h"
#include "parcels/BeforeSurveyEditor.h"
#include "parcels/CoOwnerEditor.h"
#include "parcels/CoOwnerNames.h"
#include "parcels/OtherRightsEditor.h"
#include "parcels/OwnerPickList.h"
#include "services/PickList.h"
#include "witness/AreaLettersWindow.h"
#include "witness/PhraseEditor.h"
#include "witness/TargetParcelPicker.h"
#include "witness/WitnessLetterWindow.h"

// Lets a ui::Form* be a test data column, which QTest stores by metatype. It has to stand outside
// any namespace and before the first addColumn or QFETCH with the type.
Q_DECLARE_METATYPE(ui::Form*)

namespace {

// The mask of all title bar buttons. Comparing only these bits leaves out the window type and the
// other hints, which may differ from window to window.
constexpr Qt::WindowFlags kButtons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                     Qt::WindowContextHelpButtonHint;

}  // namespace

// Checks two sides of the same rule: the flags a window asks for, and what it does when its state
// is changed all the same. The windows are reached through instance() and shared by the slots, so
// a slot that shows one hides it again. None of them is loaded here.
class TestWindowFrames : public QObject {
    Q_OBJECT

    // Shows the window without loading it: only its frame is looked at.
    static void showBare(ui::Form* w) {
        w->show();
        // The window must really be on screen before its state is changed. A failure here leaves
        // only this helper; the calling slot goes on.
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

private slots:
    void titleBarsAskForTheirButtonsOnly_data() {
        // QTest wants the exact column type, so each row casts its window to ui::Form*. The rows
        // keep pointers, so the windows must live at least as long as the test runs.
        QTest::addColumn<ui::Form*>("window");
        QTest::addColumn<bool>("closeBox");
        // Closed only through their own "終了" (or "閉じる").
        QTest::newRow("main menu") << static_cast<ui::Form*>(&MainF::instance()) << false;
        QTest::newRow("pick list") << static_cast<ui::Form*>(&一覧フォーム::instance()) << false;
        QTest::newRow("master selection") << static_cast<ui::Form*>(&SelectM::instance()) << false;
        QTest::newRow("flat master editor") << static_cast<ui::Form*>(&MstEdit1::instance()) << false;
        QTest::newRow("address master editor") << static_cast<ui::Form*>(&MstEdit4::instance()) << false;
        QTest::newRow("co-owner editor") << static_cast<ui::Form*>(&EditKyoU::instance()) << false;
        QTest::newRow("other rights editor") << static_cast<ui::Form*>(&EditEtc::instance()) << false;
        QTest::newRow("survey signs") << static_cast<ui::Form*>(&CE一筆地調査標札::instance()) << false;
        QTest::newRow("survey sheets") << static_cast<ui::Form*>(&CE地籍調査票::instance()) << false;
        QTest::newRow("sheet cover") << static_cast<ui::Form*>(&CE地籍調査票綴::instance()) << false;
        QTest::newRow("register cover") << static_cast<ui::Form*>(&CE地籍簿表紙::instance()) << false;
        QTest::newRow("co-owner list") << static_cast<ui::Form*>(&CE共有者氏名表::instance()) << false;
        QTest::newRow("register") << static_cast<ui::Form*>(&CE地籍簿::instance()) << false;
        QTest::newRow("owner ledger") << static_cast<ui::Form*>(&CE土地所有者別調書::instance()) << false;
        QTest::newRow("other rights") << static_cast<ui::Form*>(&CEその他の権利::instance()) << false;
        QTest::newRow("owner addresses") << static_cast<ui::Form*>(&CE土地所有者一覧::instance()) << false;
        QTest::newRow("witness letter") << static_cast<ui::Form*>(&CE現地立会依頼書::instance()) << false;
        QTest::newRow("phrase editor") << static_cast<ui::Form*>(&現地立会定形文::instance()) << false;
        QTest::newRow("area letters") << static_cast<ui::Form*>(&CE地域単位現地立会依頼書::instance()) << false;
        QTest::newRow("target parcels") << static_cast<ui::Form*>(&一覧表示用フォーム2::instance()) << false;
        // A control box, but neither minimise nor maximise.
        QTest::newRow("about box") << static_cast<ui::Form*>(&frmAbout::instance()) << true;
        QTest::newRow("after-survey entry") << static_cast<ui::Form*>(&MstEdit5::instance()) << true;
        QTest::newRow("owner list") << static_cast<ui::Form*>(&SyoUL::instance()) << true;
        QTest::newRow("co-owner names") << static_cast<ui::Form*>(&ChkKyoU::instance()) << true;
    }
    void titleBarsAskForTheirButtonsOnly() {
        QFETCH(ui::Form*, window);
        QFETCH(bool, closeBox);
        const Qt::WindowFlags f = window->windowFlags();
        // Without CustomizeWindowHint Qt adds its default set of buttons to a window, and leaving
        // a button's flag out would not be enough to keep it off.
        QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(f.testFlag(Qt::WindowTitleHint));
        // A control box is the close button with its system menu.
        const Qt::WindowFlags controlBox = Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
        // An exact comparison, so an extra button fails as well as a missing one: with a close box
        // just the two controlBox bits may be set, otherwise none of the mask.
        QCOMPARE(f & kButtons, closeBox ? controlBox : Qt::WindowFlags());
    }

    // A window manager that shows the buttons anyway cannot hide a window
    // for good: with no task bar there would be no way back to it.
    void minimisingOrMaximisingIsUndone_data() {
        QTest::addColumn<ui::Form*>("window");
        // The state is passed as an int and turned back into Qt::WindowStates in the slot. The
        // main menu is tried both ways; the after-survey entry stands for the windows that do have
        // a close button.
        QTest::addColumn<int>("state");
        QTest::newRow("main menu minimised") << static_cast<ui::Form*>(&MainF::instance()) << int(Qt::WindowMinimized);
        QTest::newRow("main menu maximised") << static_cast<ui::Form*>(&MainF::instance()) << int(Qt::WindowMaximized);
        QTest::newRow("master editor minimised") << static_cast<ui::Form*>(&MstEdit1::instance())
                                                 << int(Qt::WindowMinimized);
        QTest::newRow("after-survey entry minimised") << static_cast<ui::Form*>(&MstEdit5::instance())
                                                      << int(Qt::WindowMinimized);
    }
    void minimisingOrMaximisingIsUndone() {
        QFETCH(ui::Form*, window);
        QFETCH(int, state);
        showBare(window);
        // Setting the state from code takes the place of a click on a button that the window
        // manager shows regardless.
        window->setWindowState(Qt::WindowStates(state));
        // The undoing may come only with a later event, so the check is repeated while events are
        // handled, until it holds or times out.
        QTRY_COMPARE(window->windowState(), Qt::WindowStates(Qt::WindowNoState));
        // The state alone is not enough: a window that was hidden would also report no minimised
        // state.
        QVERIFY(window->isVisible());
        // The next row may use the same window, as the two main menu rows do, and should find it
        // hidden.
        window->hide();
    }

    // The before-survey editor has its own minimise button: it stays minimised.
    void aWindowWithAMinimiseButtonStaysMinimised() {
        Mstedit2& w = Mstedit2::instance();
        showBare(&w);
        w.setWindowState(Qt::WindowMinimized);
        // A fixed wait instead of QTRY: the window is minimised at once, so a repeated check would
        // pass immediately and miss an undo that comes a moment later.
        QTest::qWait(50);
        QVERIFY(w.isMinimized());
        // Put back to normal before hiding, so the shared window does not open minimised the next
        // time it is shown.
        w.setWindowState(Qt::WindowNoState);
        w.hide();
    }
};

// Real windows are shown, so a full QApplication is needed here.
QTEST_MAIN(TestWindowFrames)
#include "test_windowframes.moc"
