#pragma once
// Rows of a bound layout from the database: a table name, a view name or a
// complete SELECT, in the order the database returns them.

#include "platform/report/Report.h"

namespace db { class Connection; }

namespace report {

// True when the record source is a statement rather than a table or view name.
bool isStatement(const QString& recordSource);

DataSet readRecordSource(db::Connection& conn, const QString& recordSource);

}  // namespace report
