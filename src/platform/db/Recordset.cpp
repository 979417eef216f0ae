/*
 * Loads the result of a query or table into memory and lets a caller walk, search, filter, sort
 * and edit it, writing changes back one row at a time by rowid. rows_ and rowIds_ run in parallel,
 * while view_ holds the indexes into them that pass the filter, in sort order, and pos_ is an
 * index into view_. Edits gather in editBuffer_ with dirty_ marking the columns that were set, and
 * reach the database through update(), which moving off the row calls by itself. load() fills the
 * rows and rebuildView() must follow it, since the view's indexes are valid for one loaded set.
 */
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

// Column name given to the rowid that load() puts first in the select list. load() takes the
// column off again, so it does not appear among fields_.
const QString kRowIdAlias = QStringLiteral("__kolvane_rowid");


bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

// Writes *out when the whole trimmed text reads as a number and leaves it untouched otherwise, so
// a caller must check the result before using the value.
bool numericText(const QVariant& v, double* out) {
    bool ok = false;
    double d = v.toString().trimmed().toDouble(&ok);
    if (ok && out) *out = d;
    return ok;
}

enum class Affinity { Text, Integer, Real, None };

// The order of the tests decides for a type that contains several of the words: INT wins over the
// text words, and those win over the real ones. VARCHAR(20) gives Text, while DECIMAL(10,2) or an
// empty type gives None, which coerce() passes through unchanged.
Affinity affinityOf(const QString& declType) {
    QString t = declType.toUpper();
    if (t.contains(QLatin1String("INT"))) return Affinity::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return Affinity::Real;
    return Affinity::None;
}

// Takes off one pair of delimiters, and only when both ends match: [地番] becomes 地番, while [地番
// stays as it is.
QString stripBrackets(QString name) {
    name = name.trimmed();
    if ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) ||
        (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) ||
        (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`'))))
        name = name.mid(1, name.size() - 2);
    return name;
}

[[noreturn]] void badCriterion(const QString& text) {
    throw DbError(ErrBadCriterion, QStringLiteral("条件を解釈できません: %1").arg(text));
}

[[noreturn]] void unknownField(const QString& name) {
    throw DbError(ErrUnknownField, QStringLiteral("項目 %1 はありません").arg(name));
}

[[noreturn]] void unknownFieldNumber(int i) {
    throw DbError(ErrUnknownField, QStringLiteral("項目番号 %1 はありません").arg(i));
}

[[noreturn]] void noCurrentRow() {
    throw DbError(ErrNoCurrentRow, QStringLiteral("カレントレコードがありません"));
}

[[noreturn]] void notUpdatable() {
    throw DbError(ErrNotUpdatable, QStringLiteral("このレコードセットは更新できません"));
}

// Builds a regular expression from the pattern, accepting Jet's * and ? along with SQL's % and _.
// Other characters are escaped, so a dot or parenthesis in the pattern stands for itself.
bool likeMatch(const QString& value, const QString& pattern) {
    QString rx;
    for (QChar c : pattern) {
        if (c == QLatin1Char('*') || c == QLatin1Char('%'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?') || c == QLatin1Char('_'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // The pattern is anchored at both ends, so 12* matches 123 but not 312. Wildcards also run
    // across line breaks, and case is ignored, unlike the = operator, which goes through
    // compareValues().
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption)
        .match(value)
        .hasMatch();
}

}  // namespace

// The one ordering used by both sorting and criteria: negative, zero or positive as a is before,
// equal to or after b. Null equals Null and comes before everything else. rowMatches() deals with
// Null before it gets here, so that rule serves the sort.
int compareValues(const QVariant& a, const QVariant& b) {
    bool an = isNull(a), bn = isNull(b);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    double da, dbl;
    bool aNum = isNumber(a), bNum = isNumber(b);
    if (aNum && bNum) {
        da = a.toDouble();
        dbl = b.toDouble();
        return da < dbl ? -1 : (da > dbl ? 1 : 0);
    }
    // A number against a numeric text compares by value, so the text "10" is greater than the
    // number 9. numericText() fills in the text side and the next two lines fill in the number
    // side; both are set before the comparison.
    if ((aNum && numericText(b, &dbl)) || (bNum && numericText(a, &da))) {
        if (aNum) da = a.toDouble();
        if (bNum) dbl = b.toDouble();
        return da < dbl ? -1 : (da > dbl ? 1 : 0);
    }
    if (aNum || bNum) return aNum ? -1 : 1;  // numbers before texts, as SQLite sorts
    // Two texts compare as texts, case included, even when both look like numbers: "10" comes
    // before "9".
    int c = QString::compare(a.toString(), b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Recordset::Recordset(Connection& conn, const QString& source, LockType lock, const QVariantList& params) {
    open(conn, source, lock, params);
}

// Starts from a clean state: filter and sort of the former source are cleared, because their field
// names may not exist in the new one. open_ is set only after load() succeeds, so a failing query
// leaves the record set closed.
void Recordset::open(Connection& conn, const QString& source, LockType lock, const QVariantList& params) {
    close();
    conn_ = &conn;
    source_ = source;
    params_ = params;
    lock_ = lock;
    filter_.clear();
    sort_.clear();
    load();
    open_ = true;
    rebuildView();
    pos_ = 0;
}

// Drops an edit in progress without writing it. A caller that wants it kept must call update()
// first.
void Recordset::close() {
    open_ = false;
    rows_.clear();
    rowIds_.clear();
    view_.clear();
    fields_.clear();
    types_.clear();
    table_.clear();
    pos_ = -1;
    editMode_ = EditMode::None;
    afterDelete_ = false;
}

// Runs the source and, where it can, fetches the rowid of each row as well, which update() and
// deleteCurrent() need to address a row. table_ is set only when the rowids came along. An edit in
// progress is forgotten here, so it has to be written before the call.
void Recordset::load() {
    static const QRegularExpression selectRx(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A single-table SELECT: SELECT <list> FROM <table> [alias] [WHERE ...] [ORDER BY ...]
    static const QRegularExpression simpleRx(
        QStringLiteral("^\\s*SELECT\\s+(.*?)\\s+FROM\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|[^\\s,()]+)"
                       "(\\s+(WHERE|ORDER\\s+BY)\\b.*)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Searched for anywhere in the text, nested queries included. A join, grouping or union has no
    // single table row behind each result row, so such a source is read without rowids.
    static const QRegularExpression complexRx(
        QStringLiteral("\\b(JOIN|GROUP\\s+BY|DISTINCT|UNION|DISTINCTROW|HAVING|LIMIT)\\b|^\\s*WITH\\b"),
        QRegularExpression::CaseInsensitiveOption);

    // Asks for real tables only. A view has no rowid of its own to write back through.
    auto isTable = [this](const QString& name) {
        return !conn_->query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), {name})
                    .isEmpty();
    };
    QString sql;
    bool withRowId = false;
    table_.clear();
    QString baseTable;
    const bool isSelect = selectRx.match(source_).hasMatch();
    if (!isSelect) {
        QString name = stripBrackets(source_);
        if (isTable(name)) {
            sql = QStringLiteral("SELECT rowid AS %1, * FROM %2 ORDER BY rowid").arg(kRowIdAlias, quoteIdent(name));
            withRowId = true;
            baseTable = name;
        } else {
            sql = QStringLiteral("SELECT * FROM %1").arg(quoteIdent(name));
        }
    } else {
        sql = source_;
        auto m = simpleRx.match(source_);
        // Both tests must agree before the text is changed. For example, SELECT A FROM T WHERE B=1
        // becomes SELECT "T".rowid AS __kolvane_rowid, A FROM T WHERE B=1.
        if (m.hasMatch() && !complexRx.match(source_).hasMatch()) {
            QString name = stripBrackets(m.captured(2));
            if (isTable(name)) {
                // The rowid goes first in the select list.
                const int list = m.capturedStart(1);
                sql = source_.left(list) + QStringLiteral("%1.rowid AS %2, ").arg(quoteIdent(name), kRowIdAlias) +
                      source_.mid(list);
                withRowId = true;
                baseTable = name;
            }
        }
    }

    QStringList cols;
    QVector<Row> raw;
    try {
        raw = conn_->query(sql, params_, &cols);
    } catch (const DbError&) {
        // Without the added rowid the failure lies in the source itself, and a second run would
        // change nothing.
        if (!withRowId) throw;
        // A source the rowid cannot be added to (an alias, say): read it as is.
        raw = conn_->query(source_, params_, &cols);
        withRowId = false;
        baseTable.clear();
    }
    rows_.clear();
    rowIds_.clear();
    if (withRowId) {
        cols.removeFirst();
        rows_.reserve(raw.size());
        rowIds_.reserve(raw.size());
        for (Row& r : raw) {
            // Both lists grow in the same step, which keeps rowIds_[i] the rowid of rows_[i]. The
            // rowid is then cut from the row so that column numbers match fields_.
            rowIds_.append(r.first().toLongLong());
            r.removeFirst();
            rows_.append(std::move(r));
        }
        table_ = baseTable;
    } else {
        rows_ = std::move(raw);
        // -1 stands for "no rowid" and keeps the list as long as rows_, so lookups by row index
        // stay valid.
        rowIds_.fill(-1, rows_.size());
    }
    fields_ = cols;
    types_.clear();
    QString typeTable = baseTable;
    if (typeTable.isEmpty() && !isSelect) typeTable = stripBrackets(source_);
    QStringList tcols, ttypes;
    if (!typeTable.isEmpty()) {
        tcols = conn_->tableColumns(typeTable);
        ttypes = conn_->tableColumnTypes(typeTable);
    }
    for (const QString& f : fields_) {
        int i = tcols.indexOf(f);
        // A computed or renamed column is not found in the table and gets an empty type, so its
        // values are not converted by coerce().
        types_.append(i >= 0 ? ttypes.value(i) : QString());
    }
    editMode_ = EditMode::None;
    afterDelete_ = false;
}

// Tries the name exactly as given, then without delimiters and regardless of case. With duplicate
// names the first column wins; -1 means no such field.
int Recordset::fieldIndex(const QString& name) const {
    int i = fields_.indexOf(name);
    if (i >= 0) return i;
    QString n = stripBrackets(name);
    for (int k = 0; k < fields_.size(); ++k)
        if (fields_[k].compare(n, Qt::CaseInsensitive) == 0) return k;
    return -1;
}

// ---- navigation ----

void Recordset::moveFirst() {
    leaveRow();
    pos_ = 0;
}

void Recordset::moveLast() {
    leaveRow();
    // An empty view puts the position at 0, which equals view_.size() and is thus the place after
    // the last row.
    pos_ = view_.isEmpty() ? 0 : view_.size() - 1;
}

void Recordset::moveNext() {
    // Not leaveRow(), which would clear afterDelete_ before it is tested below.
    writePendingEdit();
    // After a deletion the following row has already slid into the current position. With A, B, C
    // and B deleted, position 1 holds C, so the first move only clears the flag; stepping on would
    // skip C in a delete loop.
    if (afterDelete_) {
        afterDelete_ = false;
        return;
    }
    if (pos_ < view_.size()) ++pos_;
}

void Recordset::movePrevious() {
    leaveRow();
    if (pos_ >= 0) --pos_;
}

int Recordset::absolutePosition() const {
    if (eof() || bof()) return -1;
    return pos_ + 1;
}

// Takes a position counted from 1 and clamps it to the places just before and just after the rows.
// With three rows, 2 gives index 1, 0 gives -1 and 9 gives 3. The pending edit is written first
// because a new row lengthens the view.
void Recordset::setAbsolutePosition(int p) {
    leaveRow();
    pos_ = std::clamp(p - 1, -1, static_cast<int>(view_.size()));
}

// Searches the view, so a row hidden by the filter is not found. On failure the position goes past
// the last row, as with find().
bool Recordset::moveToRowId(qint64 rowid) {
    leaveRow();
    for (int i = 0; i < view_.size(); ++i)
        if (rowIds_[view_[i]] == rowid) {
            pos_ = i;
            return true;
        }
    pos_ = view_.size();
    return false;
}

qint64 Recordset::currentRowId() const {
    if (eof() || bof()) return -1;
    return rowIds_[view_[pos_]];
}

// ---- fields ----

QVariant Recordset::value(int i) const {
    if (i < 0 || i >= fields_.size())
        unknownFieldNumber(i);
    // While an edit is open, reads come from the buffer, so a caller sees its own unsaved values.
    // In a row being added, fields not yet set read as Null.
    if (editMode_ != EditMode::None) return editBuffer_.value(i);
    if (eof() || bof()) noCurrentRow();
    return rows_[view_[pos_]].value(i);
}

QVariant Recordset::value(const QString& name) const {
    int i = fieldIndex(name);
    if (i < 0) unknownField(name);
    return value(i);
}

// Converts a value to what the column's declared type would hold, so that the row in memory agrees
// with the stored one. For an integer column "12" and "12.0" give 12, "12.5" gives 12.5, and a
// blank text gives Null.
QVariant Recordset::coerce(int col, const QVariant& v) const {
    if (isNull(v)) return QVariant();
    Affinity a = affinityOf(types_.value(col));
    if (a == Affinity::Integer || a == Affinity::Real) {
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            bool ok = false;
            qlonglong n = s.toLongLong(&ok);
            if (ok && a == Affinity::Integer) return QVariant(n);
            double d = s.toDouble(&ok);
            if (ok) {
                if (a == Affinity::Integer && d == static_cast<double>(static_cast<qlonglong>(d)))
                    return QVariant(static_cast<qlonglong>(d));
                return QVariant(d);
            }
            return v;  // the engine keeps a text it cannot read as a number
        }
        // True is stored as -1, the value Jet uses, and not as 1.
        if (v.typeId() == QMetaType::Bool) return QVariant(static_cast<qlonglong>(v.toBool() ? -1 : 0));
        if (a == Affinity::Integer && v.typeId() == QMetaType::Int) return QVariant(v.toLongLong());
        return v;
    }
    if (a == Affinity::Text && isNumber(v)) return QVariant(v.toString());
    return v;
}

void Recordset::setValue(int i, const QVariant& v) {
    if (i < 0 || i >= fields_.size())
        unknownFieldNumber(i);
    if (!updatable()) notUpdatable();
    // The first assignment opens the edit by copying the current row. Later ones go on in the same
    // buffer, and so does a row begun with addNew().
    if (editMode_ == EditMode::None) {
        if (eof() || bof()) noCurrentRow();
        editBuffer_ = rows_[view_[pos_]];
        dirty_.fill(false, fields_.size());
        editMode_ = EditMode::InProgress;
    }
    editBuffer_[i] = coerce(i, v);
    // Marked even when the value is the same as before. update() writes only marked columns,
    // leaving the others in the database alone.
    dirty_[i] = true;
}

void Recordset::setValue(const QString& name, const QVariant& v) {
    int i = fieldIndex(name);
    if (i < 0) unknownField(name);
    setValue(i, v);
}

// Does no range check: pos_ must be on a row. The reference is good only until rows_ changes.
Row& Recordset::currentRow() { return rows_[view_[pos_]]; }

// ---- criteria ----

QVector<Recordset::Term> Recordset::parseCriterion(const QString& text) {
    QVector<Term> terms;
    int i = 0;
    const int n = text.size();
    auto skipWs = [&] {
        while (i < n && text[i].isSpace()) ++i;
    };
    while (true) {
        skipWs();
        if (i >= n) break;
        Term t;
        // field name: [..] or up to an operator character or blank
        if (text[i] == QLatin1Char('[')) {
            int e = text.indexOf(QLatin1Char(']'), i);
            if (e < 0) badCriterion(text);
            t.field = text.mid(i + 1, e - i - 1);
            i = e + 1;
        } else {
            int s = i;
            while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('=') && text[i] != QLatin1Char('<') &&
                   text[i] != QLatin1Char('>'))
                ++i;
            t.field = text.mid(s, i - s);
        }
        if (t.field.isEmpty()) badCriterion(text);
        skipWs();
        // operator
        static const char* ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        // The two-character operators come first in the list. Otherwise <=5 would be taken as <
        // with the value "=5", which is not a number.
        for (const char* op : ops) {
            QLatin1String o(op);
            if (text.mid(i, o.size()) == o) {
                t.op = o;
                i += o.size();
                break;
            }
        }
        if (t.op.isEmpty()) {
            if (text.mid(i, 4).compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0) {
                t.op = QStringLiteral("LIKE");
                i += 4;
            } else {
                badCriterion(text);
            }
        }
        skipWs();
        // value
        if (i < n && (text[i] == QLatin1Char('\'') || text[i] == QLatin1Char('#'))) {
            QChar q = text[i++];
            QString v;
            while (true) {
                if (i >= n) badCriterion(text);
                if (text[i] == q) {
                    // A doubled apostrophe within a quoted text stands for one: 'O''Neil' gives
                    // O'Neil. Text between # marks has no such escape and ends at the next #.
                    if (q == QLatin1Char('\'') && i + 1 < n && text[i + 1] == q) {
                        v += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += text[i++];
            }
            t.value = v;
        } else {
            int s = i;
            while (i < n && !text[i].isSpace()) ++i;
            QString raw = text.mid(s, i - s);
            if (raw.isEmpty()) badCriterion(text);
            // Only the unquoted word is Null; 'Null' in quotes is a text of four letters. Any
            // other unquoted value must be a number.
            if (raw.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) {
                t.value = QVariant();
            } else {
                bool ok = false;
                qlonglong l = raw.toLongLong(&ok);
                if (ok) {
                    t.value = l;
                } else {
                    double d = raw.toDouble(&ok);
                    if (!ok) badCriterion(text);
                    t.value = d;
                }
            }
        }
        skipWs();
        if (i < n) {
            if (text.mid(i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0 &&
                (i + 3 >= n || text[i + 3].isSpace())) {
                i += 3;
            } else if (text.mid(i, 2).compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0 &&
                       (i + 2 >= n || text[i + 2].isSpace())) {
                i += 2;
                t.orWithNext = true;
            } else {
                badCriterion(text);
            }
        }
        terms.append(t);
    }
    if (terms.isEmpty()) badCriterion(text);
    return terms;
}

bool Recordset::rowMatches(const Row& r, const QVector<Term>& terms) const {
    // AND binds tighter than OR: the row matches when every term of some
    // OR-separated group holds.
    bool groupOk = true;
    for (int k = 0; k < terms.size(); ++k) {
        const Term& t = terms[k];
        int col = fieldIndex(t.field);
        if (col < 0) unknownField(t.field);
        const QVariant& v = r.value(col);
        bool ok;
        // Unlike in SQL, = Null and <> Null test for a missing value here. Other operators with
        // Null match nothing.
        if (isNull(t.value)) {
            ok = (t.op == QLatin1String("=")) ? isNull(v) : (t.op == QLatin1String("<>") ? !isNull(v) : false);
        } else if (isNull(v)) {
            // A Null field fails every comparison with a value, <> included, as in SQL.
            ok = false;
        } else if (t.op == QLatin1String("LIKE")) {
            ok = likeMatch(v.toString(), t.value.toString());
        } else {
            int c = compareValues(v, t.value);
            if (t.op == QLatin1String("=")) ok = c == 0;
            else if (t.op == QLatin1String("<>")) ok = c != 0;
            else if (t.op == QLatin1String("<")) ok = c < 0;
            else if (t.op == QLatin1String(">")) ok = c > 0;
            else if (t.op == QLatin1String("<=")) ok = c <= 0;
            else ok = c >= 0;
        }
        groupOk = groupOk && ok;
        // The end of an AND group settles it: one group that held is enough, otherwise the next
        // starts afresh. A=1 AND B=2 OR C=3 has the groups A, B and C alone, so a row with C=3
        // matches whatever A is.
        if (t.orWithNext || k == terms.size() - 1) {
            if (groupOk) return true;
            groupOk = true;
        }
    }
    return false;
}

// Searches forward from the current row without wrapping round. A skip of 0 tests the current row
// too, and 1 begins with the next: from index 2, skip 1 starts at index 3.
bool Recordset::find(const QString& criterion, int skip) {
    leaveRow();
    auto terms = parseCriterion(criterion);
    int start = std::max(0, pos_) + skip;
    for (int i = start; i < view_.size(); ++i) {
        if (rowMatches(rows_[view_[i]], terms)) {
            pos_ = i;
            return true;
        }
    }
    pos_ = view_.size();
    return false;
}

// Computes view_ anew from filter_ and sort_, leaving rows_ and rowIds_ in loaded order. pos_ is
// not touched, so the caller has to set it. A bad filter or sort throws with view_ only partly
// built.
void Recordset::rebuildView() {
    view_.clear();
    view_.reserve(rows_.size());
    QVector<Term> terms;
    if (!filter_.trimmed().isEmpty()) terms = parseCriterion(filter_);
    for (int i = 0; i < rows_.size(); ++i)
        if (terms.isEmpty() || rowMatches(rows_[i], terms)) view_.append(i);
    if (!sort_.trimmed().isEmpty()) {
        QVector<QPair<int, bool>> keys;
        for (const QString& part : sort_.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QStringList w = part.trimmed().split(QRegularExpression(QStringLiteral("\\s+")));
            // The last word counts as a direction only when a name stands before it, so a column
            // called Desc can still be sorted by. "Lot No DESC" gives the column "Lot No",
            // descending.
            bool desc = w.size() > 1 && w.last().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
            if (w.size() > 1 && (desc || w.last().compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0))
                w.removeLast();
            int col = fieldIndex(w.join(QLatin1Char(' ')));
            if (col < 0) badCriterion(sort_);
            keys.append({col, desc});
        }
        // The sort is stable: rows equal in all keys keep their loaded order.
        std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
            for (const auto& k : keys) {
                int c = compareValues(rows_[a].value(k.first), rows_[b].value(k.first));
                if (c != 0) return k.second ? c > 0 : c < 0;
            }
            return false;
        });
    }
}

void Recordset::setFilter(const QString& criterion) {
    leaveRow();
    QString old = filter_;
    filter_ = criterion;
    try {
        rebuildView();
    } catch (...) {
        // The failed attempt has already emptied the view, so restoring the text alone is not
        // enough; the view must be built again before the error goes on.
        filter_ = old;
        rebuildView();
        throw;
    }
    pos_ = 0;
}

void Recordset::setSort(const QString& sort) {
    leaveRow();
    // Remembers the row by its index in rows_, which sorting does not change, so that the position
    // can follow the row to its new place.
    int keepRow = (!eof() && !bof()) ? view_[pos_] : -1;
    QString old = sort_;
    sort_ = sort;
    try {
        rebuildView();
    } catch (...) {
        sort_ = old;
        rebuildView();
        throw;
    }
    pos_ = 0;
    if (keepRow >= 0) {
        int i = view_.indexOf(keepRow);
        if (i >= 0) pos_ = i;
    }
}

void Recordset::requery() {
    if (!open_) return;
    // Must come before load(), which resets the edit state and would lose the changes. Filter and
    // sort stay in force for the reloaded rows.
    writePendingEdit();
    load();
    rebuildView();
    pos_ = 0;
}

// ---- writing ----

void Recordset::addNew() {
    if (!updatable()) notUpdatable();
    // Writes an edit still open before the buffer is reused, since update() clears the buffer at
    // its end. The new row itself is not in the database until update() runs.
    leaveRow();
    editBuffer_ = Row(fields_.size());
    dirty_.fill(false, fields_.size());
    editMode_ = EditMode::Add;
}

void Recordset::cancelUpdate() {
    editMode_ = EditMode::None;
    editBuffer_.clear();
    dirty_.clear();
}

void Recordset::writePendingEdit() {
    if (editMode_ != EditMode::None) update();
}

void Recordset::leaveRow() {
    writePendingEdit();
    afterDelete_ = false;
}

// Writes the marked columns as an INSERT or an UPDATE. If that statement throws, the edit stays
// open with its values, so the next move tries to write it again until it succeeds or
// cancelUpdate() drops it.
void Recordset::update() {
    if (editMode_ == EditMode::None) return;
    QStringList cols;
    QVariantList vals;
    for (int i = 0; i < fields_.size(); ++i)
        if (dirty_.value(i)) {
            cols.append(quoteIdent(fields_[i]));
            vals.append(editBuffer_[i]);
        }
    if (editMode_ == EditMode::Add) {
        QString sql;
        // An INSERT needs at least one column in its list, so a new row with nothing set uses the
        // DEFAULT VALUES form.
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(table_));
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i) marks.append(QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdent(table_), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        conn_->execute(sql, vals);
        qint64 rowid = conn_->lastInsertRowId();
        lastInsertId_ = rowid;
        // Read the stored row back so defaults and the AutoNumber show.
        QStringList names;
        auto stored = conn_->query(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(quoteIdent(table_)), {rowid},
                                   &names);
        // The buffer is the starting point, so a field not found by name in the table keeps the
        // value that was set.
        Row r = editBuffer_;
        if (!stored.isEmpty())
            for (int i = 0; i < fields_.size(); ++i) {
                int k = names.indexOf(fields_[i]);
                if (k >= 0) r[i] = stored.first().value(k);
            }
        rows_.append(r);
        rowIds_.append(rowid);
        // The new row goes to the end of the view whatever the filter and sort say, and becomes
        // the current row. It takes its proper place, or drops out, at the next rebuildView().
        view_.append(rows_.size() - 1);
        pos_ = view_.size() - 1;
    } else {
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : cols) sets.append(c + QStringLiteral("=?"));
            // Added last because the rowid's placeholder follows those of the columns.
            vals.append(rowIds_[view_[pos_]]);
            conn_->execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?")
                               .arg(quoteIdent(table_), sets.join(QLatin1Char(','))),
                           vals);
            // Only after the UPDATE has succeeded, so a failure leaves the old values in rows_.
            // The row is not read back, and it keeps its place in the view even if it no longer
            // fits the filter or sort.
            currentRow() = editBuffer_;
        }
    }
    editMode_ = EditMode::None;
    editBuffer_.clear();
    dirty_.clear();
}

void Recordset::deleteCurrent() {
    if (!updatable()) notUpdatable();
    // A row being added is not stored yet, so dropping the buffer is all there is to do.
    if (editMode_ == EditMode::Add) {
        cancelUpdate();
        return;
    }
    cancelUpdate();
    if (eof() || bof()) noCurrentRow();
    int idx = view_[pos_];
    // The database goes first: if the DELETE throws, the lists below are still whole.
    conn_->execute(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdent(table_)), {rowIds_[idx]});
    rows_.remove(idx);
    rowIds_.remove(idx);
    view_.remove(pos_);
    // Removing a row shifts all later ones down by one, so the view's indexes must follow. With
    // view 3, 0, 2 and row 0 deleted, 3, 2 remains and becomes 2, 1.
    for (int& v : view_)
        if (v > idx) --v;
    afterDelete_ = true;
}

}  // namespace db
