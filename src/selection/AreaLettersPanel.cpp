/*
 * Fills Lv2 from all ticked rows of Lv at once, where the base panel shows the 小字 of one 大字. A
 * tick in Lv rebuilds the whole list from KoazaEntries, moving CurrentOaza from one ticked 大字 to
 * the next. Both print-all switches also tick rows of Lv2 when they are turned on.
 */
#include "selection/AreaLettersPanel.h"

namespace selection {

PanelLayout AreaLettersPanel::lettersLayout() {
    // Positional, in the field order of PanelLayout: Lv runs from 90 to 90 + 2850 = 2940, and Lv2
    // starts at 3135.
    return PanelLayout{1530, 555, 315, 870, 1695, 3915, 1695, 90, 1965, 3135, 285, 7170};
}

AreaLettersPanel::AreaLettersPanel(QWidget* host)
    : AreaSelectionPanel(host, PanelRules{PanelFlavor::Listings, true, true}, lettersLayout()) {
    // Lv2 holds the 小字 of every ticked 大字, so there is no single 大字 to follow.
    followHighlightOnAllOff_ = false;
}

void AreaLettersPanel::Lv_ItemCheck(int) { ListKoazaOfTickedOaza(); }

void AreaLettersPanel::ListKoazaOfTickedOaza() {
    Lv2->clearItems();
    for (int r = 0; r < Lv->count(); ++r) {
        if (!Lv->isChecked(r)) continue;
        Lv->setSelectedIndex(r);
        // Set before setSwitch below, whose ChK_Click writes AllKoaza for CurrentOaza. The code of
        // the last ticked row remains afterwards.
        CurrentOaza = Lv->text(r).toInt();
        setListState(Lv2, true, White);
        ChK->setEnabled(true);
        const int end = KoazaEntries.runEnd();
        for (int i = 1; i < end; ++i) {
            const KoazaEntry& k = KoazaEntries[i];
            if (k.OazaCode != CurrentOaza) continue;
            const int row = Lv2->addItem(QString::number(k.KoazaCode), {k.KoazaName});
            Lv2->setChecked(row, k.Selected == -1);
        }
        const int o = findOaza(CurrentOaza, false);
        if (o < 0) continue;
        setSwitch(ChK, OazaEntries[o].AllKoaza == -1);
        if (ChK->isChecked()) setListState(Lv2, false, Grey196);
    }
}

void AreaLettersPanel::Lv2にリストをセットし全てチェックする() {
    for (int r = 0; r < Lv->count(); ++r) Lv->setChecked(r, true);
    ListKoazaOfTickedOaza();
    for (int r = 0; r < Lv2->count(); ++r) Lv2->setChecked(r, true);
}

void AreaLettersPanel::ChK_Click() {
    const bool on = ChK->isChecked();
    if (on)
        for (int r = 0; r < Lv2->count(); ++r) Lv2->setChecked(r, true);
    setListState(Lv2, !on, on ? Grey192 : White);
    const int o = findOaza(CurrentOaza, true);
    if (o >= 0) OazaEntries[o].AllKoaza = on ? -1 : 0;
}

void AreaLettersPanel::ChO_Click() {
    if (!ChO->isChecked()) {
        allOazaOff();
        return;
    }
    for (int r = 0; r < Lv->count(); ++r) Lv->setChecked(r, true);
    Lv2にリストをセットし全てチェックする();
    // Done after the refill, because ListKoazaOfTickedOaza enables Lv2 and ChK again for a ticked
    // 大字.
    setListState(Lv, false, Grey192);
    setListState(Lv2, false, Grey192);
    ChK->setEnabled(false);
}

}  // namespace selection
