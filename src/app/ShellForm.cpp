/*
 * Sizes the window before placing its button, because the button is positioned back from the
 * resulting width and height.
 */
#include "app/ShellForm.h"

#include "platform/ui/Ui.h"

ShellForm::ShellForm(const QString& caption, int widthTwips, int heightTwips) {
    setWindowTitle(caption);
    setTwipsSize(widthTwips, heightTwips);
    CmdEnd = new QPushButton(QStringLiteral("終了"), this);
    CmdEnd->setGeometry(width() - ui::tw(1400), height() - ui::tw(700), ui::tw(1200), ui::tw(450));
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });
}
