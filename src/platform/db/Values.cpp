#include "platform/db/Values.h"

#include <cmath>

namespace db {

std::optional<AreaParts> AreaIntDecSplit(const QVariant& area) {
    const QString text = toHalfWidthNumber(textOf(area)).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    const bool hasPoint = text.contains(QLatin1Char('.'));

    // Hundredths rounded half up from the digits as written, so that no
    // binary fraction decides a rounding ("0.125" gives 13). A plain number
    // is a sign, digits and an optional point with digits, and nothing else.
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && text[0] == QLatin1Char('-');
    if (n > 0 && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+'))) ++i;
    const qsizetype wholeFrom = i;
    while (i < n && isDigit(text[i])) ++i;
    const qsizetype wholeLength = i - wholeFrom;
    qsizetype fractionFrom = i, fractionLength = 0;
    if (i < n && text[i] == QLatin1Char('.')) {
        fractionFrom = ++i;
        while (i < n && isDigit(text[i])) ++i;
        fractionLength = i - fractionFrom;
    }
    const bool plain = i == n;
    qint64 hundredths = 0;
    if (plain && wholeLength <= 15) {
        qint64 whole = 0;
        for (qsizetype k = wholeFrom; k < wholeFrom + wholeLength; ++k) whole = whole * 10 + text[k].digitValue();
        const auto fractionDigit = [&](qsizetype k) {
            return k < fractionLength ? text[fractionFrom + k].digitValue() : 0;
        };
        hundredths = whole * 100 + fractionDigit(0) * 10 + fractionDigit(1) + (fractionDigit(2) >= 5);
        if (negative) hundredths = -hundredths;
    } else if (std::fabs(value) < 1e15) {  // an exponent form
        hundredths = std::llround(value * 100);
    } else {  // beyond every area: the whole number alone
        return AreaParts{QString::number(std::trunc(value), 'f', 0), hasPoint ? QStringLiteral("00") : QStringLiteral(" ")};
    }
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    AreaParts p;
    p.integer = (hundredths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100);
    p.decimals = hasPoint ? QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0')) : QStringLiteral(" ");
    return p;
}

}  // namespace db
