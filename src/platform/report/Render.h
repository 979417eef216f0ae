#pragma once
// Drawing the page model with QPainter: on the screen, to a printer, to PDF.
// The painter's unit is the twip: whoever sets the painter up scales it so.

#include "platform/report/Report.h"

#include <QFont>

class QPainter;
class QPrinter;

namespace report {

// The font of a text style for a painter whose unit is the twip: the
// Windows name mapped to the installed font, sized in pixels (one pixel a
// twip) so that it keeps its size whatever the device's resolution.
QFont twipsFont(const TextStyle& style);

// Draws one page. The painter's unit must be the twip, with (0, 0) at the
// top left of the paper.
void renderPage(QPainter& painter, const Document& doc, int page);
void renderPrimitives(QPainter& painter, const QVector<Primitive>& items);

// Writes every page to a PDF file; false when the file cannot be written.
bool exportPdf(const Document& doc, const QString& path);

// Sets the printer to the document's paper and orientation with no margins.
void preparePrinter(const Document& doc, QPrinter& printer);
// Prints the pages fromPage..toPage (1-based; 0, 0 for all) on a prepared printer.
bool printDocument(const Document& doc, QPrinter& printer, int fromPage = 0, int toPage = 0);

}  // namespace report
