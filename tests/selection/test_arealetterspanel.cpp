// The area-letters panel: one 小字 list for every ticked 大字, whose row
// ticks are the only record of the chosen 小字.
#include <QtTest>

#include "platform/ui/Ui.h"
#include "selection/AreaLettersPanel.h"
#include "selection/PanelFixture.h"
#include "support/Fixture.h"

namespace {
// Gives each row as its text plus "+" when ticked. The row name is left out, so 小字 1 of 本郷 and 小字
// 1 of 新田 both read "1" and only their order tells them apart.
QStringList rows(const ui::CheckListView* lv) {
    QStringList out;
    for (int i = 0; i < lv->count(); ++i) out << lv->text(i) + (lv->isChecked(i) ? "+" : "");
    return out;
}
}  // namespace

class TestAreaLettersPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    // host, a QWidget, deletes whatever children it still has, so cleanup() must drop the panel
    // before it.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<selection::AreaLettersPanel> p;

private slots:
    void init() {
        fixture::resetSeam();
        db = std::make_unique<fixture::StartedDb>();
        panelfixture::fill();
        host = std::make_unique<QWidget>();
        p = std::make_unique<selection::AreaLettersPanel>(host.get());
        p->FillCbT();
        // With three -1 codes the panel opens on the first items, 群馬県, 前橋市 and 中央町, so Lv starts
        // with three unticked 大字.
        p->RestoreArea(-1, -1, -1);
    }
    void cleanup() {
        p.reset();
        host.reset();
        db.reset();
    }

    void listsTheKoazaOfEveryTickedOaza() {
        // The letters print placeholder parcels too, so their 小字 are listed.
        QCOMPARE(p->CbT->count(), 2);
        QCOMPARE(rows(p->Lv), QStringList({"1", "2", "3"}));
        p->Lv->userToggle(1);
        QCOMPARE(rows(p->Lv2), QStringList({"1", "2", "3"}));
        QVERIFY(p->Lv2->isEnabled());
        QVERIFY(p->ChK->isEnabled());
        p->Lv2->userToggle(0);
        p->Lv2->userClick(1);  // no row handling: a click changes nothing
        QCOMPARE(rows(p->Lv2), QStringList({"1+", "2", "3"}));
        p->Lv->userToggle(0);  // 本郷 comes first; the hand tick is gone
        QCOMPARE(rows(p->Lv2), QStringList({"1", "2", "3", "1", "2", "3"}));
        // 本郷 was ticked last, yet the position stays on 新田, the lowest ticked row. CurrentOaza
        // counts from 1 and selectedIndex from 0, so 2 and 1 mean the same 大字.
        QCOMPARE(p->CurrentOaza, 2);
        QCOMPARE(p->Lv->selectedIndex(), 1);
        // The entries never learn of a hand tick, so refilling Lv2 has nothing to restore it from.
        for (int i = 1; i < p->KoazaEntries.runEnd(); ++i) QCOMPARE(p->KoazaEntries[i].Selected, qint16(0));
        p->Lv->userToggle(0);
        p->Lv->userToggle(1);  // none ticked: Lv2 empty, states kept
        QCOMPARE(p->Lv2->count(), 0);
        QVERIFY(p->Lv2->isEnabled());
        QVERIFY(p->ChK->isEnabled());
        p->Lv->userToggle(2);  // 空地: no 小字 in the master
        QCOMPARE(p->Lv2->count(), 0);
    }

    // The switch covers every ticked 大字 at once: three rows of 本郷 and three of 新田 make six.
    // Turning it off only makes Lv2 usable again; the row ticks stay.
    void allKoazaTicksEveryRowShown() {
        p->Lv->userToggle(0);
        p->Lv->userToggle(1);
        p->ChK->click();
        for (int i = 0; i < p->Lv2->count(); ++i) QVERIFY(p->Lv2->isChecked(i));
        QCOMPARE(p->Lv2->count(), 6);
        QVERIFY(!p->Lv2->isEnabled());
        QCOMPARE(p->Lv2->backColor(), QColor(192, 192, 192));
        QCOMPARE(p->OazaEntries[2].AllKoaza, qint16(-1));
        p->ChK->click();
        QVERIFY(p->Lv2->isEnabled());
        for (int i = 0; i < p->Lv2->count(); ++i) QVERIFY(p->Lv2->isChecked(i));
    }

    void allOazaTicksEverything() {
        p->ChO->click();
        QCOMPARE(rows(p->Lv), QStringList({"1+", "2+", "3+"}));
        // 空地 is ticked too but adds no rows, so six remain. The position ends on it all the same,
        // as the last ticked 大字.
        QCOMPARE(rows(p->Lv2), QStringList({"1+", "2+", "3+", "1+", "2+", "3+"}));
        QVERIFY(!p->Lv->isEnabled());
        QVERIFY(!p->Lv2->isEnabled());
        QVERIFY(!p->ChK->isEnabled());
        QCOMPARE(p->Lv->selectedIndex(), 2);
        QCOMPARE(p->CurrentOaza, 3);
        p->ChO->click();
        QVERIFY(p->Lv->isEnabled());
        QCOMPARE(rows(p->Lv), QStringList({"1+", "2+", "3+"}));
        // Turning the switch off left every tick in place; only the clear button removes them, and
        // it leaves Lv2 empty and disabled.
        p->CmdZCls_Click();
        QCOMPARE(rows(p->Lv), QStringList({"1", "2", "3"}));
        QCOMPARE(p->Lv2->count(), 0);
        QVERIFY(!p->Lv2->isEnabled());
    }
};

QTEST_MAIN(TestAreaLettersPanel)
#include "test_arealetterspanel.moc"
