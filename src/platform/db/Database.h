#pragma once
// The program's one database connection on SQLite, the transaction idiom and
// the error type every database failure is reported with.
//
// Values are QVariant: an invalid QVariant is Null, QString("") is an empty
// text; the two are kept apart everywhere.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <string_view>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A database failure. `number` is the SQLite extended result code (or one of
// the layer's own numbers below), `description` the engine's text.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description);
    int number;
    QString description;
};

// The layer's own error numbers, outside SQLite's range of result codes.
enum LayerError {
    ErrNestedTransaction = 90001,   // a BeginTrans while one is open
    ErrNoTransaction = 90002,       // CommitTrans/RollbackTrans without BeginTrans
    ErrNotOpen = 90003,             // the connection is closed
    ErrNoCurrentRow = 90004,        // EOF or BOF where a row is needed
    ErrUnknownField = 90005,        // no field of that name
    ErrNotUpdatable = 90006,        // a record set that cannot write back
    ErrBadCriterion = 90007,        // Find/Filter/Sort text the layer cannot read
    ErrFileMissing = 90008,         // the database file does not exist
    ErrNotKolvaneDb = 90009,        // a database without the program's tables
};

// Whether an error number says another connection holds the database
// (SQLITE_BUSY or SQLITE_LOCKED, any extended form).
bool isBusyError(int number);

// The cause of a database failure in words: "データベースが他のプログラムで
// 使用中です。" for a busy or locked file, and so on.
QString errorCause(int number);
// The message of a database failure as the user reads it: the cause in
// words on the first line, the number and the engine's own text on the
// second.
QString errorText(int number, const QString& description);
inline QString errorText(const DbError& e) { return errorText(e.number, e.description); }

using Row = QVector<QVariant>;

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file for reading and writing; a missing file is an
    // error (never a fresh empty database). A file locked by another process
    // fails after the busy timeout instead of hanging. `readOnly` opens it
    // for reading only, as the engine does by itself with a file the
    // program's user cannot write.
    void open(const QString& path, int busyTimeoutMs = 10000, bool readOnly = false);
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    // The engine has the file open for reading only.
    bool isReadOnly() const;
    QString path() const { return path_; }
    sqlite3* handle() const { return handle_; }

    // Runs one statement with bound parameters (positional `?`).
    // Jet's "DELETE * FROM" is accepted and read as "DELETE FROM".
    // Returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs several statements without parameters (schema scripts).
    void executeScript(const QString& sql);
    // Runs a SELECT and returns all rows; column names into *columns when given.
    QVector<Row> query(const QString& sql, const QVariantList& params = {},
                       QStringList* columns = nullptr);
    // Runs a SELECT and hands each row to `row` as it is stepped, to be read
    // in place with sqlite3_column_* (no copy of the row is made); column
    // names into *columns when given, before the first row.
    void eachRow(const QString& sql, const QVariantList& params, const std::function<void(sqlite3_stmt*)>& row,
                 QStringList* columns = nullptr);
    // First column of the first row, or Null when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertRowId() const;

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return inTransaction_; }

    // Column names of a table in their stored order (PRAGMA table_info).
    QStringList tableColumns(const QString& table);
    // Declared type of each column, same order as tableColumns.
    QStringList tableColumnTypes(const QString& table);
    bool tableExists(const QString& table);

    // Every statement text executed, for tests that check what ran.
    std::function<void(const QString&)> traceHook;

private:
    // A prepared statement borrowed from the cache for one run.
    struct Lease;
    // Prepared statements of the texts run lately, reset and unbound, so
    // that a statement run once per row is compiled once. Emptied by every
    // statement that changes the schema and by close().
    QHash<QString, sqlite3_stmt*> statements_;
    void dropStatements();

    sqlite3* handle_ = nullptr;
    QString path_;
    bool inTransaction_ = false;
};

// The text of a column of the row a statement is on, in UTF-8 as stored,
// valid until the next step; no value for Null. A number reads as its text.
std::optional<std::string_view> columnUtf8(sqlite3_stmt* s, int column);
// A value of the row a statement is on, to be bound again: Null, a number,
// or a text kept in UTF-8 (a QByteArray, which binds as the same text).
QVariant columnToBind(sqlite3_stmt* s, int column);

// Jet-to-SQLite text rules applied to every statement.
QString translateSql(const QString& sql);

// Double-quotes an identifier for SQLite (table or column names from code).
QString quoteIdent(const QString& name);

// Registers the SQL functions the program's queries use and SQLite lacks:
// LotMain(地番) and LotBranch(地番) give the whole numbers before and after
// "-" (0 when missing) for numeric lot order; AreaInt(地積) and AreaDec(地積)
// the two printed columns of an area (db::AreaIntDecSplit), a value that is
// no number keeping its text in AreaInt and an empty AreaDec.
void registerFunctions(sqlite3* handle);

}  // namespace db
