/*
 * Supplies the texts, sizes and selection rules that make the shared SelectionWindow into this
 * print's condition window; a fresh spec is built for each window constructed.
 */
#include "listings/OwnerLedgerWindow.h"

namespace {
selection::WindowSpec ownerLedgerSpec() {
    selection::WindowSpec s;
    s.caption = QStringLiteral("土地所有者別調書（名寄簿)");
    // Copies the caption, so it has to follow the assignment above.
    s.title = s.caption;
    s.width = 6375;
    s.height = 5985;
    s.centredWhenCreated = true;
    s.settingsName = QStringLiteral("土地所有者別");
    s.emptyLevelFails = true;
    s.warnTitle = QStringLiteral("名寄簿印刷");
    s.rules = {selection::PanelFlavor::Listings, true, true};
    s.layout = {1710, 540, 315, 1065, 1605, 4110, 1605, 285, 1875, 3345, 375, 5460};
    s.buttonsTop = 5460;
    s.priLeft = 3735;
    s.endLeft = 4950;
    return s;
}
}  // namespace

CE土地所有者別調書::CE土地所有者別調書() : SelectionWindow(ownerLedgerSpec()) {}
