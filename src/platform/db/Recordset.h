#pragma once
// A record set with a client-side snapshot: the rows of a table or of a
// SELECT are read once, then navigated, found, filtered and sorted in memory.
// Changes (AddNew/Update, field edits, Delete) are written through to the
// table at once, by rowid, and kept in the snapshot.
//
// A source is a table (or view) name, or a complete SELECT. A table opens in
// rowid order. A SELECT over a single table (no JOIN, GROUP BY, DISTINCT or
// UNION) is updatable too: the layer reads the rowid alongside.

#include "platform/db/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {

enum class LockType { ReadOnly, Optimistic };
enum class EditMode { None, InProgress, Add };

class Recordset {
public:
    Recordset() = default;
    Recordset(Connection& conn, const QString& source,
              LockType lock = LockType::Optimistic, const QVariantList& params = {});

    void open(Connection& conn, const QString& source,
              LockType lock = LockType::Optimistic, const QVariantList& params = {});
    void close();
    bool isOpen() const { return open_; }

    // ---- shape ----
    int fieldCount() const { return fields_.size(); }
    QString fieldName(int i) const { return fields_.value(i); }
    QStringList fieldNames() const { return fields_; }
    int fieldIndex(const QString& name) const;   // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // Declared column types of the base table (upper case, "" when unknown).
    QString fieldType(int i) const { return types_.value(i); }
    QString tableName() const { return table_; }
    bool updatable() const { return !table_.isEmpty() && lock_ == LockType::Optimistic; }

    // ---- navigation over the visible rows (after Filter and Sort) ----
    int recordCount() const { return view_.size(); }
    bool eof() const { return pos_ >= view_.size() || view_.isEmpty(); }
    bool bof() const { return pos_ < 0 || view_.isEmpty(); }
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // 1-based position of the current row; -1 when at EOF/BOF.
    int absolutePosition() const;
    void setAbsolutePosition(int pos);
    // Moves to the row with this rowid; false (and EOF) when it is not visible.
    bool moveToRowId(qint64 rowid);
    qint64 currentRowId() const;

    // ---- fields of the current row ----
    QVariant value(const QString& name) const;
    QVariant value(int i) const;
    QVariant operator[](const QString& name) const { return value(name); }
    // Assigns a field. Outside AddNew this starts an edit of the current row
    // (written by Update, or by a move to another row). Empty text assigned
    // to an INTEGER or REAL column is stored as Null.
    void setValue(const QString& name, const QVariant& v);
    void setValue(int i, const QVariant& v);

    // ---- searching and narrowing ----
    // Finds forward from the current row (after skipping `skip` rows) the first
    // row that meets a "Column=value" criterion (also <>, <, >, <=, >=, LIKE;
    // text values in single quotes, Null as `Null`). Ends at EOF when none.
    bool find(const QString& criterion, int skip = 0);
    // Narrows the visible rows to those meeting the criterion: simple terms
    // joined with AND or OR. Empty text clears the filter.
    void setFilter(const QString& criterion);
    QString filter() const { return filter_; }
    // "Col [ASC|DESC], Col2 ..."; empty text restores the source order.
    void setSort(const QString& sort);
    QString sort() const { return sort_; }
    // Reads the source again (keeping Filter and Sort); moves to the first row.
    void requery();

    // ---- writing ----
    void addNew();
    void update();
    void cancelUpdate();
    EditMode editMode() const { return editMode_; }
    // Deletes the current row from the table and from the snapshot; the
    // current position then stands on the deleted row's place (call MoveNext).
    void deleteCurrent();
    // AUTOINCREMENT value of the last row added through this record set.
    qint64 lastInsertId() const { return lastInsertId_; }

    // ---- whole snapshot access for grids and reports ----
    const QVector<Row>& rows() const { return rows_; }
    // Index into rows() of each visible row, in visible order.
    const QVector<int>& view() const { return view_; }
    int currentIndex() const { return pos_; }   // index into view()
    Connection* connection() const { return conn_; }
    QString source() const { return source_; }

private:
    struct Term {
        QString field;
        QString op;
        QVariant value;
        bool orWithNext = false;
    };
    static QVector<Term> parseCriterion(const QString& text);
    bool rowMatches(const Row& r, const QVector<Term>& terms) const;
    void rebuildView();
    void load();
    void writePendingEdit();
    // Before any move but MoveNext: writes a pending edit and forgets a Delete.
    void leaveRow();
    Row& currentRow();
    QVariant coerce(int col, const QVariant& v) const;

    Connection* conn_ = nullptr;
    QString source_;
    QVariantList params_;
    LockType lock_ = LockType::ReadOnly;
    bool open_ = false;
    QString table_;           // base table when updatable
    QStringList fields_;
    QStringList types_;
    QVector<Row> rows_;
    QVector<qint64> rowIds_;  // parallel to rows_
    QVector<int> view_;
    int pos_ = -1;
    QString filter_;
    QString sort_;
    EditMode editMode_ = EditMode::None;
    Row editBuffer_;
    QVector<bool> dirty_;
    qint64 lastInsertId_ = 0;
    bool afterDelete_ = false;  // MoveNext after Delete lands on the following row
};

// Compares two values the way Find, Filter and Sort do: Null first, numbers
// numerically, texts as texts, a number against a numeric text numerically.
int compareValues(const QVariant& a, const QVariant& b);

}  // namespace db
