#pragma once
// The editing rules that the grid editors share: what a master code is, the
// duplicate-code scan, the grid's error filter and the warnings they show.

#include <QString>
#include <QVariant>
#include <QVariantList>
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
// and answers RetryWrite for "再試行"; any other number is left to the grid.
// The question is titled `caption`, the window's.
void gridErrorFilter(int dataError, int& response, std::initializer_list<int> extraSilenced = {},
                     const QString& caption = QString());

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
// shown when it does.
bool pendingNewRowWarned(const QString& table, const QString& caption);
// Removes the rows of `table` left without a code (the editor's closing).
void dropRowsWithoutCode(const QString& table);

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
