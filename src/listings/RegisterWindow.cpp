/*
 * Describes the print-condition window to its SelectionWindow base and adds two radio buttons for
 * the layout. The base constructor takes the specification before either button exists;
 * PrintSelected in the header later reads Op[1] to choose the variant.
 */
#include "listings/RegisterWindow.h"

#include "platform/ui/Ui.h"

namespace {
selection::WindowSpec registerSpec() {
    selection::WindowSpec s;
    s.caption = QStringLiteral("CE地籍簿");
    s.title = QStringLiteral("地籍簿案");
    s.width = 6240;
    s.height = 6915;
    s.centredWhenCreated = true;
    s.settingsName = QStringLiteral("地籍簿");
    s.endClearsOtherColumns = true;
    s.loadRollsBack = false;
    s.warnTitle = QStringLiteral("地籍簿印刷");
    // The register prints placeholder parcels, so their 小字 stay selectable.
    s.rules = {selection::PanelFlavor::PrintWindows, true, true};
    s.layout.zclsTop = 6195;
    s.buttonsTop = 6195;
    s.priLeft = 3735;
    s.endLeft = 4950;
    return s;
}
}  // namespace

CE地籍簿::CE地籍簿() : SelectionWindow(registerSpec()) {
    const char* texts[2] = {"字順に印刷", "異動理由毎に印刷"};
    for (int i = 0; i < 2; ++i) {
        Op[i] = new QRadioButton(QString::fromUtf8(texts[i]), this);
        // Offsets are in twips: the tops come out at 5475 and 5805.
        Op[i]->setGeometry(ui::tw(2340), ui::tw(5475 + 330 * i), ui::tw(2730), ui::tw(240));
        Op[i]->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true));
    }
    Op[0]->setChecked(true);
}
