#pragma once
// Reading stored values the way every window and print step does.

#include <QString>
#include <QVariant>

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

}  // namespace db
