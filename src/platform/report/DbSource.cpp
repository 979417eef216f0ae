/*
 * Turns a record source into the DataSet that a report prints. Text taken for a statement runs as
 * it stands, and other text becomes a SELECT over the quoted name. SQLite then hands over one row
 * at a time, and each cell is stored under a kind taken from its own value, not from the declared
 * column type.
 */
#include "platform/report/DbSource.h"

#include "platform/db/Database.h"

#include <sqlite3.h>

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
    // Each value goes once from the statement into the text it prints as.
    conn.eachRow(
        sql, {},
        [&d](sqlite3_stmt* s) {
            const int n = sqlite3_column_count(s);
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(s, i)) {
                case SQLITE_NULL: d.addValue(DataSet::Kind::Null, QStringView()); break;
                case SQLITE_INTEGER:
                    d.addValue(DataSet::Kind::Integer, QString::number(qlonglong(sqlite3_column_int64(s, i))));
                    break;
                case SQLITE_FLOAT:
                    d.addValue(DataSet::Kind::Real, QVariant(sqlite3_column_double(s, i)).toString());
                    break;
                default: {
                    // The text is fetched before its length, because sqlite3_column_text may
                    // convert the value and the byte count must be that of the converted form.
                    // Blobs come here too, and an empty one gives a null pointer.
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                    d.addUtf8(t ? t : "", sqlite3_column_bytes(s, i));
                }
                }
            }
            d.endRow();
        },
        &d.columns);
    return d;
}

}  // namespace report
