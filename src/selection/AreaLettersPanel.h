#pragma once
// The selection panel of the area witness letters: 小字 of every ticked 大字
// in one list, whose row ticks are the only record of the chosen 小字. The
// window's print reads the ticks of Lv and Lv2 itself; there is no print list.

#include "selection/AreaSelectionPanel.h"

namespace selection {

class AreaLettersPanel : public AreaSelectionPanel {
public:
    explicit AreaLettersPanel(QWidget* host);

    static PanelLayout lettersLayout();

    void Lv_ItemCheck(int index) override;
    void Lv_ItemClick(int) override {}
    void Lv2_ItemCheck(int) override {}
    void Lv2_ItemClick(int) override {}
    void ChO_Click() override;
    void ChK_Click() override;

    // Ticks every 大字, lists every 小字 of them and ticks every 小字.
    void Lv2にリストをセットし全てチェックする();

    // Lv2 rebuilt from the ticked rows of Lv, in their order.
    void ListKoazaOfTickedOaza();
};

}  // namespace selection
