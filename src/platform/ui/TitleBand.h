#pragma once
// The light green title band across the top of the print-condition windows.

#include <QLabel>
#include <QString>

namespace ui {

// Adds the band (the window's width, `heightTwips` high) with its title
// centred in ＭＳ Ｐ明朝 11.25 pt bold; returns the title label, whose parent
// is the band.
QLabel* addTitleBand(QWidget* window, int heightTwips, const QString& title);

}  // namespace ui
