#pragma once
// The text layer of a PDF keeps the characters outside the first plane of
// Unicode (𠮷 U+20BB7, 𠮟 U+20B9F and the others of family registers and
// resident records). Qt draws them from the right font, but the map from its
// embedded glyphs back to characters (a font's ToUnicode) covers the first
// plane only, so a text copied or searched in the PDF would lack them.
//
// While the pages are drawn, what each font drew of such characters is noted
// in the order first drawn: Qt numbers a font's glyphs in that order, so the
// glyphs its map leaves out are exactly these, in the same order. Once the
// file is written, an update that completes those maps is appended to it
// (an incremental update: every byte Qt wrote stays as it was, and a file
// without such characters gets nothing).

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <QVector>

class QFont;
class QIODevice;

namespace report {

// Whether a text has a character outside the first plane.
inline bool hasOutsideBmp(const QString& text) {
    for (QChar c : text)
        if (c.isHighSurrogate()) return true;
    return false;
}

class OutsideBmpText {
public:
    // The characters of a font's glyphs outside the first plane, one a
    // glyph, in the order first drawn.
    struct Face {
        QVector<char32_t> chars;
        QSet<quint32> glyphs;
    };

    // Notes the characters outside the first plane of a text drawn in
    // `font`, each under the font that has it (its own, or the fallback).
    void note(const QFont& font, const QString& text);
    bool isEmpty() const { return faces_.isEmpty(); }
    // The faces noted, by the name the PDF gives the font.
    const QHash<QByteArray, Face>& faces() const { return faces_; }

    // Appends the update to the complete PDF in `file`, open for reading and
    // writing. False when the update could not be written.
    bool appendTo(QIODevice& file) const;

private:
    const QRawFont& rawOf(const QFont& font);
    QHash<QByteArray, Face> faces_;
    QHash<QString, QRawFont> raw_;   // by the font's key
    QRawFont fallback_;
};

// The incremental update that completes the character maps of the noted
// fonts of `pdf`, as Qt writes a PDF; empty when there is nothing to
// complete. A font whose glyphs do not match what was noted is left alone.
QByteArray outsideBmpUpdate(const QByteArray& pdf, const QHash<QByteArray, OutsideBmpText::Face>& faces);

}  // namespace report
