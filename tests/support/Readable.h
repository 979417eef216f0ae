#pragma once
// Whether text drawn on screen can be read: contrast ratios of colours (as
// the accessibility guidelines reckon them) and pixels of a grabbed image
// that stand out from its background.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QtMath>

namespace fixture {

inline double relativeLuminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// From 1 (same colour) to 21 (black on white).
inline double contrastRatio(const QColor& a, const QColor& b) {
    double la = relativeLuminance(a), lb = relativeLuminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// The colour most pixels of `img` have: the background behind its text.
inline QColor backgroundOf(const QImage& img) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++counts[img.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// How many pixels of `img` differ from `back` by at least `ratio`.
inline int pixelsStandingOut(const QImage& img, const QColor& back, double ratio) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (contrastRatio(QColor::fromRgb(img.pixel(x, y)), back) >= ratio) ++n;
    return n;
}

}  // namespace fixture
