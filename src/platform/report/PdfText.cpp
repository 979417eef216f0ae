/*
 * Makes characters beyond U+FFFF in a finished PDF searchable and copyable by completing the
 * character maps of its fonts. While pages are drawn, note collects such characters for each font
 * in order of first use. Afterwards appendTo reads the file back, and outsideBmpUpdate finds the
 * glyphs without a mapping and pairs them with the noted characters by position. The result is
 * appended as an incremental update, leaving the existing bytes untouched. The pairing holds only
 * if text is noted in the order it is drawn, and a font whose counts differ is left alone.
 */
#include "platform/report/PdfText.h"

#include "platform/ui/Ui.h"

#include <QFont>
#include <QIODevice>
#include <QRegularExpression>
#include <algorithm>

namespace report {

// ------------------------------------------------------------------ noting

namespace {

// The name a PDF written by Qt gives a font: its PostScript name, which for
// the fonts in use is the family without blanks.
QByteArray pdfFontName(const QRawFont& raw) {
    return raw.familyName().remove(QLatin1Char(' ')).toLatin1();
}

}  // namespace

// Converts each distinct QFont once and finds it again by its key.
const QRawFont& OutsideBmpText::rawOf(const QFont& font) {
    const QString key = font.key();
    auto it = raw_.find(key);
    if (it == raw_.end()) it = raw_.insert(key, QRawFont::fromFont(font));
    return *it;
}

void OutsideBmpText::note(const QFont& font, const QString& text) {
    const QRawFont* own = nullptr;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        // Only a complete surrogate pair counts; a lone half is passed over. The extra step below
        // skips the low half of a pair.
        if (!text[i].isHighSurrogate() || !text[i + 1].isLowSurrogate()) continue;
        const char32_t c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        ++i;
        // Looked up at the first pair, so text without such characters costs no font conversion.
        if (!own) own = &rawOf(font);
        const QRawFont* raw = own;
        if (!raw->supportsCharacter(c)) {
            if (!fallback_.isValid()) {
                QFont f(ui::nameFallbackFamily());
                // Only glyph numbers and the family name are taken from the fallback, so the size
                // of the first caller serves later ones too. A font sized in points reports -1
                // here and gets 12.
                f.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() : 12);
                fallback_ = QRawFont::fromFont(f);
            }
            if (!fallback_.supportsCharacter(c)) continue;   // drawn by some other font, if any
            raw = &fallback_;
        }
        const QVector<quint32> glyph = raw->glyphIndexesForString(QString::fromUcs4(&c, 1));
        if (glyph.isEmpty()) continue;
        Face& face = faces_[pdfFontName(*raw)];
        // Duplicates are judged by glyph, not by character, because an embedded font holds a glyph
        // once. Of two characters that share a glyph, the first one noted is kept.
        if (face.glyphs.contains(glyph[0])) continue;
        face.glyphs.insert(glyph[0]);
        face.chars.push_back(c);
    }
}

// ------------------------------------------------------------------ the update

namespace {

// The objects of a PDF as Qt writes one: a single cross-reference table.
class PdfObjects {
public:
    // Reads the table that the last startxref points to. A return before the end leaves valid_
    // false, and the caller then adds nothing.
    explicit PdfObjects(const QByteArray& pdf) : pdf_(pdf) {
        const qsizetype sx = pdf.lastIndexOf("startxref");
        if (sx < 0) return;
        bool ok = false;
        // The 9 skips the keyword itself: from "startxref", a line with 5120 and "%%EOF", the
        // first line after trimming gives 5120.
        xref_ = pdf.mid(sx + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
        if (!ok || !pdf.mid(xref_).startsWith("xref")) return;
        qsizetype pos = pdf.indexOf('\n', xref_) + 1;
        // Subsections: "first count", then count entries of 20 bytes.
        for (;;) {
            const qsizetype eol = pdf.indexOf('\n', pos);
            if (eol < 0) return;
            const QList<QByteArray> head = pdf.mid(pos, eol - pos).trimmed().split(' ');
            // The line "trailer" is a single word and so ends the loop.
            if (head.size() != 2) break;
            const int first = head[0].toInt(), count = head[1].toInt();
            pos = eol + 1;
            for (int i = 0; i < count; ++i, pos += 20) {
                // An entry has a ten-digit offset, a blank, a five-digit generation and a blank,
                // which puts its type letter at index 17. Free entries, marked f, are not
                // recorded.
                const QByteArray e = pdf.mid(pos, 20);
                if (e.size() < 18) return;
                if (e[17] == 'n') offsets_.insert(first + i, e.left(10).toLongLong());
            }
            size_ = qMax(size_, first + count);
        }
        const qsizetype trailer = pdf.indexOf("trailer", pos);
        if (trailer < 0) return;
        const QByteArray t = pdf.mid(trailer, sx - trailer);
        root_ = ref(t, "/Root");
        info_ = ref(t, "/Info");
        valid_ = root_ > 0;
    }

    bool valid() const { return valid_; }
    int size() const { return size_; }
    qsizetype xref() const { return xref_; }
    int root() const { return root_; }
    int info() const { return info_; }
    QList<int> numbers() const { return offsets_.keys(); }

    // The object's dictionary (the text before its stream, if any).
    QByteArray dict(int n) const {
        // An unknown number gives an empty array, and ref gives 0 for empty text, so a chain of
        // lookups can run through a missing object without a check at each step.
        const qsizetype at = offsets_.value(n, -1);
        if (at < 0) return QByteArray();
        const qsizetype end = pdf_.indexOf("endobj", at);
        if (end < 0) return QByteArray();
        const QByteArray whole = pdf_.mid(at, end - at);
        const qsizetype stream = whole.indexOf("stream");
        return stream < 0 ? whole : whole.left(stream);
    }

    // The data of the object's stream, when it is stored uncompressed.
    QByteArray stream(int n) const {
        const QByteArray d = dict(n);
        if (d.isEmpty() || d.contains("/Filter")) return QByteArray();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("/Length (\\d+)")).match(QString::fromLatin1(d));
        if (!m.hasMatch()) return QByteArray();
        // The dictionary text stops just before the keyword, so its size plus 6 lands right after
        // "stream"; the line end that follows is not part of the data.
        qsizetype start = offsets_.value(n) + d.size() + 6;   // after "stream"
        if (pdf_.mid(start, 2) == "\r\n") start += 2;
        else if (pdf_.mid(start, 1) == "\n") start += 1;
        return pdf_.mid(start, m.captured(1).toLongLong());
    }

    // Returns the object number of the first reference after the key, or 0 when there is none. The
    // optional bracket lets "/DescendantFonts [7 0 R]" give 7.
    static int ref(const QByteArray& text, const char* key) {
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(QString::fromLatin1(key)) + QStringLiteral("\\s*\\[?\\s*(\\d+) 0 R"))
                .match(QString::fromLatin1(text));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }

private:
    // Held by reference, so the array must outlive this object.
    const QByteArray& pdf_;
    QHash<int, qsizetype> offsets_;
    qsizetype xref_ = -1;
    int size_ = 0, root_ = 0, info_ = 0;
    bool valid_ = false;
};

QByteArray hex4(uint v) { return QByteArray::number(v, 16).toUpper().rightJustified(4, '0'); }

// The glyphs a character map gives a character to.
QSet<int> mappedGlyphs(const QByteArray& cmap) {
    QSet<int> out;
    static const QRegularExpression range(QStringLiteral("<([0-9A-Fa-f]{1,4})>\\s*<([0-9A-Fa-f]{1,4})>\\s*[<\\[]"));
    const QString text = QString::fromLatin1(cmap);
    for (const QString& part : {QStringLiteral("beginbfrange"), QStringLiteral("beginbfchar")}) {
        const bool isRange = part == QLatin1String("beginbfrange");
        qsizetype at = 0;
        while ((at = text.indexOf(part, at)) >= 0) {
            const qsizetype end = text.indexOf(isRange ? QStringLiteral("endbfrange") : QStringLiteral("endbfchar"), at);
            const QString body = text.mid(at, end < 0 ? -1 : end - at);
            if (isRange) {
                for (auto m = range.globalMatch(body); m.hasNext();) {
                    const QRegularExpressionMatch r = m.next();
                    // Both ends belong to the range: "<0001> <0005> <0041>" marks glyphs 1 to 5 as
                    // mapped.
                    const int a = r.captured(1).toInt(nullptr, 16), b = r.captured(2).toInt(nullptr, 16);
                    for (int g = a; g <= b && b - a < 0x10000; ++g) out.insert(g);
                }
            } else {
                static const QRegularExpression one(QStringLiteral("<([0-9A-Fa-f]{1,4})>\\s*<[0-9A-Fa-f]+>"));
                for (auto m = one.globalMatch(body); m.hasNext();) out.insert(m.next().captured(1).toInt(nullptr, 16));
            }
            at = end < 0 ? text.size() : end;
        }
    }
    return out;
}

// How many glyphs the embedded font has: the bits of its CID set.
int glyphCount(const QByteArray& cidSet) {
    int n = 0;
    for (char b : cidSet) n += __builtin_popcount(uchar(b));
    return n;
}

// Writes the UTF-16 form that a character map expects: U+20BB7 becomes D842DFB7.
QByteArray utf16Hex(char32_t c) {
    const QString s = QString::fromUcs4(&c, 1);
    QByteArray out;
    for (QChar u : s) out += hex4(u.unicode());
    return out;
}

}  // namespace

QByteArray outsideBmpUpdate(const QByteArray& pdf, const QHash<QByteArray, OutsideBmpText::Face>& faces) {
    if (faces.isEmpty()) return QByteArray();
    const PdfObjects objects(pdf);
    if (!objects.valid()) return QByteArray();

    // Each noted font's character map, completed.
    QVector<QPair<int, QByteArray>> maps;
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]]+)"));
    QVector<QPair<QByteArray, QByteArray>> fonts;   // name, dictionary
    QHash<QByteArray, int> seen;   // fonts of one name: more than one is left alone
    for (int n : objects.numbers()) {
        const QByteArray d = objects.dict(n);
        if (!d.contains("/Subtype /Type0")) continue;
        const QByteArray name = baseFont.match(QString::fromLatin1(d)).captured(1).toLatin1();
        ++seen[name];
        fonts.push_back({name, d});
    }
    // A second pass, because the count for a name is complete only when all the fonts have been
    // seen.
    for (const auto& [name, d] : fonts) {
        const auto face = faces.constFind(name);
        if (face == faces.constEnd() || seen.value(name) != 1) continue;
        // The glyph count lies three references away: from the font to its descendant, to the
        // descriptor, to the CID set.
        const int toUnicode = PdfObjects::ref(d, "/ToUnicode");
        const int descendant = PdfObjects::ref(d, "/DescendantFonts");
        const int descriptor = PdfObjects::ref(objects.dict(descendant), "/FontDescriptor");
        const int cidSet = PdfObjects::ref(objects.dict(descriptor), "/CIDSet");
        const QByteArray cmap = objects.stream(toUnicode);
        const int count = glyphCount(objects.stream(cidSet));
        const qsizetype endCmap = cmap.indexOf("endcmap");
        if (!toUnicode || cmap.isEmpty() || count == 0 || endCmap < 0) continue;
        const QSet<int> mapped = mappedGlyphs(cmap);
        QVector<int> missing;
        // Glyph 0 is the placeholder for missing characters and has no text. With 11 glyphs and 1
        // to 8 mapped, 9 and 10 are missing, and exactly two noted characters must be there to
        // take them in that order.
        for (int g = 1; g < count; ++g)
            if (!mapped.contains(g)) missing.push_back(g);
        if (missing.size() != face->chars.size()) continue;   // not the glyphs noted
        QByteArray added;
        // A character map allows at most 100 entries in a block, so 250 missing glyphs make blocks
        // of 100, 100 and 50.
        for (qsizetype i = 0; i < missing.size(); i += 100) {
            const qsizetype k = qMin<qsizetype>(100, missing.size() - i);
            added += QByteArray::number(k) + " beginbfchar\n";
            for (qsizetype j = i; j < i + k; ++j)
                added += '<' + hex4(uint(missing[j])) + "> <" + utf16Hex(face->chars[j]) + ">\n";
            added += "endbfchar\n";
        }
        maps.push_back({toUnicode, cmap.left(endCmap) + added + cmap.mid(endCmap)});
    }
    if (maps.isEmpty()) return QByteArray();
    // Sorted by object number so that the subsections of the new table ascend.
    std::sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QByteArray out;
    if (!pdf.endsWith('\n')) out += '\n';
    QVector<QPair<int, qsizetype>> at;
    for (const auto& [n, data] : maps) {
        // Offsets count from the start of the whole file, so the length of the existing PDF is
        // added, and with it the line end that may have been put in above.
        at.push_back({n, pdf.size() + out.size()});
        out += QByteArray::number(n) + " 0 obj\n<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" +
               data + "\nendstream\nendobj\n";
    }
    const qsizetype xref = pdf.size() + out.size();
    out += "xref\n";
    // Each object gets a subsection of its own. The blank before the line end keeps the entry at
    // the required 20 bytes.
    for (const auto& [n, offset] : at)
        out += QByteArray::number(n) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // The size stays as it was because the update reuses existing object numbers. Prev leads a
    // reader to the earlier table for the objects not replaced here.
    out += "trailer\n<<\n/Size " + QByteArray::number(objects.size()) + "\n/Root " +
           QByteArray::number(objects.root()) + " 0 R\n";
    if (objects.info()) out += "/Info " + QByteArray::number(objects.info()) + " 0 R\n";
    out += "/Prev " + QByteArray::number(objects.xref()) + "\n>>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    return out;
}

bool OutsideBmpText::appendTo(QIODevice& file) const {
    if (isEmpty()) return true;
    if (!file.seek(0)) return false;
    const QByteArray pdf = file.readAll();
    const QByteArray update = outsideBmpUpdate(pdf, faces_);
    // Having nothing to add is a success, since the PDF is complete without the update. Only a
    // failed seek or a short write gives false.
    if (update.isEmpty()) return true;
    return file.seek(pdf.size()) && file.write(update) == update.size();
}

}  // namespace report
