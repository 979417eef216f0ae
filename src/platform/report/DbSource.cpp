#include "platform/report/DbSource.h"

#include "platform/db/Database.h"

namespace report {

bool isStatement(const QString& recordSource) {
    const QString s = recordSource.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1Char('('));
}

DataSet readRecordSource(db::Connection& conn, const QString& recordSource) {
    const QString src = recordSource.trimmed();
    if (src.isEmpty()) throw ReportError(QStringLiteral("the layout has no record source"));
    const QString sql =
        isStatement(src) ? src : QStringLiteral("SELECT * FROM ") + db::quoteIdent(src);
    DataSet d;
    d.rows = conn.query(sql, {}, &d.columns);
    return d;
}

}  // namespace report
