#pragma once
// A bound data grid: a table view over a db::Recordset whose current row is
// the record set's current row. Cells typed by the user go into the record
// set's edit of the current row; the row is written when the user leaves it
// (another row, or the focus leaving the grid), after BeforeUpdate had its
// say. The events are plain callbacks so a window wires them to its own
// handlers (DBGrid_BeforeUpdate and so on).
//
// The order of events when the focus leaves the grid for a button of the
// same window: the open cell edit ends (AfterColEdit), BeforeUpdate and the
// write of a changed row, LostFocus; the button's Click comes after. A row
// that cannot be left (its cell or the row refused, the write failed) keeps
// the user on it: the focus comes back and the click does not happen.
//
// Esc in a cell editor ends the edit with the cell as before it; Esc on a
// row with pending edits gives the row back as stored; Esc on a row the
// program has just added for the user (markAddedRow) takes it away again.

#include "platform/db/Recordset.h"

#include <QAbstractItemDelegate>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace ui {

class DataGrid;
class EndedComposition;
class GridDelegate;
class GridModel;

// One column of a grid, addressed by index or by name (its field name or
// its caption). A light handle: it reads and writes the grid's own state.
class GridColumn {
public:
    GridColumn(DataGrid* grid, int index) : g_(grid), i_(index) {}
    bool isValid() const;
    int index() const { return i_; }
    QString dataField() const;

    QString caption() const;
    void setCaption(const QString& c);
    int width() const;            // twips
    void setWidth(int twips);
    bool visible() const;
    void setVisible(bool v);
    bool locked() const;
    void setLocked(bool v);
    bool allowSizing() const;
    void setAllowSizing(bool v);
    // A column that holds a number, stored as a number or as text: the
    // full-width digits, point and minus a Japanese keyboard gives become
    // half-width before any check, and its cell editor asks the input
    // method for direct input. Columns declared as numbers start so.
    void setNumberEntry(bool v);

    // The cell of this column in the current row: its text as shown (the
    // open editor's text while the cell is being edited) and its value.
    QString text() const;
    void setText(const QString& t);
    QVariant value() const;
    void setValue(const QVariant& v);

private:
    DataGrid* g_;
    int i_;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // ---- binding ----
    // Binds a record set the window keeps (it must outlive the binding).
    void bind(db::Recordset* rs);
    // The data control's way: a source text, read by refresh() into a
    // record set of the grid's own.
    void setConnection(db::Connection* c) { connection_ = c; }
    void setRecordSource(const QString& sql, const QVariantList& params = {}) {
        recordSource_ = sql;
        sourceParams_ = params;
    }
    void refresh(db::LockType lock = db::LockType::Optimistic);
    void unbind();
    bool isBound() const { return rs_ != nullptr; }
    db::Recordset* recordset() const { return rs_; }

    // ---- columns ----
    int columnCount() const;
    GridColumn columns(int index) { return GridColumn(this, index); }
    GridColumn columns(const QString& name) { return GridColumn(this, columnIndex(name)); }
    int columnIndex(const QString& name) const;   // field name, then caption; -1
    void setDefaultColumnWidth(int twips) { defaultColWidth_ = twips; }   // twips

    // ---- current cell ----
    int row() const;              // 0-based visible row of the record set, -1 none
    int col() const;              // current column, -1 when there is none
    void setCol(int c);
    void setCurrentCell(int row, int col);
    int rowCount() const;
    // Value and text of any cell (row and column 0-based).
    QVariant cellValue(int row, int col) const;
    QString cellText(int row, int col) const;

    // ---- switches ----
    bool allowUpdate() const { return allowUpdate_; }
    void setAllowUpdate(bool v);
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool v);
    // The row the last mouse press or double-click was on; -1 for the
    // headings and the empty area below the rows.
    int clickedRow() const { return clickedRow_; }

    // ---- the program's own moves ----
    // Ends an open cell edit and writes a changed current row through
    // BeforeUpdate. False when BeforeUpdate refused or the write failed.
    bool saveRow();
    // saveRow(), then reads the source again; the current column is kept.
    bool requery();
    void moveFirst();
    void moveLast();
    bool moveToRowId(qint64 rowid);
    // Shows the record set again after the program changed it directly.
    void syncFromRecordset();
    bool isEditingCell() const;
    // Ends an open cell edit, taking its text into the current row's edit
    // (the type check and AfterColEdit run) without writing the row: what
    // a window does first when it closes. False when the cell's text was
    // refused (the editor then stays open with it, selected, so that the
    // next key types over it).
    bool commitEdit() { return commitEditor(); }
    // What a finished user's edit of a cell of the current row does: the
    // type check (Error), the write into the row and AfterColEdit.
    bool typeCell(int col, const QString& text) { return writeCell(col, text, true); }
    // Throws away the open cell edit and the record set's pending change.
    void cancelRowEdit();
    // What the input method is told: it composes only in a cell that takes
    // typing and holds no number.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Gives the grid the focus on the current row's first cell that can be
    // typed into (the window's RowColChange decides, cell by cell).
    void focusFirstEditableCell();
    // The current row is one the program has just added for the user to
    // fill in (追加). Until the user leaves it or it is saved with what was
    // typed, Esc on it with nothing pending calls DiscardAddedRow.
    void markAddedRow();
    bool onAddedRow() const;
    // Whether the grid's own deletion of a row is under way (its Error).
    bool isDeletingRow() const { return deleting_; }

    // ---- events ----
    // A cell's text finished by the user, before the grid's type check:
    // the window's own rule for the column may tidy `text` or refuse it
    // (cancel), having said why. A refused cell stays in edit with the
    // user's text, selected, and nothing else of the row changes.
    std::function<void(int col, QString& text, bool& cancel)> BeforeColUpdate;
    std::function<void(int col)> AfterColEdit;
    std::function<void(bool& cancel)> BeforeUpdate;
    std::function<void(bool& cancel)> BeforeDelete;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int lastRow, int lastCol)> RowColChange;
    std::function<void()> DblClick;
    std::function<void(int col, bool& cancel)> ColResize;
    // dataError 7007: a typed value does not fit its column. Leaving
    // `response` at 1 shows the grid's own message; 0 shows nothing. For a
    // row whose write failed, RetryWrite writes it again (the handler asked
    // the user, say, whether to wait for the busy database once more).
    std::function<void(int dataError, int& response)> Error;
    std::function<void()> LostFocus;
    // Esc on the row marked by markAddedRow: the window takes away what its
    // adding wrote, as if it had not been done, and shows the rows again;
    // false when it could not (the row stays).
    std::function<bool()> DiscardAddedRow;

    // Grid error numbers.
    static constexpr int ErrValueDoesNotFit = 7007;
    // An Error response: write the row again.
    static constexpr int RetryWrite = 2;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // The cursor the view would start from when it has no current cell (the
    // focus coming in, a first key): the record set's current row, never the
    // top row.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // A typed character never jumps to a row that starts with it: in a
    // cell that cannot be edited it does nothing.
    void keyboardSearch(const QString&) override {}

private:
    friend class GridColumn;
    friend class GridDelegate;
    friend class GridModel;
    friend class GridSelection;

    struct ColState {
        QString caption;
        int width = 0;   // twips
        bool visible = true;
        bool locked = false;
        bool allowSizing = true;
        bool number = false;
    };

    void resetColumns();
    void applyColumn(int i);
    void resetModel();
    // Ends an open cell edit; false when the text was refused and the
    // editor stays open.
    bool commitEditor();
    bool canTypeInto(const QModelIndex& idx) const;
    // Gives the editor the focus once the composition that opened it ended.
    void focusEditorLater(QWidget* editor);
    // Follows a composition through its input method events, sent to the
    // grid or to `editor`. True when the event is to go no further: the end
    // of a composition that opened `editor` with nothing committed (which
    // is then closed, the cell as before).
    bool followComposition(QInputMethodEvent* e, QWidget* editor);
    // One rule for a composition still open when its cell is left (another
    // cell or row, another control, another window): its text goes into
    // `editor` once, by the grid's own hand, and the input method is reset;
    // what it commits of that composition afterwards reaches nothing.
    void finishComposition(QWidget* editor);
    // The cell editor just made, before it is shown.
    void prepareEditor(QWidget* editor);
    // Closes an open cell editor without taking its text.
    void discardEditor();
    void setCurrentQuietly(int row, int col);
    // The first column shown, -1 when none is.
    int firstVisibleColumn() const;
    // The view's current cell back on the record set's current row, should
    // the program have moved the record set alone.
    void alignViewToRow();
    void notifyMove();
    bool writeCell(int col, const QVariant& value, bool fromUser);
    // The focus went from the grid to `now`, another control of the window.
    void focusLeft(QWidget* now);
    // The mouse press that is moving the focus to `w` does not reach it;
    // with `click`, a button is clicked once the press is over.
    void swallowPress(QWidget* w, bool click);
    void onSectionResized(int logical, int oldSize, int newSize);
    int keyAscii(QKeyEvent* e) const;
    bool fireKeyPress(QKeyEvent* e);
    bool handleDelete();
    // The Error event, then the grid's own message; the handler's response.
    int showError(int number, const QString& description = QString());

    db::Recordset* rs_ = nullptr;
    std::unique_ptr<db::Recordset> ownRs_;
    db::Connection* connection_ = nullptr;
    QString recordSource_;
    QVariantList sourceParams_;  // bound to the source's `?`
    GridModel* model_ = nullptr;
    QVector<ColState> cols_;
    QStringList boundFields_;
    int defaultColWidth_ = 1300;
    bool allowUpdate_ = true;
    bool readOnly_ = false;
    bool quietMove_ = false;     // the program moves the cell: no row save
    bool resizingInCode_ = false;
    bool inFocusLeft_ = false;
    bool refusedMove_ = false;   // a row change was refused during the key being handled
    bool deleting_ = false;
    int clickedRow_ = -1;
    qint64 addedRowId_ = -1;     // the row of markAddedRow, -1 when none
    int lastRow_ = -1;
    int lastCol_ = -1;
    QWidget* editorWatched_ = nullptr;
    // Committing a cell editor; a message box shown meanwhile takes the
    // focus from the editor, which must not commit it a second time.
    bool committing_ = false;
    bool ownCommit_ = false;        // the grid itself ends the cell edit (a move, a save)
    bool refused_ = false;          // the cell write being done was refused
    bool refusalJustSaid_ = false;  // refused as the focus left it, this turn
    bool typeOver_ = false;         // the next key replaces the refused text
    QWidget* keptEditor_ = nullptr; // refused, kept open for correction
    QString refusedText_;           // its text as the user typed it
    // A composition that opened the cell editor goes on while the focus
    // stays on the grid: moving the focus would end it half-way.
    bool startingComposition_ = false;
    QWidget* composingInto_ = nullptr;
    // The open composition's text as shown, "" when none is open, and the
    // cell editor it opened (nothing else typed).
    QString composing_;
    QWidget* compositionOpened_ = nullptr;
    QString committed_;   // the text that ended it, on its way to the editor
    EndedComposition* ended_;
    QMetaObject::Connection focusWatch_;
};

}  // namespace ui
