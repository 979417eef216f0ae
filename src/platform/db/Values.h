#pragma once
// Reading stored values the way every window and print step does.

#include <QString>
#include <QVariant>

#include <optional>

namespace db {

// Null: no value stored (an invalid or a null variant).
inline bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The text of a value; Null reads as the empty text.
inline QString textOf(const QVariant& v) { return isNull(v) ? QString() : v.toString(); }

// A remembered selection that chose nothing: Null, empty text or -1.
inline bool meansNone(const QVariant& v) {
    if (isNull(v)) return true;
    const QString s = v.toString().trimmed();
    return s.isEmpty() || s == QLatin1String("-1");
}

// Cuts the half-width spaces at both ends, as the typed texts are trimmed;
// full-width spaces may rightly belong to a name and stay.
inline QString trimHalfWidthSpaces(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

// A number as a Japanese keyboard gives it: the full-width digits, point and
// minus signs an input method commits become their half-width forms, so that
// "１２．５" reads as 12.5. Nothing else in the text changes.
inline QString toHalfWidthNumber(const QString& s) {
    QString out = s;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９') c = QChar(u'0' + (u - u'０'));
        else if (u == u'．') c = QLatin1Char('.');
        else if (u == u'－' || u == u'−' || u == u'ー') c = QLatin1Char('-');
        else if (u == u'＋') c = QLatin1Char('+');
    }
    return out;
}

// A 地番 as an input method may commit it: full-width digits and the hyphen
// and minus signs become half-width, so that "１００－１" is stored, sorted
// and matched as "100-1". A long-vowel mark right after a digit is the
// hyphen key typed in kana mode. Every other character stays as typed.
inline QString toHalfWidthLotNumber(const QString& s) {
    QString out = s;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out[i].unicode();
        if (u >= u'０' && u <= u'９')
            out[i] = QChar(u'0' + (u - u'０'));
        else if (u == u'－' || u == u'−' || u == u'‐' || u == u'‑' || u == u'‒' || u == u'﹣')
            out[i] = QLatin1Char('-');
        else if ((u == u'ー' || u == u'ｰ') && i > 0 && out[i - 1] >= QLatin1Char('0') && out[i - 1] <= QLatin1Char('9'))
            out[i] = QLatin1Char('-');
    }
    return out;
}

// An area as it is stored and printed: half-width digits with an optional
// point and decimals ("12", "12.5"); no sign, no blanks.
inline bool isAreaText(const QString& s) {
    const auto digitsFrom = [&s](qsizetype i) {
        while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) ++i;
        return i;
    };
    const qsizetype whole = digitsFrom(0);
    if (whole == 0) return false;
    if (whole == s.size()) return true;
    if (s[whole] != QLatin1Char('.')) return false;
    const qsizetype frac = digitsFrom(whole + 1);
    return frac > whole + 1 && frac == s.size();
}

// A 地積 printed in two columns: the whole number and two decimal digits,
// the way the signs and the register print it. Full-width digits and point
// read as half-width. The value is rounded half up to hundredths first, so a
// fraction that rounds up to 1.00 carries into the whole number ("12.999"
// gives 13 and "00"); a text without a point has the one blank " " for its
// decimals. A text that is no number gives nothing.
struct AreaParts {
    QString integer;
    QString decimals;
};
std::optional<AreaParts> AreaIntDecSplit(const QVariant& area);

}  // namespace db
