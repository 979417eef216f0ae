#pragma once
// Drawing the page model with QPainter: on the screen, to a printer, to PDF.
// The painter's unit is the twip: whoever sets the painter up scales it so.

#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QFont>

class QPainter;

namespace report {

// The font of a text style for a painter whose unit is the twip: the
// Windows name mapped to the installed font, sized in pixels (one pixel a
// twip) so that it keeps its size whatever the device's resolution.
QFont twipsFont(const TextStyle& style);

// Draws one page. The painter's unit must be the twip, with (0, 0) at the
// top left of the paper.
void renderPage(QPainter& painter, const Document& doc, int page);
void renderPrimitives(QPainter& painter, const QVector<Primitive>& items);

}  // namespace report
