/*
 * Runs SQL on one SQLite connection and turns its failures into DbError. execute and eachRow
 * translate the text and borrow a prepared statement through Lease, which takes it from the cache
 * statements_ and puts it back after the run; query and scalar build on eachRow. open registers
 * the SQL functions for lot numbers and areas on each new handle. The transaction methods share
 * the flag inTransaction_, which refuses nesting.
 */
#include "platform/db/Database.h"
#include "platform/db/Values.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace db {

// what() carries the text as UTF-8, while description keeps the QString for message boxes.
DbError::DbError(int n, const QString& d)
    : std::runtime_error(d.toStdString()), number(n), description(d) {}

namespace {

// Code and message are those of the latest call on the handle, so this has to run before any other
// call on it. rc is the fallback when there is no handle or it reports no error.
[[noreturn]] void fail(sqlite3* h, int rc) {
    int ext = h ? sqlite3_extended_errcode(h) : rc;
    QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(ext ? ext : rc, msg);
}

void bindAll(sqlite3* h, sqlite3_stmt* s, const QVariantList& params) {
    // SQLite numbers parameters from 1, the list from 0. A list longer than the statement's
    // parameters fails with a range error; parameters beyond a shorter list stay NULL.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(s, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                // True is stored as -1, so SQL has to test such a column with <> 0 or = -1; = 1
                // would not match.
                rc = sqlite3_bind_int64(s, i + 1, v.toBool() ? -1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
                rc = sqlite3_bind_int64(s, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(s, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                // A text read as it was stored (columnToBind).
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b ends
                // with this block, before the statement is stepped.
                rc = sqlite3_bind_text(s, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                // A type not listed above is stored as the text QVariant::toString gives for it.
                QByteArray b = v.toString().toUtf8();
                rc = sqlite3_bind_text(s, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) fail(h, rc);
    }
}

void requireOpen(sqlite3* h) {
    if (!h) throw DbError(ErrNotOpen, QStringLiteral("データベースが開かれていません"));
}

QVariant columnValue(sqlite3_stmt* s, int i) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    default: {
        // The text is fetched before its length, since fetching may convert the value and change
        // the byte count. A blob also comes through here and is read as UTF-8 text.
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        int n = sqlite3_column_bytes(s, i);
        return QVariant(QString::fromUtf8(t ? t : "", n));
    }
    }
}

// Whole number before and after "-" of a lot number, 0 when absent or not a
// number; used for numeric lot order in SQL.
qlonglong lotPart(const QString& lot, bool branch) {
    // The first "-" divides: "123-4" gives 123 and branch 4, "12-3-4" gives 12 and branch 3, and
    // "123" has branch 0. Only the half-width hyphen divides.
    int dash = lot.indexOf(QLatin1Char('-'));
    QString part = branch ? (dash < 0 ? QString() : lot.mid(dash + 1)) : (dash < 0 ? lot : lot.left(dash));
    // Val-like: leading digits only.
    qlonglong n = 0;
    QString t = part.trimmed();
    int i = 0;
    // Stopping after 18 digits keeps n below 10^18, well inside 64 bits. isDigit and digitValue
    // also take full-width digits; a part that starts with another character gives 0.
    for (; i < t.size() && t[i].isDigit() && i < 18; ++i) n = n * 10 + t[i].digitValue();
    return n;
}

void lotFn(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool branch) {
    // A NULL lot number counts as 0 and so sorts together with lots that have no number.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int64(ctx, lotPart(QString::fromUtf8(t ? t : ""), branch));
}

void lotMain(sqlite3_context* c, int n, sqlite3_value** v) { lotFn(c, n, v, false); }
void lotBranch(sqlite3_context* c, int n, sqlite3_value** v) { lotFn(c, n, v, true); }

// AreaInt and AreaDec: the two columns of AreaIntDecSplit. A value that is
// no number keeps its text in the integer column and leaves the decimals empty.
// A row asks for both columns of the same value one after the other: the
// split of the last value is kept, so that each value is split once.
void areaFn(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool decimals) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        // For NULL the two columns differ: the decimals are an empty text, the integer part stays
        // NULL. The literal outlives the call, so SQLite need not copy it.
        if (decimals) sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
        else sqlite3_result_null(ctx);
        return;
    }
    struct LastSplit {
        QByteArray text;
        QByteArray integer, decimals;
    };
    // One copy per thread, so connections used on different threads do not overwrite each other's
    // split. Connections on one thread may share it, because the result depends on the text alone.
    thread_local LastSplit last;
    thread_local bool haveLast = false;
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArrayView raw(t ? t : "", t ? bytes : 0);
    // haveLast is needed for the very first call: an empty value would equal the still empty
    // last.text and be answered without having been split.
    if (!haveLast || last.text != raw) {
        const QString text = QString::fromUtf8(raw);
        const std::optional<AreaParts> parts = AreaIntDecSplit(text);
        last.text = raw.toByteArray();
        last.integer = (parts ? parts->integer : text).toUtf8();
        last.decimals = parts ? parts->decimals.toUtf8() : QByteArray();
        haveLast = true;
    }
    const QByteArray& out = decimals ? last.decimals : last.integer;
    // SQLite has to copy the bytes, because the next different value overwrites last.
    sqlite3_result_text(ctx, out.constData(), out.size(), SQLITE_TRANSIENT);
}

void areaInt(sqlite3_context* c, int n, sqlite3_value** v) { areaFn(c, n, v, false); }
void areaDec(sqlite3_context* c, int n, sqlite3_value** v) { areaFn(c, n, v, true); }

}  // namespace

// The view points into SQLite's own memory and holds only until the statement is stepped, reset or
// finalised; a caller that keeps the text has to copy it. NULL gives nullopt, an empty text an
// empty view.
std::optional<std::string_view> columnUtf8(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return std::string_view(t ? t : "", size_t(sqlite3_column_bytes(s, column)));
}

// Text comes back as QByteArray, which bindAll binds as text again, so copying a row to another
// table skips the way through QString and leaves the bytes unchanged. Integers, reals and NULL
// keep their kind.
QVariant columnToBind(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, column));
    default: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return QVariant(QByteArray(t ? t : "", sqlite3_column_bytes(s, column)));
    }
    }
}

QString translateSql(const QString& sql) {
    // A cheap test first, since the other statements need no pattern match.
    if (!sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive)) return sql;
    static const QRegularExpression deleteStar(QStringLiteral("^\\s*DELETE\\s+\\*\\s+FROM\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    // "DELETE * FROM t WHERE CODE=5" becomes "DELETE FROM t WHERE CODE=5"; SQLite does not accept
    // the star. The pattern is tied to the start, so a star further on stays.
    out.replace(deleteStar, QStringLiteral("DELETE FROM"));
    return out;
}

QString quoteIdent(const QString& name) {
    QString n = name;
    // An embedded quote is doubled, as SQL requires: a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// SQLite ties functions to a connection, so this is repeated for each handle opened.
// SQLITE_DETERMINISTIC promises the same result for the same argument, which lets the engine reuse
// results; a changed function has to keep that promise.
void registerFunctions(sqlite3* h) {
    sqlite3_create_function(h, "LotMain", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, lotMain, nullptr, nullptr);
    sqlite3_create_function(h, "LotBranch", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, lotBranch, nullptr, nullptr);
    sqlite3_create_function(h, "AreaInt", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, areaInt, nullptr, nullptr);
    sqlite3_create_function(h, "AreaDec", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, areaDec, nullptr, nullptr);
}

// Takes the statement of `sql` from the cache (or prepares it) and binds the
// parameters; gives it back reset when the run ends, however it ends. A
// text run again inside its own run gets a statement of its own.
struct Connection::Lease {
    Lease(Connection& c, const QString& sql, const QVariantList& params) : c(c), sql(sql) {
        s = c.statements_.take(sql);
        if (!s) {
            const QByteArray b = sql.toUtf8();
            const int rc = sqlite3_prepare_v2(c.handle_, b.constData(), b.size(), &s, nullptr);
            if (rc != SQLITE_OK) fail(c.handle_, rc);
        }
        // An empty or comment-only text compiles to no statement without an error, so users of a
        // Lease have to test s.
        if (!s) return;
        try {
            bindAll(c.handle_, s, params);
        } catch (...) {
            // A constructor that throws gets no destructor call, so the statement has to be
            // released here.
            sqlite3_finalize(s);
            throw;
        }
    }
    ~Lease() {
        if (!s) return;
        // Resetting ends the run and with it the read lock an unfinished SELECT would go on
        // holding.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        // A full cache keeps its 64 texts and drops the newcomer. If the same text ran inside its
        // own run, the inner statement is already back, so the outer one is finalised. handle_ is
        // null when the connection was closed during the run.
        if (c.handle_ && c.statements_.size() < 64 && !c.statements_.contains(sql))
            c.statements_.insert(sql, s);
        else
            sqlite3_finalize(s);
    }
    Connection& c;
    QString sql;
    sqlite3_stmt* s = nullptr;
};

void Connection::dropStatements() {
    // Only resting statements are in the cache; one on lease was taken out and is dealt with by
    // its Lease.
    for (sqlite3_stmt* s : std::as_const(statements_)) sqlite3_finalize(s);
    statements_.clear();
}

Connection::~Connection() { close(); }

bool isBusyError(int number) {
    // The low byte of an extended code is the primary one: 261 & 0xFF = 5, SQLITE_BUSY. Numbers
    // from ErrNestedTransaction upwards are the program's own and are kept out, since their low
    // byte could match by chance.
    const int primary = number & 0xFF;
    return number < ErrNestedTransaction && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

QString errorCause(int number) {
    QString cause;
    if (number >= ErrNestedTransaction) {
        switch (number) {
        case ErrFileMissing: cause = QStringLiteral("データベースファイルが見つかりません。"); break;
        case ErrNotKolvaneDb: cause = QStringLiteral("このファイルは Kolvane のデータベースではありません。"); break;
        case ErrNotOpen: cause = QStringLiteral("データベースが開かれていません。"); break;
        default: cause = QStringLiteral("データベースの処理を続けられませんでした。");
        }
    } else {
        // Extended codes fall into their family: 2067, a broken UNIQUE rule, & 0xFF is 19,
        // SQLITE_CONSTRAINT.
        switch (number & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: cause = QStringLiteral("データベースが他のプログラムで使用中です。"); break;
        case SQLITE_FULL: cause = QStringLiteral("ディスクの空き容量が足りません。"); break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            cause = QStringLiteral("データベースに書き込めません（ファイルまたはフォルダが読み取り専用です）。");
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: cause = QStringLiteral("データベースファイルが壊れているか、データベースではありません。"); break;
        case SQLITE_CANTOPEN: cause = QStringLiteral("データベースファイルを開けません。"); break;
        case SQLITE_IOERR: cause = QStringLiteral("ディスクの読み書きに失敗しました。"); break;
        case SQLITE_CONSTRAINT: cause = QStringLiteral("データの制約に反するため書き込めません。"); break;
        default: cause = QStringLiteral("データベースの処理に失敗しました。");
        }
    }
    return cause;
}

QString errorText(int number, const QString& description) {
    // The description goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("%1\nエラー番号：%2（%3）").arg(errorCause(number)).arg(number).arg(description);
}

void Connection::open(const QString& path, int busyTimeoutMs, bool readOnly) {
    // The old connection goes first, so after a failed open the object is closed and not still on
    // the former file.
    close();
    if (!QFileInfo::exists(path))
        throw DbError(ErrFileMissing, QStringLiteral("データベースファイルが見つかりません: %1").arg(path));
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                             nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. Message and code have to be
        // read from it before it is closed.
        QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
        int ext = h ? sqlite3_extended_errcode(h) : rc;
        sqlite3_close(h);
        throw DbError(ext, msg);
    }
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, busyTimeoutMs);
    registerFunctions(h);
    // Set before the test query, because query works on handle_ and refuses to run without it.
    handle_ = h;
    path_ = path;
    inTransaction_ = false;
    // Reading the schema proves the file is a database and not locked away.
    try {
        query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        // The test query's statement may already rest in the cache, and sqlite3_close refuses a
        // handle with unfinalised statements.
        dropStatements();
        sqlite3_close(handle_);
        handle_ = nullptr;
        path_.clear();
        throw;
    }
    // A page cache of about 64 MB instead of the 2 MB default: the prints and
    // the editors' working copies read whole tables of up to 100,000 parcels.
    // (Set once the file is known readable: the pragma reads the schema.)
    sqlite3_exec(handle_, "PRAGMA cache_size=-64000", nullptr, nullptr, nullptr);
}

// The engine is asked because SQLite may fall back to read-only when a file opened for writing is
// write-protected. Without an open file the answer is false.
bool Connection::isReadOnly() const { return handle_ && sqlite3_db_readonly(handle_, "main") == 1; }

void Connection::close() {
    // Closing twice does nothing, which open and the destructor rely on.
    if (!handle_) return;
    dropStatements();
    // The v2 form accepts a statement still on lease and frees the connection once that one is
    // finalised.
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
    inTransaction_ = false;
}

int Connection::execute(const QString& sqlIn, const QVariantList& params) {
    requireOpen(handle_);
    QString sql = translateSql(sqlIn);
    if (traceHook) traceHook(sql);
    int changes = 0;
    {
        // The inner block ends the lease before the schema check below, so this statement too is
        // back in the cache when dropStatements runs.
        Lease st(*this, sql, params);
        if (!st.s) return 0;
        int rc;
        // Rows a statement yields are passed over; it still has to be stepped to the end to take
        // full effect.
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) fail(handle_, rc);
        // SQLite counts the latest INSERT, UPDATE or DELETE. After another kind of statement, such
        // as BEGIN or CREATE, the number is left from an earlier one and means nothing.
        changes = sqlite3_changes(handle_);
    }
    // Statements compiled against the old schema are not kept.
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    // (Only a text that can be one is matched: a print runs its UPDATEs by the thousand.)
    const qsizetype first = [&] {
        qsizetype i = 0;
        while (i < sql.size() && sql.at(i).isSpace()) ++i;
        return i;
    }();
    // DELETE and COMMIT also pass this letter test and are then turned down by the pattern. An
    // empty or blank text gives a null character and passes neither.
    const QChar lead = first < sql.size() ? sql.at(first).toUpper() : QChar();
    if ((lead == QLatin1Char('C') || lead == QLatin1Char('A') || lead == QLatin1Char('D')) && ddl.match(sql).hasMatch())
        dropStatements();
    return changes;
}

void Connection::executeScript(const QString& sql) {
    requireOpen(handle_);
    if (traceHook) traceHook(sql);
    // A script may change the schema anywhere, so the cache is emptied beforehand without looking
    // at the text. The script takes no parameters and is not translated. It stops at the first
    // failing statement, and what ran before stays unless a transaction surrounds it.
    dropStatements();
    char* err = nullptr;
    int rc = sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : "");
        // The message is SQLite's memory, so it is copied first and then given back with
        // sqlite3_free.
        sqlite3_free(err);
        throw DbError(sqlite3_extended_errcode(handle_), msg);
    }
}

// The callback gets the live statement: it may read columns but must not step or reset it, and
// pointers from it end with the next step. If it throws, the Lease still resets the statement.
// Unlike execute, this does not call traceHook.
void Connection::eachRow(const QString& sqlIn, const QVariantList& params,
                         const std::function<void(sqlite3_stmt*)>& row, QStringList* columns) {
    requireOpen(handle_);
    Lease st(*this, translateSql(sqlIn), params);
    if (!st.s) return;
    // The columns are read after the first step: a statement kept from
    // before another connection changed the schema is compiled again there.
    int rc = sqlite3_step(st.s);
    // The names are filled in even when no row comes, so an empty result still has its headings.
    if (columns) {
        const int n = sqlite3_column_count(st.s);
        columns->clear();
        for (int i = 0; i < n; ++i) columns->append(QString::fromUtf8(sqlite3_column_name(st.s, i)));
    }
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st.s)) row(st.s);
    if (rc != SQLITE_DONE) fail(handle_, rc);
}

// Values are copied out, so the rows outlive the statement; the whole result is held in memory,
// and eachRow is the way to avoid that.
QVector<Row> Connection::query(const QString& sql, const QVariantList& params, QStringList* columns) {
    QVector<Row> out;
    eachRow(
        sql, params,
        [&](sqlite3_stmt* s) {
            const int n = sqlite3_column_count(s);
            Row r(n);
            for (int i = 0; i < n; ++i) r[i] = columnValue(s, i);
            out.append(std::move(r));
        },
        columns);
    return out;
}

// No row and a NULL value both give an invalid QVariant. The query runs to its end although one
// value is used, so a LIMIT helps on large tables.
QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    auto rows = query(sql, params);
    if (rows.isEmpty() || rows.first().isEmpty()) return QVariant();
    return rows.first().first();
}

qint64 Connection::lastInsertRowId() const {
    return handle_ ? sqlite3_last_insert_rowid(handle_) : 0;
}

void Connection::beginTrans() {
    if (inTransaction_)
        throw DbError(ErrNestedTransaction, QStringLiteral("トランザクションは入れ子にできません"));
    // Every transaction of the program writes: it takes the write lock at
    // once, waiting through the busy timeout, rather than failing half-way
    // when another program holds the file.
    execute(QStringLiteral("BEGIN IMMEDIATE"));
    // Set only after BEGIN succeeded; if the wait for the lock runs out, execute throws and the
    // flag stays false.
    inTransaction_ = true;
}

void Connection::commitTrans() {
    if (!inTransaction_)
        throw DbError(ErrNoTransaction, QStringLiteral("開始されていないトランザクションは確定できません"));
    execute(QStringLiteral("COMMIT"));
    // When COMMIT throws, for instance because the file is busy, the flag stays true and the
    // caller can commit again or roll back.
    inTransaction_ = false;
}

void Connection::rollbackTrans() {
    if (!inTransaction_)
        throw DbError(ErrNoTransaction, QStringLiteral("開始されていないトランザクションは取り消せません"));
    // Cleared before the engine is asked, so the flag is false even when ROLLBACK throws.
    inTransaction_ = false;
    if (sqlite3_get_autocommit(handle_)) return;  // the engine already rolled back
    execute(QStringLiteral("ROLLBACK"));
}

QStringList Connection::tableColumns(const QString& table) {
    QStringList out;
    for (const Row& r : query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        out.append(r.value(0).toString());
    return out;
}

QStringList Connection::tableColumnTypes(const QString& table) {
    QStringList out;
    // Types are as declared, in upper case; a column declared without a type gives an empty text,
    // so the list keeps one entry per column.
    for (const Row& r : query(QStringLiteral("SELECT type FROM pragma_table_info(?)"), {table}))
        out.append(r.value(0).toString().toUpper());
    return out;
}

bool Connection::tableExists(const QString& table) {
    // Views count as tables here. The name is compared exactly, letter case included, although
    // SQLite itself ignores ASCII case in table names.
    return query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name=?"), {table})
               .size() > 0;
}

}  // namespace db
