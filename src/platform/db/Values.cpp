#include "platform/db/Values.h"

#include <QRegularExpression>
#include <cmath>

namespace db {

std::optional<AreaParts> AreaIntDecSplit(const QVariant& area) {
    const QString text = toHalfWidthNumber(textOf(area)).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    const bool hasPoint = text.contains(QLatin1Char('.'));

    // Hundredths rounded half up from the digits as written, so that no
    // binary fraction decides a rounding ("0.125" gives 13).
    static const QRegularExpression plain(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = plain.match(text);
    qint64 hundredths = 0;
    if (m.hasMatch() && m.capturedLength(2) <= 15) {
        const QString fraction = m.captured(3) + QStringLiteral("000");
        hundredths = m.captured(2).toLongLong() * 100 + fraction.left(2).toInt() + (fraction[2] >= QLatin1Char('5'));
        if (m.captured(1) == QLatin1String("-")) hundredths = -hundredths;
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
