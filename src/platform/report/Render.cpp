#include "platform/report/Render.h"

#include "platform/ui/Ui.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace report {

namespace {

// Text keeps this far from the left and right edges of its box, so that it
// does not touch the rules of a ruled cell.
constexpr double TextInset = 30;
// One unit of line weight.
constexpr double WeightUnit = 15;

QString styleKey(const TextStyle& s) {
    return s.fontName + QLatin1Char('|') + QString::number(s.fontSize) +
           (s.bold ? QLatin1String("|b") : QLatin1String("|r"));
}

}  // namespace

namespace {

// The pixel size of a font whose pixel is a twip (twenty a point).
int twipsPixels(double points) { return qMax(1, int(std::lround(points * 20))); }

}  // namespace

QFont twipsFont(const TextStyle& style) {
    QFont f = ui::mappedFont(style.fontName);
    f.setPixelSize(twipsPixels(style.fontSize));
    f.setBold(style.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

// ------------------------------------------------------------------ Document

namespace {

// One line of a text broken to its box, and its width.
struct Piece {
    QString text;
    double width;
};

// A text broken into lines for its box, in the size it is set in.
struct BrokenText {
    QVector<Piece> pieces;
    double fontSize = 0;
    double lineHeight = 0;
    double ascent = 0;
};

// A text shrunk to fit its box is set a pixel of the twips font (a
// twentieth of a point) smaller at a time, down to this size at the least,
// in points.
constexpr double ShrinkStep = 0.05;
constexpr double ShrinkFloor = 0.05;

// Texts kept laid out per font and width: enough for the captions and the
// values that come again and again (a 地目, a 大字名), which come first; the
// rest is laid out each time.
constexpr int TextsKept = 256;

}  // namespace

struct Document::FontCache {
    struct Entry {
        QFont font;
        QFontMetricsF metrics;
        double lineHeight, ascent;
        QHash<char16_t, double> advances;   // of the characters measured so far
    };
    QHash<QString, std::shared_ptr<Entry>> entries;

    // Texts broken into lines, by their font and by the width of their box
    // with the ways a text is set there (vertical, shrunk to fit, wrapped),
    // so that a text printed again is measured once.
    QHash<QPair<const Entry*, int>, QHash<QString, BrokenText>> kept;

    // The fonts of the document's own styles, by the style, and those they
    // are shrunk to, by the style and the size in pixels.
    QHash<const TextStyle*, Entry*> byStyle;
    QHash<QPair<const TextStyle*, int>, Entry*> shrunk;

    // The font of a style that lives as long as the document.
    Entry& of(const TextStyle& s) {
        auto it = byStyle.constFind(&s);
        if (it != byStyle.constEnd()) return **it;
        Entry& e = get(s);
        byStyle.insert(&s, &e);
        return e;
    }

    // The font a style of the document is shrunk to (`smaller`, its copy in a smaller size).
    Entry& shrunkTo(const TextStyle& s, const TextStyle& smaller) {
        const QPair<const TextStyle*, int> key(&s, twipsPixels(smaller.fontSize));
        auto it = shrunk.constFind(key);
        if (it != shrunk.constEnd()) return **it;
        Entry& e = get(smaller);
        shrunk.insert(key, &e);
        return e;
    }

    // The font of any style, by its name, size and weight.
    Entry& get(const TextStyle& s) {
        const QString key = styleKey(s);
        auto it = entries.find(key);
        if (it == entries.end()) {
            QFont f = twipsFont(s);
            const QFontMetricsF m(f);
            it = entries.insert(key, std::make_shared<Entry>(Entry{f, m, m.height(), m.ascent(), {}}));
        }
        return **it;
    }
};

Document::Document() = default;
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

std::span<const Band> Document::bands(int page) const {
    if (page < 0 || page >= pageCount()) return {};
    const size_t first = pageStarts_[size_t(page)];
    const size_t end = size_t(page) + 1 < pageStarts_.size() ? pageStarts_[size_t(page) + 1] : bands_.size();
    return std::span<const Band>(bands_.data() + first, end - first);
}

QString Document::bandText(const Band& band, const ControlShape& c) const {
    if (c.textSlot < 0) return QString();
    if (c.special == Special::PageCount) return QString::number(pageCount());
    if (c.textSlot >= sections[size_t(band.section)].textCount) return QString();
    return storedText(textIds_[band.texts + quint32(c.textSlot)]).toString();
}

QStringList Document::sectionNames(int page) const {
    QStringList out;
    for (const Band& b : bands(page)) out << sections[b.section].name;
    return out;
}

QStringList Document::texts(int page, const QString& control) const {
    QStringList out;
    for (const Band& b : bands(page)) {
        const SectionShape& s = sections[b.section];
        for (size_t i = 0; i < s.controls.size(); ++i) {
            const ControlShape& c = s.controls[i];
            if (c.name != control) continue;
            out << (isHidden(b, int(i)) ? QString() : bandText(b, c));
        }
    }
    return out;
}

QString Document::text(int page, const QString& control, int nth) const {
    return texts(page, control).value(nth);
}

QVector<Primitive> Document::primitives(int page) const {
    QVector<Primitive> out;
    qsizetype count = 0;
    for (const Band& b : bands(page)) count += qsizetype(sections[b.section].controls.size());
    out.reserve(count);
    for (const Band& b : bands(page)) {
        const SectionShape& s = sections[b.section];
        for (size_t i = 0; i < s.controls.size(); ++i) {
            if (isHidden(b, int(i))) continue;
            const ControlShape& c = s.controls[i];
            Primitive p;
            p.name = c.name;
            p.section = s.name;
            p.lineWeight = c.lineWeight;
            p.lineStyle = c.lineStyle;
            p.lineColor = c.lineColor;
            p.fillColor = c.fillColor;
            switch (c.kind) {
            case ControlKind::Line:
                p.kind = PrimitiveKind::Line;
                p.x1 = marginLeft + c.left;
                p.y1 = b.top + c.top;
                p.x2 = marginLeft + c.x2;
                p.y2 = b.top + c.y2;
                break;
            case ControlKind::Box:
                p.kind = PrimitiveKind::Box;
                p.left = marginLeft + c.left;
                p.top = b.top + c.top;
                p.width = c.width;
                p.height = c.height;
                break;
            case ControlKind::Label:
            case ControlKind::Field:
                p.kind = PrimitiveKind::Text;
                p.left = marginLeft + c.left;
                p.top = b.top + c.top;
                p.width = c.width;
                p.height = c.height;
                p.style = &c.style;
                // The document's own text, not copied: a primitive lives no
                // longer than its document (its style is the document's too).
                if (c.special == Special::PageCount) {
                    p.text = QString::number(pageCount());
                } else if (c.textSlot < s.textCount) {
                    const QStringView t = storedText(textIds_[b.texts + quint32(c.textSlot)]);
                    p.text = QString::fromRawData(reinterpret_cast<const QChar*>(t.utf16()), t.size());
                }
                layoutText(p);
                break;
            }
            out.push_back(std::move(p));
        }
    }
    return out;
}

namespace {

// Breaks the text into lines that fit a box `width` wide (or stacks its
// characters for vertical text). A text that is to stay on one line is set
// smaller instead when it is wider than its box.
// The width of a text. With the fonts used and kerning off, a text of
// characters that are each a glyph of their own (no marks that combine, no
// surrogate pairs, no controls) is as wide as the sum of their advances,
// which are kept per font; any other text is measured whole.
template <typename Entry>
double textWidth(const QString& text, Entry& fe) {
    double sum = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        auto it = fe.advances.constFind(c);
        if (it != fe.advances.constEnd()) {
            sum += *it;
            continue;
        }
        const QChar::Category cat = ch.category();
        if (c < 0x20 || ch.isSurrogate() || cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
            cat == QChar::Mark_Enclosing || cat == QChar::Other_Format)
            return fe.metrics.horizontalAdvance(text);
        const double a = fe.metrics.horizontalAdvance(ch);
        fe.advances.insert(c, a);
        sum += a;
    }
    return sum;
}

template <typename Fonts>
BrokenText breakText(const QString& original, const TextStyle& st, int width, Fonts& fonts) {
    BrokenText out;
    out.fontSize = st.fontSize;
    auto* fe = &fonts.of(st);
    QVector<Piece>& pieces = out.pieces;

    QString text = original;
    text.remove(QLatin1Char('\r'));
    const double avail = qMax(1.0, width - 2 * TextInset);

    if (st.vertical) {
        for (QChar ch : text) {
            if (ch == QLatin1Char('\n')) continue;
            pieces.push_back({QString(ch), fe->metrics.horizontalAdvance(ch)});
        }
    } else if (st.shrinkToFit) {
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        double w = textWidth(text, *fe);
        if (w > avail) {
            // Whole pixels of the twips font (a twentieth of a point), from
            // the proportional size down until the text fits.
            TextStyle smaller = st;
            double size = std::floor(st.fontSize * avail / w * 20) / 20;
            for (;; size -= ShrinkStep) {
                smaller.fontSize = qMax(ShrinkFloor, size);
                fe = &fonts.shrunkTo(st, smaller);
                w = textWidth(text, *fe);
                if (w <= avail || size <= ShrinkFloor) break;
            }
            out.fontSize = smaller.fontSize;
        }
        pieces.push_back({text, w});
    } else {
        const bool hasBreak = text.contains(QLatin1Char('\n'));
        const double whole = hasBreak ? 0 : textWidth(text, *fe);
        if (!hasBreak && (whole <= avail || !st.wordWrap)) {
            pieces.push_back({text, whole});
        } else if (!st.wordWrap) {
            const QString first = text.section(QLatin1Char('\n'), 0, 0);
            pieces.push_back({first, textWidth(first, *fe)});
        } else {
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            QTextLayout tl(text, fe->font);
            QTextOption opt;
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            tl.setTextOption(opt);
            tl.beginLayout();
            for (;;) {
                QTextLine l = tl.createLine();
                if (!l.isValid()) break;
                l.setLineWidth(avail);
                QString s = text.mid(l.textStart(), l.textLength());
                while (!s.isEmpty() && (s.back() == QChar::LineSeparator || s.back().isSpace()))
                    s.chop(1);
                pieces.push_back({s, textWidth(s, *fe)});
            }
            tl.endLayout();
        }
    }
    out.lineHeight = fe->lineHeight;
    out.ascent = fe->ascent;
    return out;
}

}  // namespace

// Breaks the text into lines that fit the box (or stacks its characters for
// vertical text), aligns them, and drops the lines that fall below the box.
void Document::layoutText(Primitive& p) const {
    p.fontSize = p.style->fontSize;
    if (p.text.isEmpty()) return;
    if (!fonts_) fonts_ = std::make_unique<FontCache>();
    const TextStyle& st = *p.style;

    const int how = (st.vertical ? 1 : 0) | (st.shrinkToFit ? 2 : 0) | (st.wordWrap ? 4 : 0);
    QHash<QString, BrokenText>& kept = fonts_->kept[{&fonts_->of(st), p.width * 8 + how}];
    BrokenText broken;
    auto found = kept.constFind(p.text);
    if (found != kept.constEnd()) {
        broken = *found;
    } else {
        broken = breakText(p.text, st, p.width, *fonts_);
        if (kept.size() < TextsKept) kept.insert(p.text, broken);
    }
    p.fontSize = broken.fontSize;
    QVector<Piece>& pieces = broken.pieces;
    const double lineHeight = broken.lineHeight;
    const double ascent = broken.ascent;

    // How many lines fit: at least the first, which is clipped to the box.
    int fit = 0;
    while (fit < pieces.size() && (fit + 1) * lineHeight <= p.height + 0.5) ++fit;
    fit = qMax(1, fit);
    if (fit < pieces.size()) p.clipped = true;
    if (pieces.size() != fit) pieces.resize(fit);   // else shared with the kept lines, unchanged

    const double block = fit * lineHeight;
    double top = p.top;
    if (block < p.height) {
        if (st.valign == VAlign::Middle) top += (p.height - block) / 2;
        else if (st.valign == VAlign::Bottom) top += p.height - block;
    }
    const double inset = st.vertical ? 0 : TextInset;
    const QVector<Piece>& placed = pieces;
    p.lines.reserve(fit);
    for (int i = 0; i < fit; ++i) {
        TextLine line;
        line.text = placed[i].text;
        line.width = placed[i].width;
        line.baseline = top + i * lineHeight + ascent;
        switch (st.align) {
        case HAlign::Left: line.x = p.left + inset; break;
        case HAlign::Right: line.x = p.left + p.width - inset - line.width; break;
        case HAlign::Center: line.x = p.left + (p.width - line.width) / 2; break;
        }
        if (line.width > p.width - 2 * inset) p.clipped = true;
        p.lines.push_back(line);
    }
}

// ------------------------------------------------------------------ drawing

namespace {

QPen linePen(const Primitive& p) {
    QPen pen(p.lineColor.isValid() ? p.lineColor : QColor(Qt::black));
    pen.setWidthF(qMax(1, p.lineWeight) * WeightUnit);
    pen.setCapStyle(Qt::FlatCap);
    switch (p.lineStyle) {
    case LineStyle::Solid: pen.setStyle(Qt::SolidLine); break;
    case LineStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case LineStyle::Dot: pen.setStyle(Qt::DotLine); break;
    }
    return pen;
}

}  // namespace

const QFont& PageFonts::of(const Primitive& p) {
    const TextStyle& style = *p.style;
    // A text shrunk to fit its box is drawn in the size it was laid out in.
    if (p.fontSize > 0 && p.fontSize != style.fontSize) {
        const QPair<const TextStyle*, int> key(&style, twipsPixels(p.fontSize));
        auto it = shrunk_.constFind(key);
        if (it != shrunk_.constEnd()) return **it;
        TextStyle shrunk = style;
        shrunk.fontSize = p.fontSize;
        const QFont& f = ofKey(shrunk);
        shrunk_.insert(key, &f);
        return f;
    }
    auto it = byStyle_.constFind(&style);
    if (it != byStyle_.constEnd()) return **it;
    const QFont& f = ofKey(style);
    byStyle_.insert(&style, &f);
    return f;
}

const QFont& PageFonts::ofKey(const TextStyle& style) {
    const QString key = styleKey(style);
    auto f = byKey_.find(key);
    if (f == byKey_.end()) f = byKey_.insert(key, std::make_shared<QFont>(twipsFont(style)));
    return **f;
}

void renderPrimitives(QPainter& painter, const QVector<Primitive>& items, PageFonts& fonts) {
    const QFont* fontSet = nullptr;   // the painter's font, once this has set it
    // The pen of the rules and boxes drawn last, made again only when a
    // rule differs (a painter given the same pen again changes nothing).
    bool linePenSet = false;
    QColor penColor;
    int penWeight = 0;
    LineStyle penStyle = LineStyle::Solid;
    const auto setLinePen = [&](const Primitive& p) {
        if (linePenSet && p.lineWeight == penWeight && p.lineStyle == penStyle && p.lineColor == penColor) return;
        painter.setPen(linePen(p));
        linePenSet = true;
        penColor = p.lineColor;
        penWeight = p.lineWeight;
        penStyle = p.lineStyle;
    };
    for (const Primitive& p : items) {
        switch (p.kind) {
        case PrimitiveKind::Line:
            setLinePen(p);
            painter.drawLine(QLineF(p.x1, p.y1, p.x2, p.y2));
            break;
        case PrimitiveKind::Box:
            setLinePen(p);
            painter.setBrush(p.fillColor.isValid() ? QBrush(p.fillColor) : QBrush(Qt::NoBrush));
            painter.drawRect(QRectF(p.left, p.top, p.width, p.height));
            painter.setBrush(Qt::NoBrush);
            break;
        case PrimitiveKind::Text: {
            const QRectF box(p.left, p.top, p.width, p.height);
            if (p.style->backColor.isValid() && p.style->backColor.alpha() > 0)
                painter.fillRect(box, p.style->backColor);
            if (p.lines.isEmpty()) break;
            const QFont& font = fonts.of(p);
            if (&font != fontSet) {
                painter.setFont(font);
                fontSet = &font;
            }
            painter.setPen(p.style->foreColor);
            linePenSet = false;
            if (p.clipped) {
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
            }
            for (const TextLine& l : p.lines) {
                painter.drawText(QPointF(l.x, l.baseline), l.text);
                if (fonts.outsideBmp && hasOutsideBmp(l.text)) fonts.outsideBmp->note(font, l.text);
            }
            if (p.clipped) painter.restore();
            break;
        }
        }
    }
}

void renderPrimitives(QPainter& painter, const QVector<Primitive>& items) {
    PageFonts fonts;
    renderPrimitives(painter, items, fonts);
}

void renderPage(QPainter& painter, const Document& doc, int page, PageFonts& fonts) {
    renderPrimitives(painter, doc.primitives(page), fonts);
}

void renderPage(QPainter& painter, const Document& doc, int page) {
    PageFonts fonts;
    renderPage(painter, doc, page, fonts);
}

}  // namespace report
