/*
 * Describes the window of the other-rights list, its texts, rules and positions, for the shared
 * selection window to build.
 */
#include "listings/OtherRightsWindow.h"

namespace {
selection::WindowSpec otherRightsSpec() {
    selection::WindowSpec s;
    s.caption = QStringLiteral("所有権以外の権利情報");
    s.title = s.caption;
    s.titleCentred = false;
    s.width = 6150;
    s.height = 6165;
    s.settingsName = QStringLiteral("その他の権利");
    s.loadRollsBack = true;
    s.emptyLevelFails = true;
    s.warnTitle = QStringLiteral("所有権以外の権利情報");
    s.rules = {selection::PanelFlavor::Listings, true, true};
    // The values are matched by position to the members of the layout struct, so their order must
    // follow its declaration.
    s.layout = {1530, 555, 315, 900, 1665, 3945, 1665, 120, 1935, 3180, 285, 5595};
    s.buttonsTop = 5595;
    s.priLeft = 3675;
    s.endLeft = 4890;
    return s;
}
}  // namespace

CEその他の権利::CEその他の権利() : SelectionWindow(otherRightsSpec()) {}
