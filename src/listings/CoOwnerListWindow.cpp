/*
 * Describes the co-owner list's window as a set of texts, rules and twips positions, from which
 * the shared selection window builds itself.
 */
#include "listings/CoOwnerListWindow.h"

namespace {
selection::WindowSpec coOwnerSpec() {
    selection::WindowSpec s;
    s.caption = QStringLiteral("共有者氏名表");
    s.title = QStringLiteral("共有者氏名表");
    s.width = 6315;
    s.height = 6120;
    s.settingsName = QStringLiteral("一筆地調査票札");
    s.endClearsOtherColumns = true;
    s.warnTitle = QStringLiteral("共有地氏名表印刷");
    // Choosing a 都道府県 or 市・郡 leaves the lists until a 町・村 is chosen.
    s.rules = {selection::PanelFlavor::PrintWindows, false, true};
    s.layout.comboLeft = 1710;
    s.layout.choLeft = 1005;
    s.layout.chkLeft = 4050;
    s.layout.lvLeft = 225;
    s.layout.lv2Left = 3285;
    s.layout.zclsLeft = 420;
    s.buttonsTop = 5550;
    // Has the same value as buttonsTop, 5550, which keeps both on one line; change the two
    // together.
    s.layout.zclsTop = 5550;
    s.priLeft = 3750;
    s.endLeft = 4965;
    return s;
}
}  // namespace

CE共有者氏名表::CE共有者氏名表() : SelectionWindow(coOwnerSpec()) {}
