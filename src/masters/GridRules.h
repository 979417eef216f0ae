#pragma once
// The editing rules that the grid editors share: what a master code is, the
// duplicate-code scan, the grid's error filter and the warnings they show.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <optional>

namespace ui {
class DataGrid;
}

namespace masters {

// A master code: after trimming blanks, a whole number from 0 to 2^31-1
// written in decimal digits only ("1.5", "1e3", "&H10" and "-1" are not
// codes; -1 is what the settings rows store for "none").
std::optional<qint32> parseCode(const QString& text);
inline bool isCodeText(const QString& text) { return parseCode(text).has_value(); }
// The code of a stored value (number or text), compared as a whole number.
std::optional<qint32> storedCode(const QVariant& v);

// Whether a row of `source` other than the row `ownRowId` carries `code`.
// Rows whose CODE is empty or not a code are skipped.
bool codeTakenElsewhere(const QString& source, const QVariantList& params, qint64 ownRowId, qint32 code);

// The warnings of the code check, titled with the window's caption.
void warnCodeNotNumeric(const QString& caption);
void warnCodeDuplicate(const QString& caption);
void warnPendingNewRow(const QString& caption);

// The grid's Error filter: 7007 shows "入力データの値が不正です" and answers 0;
// 7011, 16389 and the window's `extraSilenced` numbers answer 0 silently;
// a row the busy database would not take puts the question of AskRetryBusy
// and answers RetryWrite for "再試行"; "キャンセル" says what was not done
// (RowKeptUnsaved, or what a BusyCancelSays in force says) and answers 0.
// Any other number is left to the grid. Both are titled `caption`, the
// window's.
void gridErrorFilter(int dataError, int& response, std::initializer_list<int> extraSilenced = {},
                     const QString& caption = QString());

// What "キャンセル" to the busy question says of a grid's row.
extern const QString RowKeptUnsaved;       // the row's save
extern const QString ClosingKeptRow;       // a window's closing with a row in edit
extern const QString RowNotDeleted;        // the grid's deletion of a row
extern const QString AddCancelled;         // 追加
extern const QString AddedRowKept;         // taking back a row just added
// While one is alive, a キャンセル of the grid's row save says `text`.
class BusyCancelSays {
public:
    explicit BusyCancelSays(const QString& text);
    ~BusyCancelSays();
    BusyCancelSays(const BusyCancelSays&) = delete;
    BusyCancelSays& operator=(const BusyCancelSays&) = delete;

private:
    QString before_;
};

// Sets a window flag (IsAdding) for a scope, on every way out of it.
class FlagRaised {
public:
    explicit FlagRaised(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagRaised() { flag_ = false; }
    FlagRaised(const FlagRaised&) = delete;
    FlagRaised& operator=(const FlagRaised&) = delete;

private:
    bool& flag_;
};

// A change of the grid's rows that a button or a key asks for (追加, taking
// a new row back), as one step under the busy rule, titled `caption`:
// `write` checks and writes (its writes in one transaction) until it goes
// through, and `reread` then shows the rows again. False when `write` wrote
// nothing (it said why), or on "キャンセル", which says `cancelled`: the
// grid keeps the rows it showed and gets the focus back.
bool changeGridRows(ui::DataGrid& grid, const QString& caption, const QString& cancelled,
                    const std::function<bool()>& write, const std::function<void()>& reread);

// Esc on the row 追加 made: that row goes from `table` (by its rowid), with
// what `alsoUndo` takes back in the same transaction; one step titled
// `caption`. The grid then reads its rows again and stands on the last,
// while `rebinding` is raised, `relayout` puts the window's column layout
// back and the window's RowColChange sets the typing switch. False when
// the user gave up waiting: the row stays.
bool takeBackAddedRow(ui::DataGrid& grid, const QString& table, const QString& caption, bool& rebinding,
                      const std::function<void()>& relayout, const std::function<void()>& alsoUndo = {});

// After 追加 has put the grid on its new row: the window's column layout
// (`relayout`) and typing switch are set for the cell the user stands on,
// the focus goes to the row's first cell to type, and the row is marked as
// just added (markAddedRow).
void standOnNewRow(ui::DataGrid& grid, const std::function<void()>& relayout = {});

// A refused cell: only it changes. The cursor and the focus go to the
// cell of `column` in the current row, so the next key goes there.
void focusRefusedCell(ui::DataGrid& grid, const QString& column);
// A refused CODE: the cell shows its stored code again (empty on a new
// row), every other cell keeps what was typed, and the cursor goes there.
void refuseCode(ui::DataGrid& grid);

// Settles the grid's pending row as its window closes: true when it is
// saved (or nothing was pending). False when the window's rule, the grid's
// type check or a fault refused it, or the busy database kept it and the
// user answered "キャンセル": the user has been told why, the row stays in
// edit with the user's text, and the window is to stay open so that
// nothing typed is lost.
bool settlePendingRowForClosing(ui::DataGrid& grid);

// The CODE cell's rule, run on the typed text before the grid's own type
// check: blanks, half- and full-width, are trimmed, and a text that is not
// a code is refused with the code warning titled `caption`. Other columns
// pass untouched.
void codeCellRule(ui::DataGrid& grid, int col, QString& text, bool& cancel, const QString& caption);
// Makes the grid's CODE column a number column; run after every binding.
void applyCodeColumn(ui::DataGrid& grid);

// Whether `table` already holds a row waiting for its code; the warning is
// shown when it does, and `rowid` is set to that row's.
bool pendingNewRowWarned(const QString& table, const QString& caption, qint64* rowid = nullptr);
// After that warning: the cursor and the focus on the waiting row's first
// cell to type when the grid shows it, else on the grid where it stands.
void focusPendingRow(ui::DataGrid& grid, qint64 rowid);
// Removes the rows of `table` left without a code (the editor's closing).
void dropRowsWithoutCode(const QString& table);
// A row of `table` without a code that holds typed text in another column:
// its rowid, -1 when there is none. The closing drops such a row, so the
// user is told first.
qint64 codelessRowWithText(const QString& table);

// Whether the grid stands on its last row and that row's CODE is filled in:
// the editors then read their source again.
bool onFilledLastRow(ui::DataGrid& grid);
// A row's CODE, once filled in, is not typed over: updating is allowed
// unless the current cell is a filled CODE.
void lockFilledCode(ui::DataGrid& grid);

// The stored value of a column of the grid's current row (not the pending
// change); Null when there is no current row.
QVariant storedValue(const ui::DataGrid& grid, const QString& column);

}  // namespace masters
