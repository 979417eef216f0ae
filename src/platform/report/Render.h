#pragma once
// Drawing the page model with QPainter: on the screen, to a printer, to PDF.
// The painter's unit is the twip: whoever sets the painter up scales it so.

#include "platform/report/Output.h"
#include "platform/report/PdfText.h"
#include "platform/report/Report.h"

#include <QFont>
#include <QHash>
#include <QPair>
#include <memory>

class QPainter;

namespace report {

// The font of a text style for a painter whose unit is the twip: the
// Windows name mapped to the installed font, sized in pixels (one pixel a
// twip) so that it keeps its size whatever the device's resolution.
QFont twipsFont(const TextStyle& style);

// The fonts of the text styles drawn so far, kept from one page to the next
// of the same document (its primitives' styles are the document's own).
class PageFonts {
public:
    // The font a text primitive is drawn in.
    const QFont& of(const Primitive& p);
    // Where set, the texts drawn note their characters outside the first
    // plane there, for the PDF's text.
    OutsideBmpText* outsideBmp = nullptr;

private:
    const QFont& ofKey(const TextStyle& style);
    QHash<const TextStyle*, const QFont*> byStyle_;
    // The fonts of texts shrunk to fit, by their style and size in pixels.
    QHash<QPair<const TextStyle*, int>, const QFont*> shrunk_;
    // Each font held on its own, so that the pointers above stay valid as
    // fonts are added.
    QHash<QString, std::shared_ptr<QFont>> byKey_;
};

// Draws one page. The painter's unit must be the twip, with (0, 0) at the
// top left of the paper.
void renderPage(QPainter& painter, const Document& doc, int page);
void renderPage(QPainter& painter, const Document& doc, int page, PageFonts& fonts);
void renderPrimitives(QPainter& painter, const QVector<Primitive>& items);
void renderPrimitives(QPainter& painter, const QVector<Primitive>& items, PageFonts& fonts);

}  // namespace report
