/*
 * Carries the checks, writes and cursor moves for grids whose rows are keyed by a CODE column; the
 * editor windows call it from their button and grid handlers. Typed text and stored values are
 * both reduced to whole numbers before codes are compared. A Null CODE marks a row still waiting
 * for its number, and the functions that find, announce or drop unfinished rows rest on that test.
 * Writes run on the shared MainConnection inside GuardedTransaction. The one state kept here is
 * the cancel message, which BusyCancelSays swaps and gridErrorFilter reads.
 */
#include "masters/GridRules.h"

#include <QRegularExpression>

#include "platform/db/Values.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

namespace masters {

// Leading zeros pass, so "007" gives 7 and counts as the same code as a stored 7.
std::optional<qint32> parseCode(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // A digit string too long for 64 bits fails the conversion; "2147483648" converts but is over
    // the 32-bit limit. Both give no code.
    if (!ok || n > 2147483647LL) return std::nullopt;
    return static_cast<qint32>(n);
}

std::optional<qint32> storedCode(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    // Text is parsed like typed input, so a stored "012" equals a typed 12.
    if (v.typeId() == QMetaType::QString) return parseCode(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The range is tested before the cast to qint64, which is undefined for a double that does not
    // fit. The last comparison drops fractions: 12.0 gives 12, 12.5 gives no code.
    if (!ok || d < 0 || d > 2147483647.0 || d != static_cast<double>(static_cast<qint64>(d))) return std::nullopt;
    return static_cast<qint32>(d);
}

// Reads the rows one by one instead of filtering in SQL, because storedCode has to bring numbers
// and text to one form first. A source without a CODE column reports no duplicate.
bool codeTakenElsewhere(const QString& source, const QVariantList& params, qint64 ownRowId, qint32 code) {
    db::Recordset rs(MainConnection, source, db::LockType::ReadOnly, params);
    const int c = rs.fieldIndex(QStringLiteral("CODE"));
    if (c < 0) return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Without this skip, a row saved again under its own code would collide with itself.
        if (rs.currentRowId() == ownRowId) continue;
        const auto other = storedCode(rs.value(c));
        if (other && *other == code) return true;
    }
    return false;
}

void warnCodeNotNumeric(const QString& caption) {
    ui::MsgBox(QStringLiteral(" CODE には数値を入力して下さい"), ui::Exclamation, caption);
}

void warnCodeDuplicate(const QString& caption) {
    ui::MsgBox(QStringLiteral(" CODE が重複しています\nもう一度入力をして下さい"), ui::Exclamation, caption);
}

void warnPendingNewRow(const QString& caption) {
    ui::MsgBox(QStringLiteral("すでに新規レコードが追加されています\n新規レコードのデータを入力して下さい"),
               ui::Exclamation, caption);
}

const QString RowKeptUnsaved = QStringLiteral("入力した内容は保存せずにセルに残しました。");
const QString ClosingKeptRow = QStringLiteral("入力した内容は保存せずにセルに残し、終了を中止しました。");
const QString RowNotDeleted = QStringLiteral("行は削除しませんでした。");
const QString AddCancelled = QStringLiteral("追加を中止しました。");
const QString AddedRowKept = QStringLiteral("追加した行は取り消しませんでした。");

namespace {
QString g_rowCancelled;   // what a BusyCancelSays in force says
}

// The earlier text is kept and put back by the destructor, so nested scopes unwind in order. An
// empty text makes gridErrorFilter fall back to RowKeptUnsaved.
BusyCancelSays::BusyCancelSays(const QString& text) : before_(g_rowCancelled) { g_rowCancelled = text; }
BusyCancelSays::~BusyCancelSays() { g_rowCancelled = before_; }

void gridErrorFilter(int dataError, int& response, std::initializer_list<int> extraSilenced, const QString& caption) {
    if (dataError == 7007) {
        ui::MsgBox(QStringLiteral("入力データの値が不正です"), ui::Exclamation, QString());
        response = 0;
        return;
    }
    if (dataError == 7011 || dataError == 16389) {
        response = 0;
        return;
    }
    if (db::isBusyError(dataError)) {
        // The row waited once for the other program; the user says whether
        // to wait again. Not written, it stays in edit with what was typed.
        if (AskRetryBusy(caption)) {
            response = ui::DataGrid::RetryWrite;
            return;
        }
        response = 0;
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(g_rowCancelled.isEmpty() ? RowKeptUnsaved : g_rowCancelled, ui::Information, caption);
        return;
    }
    // A number not listed leaves `response` as the caller passed it.
    for (int n : extraSilenced)
        if (n == dataError) response = 0;
}

bool settlePendingRowForClosing(ui::DataGrid& grid) {
    // The question shows the arrow and a retry the hourglass: the window's
    // own pointer comes back afterwards.
    const ui::Pointer pointer = ui::mousePointer();
    // Has to be alive during saveRow: a busy error raised there reaches gridErrorFilter through
    // the window's Error handler, which then shows this text.
    const BusyCancelSays closing(ClosingKeptRow);
    const bool saved = grid.saveRow();
    ui::setMousePointer(pointer);
    return saved;
}

void codeCellRule(ui::DataGrid& grid, int col, QString& text, bool& cancel, const QString& caption) {
    if (grid.columns(col).dataField() != QStringLiteral("CODE")) return;
    // trimmed() cuts the full-width blank an input method types as well.
    text = text.trimmed();
    // An empty cell passes, since a new row may stay without a code for a while.
    if (!text.isEmpty() && !isCodeText(text)) {
        warnCodeNotNumeric(caption);
        cancel = true;
    }
}

void applyCodeColumn(ui::DataGrid& grid) { grid.columns(QStringLiteral("CODE")).setNumberEntry(true); }

bool pendingNewRowWarned(const QString& table, const QString& caption, qint64* rowid) {
    const QVariant waiting = MainConnection.scalar(
        QStringLiteral("SELECT rowid FROM %1 WHERE CODE Is NULL ORDER BY rowid").arg(db::quoteIdent(table)));
    // With nothing waiting, `rowid` is left untouched, so a caller can preset -1 and test it
    // afterwards.
    if (db::isNull(waiting)) return false;
    if (rowid) *rowid = waiting.toLongLong();
    warnPendingNewRow(caption);
    return true;
}

void focusPendingRow(ui::DataGrid& grid, qint64 rowid) {
    db::Recordset* rs = grid.recordset();
    // Noted before the move is tried, so that a failed move can be undone.
    const qint64 here = rs ? rs->currentRowId() : -1;
    if (rs && !grid.moveToRowId(rowid)) {
        // Under other parents: the grid stays where it stood.
        if (here >= 0) grid.moveToRowId(here);
        grid.setFocus();
        return;
    }
    grid.focusFirstEditableCell();
}

// Two flags, because `write` may end normally without writing. `written` says it need not run
// again, `wrote` says there is something to reread. If an insert succeeds and the reread then
// meets a busy database, the retry skips the insert and no second row appears.
bool changeGridRows(ui::DataGrid& grid, const QString& caption, const QString& cancelled,
                    const std::function<bool()>& write, const std::function<void()>& reread) {
    bool written = false, wrote = false;
    const bool done = RunUserStep(caption, cancelled, [&] {
        // A retry after the write went through only reads the rows again.
        if (!written) wrote = write();
        // Reached only when `write` did not throw; after an exception the flag stays false and a
        // retry writes again.
        written = true;
        if (wrote) reread();
    });
    if (!done) {
        grid.syncFromRecordset();
        grid.setFocus();
    }
    return done && wrote;
}

bool takeBackAddedRow(ui::DataGrid& grid, const QString& table, const QString& caption, bool& rebinding,
                      const std::function<void()>& relayout, const std::function<void()>& alsoUndo) {
    const qint64 id = grid.recordset() ? grid.recordset()->currentRowId() : -1;
    // Without a current row there is nothing to delete, and neither the table nor the grid is
    // touched.
    if (id < 0) return false;
    bool done = false;
    {
        // While the flag is up, the window's RowColChange handler can ignore the moves of the
        // requery. It drops at the end of this block, before that handler is called by hand below.
        const FlagRaised flag(rebinding);
        done = changeGridRows(
            grid, caption, AddedRowKept,
            [&] {
                GuardedTransaction([&] {
                    MainConnection.execute(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(db::quoteIdent(table)),
                                           {id});
                    if (alsoUndo) alsoUndo();
                });
                return true;
            },
            [&] {
                grid.requery();
                grid.moveLast();
            });
        if (relayout) relayout();
    }
    if (grid.RowColChange) grid.RowColChange(-1, -1);
    return done;
}

void standOnNewRow(ui::DataGrid& grid, const std::function<void()>& relayout) {
    // Comes before the focus call, because a grid opened on an empty table is disabled and could
    // not take the focus.
    grid.setEnabled(true);
    if (relayout) relayout();
    // The moves to the new row came while adding: the typing switch is set
    // for the cell the user now stands on.
    if (grid.RowColChange) grid.RowColChange(-1, -1);
    // The user types the new row next: keys must not go to the buttons.
    grid.focusFirstEditableCell();
    grid.markAddedRow();
}

void focusRefusedCell(ui::DataGrid& grid, const QString& column) {
    const int c = grid.columnIndex(column);
    if (c < 0 || grid.row() < 0) return;
    grid.setCol(c);
    grid.setFocus();
}

void refuseCode(ui::DataGrid& grid) {
    const QString code = QStringLiteral("CODE");
    grid.columns(code).setValue(storedValue(grid, code));
    // Nothing else typed: the row is as stored, with no edit left pending.
    const db::Recordset* rs = grid.recordset();
    if (rs && grid.row() >= 0) {
        // The grid row is a position in the view, which gives the index into rows(). This is the
        // stored row, while rs->value(i) below gives the current values with pending edits.
        const db::Row& stored = rs->rows().at(rs->view().at(grid.row()));
        bool same = true;
        // Two Nulls count as equal, a Null and a value as different; the loop stops at the first
        // difference. If only CODE was typed, everything matches after the reset and the edit is
        // cancelled; a changed name keeps it pending.
        for (int i = 0; i < rs->fieldCount() && same; ++i)
            same = db::isNull(stored.value(i)) ? db::isNull(rs->value(i))
                                               : !db::isNull(rs->value(i)) && db::compareValues(stored.value(i), rs->value(i)) == 0;
        if (same) grid.cancelRowEdit();
    }
    focusRefusedCell(grid, code);
}

void dropRowsWithoutCode(const QString& table) {
    try {
        GuardedTransaction([&table] {
            MainConnection.execute(QStringLiteral("DELETE FROM %1 WHERE CODE Is Null").arg(db::quoteIdent(table)));
        });
    } catch (...) {
        // The failure goes no further, so the window can still close; the rows without a code then
        // stay in the table.
        RollbackIfInTrans();
    }
}

// A row that 追加 made and nobody typed into holds only Nulls or blanks, so it is passed over. Of
// several with text, the lowest rowid is returned.
qint64 codelessRowWithText(const QString& table) {
    const QVector<db::Row> rows =
        MainConnection.query(QStringLiteral("SELECT rowid, * FROM %1 WHERE CODE Is NULL ORDER BY rowid").arg(db::quoteIdent(table)));
    for (const db::Row& r : rows)
        for (int i = 1; i < r.size(); ++i)
            if (!db::isNull(r.at(i)) && !r.at(i).toString().trimmed().isEmpty()) return r.at(0).toLongLong();
    return -1;
}

bool onFilledLastRow(ui::DataGrid& grid) {
    // The row test comes first, so no cell is read when the grid has no current row. With 5 rows
    // only row 4 qualifies.
    return grid.row() >= 0 && grid.row() == grid.rowCount() - 1 &&
           !grid.columns(QStringLiteral("CODE")).text().isEmpty();
}

void lockFilledCode(ui::DataGrid& grid) {
    const QString code = QStringLiteral("CODE");
    // The switch covers the whole grid, not one cell, so it has to be set again after each move.
    // The current column must be valid, which callers check first.
    grid.setAllowUpdate(grid.columns(code).text().isEmpty() || grid.columns(grid.col()).caption() != code);
}

QVariant storedValue(const ui::DataGrid& grid, const QString& column) {
    const db::Recordset* rs = grid.recordset();
    const int r = grid.row();
    // The empty QVariant returned here counts as Null, so callers treat a missing row or column
    // like a code not yet stored.
    if (!rs || r < 0) return {};
    const int c = rs->fieldIndex(column);
    if (c < 0) return {};
    return rs->rows().at(rs->view().at(r)).value(c);
}

}  // namespace masters
