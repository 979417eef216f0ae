/*
 * Builds the band from plain child widgets placed by fixed geometry, with no layout: its width is
 * the window's at the moment of the call, so the window must be sized first.
 */
#include "platform/ui/TitleBand.h"

#include <QPalette>

#include "platform/ui/Ui.h"

namespace ui {

QLabel* addTitleBand(QWidget* window, int heightTwips, const QString& title) {
    auto* band = new QWidget(window);
    band->setGeometry(0, 0, window->width(), ui::tw(heightTwips));
    // A plain child widget paints no background of its own, so the palette colour would not show
    // without this.
    band->setAutoFillBackground(true);
    QPalette p = band->palette();
    p.setColor(QPalette::Window, QColor(192, 255, 192));
    band->setPalette(p);
    auto* label = new QLabel(title, band);
    label->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true));
    label->setGeometry(0, 0, band->width(), band->height());
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace ui
