// The panel as the windows carry it: lists in use, the remembered area, the
// ticks and switches, and the list of 小字 to print.
#include <QtTest>

#include "documents/SurveySheetWindow.h"
#include "documents/SurveySignWindow.h"
#include "listings/CoOwnerListWindow.h"
#include "listings/OwnerLedgerWindow.h"
#include "listings/RegisterWindow.h"
#include "platform/ui/Ui.h"
#include "selection/PanelFixture.h"
#include "services/Session.h"
#include "support/Fixture.h"

using selection::AreaSelectionPanel;

namespace {

// The two greys tell which path disabled a list: G192 appears when a switch is clicked on, G196
// when a list has nothing to offer or is shown again for a 大字 already marked. White goes with a
// usable list.
const QColor White(255, 255, 255), G196(196, 196, 196), G192(192, 192, 192);

// Gives each row as "code:name" plus "+" when ticked. 小字 3 of 本郷 has no name, so it reads "3:"
// and, once ticked, "3:+".
QStringList lvRows(const ui::CheckListView* lv) {
    QStringList out;
    for (int i = 0; i < lv->count(); ++i)
        out << lv->text(i) + ":" + lv->subText(i) + (lv->isChecked(i) ? "+" : "");
    return out;
}

// Reads the table itself rather than the screen, so it also sees 小字 of a 大字 not on show. Entries
// count from 1 up to runEnd(), and Selected is -1 for a tick and 0 for none. "2-3" is 小字 3 of 大字
// 2.
QStringList koazaRun(const selection::EntryTable<selection::KoazaEntry>& t, bool selectedOnly) {
    QStringList out;
    for (int i = 1; i < t.runEnd(); ++i)
        if (!selectedOnly || t[i].Selected == -1)
            out << QString("%1-%2").arg(t[i].OazaCode).arg(t[i].KoazaCode);
    return out;
}

// Runs the two steps in the order they depend on: the first copies the 小字 run into PrintEntries,
// the second drops from that copy what belongs to an unticked 大字. With 小字 2 of 本郷 ticked and 本郷
// then unticked, the result is empty while KoazaEntries still holds the tick.
QStringList printed(AreaSelectionPanel& p) {
    p.BuildPrintEntries();
    p.DeselectUntickedOaza();
    return koazaRun(p.PrintEntries, true);
}

// A window of each flavour: the signs' (print windows) or the statement's (listings).
std::unique_ptr<selection::SelectionWindow> panelWindow(bool listing) {
    if (listing) return std::make_unique<CE土地所有者別調書>();
    return std::make_unique<CE一筆地調査標札>();
}

}  // namespace

// Each test loads a window, drives it as a user would with toggles and clicks, and compares the
// rows on screen with the entry tables behind them. Lv row n is OazaEntries[n + 1]. Lv2 shows one
// 大字 at a time while KoazaEntries holds the whole 町・村 in one run, so row 0 of 新田 is
// KoazaEntries[4], after the three of 本郷.
class TestAreaSelectionPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

private slots:
    // Runs before every test and every data row, so changed 初期設定 rows and extra parcels never
    // reach the next one. The OK answer is set after the reset and stands ready for a test that
    // raises a message.
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        panelfixture::fill();
    }
    // The windows are locals of the test functions, so they are already destroyed when the
    // database goes, even after a failed comparison returns early.
    void cleanup() { db.reset(); }

    // The columns a, b and c are the stored codes of 都道府県, 市・郡 and 町・村. "chosen" is the resulting
    // area, with -1 for a level left unchosen, and "oaza" is the number of 大字 then listed.
    void restoreRememberedArea_data() {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<QVariant>("c");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("oaza");
        const QVariant null;
        // A stored -1, a null and an empty text all mean "nothing remembered" and lead to the
        // first item of each level.
        QTest::newRow("all -1: first items") << QVariant(-1) << QVariant(-1) << QVariant(-1) << "10/1/1" << 3;
        QTest::newRow("all empty: first items") << null << null << QVariant("") << "10/1/1" << 3;
        QTest::newRow("codes found") << QVariant(10) << QVariant(2) << QVariant(1) << "10/2/1" << 1;
        QTest::newRow("B -1 after a found code") << QVariant(10) << QVariant(2) << QVariant(-1) << "10/2/1" << 1;
        // A code that is no longer listed is not replaced by the first item. That level and those
        // below it stay unchosen, even where -1 is stored below it.
        QTest::newRow("都道府県 gone") << QVariant(99) << QVariant(-1) << QVariant(-1) << "-1/-1/-1" << 0;
        QTest::newRow("placeholder-only 都道府県") << QVariant(20) << QVariant(1) << QVariant(1) << "20/1/1" << 1;
        // The levels above the lost code keep their choice: 99 as 市・郡 gives 10/-1/-1, and 99 as
        // 町・村 gives 10/1/-1.
        QTest::newRow("市・郡 gone") << QVariant(10) << QVariant(99) << QVariant(1) << "10/-1/-1" << 0;
        QTest::newRow("町・村 gone") << QVariant(10) << QVariant(1) << QVariant(99) << "10/1/-1" << 0;
    }
    void restoreRememberedArea() {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(QVariant, c);
        QFETCH(QString, chosen);
        QFETCH(int, oaza);
        // The row must be written before load(), which reads the remembered area from it.
        panelfixture::setRow("一筆地調査票札", a, b, c);
        CE一筆地調査標札 w;
        w.load();
        auto area = w.chosenArea();
        QCOMPARE(QString("%1/%2/%3").arg(area.T).arg(area.S).arg(area.C), chosen);
        QCOMPARE(w.Lv->count(), oaza);
        QCOMPARE(w.OazaEntries.runLength(), oaza);
        // The whole-list switch and the clear button depend only on there being 大字 to act on. ChK
        // and Lv2 below stay disabled in every case, because no 大字 is ticked yet.
        QCOMPARE(w.ChO->isEnabled(), oaza > 0);
        QCOMPARE(w.CmdZCls->isEnabled(), oaza > 0);
        QVERIFY(!w.ChK->isEnabled());
        QVERIFY(!w.Lv2->isEnabled());
        QCOMPARE(w.CbC->Text().isEmpty(), area.C == -1);
        // A remembered code that has gone is passed over without a message, and the pointer is
        // back to normal after loading.
        QVERIFY(ui::seam().msgLog.isEmpty());
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
        // Nothing prints while no 町・村 is chosen, and nothing is said.
        w.CmdPri_Click();
        // The log is checked only for an area without 町・村; where one is chosen this test makes no
        // demand on it.
        if (area.C == -1) QVERIFY(ui::seam().msgLog.isEmpty());
        w.unload();
    }

    void listsHoldTheLevelsInUse() {
        // The lists hold every level a before-survey parcel uses, placeholder
        // parcels included (20 has placeholders only; 30 has no parcel).
        CE共有者氏名表 coOwners;
        coOwners.load();
        QCOMPARE(coOwners.CbT->count(), 2);
        QCOMPARE(coOwners.CbT->itemText(0), QString("10　群馬県"));
        QCOMPARE(coOwners.CbT->ItemData(0), 10);
        QCOMPARE(lvRows(coOwners.Lv), QStringList({"1:本郷", "2:新田", "3:空地"}));
        // 大字 3 is listed without 小字; 小字 3 of 大字 2 has placeholders only.
        QCOMPARE(koazaRun(coOwners.KoazaEntries, false), QStringList({"1-1", "1-2", "1-3", "2-1", "2-2", "2-3"}));
        // The master holds NULL for this name; the entry carries an empty text and keeps its place
        // in the run.
        QCOMPARE(coOwners.KoazaEntries[3].KoazaName, QString(""));
        QCOMPARE(coOwners.KoazaEntries[4].OazaName, QString("新田"));
        QCOMPARE(coOwners.OazaEntries[3].OazaName, QString("空地"));
        // The end marker sits one past the last entry: index 4 after three 大字, index 7 after six
        // 小字.
        QVERIFY(coOwners.OazaEntries[4].isEndMarker());
        QVERIFY(coOwners.KoazaEntries[7].isEndMarker());
        QVERIFY(coOwners.Lv->isEnabled());
        QCOMPARE(coOwners.Lv->backColor(), White);
        QCOMPARE(coOwners.Lv2->backColor(), G196);
        coOwners.unload();

        // So do the register, the signs and the survey sheets.
        CE地籍簿 reg;
        CE一筆地調査標札 signs;
        CE地籍調査票 sheets;
        // The casts give the braced list a single element type, without which the loop could not
        // deduce it from three different window classes.
        for (selection::SelectionWindow* w : {static_cast<selection::SelectionWindow*>(&reg),
                                              static_cast<selection::SelectionWindow*>(&signs),
                                              static_cast<selection::SelectionWindow*>(&sheets)}) {
            w->load();
            QCOMPARE(w->CbT->count(), 2);
            QCOMPARE(koazaRun(w->KoazaEntries, false), QStringList({"1-1", "1-2", "1-3", "2-1", "2-2", "2-3"}));
            w->unload();
        }
    }

    // Lv2 is only a view of the 大字 on show; the ticks live in KoazaEntries. That is why they
    // survive a change to another 大字 and even the unticking of their own.
    void koazaTicksFollowTheirOaza() {
        CE一筆地調査標札 w;
        w.load();
        w.Lv->userToggle(0);  // tick 本郷
        QCOMPARE(lvRows(w.Lv2), QStringList({"1:上", "2:下", "3:"}));
        QVERIFY(w.Lv2->isEnabled());
        QVERIFY(w.ChK->isEnabled());
        w.Lv2->userToggle(0);
        // Here a click anywhere on the row works like its check box, unlike in the area-letters
        // panel, where it changes nothing.
        w.Lv2->userClick(1);  // a click on the row ticks it too
        QCOMPARE(koazaRun(w.KoazaEntries, true), QStringList({"1-1", "1-2"}));
        w.Lv->userToggle(1);  // tick 新田: its 小字, unticked
        QCOMPARE(lvRows(w.Lv2), QStringList({"1:前", "2:後", "3:仮"}));
        QCOMPARE(w.CurrentOaza, 2);
        w.Lv->userClick(0);  // back to 本郷 with its ticks
        QCOMPARE(lvRows(w.Lv2), QStringList({"1:上+", "2:下+", "3:"}));
        w.Lv2->userClick(1);  // a second click unticks
        // The click clears only 下. 上 in entry 1 keeps its tick, which the list shows when 本郷 is
        // ticked again below.
        QCOMPARE(w.KoazaEntries[2].Selected, qint16(0));
        w.Lv->userToggle(0);  // untick 本郷: Lv2 empty, its ticks kept
        QCOMPARE(w.Lv2->count(), 0);
        QVERIFY(!w.Lv2->isEnabled());
        QVERIFY(!w.ChK->isEnabled());
        QCOMPARE(w.Lv2->backColor(), G196);
        w.Lv->userToggle(0);
        QCOMPARE(lvRows(w.Lv2), QStringList({"1:上+", "2:下", "3:"}));
        w.Lv->userClick(2);  // a click on an unticked 大字 empties Lv2
        QCOMPARE(w.Lv2->count(), 0);
        w.unload();
    }

    // "全小字を印刷" is stored per 大字 in AllKoaza, apart from the single ticks. The one check box shows
    // the flag of the 大字 on show, so it changes as the user moves between rows.
    void allKoazaSwitchBelongsToItsOaza() {
        CE一筆地調査標札 w;
        w.load();
        w.Lv->userToggle(0);
        // One single tick is set before the switch, to prove later that the switch neither spreads
        // to the rows nor wipes them.
        w.Lv2->userToggle(2);
        w.ChK->click();
        QCOMPARE(w.OazaEntries[1].AllKoaza, qint16(-1));
        QVERIFY(!w.Lv2->isEnabled());
        QCOMPARE(w.Lv2->backColor(), G192);
        w.Lv->userToggle(1);  // 新田: switch off, Lv2 usable
        QVERIFY(!w.ChK->isChecked());
        QVERIFY(w.Lv2->isEnabled());
        QCOMPARE(w.Lv2->backColor(), White);
        // Showing 新田 with the switch off must not clear the flag that 本郷 keeps.
        QCOMPARE(w.OazaEntries[1].AllKoaza, qint16(-1));
        w.Lv->userClick(0);  // 本郷 again: switch on, Lv2 greyed with its own ticks
        QVERIFY(w.ChK->isChecked());
        QVERIFY(!w.Lv2->isEnabled());
        QCOMPARE(w.Lv2->backColor(), G196);
        // All 小字 of 本郷 would print, yet only the row ticked by hand shows a tick: the flag is
        // never written into the rows.
        QCOMPARE(lvRows(w.Lv2), QStringList({"1:上", "2:下", "3:+"}));
        w.ChK->click();  // off again: the single ticks come back into play
        QCOMPARE(w.OazaEntries[1].AllKoaza, qint16(0));
        QVERIFY(w.Lv2->isEnabled());
        w.unload();
    }

    void allOazaSwitch() {
        CE一筆地調査標札 w;
        w.load();
        w.Lv->userToggle(0);
        w.ChO->click();
        QVERIFY(!w.Lv->isEnabled());
        QCOMPARE(w.Lv->backColor(), G192);
        QVERIFY(!w.Lv2->isEnabled());
        QCOMPARE(w.Lv2->backColor(), G192);
        QVERIFY(!w.ChK->isEnabled());
        // Only 本郷 was ticked by hand; the switch ticks the other two 大字 as well, and they stay
        // ticked when it goes off.
        QCOMPARE(lvRows(w.Lv), QStringList({"1:本郷+", "2:新田+", "3:空地+"}));
        // No 小字 is marked, although all of them would print. The print list works that out when it
        // is built, so the user's own ticks are not overwritten.
        QVERIFY(koazaRun(w.KoazaEntries, true).isEmpty());
        w.ChO->click();
        QVERIFY(w.Lv->isEnabled());
        QCOMPARE(w.Lv->backColor(), White);
        QCOMPARE(lvRows(w.Lv), QStringList({"1:本郷+", "2:新田+", "3:空地+"}));
        // 本郷 is still highlighted and ticked, so its 小字 become usable again.
        QVERIFY(w.Lv2->isEnabled());
        QVERIFY(w.ChK->isEnabled());
        w.unload();
    }

    // "全大字を印刷" off while the highlighted 大字 is marked "全小字を印刷": the
    // print windows make Lv2 usable, the listing windows keep it grey.
    void allOazaOffOverAnAllKoazaOaza_data() {
        QTest::addColumn<bool>("listing");
        QTest::addColumn<bool>("lv2Enabled");
        QTest::newRow("print window") << false << true;
        QTest::newRow("listing window") << true << false;
    }
    // ChK is clicked first so that 本郷 carries the flag, then ChO goes on and off. Both flavours
    // bring back the ticked switch and the three rows; they differ only in whether Lv2 can be
    // used.
    void allOazaOffOverAnAllKoazaOaza() {
        QFETCH(bool, listing);
        QFETCH(bool, lv2Enabled);
        auto w = panelWindow(listing);
        w->load();
        w->Lv->userToggle(0);
        w->ChK->click();
        w->ChO->click();
        w->ChO->click();
        QVERIFY(w->ChK->isEnabled());
        QVERIFY(w->ChK->isChecked());
        QCOMPARE(w->Lv2->isEnabled(), lv2Enabled);
        QCOMPARE(w->Lv2->count(), 3);
        w->unload();
    }

    // A click on an unticked 大字 keeps CurrentOaza on the 大字 shown before.
    // Turning "全大字を印刷" off then shows the highlighted 大字, so that
    // "全小字を印刷" acts on the 大字 the user sees, not on a hidden one.
    void allOazaOffShowsTheHighlightedOaza() {
        CE一筆地調査標札 w;
        w.load();
        w.Lv->userToggle(0);
        w.Lv->userClick(1);  // 新田, unticked
        // Row 1 is highlighted, but it is unticked, so the position remains on 本郷, entry 1.
        QCOMPARE(w.CurrentOaza, 1);
        w.ChO->click();
        w.ChO->click();
        // The switch has ticked 新田 in the meantime, so it can now be shown, and the position moves
        // to entry 2.
        QCOMPARE(w.CurrentOaza, 2);
        QCOMPARE(lvRows(w.Lv2), QStringList({"1:前", "2:後", "3:仮"}));
        QVERIFY(w.ChK->isEnabled());
        w.ChK->click();
        // The flag lands on the 大字 in view; had the position stayed at 1, 本郷 would have been
        // marked unseen.
        QCOMPARE(w.OazaEntries[2].AllKoaza, qint16(-1));
        QCOMPARE(w.OazaEntries[1].AllKoaza, qint16(0));
        w.unload();
    }

    // After "字選択をクリア" nothing is ticked; the print windows leave Lv2
    // usable when a switch was on, the listing windows grey it always.
    void clearButton_data() {
        QTest::addColumn<bool>("listing");
        QTest::addColumn<bool>("lv2Enabled");
        QTest::newRow("print window") << false << true;
        QTest::newRow("listing window") << true << false;
    }
    // Gives both 大字 something to lose: 本郷 a single tick and the flag, 新田 a single tick. The return
    // to 本郷 matters, because the switch must show ticked when the button is pressed for the print
    // windows to leave Lv2 usable.
    void clearButton() {
        QFETCH(bool, listing);
        QFETCH(bool, lv2Enabled);
        auto w = panelWindow(listing);
        w->load();
        w->Lv->userToggle(0);
        w->Lv2->userToggle(0);
        w->ChK->click();
        w->Lv->userToggle(1);
        w->Lv2->userToggle(1);
        w->Lv->userClick(0);  // 本郷 again: "全小字を印刷" shows ticked
        QVERIFY(w->ChK->isChecked());
        QVERIFY(w->HasPrintCondition());
        w->CmdZCls_Click();
        // Covers the entries as well as the screen: a flag or tick left on a 大字 no longer shown
        // would still count as a condition.
        QVERIFY(!w->HasPrintCondition());
        QCOMPARE(lvRows(w->Lv), QStringList({"1:本郷", "2:新田", "3:空地"}));
        QVERIFY(w->Lv->isEnabled());
        QCOMPARE(w->Lv->backColor(), White);
        QCOMPARE(w->Lv2->count(), 0);
        QCOMPARE(w->Lv2->isEnabled(), lv2Enabled);
        QCOMPARE(w->Lv2->backColor(), lv2Enabled ? White : G196);
        QVERIFY(!w->ChK->isChecked());
        QVERIFY(!w->ChK->isEnabled());
        QVERIFY(!w->ChO->isChecked());
        QVERIFY(w->ChO->isEnabled());
        QVERIFY(w->CmdZCls->isEnabled());
        // Clearing does not reset the position; it stays on the 大字 shown last, though Lv2 is now
        // empty.
        QCOMPARE(w->CurrentOaza, 1);
        w->unload();
    }

    // Another 都道府県 while "全大字を印刷" is on: every tick is forgotten; the
    // print windows' nested switch handling leaves the empty Lv usable.
    void areaChoiceForgetsTicks_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("lvEnabled");
        QTest::newRow("print window") << 0 << true;
        QTest::newRow("listing window") << 1 << false;
    }
    void areaChoiceForgetsTicks() {
        QFETCH(int, which);
        QFETCH(bool, lvEnabled);
        auto w = panelWindow(which == 1);
        w->load();
        w->Lv->userToggle(0);
        w->Lv2->userToggle(0);
        w->ChO->click();
        // Picks the 都道府県 that is already chosen. That still counts as a choice and empties
        // everything below it.
        w->CbT->SetListIndex(0);
        QCOMPARE(w->Lv->count(), 0);
        QCOMPARE(w->Lv->isEnabled(), lvEnabled);
        QCOMPARE(w->Lv->backColor(), lvEnabled ? White : G196);
        QVERIFY(!w->ChO->isChecked());
        QVERIFY(!w->ChO->isEnabled());
        QVERIFY(!w->CmdZCls->isEnabled());
        QCOMPARE(w->OazaEntries.runLength(), 0);
        QCOMPARE(w->KoazaEntries.runLength(), 0);
        // 市・郡 is filled anew with the two of 群馬県, but none is chosen, so 町・村 has nothing to list.
        QCOMPARE(w->CbS->count(), 2);
        QCOMPARE(w->CbC->count(), 0);
        QVERIFY(!w->HasPrintCondition());
        w->unload();
    }

    // This window drops its lists only when a 町・村 is chosen. In between, the old rows and ticks
    // stay visible although the area above them has changed, and the missing 町・村 is what keeps
    // them from being printed.
    void coOwnerListKeepsListsUntilATownIsChosen() {
        CE共有者氏名表 w;
        w.load();
        w.Lv->userToggle(0);
        w.Lv2->userToggle(0);
        w.CbT->SetListIndex(0);
        QCOMPARE(lvRows(w.Lv), QStringList({"1:本郷+", "2:新田", "3:空地"}));
        QCOMPARE(w.Lv2->count(), 3);
        QCOMPARE(koazaRun(w.KoazaEntries, true), QStringList({"1-1"}));
        QCOMPARE(w.CbC->count(), 0);
        w.CmdPri_Click();  // no 町・村: nothing
        QVERIFY(ui::seam().msgLog.isEmpty());
        // 高崎市 alone changes nothing in Lv; its only 町・村, 東町, brings in the single 大字 南 and drops
        // the old ticks.
        w.CbS->SetListIndex(1);
        w.CbC->SetListIndex(0);  // 東町: reset and reload
        QCOMPARE(lvRows(w.Lv), QStringList({"1:南"}));
        QCOMPARE(w.Lv2->count(), 0);
        QVERIFY(koazaRun(w.KoazaEntries, true).isEmpty());
        w.unload();
    }

    // "condition" and "selected" are separate answers. A tick or flag left under an unticked 大字
    // satisfies the condition but yields an empty list, and a ticked 大字 without any 小字 satisfies
    // neither.
    void printList_data() {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<bool>("condition");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("nothing ticked") << 0 << false << QStringList();
        QTest::newRow("全大字 on") << 1 << true << QStringList({"1-1", "1-2", "1-3", "2-1", "2-2", "2-3"});
        // The switch leaves all three 大字 ticked, but a ticked 大字 prints only its marked 小字, so
        // just 1-2 remains.
        QTest::newRow("全大字 on and off again") << 2 << true << QStringList({"1-2"});
        QTest::newRow("ticked 小字") << 3 << true << QStringList({"1-2"});
        QTest::newRow("小字 of an unticked 大字") << 4 << true << QStringList();
        QTest::newRow("全小字 of a ticked 大字") << 5 << true << QStringList({"1-1", "1-2", "1-3"});
        QTest::newRow("全小字 of an unticked 大字") << 6 << true << QStringList();
        QTest::newRow("ticked 大字 alone") << 7 << false << QStringList();
        // The flag of one 大字 and the single ticks of another add up: all three of 本郷, then 後 of
        // 新田.
        QTest::newRow("全小字 and a 小字 elsewhere") << 8 << true << QStringList({"1-1", "1-2", "1-3", "2-2"});
    }
    void printList() {
        QFETCH(int, scenario);
        QFETCH(bool, condition);
        QFETCH(QStringList, selected);
        CE一筆地調査標札 w;
        w.load();
        switch (scenario) {
        case 1: w.ChO->click(); break;
        case 2: w.Lv->userToggle(0); w.Lv2->userToggle(1); w.ChO->click(); w.ChO->click(); break;
        case 3: w.Lv->userToggle(0); w.Lv2->userToggle(1); break;
        case 4: w.Lv->userToggle(0); w.Lv2->userToggle(1); w.Lv->userToggle(0); break;
        case 5: w.Lv->userToggle(0); w.ChK->click(); break;
        case 6: w.Lv->userToggle(0); w.ChK->click(); w.Lv->userToggle(0); break;
        case 7: w.Lv->userToggle(0); break;
        case 8: w.Lv->userToggle(0); w.ChK->click(); w.Lv->userToggle(1); w.Lv2->userToggle(1); break;
        default: break;
        }
        QCOMPARE(w.HasPrintCondition(), condition);
        // Both snapshots are taken before the list is built, to show that printing changes neither
        // the entries nor the rows.
        const auto koazaBefore = koazaRun(w.KoazaEntries, true);
        const QStringList lvBefore = lvRows(w.Lv);
        QCOMPARE(printed(w), selected);
        // The whole run is copied, in order, and nothing beyond it.
        QCOMPARE(koazaRun(w.PrintEntries, false), koazaRun(w.KoazaEntries, false));
        // The copy ends at the same index as its source, 7 for this area, so no entry left from a
        // longer earlier run could be read.
        QVERIFY(w.PrintEntries[w.KoazaEntries.runEnd()].isEndMarker());
        // The selection survives the print, and a second print gives the same list.
        QCOMPARE(koazaRun(w.KoazaEntries, true), koazaBefore);
        QCOMPARE(lvRows(w.Lv), lvBefore);
        // Repeats the build on the same window: what the first run deselected in its copy must not
        // carry over.
        QCOMPARE(printed(w), selected);
        w.unload();
    }

    void moreThan3000AreRefusedWithAWarning() {
        // One transaction holds all 12,000 inserts, which spares a commit for each of them.
        GuardedTransaction([] {
            // Codes 2 to 3001 are 3000 new 大字; with 西, already in 北町, that makes 3001, one over
            // the limit. The 小字 of 西 reach 3001 in the same way, with 川 as the first.
            for (int o = 2; o <= 3001; ++o) {
                MainConnection.execute("INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES (10,1,2,?,?)",
                                       {o, QString("大字%1").arg(o)});
                // Each new code needs a parcel as well as a master row, since the lists hold only
                // levels in use.
                MainConnection.execute(
                    "INSERT INTO 筆属性調査前 (都道府県,市・郡,町・村,大字,小字,地番) VALUES (10,1,2,?,1,'1')", {o});
            }
            for (int k = 2; k <= 3001; ++k) {
                MainConnection.execute("INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES (10,1,2,1,?,'x')", {k});
                MainConnection.execute(
                    "INSERT INTO 筆属性調査前 (都道府県,市・郡,町・村,大字,小字,地番) VALUES (10,1,2,1,?,'1')", {k});
            }
        });
        panelfixture::setRow("一筆地調査票札", 10, 1, 2);
        CE一筆地調査標札 w;
        w.load();
        QCOMPARE(w.Lv->count(), 3000);
        QCOMPARE(w.OazaEntries.runLength(), 3000);
        QCOMPARE(w.KoazaEntries.runLength(), 3000);
        // Both tables are over the limit, but the user is warned once. The first 3000 of each are
        // kept and stay usable.
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QVERIFY(ui::seam().msgLog.first().text.contains("3000件を超えています"));
        QCOMPARE(ui::seam().msgLog.first().icon(), int(ui::Exclamation));
        QCOMPARE(ui::seam().msgLog.first().title, QString("一筆地調査標礼"));
        w.ChO->click();
        // Every 小字 kept belongs to 西, the first 大字, so none is lost with the 大字 that was cut off,
        // and the full 3000 are printed.
        QCOMPARE(printed(w).size(), 3000);
        w.unload();
    }
};

QTEST_MAIN(TestAreaSelectionPanel)
#include "test_areaselectionpanel.moc"
