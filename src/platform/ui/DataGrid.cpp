#include "platform/ui/DataGrid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTimer>

#include "platform/db/Values.h"
#include "platform/ui/Ui.h"

namespace ui {

namespace {

enum class Numeric { None, Integer, Real };

Numeric numericKind(const QString& declType) {
    const QString t = declType.toUpper();
    if (t.contains(QLatin1String("INT"))) return Numeric::Integer;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("NUMERIC")) ||
        t.contains(QLatin1String("DECIMAL")))
        return Numeric::Real;
    return Numeric::None;
}

// Whether typed text can be stored in a column of this kind.
bool fits(const QString& text, Numeric kind) {
    const QString t = text.trimmed();
    if (t.isEmpty() || kind == Numeric::None) return true;
    bool ok = false;
    if (kind == Numeric::Integer) {
        static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
        if (!whole.match(t).hasMatch()) return false;
        t.toLongLong(&ok);
        return ok;
    }
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(t).hasMatch();
}

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString displayText(const QVariant& v) {
    if (isNullValue(v)) return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

// The editor of a number cell: typed straight from the keys, not through
// the input method, so a Japanese keyboard in kana mode still gives digits.
class NumberLineEdit : public QLineEdit {
public:
    explicit NumberLineEdit(QWidget* parent) : QLineEdit(parent) {
        setAttribute(Qt::WA_InputMethodEnabled, false);
        setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
        setFrame(style()->styleHint(QStyle::SH_ItemView_DrawDelegateFrame, nullptr, this));
    }
    using QLineEdit::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override {
        if (q == Qt::ImEnabled) return false;
        return QLineEdit::inputMethodQuery(q);
    }
};

}  // namespace

// ---------------------------------------------------------------- editors

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid* g) : QStyledItemDelegate(g), g_(g) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& idx) const override {
        QWidget* w = g_->cols_.value(idx.column()).number ? new NumberLineEdit(parent)
                                                           : QStyledItemDelegate::createEditor(parent, o, idx);
        if (w) g_->prepareEditor(w);
        return w;
    }
    // The row is shown again after a refused cell: the text being
    // corrected stays as the user left it.
    void setEditorData(QWidget* editor, const QModelIndex& idx) const override {
        if (editor == g_->keptEditor_ || editor == g_->composingInto_) return;
        QStyledItemDelegate::setEditorData(editor, idx);
    }

private:
    DataGrid* g_;
};

// ---------------------------------------------------------------- model

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DataGrid* g) : QAbstractTableModel(g), g_(g) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return (parent.isValid() || !g_->rs_) ? 0 : g_->rs_->recordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return (parent.isValid() || !g_->rs_) ? 0 : g_->rs_->fieldCount();
    }
    QVariant data(const QModelIndex& idx, int role) const override {
        if (!idx.isValid()) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole) return g_->cellText(idx.row(), idx.column());
        if (role == Qt::TextAlignmentRole) {
            if (numericKind(g_->rs_->fieldType(idx.column())) != Numeric::None)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Horizontal) return g_->cols_.value(section).caption;
        if (section == g_->row()) {
            const bool dirty = g_->rs_ && g_->rs_->editMode() == db::EditMode::InProgress;
            return dirty ? QStringLiteral("*") : QStringLiteral("→");
        }
        return QString();
    }
    Qt::ItemFlags flags(const QModelIndex& idx) const override {
        if (!idx.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int c = idx.column();
        if (!g_->readOnly_ && g_->allowUpdate_ && g_->rs_ && g_->rs_->updatable() &&
            !g_->cols_.value(c).locked && idx.row() == g_->row())
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& idx, const QVariant& v, int role) override {
        if (role != Qt::EditRole || !idx.isValid() || idx.row() != g_->row()) return false;
        return g_->writeCell(idx.column(), v, true);
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }
    void rowChanged(int r) {
        if (r < 0 || r >= rowCount()) return;
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, r, r);
    }
    void headersChanged() {
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }

private:
    DataGrid* g_;
};

// Asks the grid before the current cell moves to another row, so a changed
// row is written (or kept, when BeforeUpdate refuses) before the move.
class GridSelection : public QItemSelectionModel {
public:
    GridSelection(QAbstractItemModel* m, DataGrid* g) : QItemSelectionModel(m, g), g_(g) {}
    void setCurrentIndex(const QModelIndex& idx, QItemSelectionModel::SelectionFlags cmd) override {
        if (!g_->quietMove_ && idx.isValid() && idx != currentIndex()) {
            // An open cell whose text is refused keeps the user on it.
            const bool left = idx.row() != g_->row() ? g_->saveRow() : g_->commitEditor();
            if (!left) {
                g_->refusedMove_ = true;
                return;
            }
        }
        QItemSelectionModel::setCurrentIndex(idx, cmd);
    }

private:
    DataGrid* g_;
};

// ---------------------------------------------------------------- columns

bool GridColumn::isValid() const { return g_ && i_ >= 0 && i_ < g_->cols_.size(); }

QString GridColumn::dataField() const { return g_->rs_ ? g_->rs_->fieldName(i_) : QString(); }

QString GridColumn::caption() const { return isValid() ? g_->cols_[i_].caption : QString(); }
void GridColumn::setCaption(const QString& c) {
    if (!isValid()) return;
    g_->cols_[i_].caption = c;
    g_->model_->headersChanged();
}
int GridColumn::width() const { return isValid() ? g_->cols_[i_].width : 0; }
void GridColumn::setWidth(int twips) {
    if (!isValid()) return;
    g_->cols_[i_].width = twips;
    g_->applyColumn(i_);
}
bool GridColumn::visible() const { return isValid() && g_->cols_[i_].visible; }
void GridColumn::setVisible(bool v) {
    if (!isValid()) return;
    g_->cols_[i_].visible = v;
    g_->applyColumn(i_);
}
bool GridColumn::locked() const { return isValid() && g_->cols_[i_].locked; }
void GridColumn::setLocked(bool v) {
    if (isValid()) g_->cols_[i_].locked = v;
}
bool GridColumn::allowSizing() const { return isValid() && g_->cols_[i_].allowSizing; }
void GridColumn::setAllowSizing(bool v) {
    if (!isValid()) return;
    g_->cols_[i_].allowSizing = v;
    g_->applyColumn(i_);
}

void GridColumn::setNumberEntry(bool v) {
    if (!isValid()) return;
    g_->cols_[i_].number = v;
    g_->updateMicroFocus();
}

QString GridColumn::text() const {
    if (!isValid()) return QString();
    if (g_->isEditingCell() && g_->col() == i_) {
        if (auto* ed = qobject_cast<QLineEdit*>(g_->indexWidget(g_->currentIndex()))) return ed->text();
    }
    return g_->cellText(g_->row(), i_);
}
void GridColumn::setText(const QString& t) {
    if (isValid()) g_->writeCell(i_, t, false);
}
QVariant GridColumn::value() const {
    if (!isValid()) return {};
    if (g_->isEditingCell() && g_->col() == i_) return text();
    return g_->cellValue(g_->row(), i_);
}
void GridColumn::setValue(const QVariant& v) {
    if (isValid()) g_->writeCell(i_, v, false);
}

// ---------------------------------------------------------------- compositions

// The text of the grid's last composition once it has ended: committed
// into its cell (by the input method or by the grid), or given up. The
// input method may send it again, at once, a moment later or twice, into
// whatever has the focus by then; each such commit is dropped, anywhere in
// the program, until a new composition begins or a key is typed.
class EndedComposition : public QObject {
public:
    explicit EndedComposition(QObject* parent) : QObject(parent) {}
    ~EndedComposition() override { clear(); }
    void set(const QString& text) {
        text_ = text;
        if (!installed_) qApp->installEventFilter(this);
        installed_ = true;
    }
    void clear() {
        text_.clear();
        if (installed_) qApp->removeEventFilter(this);
        installed_ = false;
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::InputMethod) {
            auto* ie = static_cast<QInputMethodEvent*>(e);
            if (!ie->preeditString().isEmpty()) {
                clear();
            } else if (!ie->commitString().isEmpty() && ie->commitString() == text_) {
                e->accept();
                return true;
            }
        } else if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            if (!t.isEmpty() && t.at(0).isPrint()) clear();
        }
        return false;
    }

private:
    QString text_;
    bool installed_ = false;
};

// ---------------------------------------------------------------- grid

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), ended_(new EndedComposition(this)) {
    model_ = new GridModel(this);
    QItemSelectionModel* old = selectionModel();
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    QItemSelectionModel* def = selectionModel();
    setSelectionModel(new GridSelection(model_, this));
    delete def;
    delete old;
    setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    horizontalHeader()->setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(tw(255) + 2);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(tw(270));
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(DoubleClicked | AnyKeyPressed | EditKeyPressed);
    setWordWrap(false);
    setTabKeyNavigation(true);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::onSectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int) {
        clickedRow_ = -1;
        if (DblClick) DblClick();
    });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int s) {
        clickedRow_ = s;
        if (DblClick) DblClick();
    });
    // A press on a row selector moves to that row: the row left must be
    // written first, and a refusal keeps the selection where it was.
    verticalHeader()->viewport()->installEventFilter(this);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!old || !now) return;
        const bool wasIn = old == this || isAncestorOf(old);
        const bool nowIn = now == this || isAncestorOf(now);
        if (wasIn && !nowIn && now->window() == window()) focusLeft(now);
    });
}

DataGrid::~DataGrid() {
    disconnect(focusWatch_);
    // The cell editor is a child and dies after this destructor: it must not
    // call back into a grid that is already gone.
    if (editorWatched_) {
        editorWatched_->removeEventFilter(this);
        disconnect(editorWatched_, nullptr, this, nullptr);
        editorWatched_ = nullptr;
    }
}

// ---- binding ----

void DataGrid::bind(db::Recordset* rs) {
    if (rs != ownRs_.get()) ownRs_.reset();
    rs_ = rs;
    addedRowId_ = -1;
    resetColumns();
    resetModel();
}

void DataGrid::refresh(db::LockType lock) {
    if (recordSource_.trimmed().isEmpty() || !connection_) {
        unbind();
        return;
    }
    auto n = std::make_unique<db::Recordset>();
    n->open(*connection_, recordSource_, lock, sourceParams_);
    rs_ = nullptr;
    ownRs_ = std::move(n);
    bind(ownRs_.get());
}

void DataGrid::unbind() {
    rs_ = nullptr;
    addedRowId_ = -1;
    ownRs_.reset();
    resetColumns();
    resetModel();
}

// ---- columns ----

int DataGrid::columnCount() const { return cols_.size(); }

int DataGrid::columnIndex(const QString& name) const {
    if (!rs_) return -1;
    int i = rs_->fieldIndex(name);
    if (i >= 0) return i;
    for (int k = 0; k < cols_.size(); ++k)
        if (cols_[k].caption == name) return k;
    return -1;
}

void DataGrid::resetColumns() {
    cols_.clear();
    boundFields_ = rs_ ? rs_->fieldNames() : QStringList();
    for (const QString& f : boundFields_) {
        ColState c;
        c.caption = f;
        c.width = defaultColWidth_;
        c.number = numericKind(rs_->fieldType(cols_.size())) != Numeric::None;
        cols_.append(c);
    }
}

void DataGrid::applyColumn(int i) {
    if (i < 0 || i >= cols_.size() || i >= model_->columnCount()) return;
    resizingInCode_ = true;
    const ColState& c = cols_[i];
    setColumnHidden(i, !c.visible);
    if (c.visible) setColumnWidth(i, tw(c.width));
    horizontalHeader()->setSectionResizeMode(i, c.allowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    resizingInCode_ = false;
}

void DataGrid::onSectionResized(int logical, int oldSize, int newSize) {
    if (resizingInCode_ || logical < 0 || logical >= cols_.size()) return;
    if (!cols_[logical].visible) return;
    cols_[logical].width = newSize * TwipsPerPixel;
    bool cancel = false;
    if (ColResize) ColResize(logical, cancel);
    if (cancel) {
        cols_[logical].width = oldSize * TwipsPerPixel;
        applyColumn(logical);
    }
}

// ---- model and current cell ----

void DataGrid::resetModel() {
    const int keepCol = col();
    discardEditor();
    quietMove_ = true;
    model_->reset();
    quietMove_ = false;
    if (rs_ && rs_->fieldNames() != boundFields_) resetColumns();
    for (int i = 0; i < cols_.size(); ++i) applyColumn(i);
    setCurrentQuietly(row(), keepCol);
}

void DataGrid::setCurrentQuietly(int r, int c) {
    quietMove_ = true;
    if (rs_ && r >= 0 && r < rs_->recordCount() && c >= 0 && c < cols_.size()) {
        selectionModel()->setCurrentIndex(model_->index(r, c), QItemSelectionModel::ClearAndSelect);
        scrollTo(model_->index(r, c));
    } else {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
        if (rs_ && r >= 0 && r < rs_->recordCount()) {
            rs_->setAbsolutePosition(r + 1);
            if (c < 0 && !cols_.isEmpty()) scrollTo(model_->index(r, 0));
        }
    }
    quietMove_ = false;
    model_->headersChanged();
    notifyMove();
}

int DataGrid::firstVisibleColumn() const {
    for (int c = 0; c < cols_.size() && c < model_->columnCount(); ++c)
        if (!isColumnHidden(c)) return c;
    return -1;
}

void DataGrid::alignViewToRow() {
    const QModelIndex cur = currentIndex();
    const int r = row();
    if (r < 0) return;
    if (cur.isValid() && cur.row() == r) return;
    const int c = cur.isValid() ? cur.column() : firstVisibleColumn();
    if (c >= 0) setCurrentQuietly(r, c);
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (!currentIndex().isValid() && row() >= 0) {
        const int c = firstVisibleColumn();
        if (c >= 0) return model_->index(row(), c);
    }
    return QTableView::moveCursor(action, modifiers);
}

void DataGrid::notifyMove() {
    // The user (or the program) has moved off the row just added: it is an
    // ordinary row from now on.
    if (addedRowId_ >= 0 && !onAddedRow()) addedRowId_ = -1;
    const int r = row(), c = col();
    if (r == lastRow_ && c == lastCol_) return;
    const int lr = lastRow_, lc = lastCol_;
    lastRow_ = r;
    lastCol_ = c;
    if (RowColChange) RowColChange(lr, lc);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (rs_ && current.isValid() && current.row() != row()) rs_->setAbsolutePosition(current.row() + 1);
    if (previous.isValid() && previous.row() != current.row()) model_->rowChanged(previous.row());
    if (current.isValid()) model_->rowChanged(current.row());
    if (!quietMove_) notifyMove();
    // Whether the input method composes depends on the cell.
    updateMicroFocus();
}

int DataGrid::row() const {
    if (!rs_ || rs_->eof() || rs_->bof()) return -1;
    return rs_->currentIndex();
}

int DataGrid::col() const {
    const QModelIndex c = currentIndex();
    return c.isValid() ? c.column() : -1;
}

void DataGrid::setCol(int c) { setCurrentQuietly(row(), c); }

void DataGrid::setCurrentCell(int r, int c) {
    if (r != row() && !saveRow()) return;
    setCurrentQuietly(r, c);
}

int DataGrid::rowCount() const { return rs_ ? rs_->recordCount() : 0; }

QVariant DataGrid::cellValue(int r, int c) const {
    if (!rs_ || r < 0 || r >= rs_->recordCount() || c < 0 || c >= rs_->fieldCount()) return {};
    if (r == row() && rs_->editMode() == db::EditMode::InProgress) return rs_->value(c);
    return rs_->rows().at(rs_->view().at(r)).value(c);
}

QString DataGrid::cellText(int r, int c) const { return displayText(cellValue(r, c)); }

void DataGrid::setReadOnly(bool v) {
    readOnly_ = v;
    setEditTriggers(v ? NoEditTriggers : (DoubleClicked | AnyKeyPressed | EditKeyPressed));
    updateMicroFocus();
}

void DataGrid::setAllowUpdate(bool v) {
    allowUpdate_ = v;
    updateMicroFocus();
}

void DataGrid::focusFirstEditableCell() {
    setFocus();
    if (row() < 0) return;
    int first = -1;
    for (int c = 0; c < cols_.size(); ++c) {
        if (!cols_[c].visible || cols_[c].locked) continue;
        if (first < 0) first = c;
        // The window's RowColChange sets the typing switch for the cell.
        if (c != col())
            setCol(c);
        else if (RowColChange)
            RowColChange(row(), c);
        if (canTypeInto(currentIndex())) return;
    }
    if (first >= 0) setCol(first);
}

void DataGrid::markAddedRow() { addedRowId_ = rs_ && row() >= 0 ? rs_->currentRowId() : -1; }

bool DataGrid::onAddedRow() const { return addedRowId_ >= 0 && rs_ && row() >= 0 && rs_->currentRowId() == addedRowId_; }

bool DataGrid::canTypeInto(const QModelIndex& idx) const {
    return idx.isValid() && !readOnly_ && (model_->flags(idx) & Qt::ItemIsEditable) && (editTriggers() & AnyKeyPressed);
}

// ---- writing ----

bool DataGrid::isEditingCell() const { return state() == QAbstractItemView::EditingState; }

bool DataGrid::commitEditor() {
    if (!isEditingCell()) return true;
    QWidget* ed = indexWidget(currentIndex());
    if (!ed) return true;
    // Refused as the focus left it on the way to this very move: the user
    // has just been told, once is enough.
    if (ed == keptEditor_ && refusalJustSaid_) {
        refusalJustSaid_ = false;
        auto* le = qobject_cast<QLineEdit*>(ed);
        if (le && le->text() == refusedText_) {
            // The focus going out took the selection of the text to type over.
            if (typeOver_) le->selectAll();
            return false;
        }
    }
    finishComposition(ed);
    ownCommit_ = true;
    commitData(ed);
    ownCommit_ = false;
    if (keptEditor_ == ed) return false;
    closeEditor(ed, QAbstractItemDelegate::NoHint);
    return true;
}

void DataGrid::commitData(QWidget* editor) {
    if (committing_) return;
    // The focus leaving a refused cell, unchanged, for another place of the
    // grid or of the window: the move that follows (another row, the
    // window's closing) judges the cell and says why it stays.
    if (!ownCommit_ && editor == keptEditor_ && !editor->hasFocus()) {
        auto* le = qobject_cast<QLineEdit*>(editor);
        if (le && le->text() == refusedText_) return;
    }
    // The delegate's commit as the focus goes elsewhere (not Enter or Tab).
    const bool focusLeaving = !ownCommit_ && !editor->hasFocus();
    committing_ = true;
    refused_ = false;
    QTableView::commitData(editor);
    committing_ = false;
    keptEditor_ = refused_ ? editor : nullptr;
    if (!refused_) return;
    // The next key types over the refused text (the selection shows it;
    // the focus leaving and coming back may have taken it away).
    if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        le->selectAll();
        // Once the focus has settled, should its going out have taken it.
        QTimer::singleShot(0, le, [this, le] {
            if (le == keptEditor_ && typeOver_) le->selectAll();
        });
    }
    typeOver_ = true;
    if (focusLeaving) {
        // The move that took the focus away follows in this same turn of
        // the event loop.
        refusalJustSaid_ = true;
        QTimer::singleShot(0, this, [this] { refusalJustSaid_ = false; });
    }
    // The message shown took the focus; it goes back to the text to correct,
    // unless the user has gone to another control of the window.
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != window() || f == this || isAncestorOf(f)) editor->setFocus();
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (committing_) return;
    if (editor == keptEditor_ && hint != QAbstractItemDelegate::RevertModelCache) return;
    if (editor == keptEditor_) keptEditor_ = nullptr;
    if (editor == composingInto_) composingInto_ = nullptr;
    QTableView::closeEditor(editor, hint);
}

void DataGrid::focusOutEvent(QFocusEvent* e) {
    // A composition that opened a cell keeps the focus on the grid: when
    // the focus goes (another control, another window, a popup) the
    // composition ends in that cell.
    if (isEditingCell()) finishComposition(indexWidget(currentIndex()));
    QTableView::focusOutEvent(e);
}

void DataGrid::prepareEditor(QWidget* editor) {
    // Opened by a composition: QAbstractItemView gives the new editor the
    // focus at once, which would end the composition. The focus stays on
    // the grid until the composition is committed (inputMethodEvent).
    if (startingComposition_) editor->setFocusProxy(this);
}

void DataGrid::inputMethodEvent(QInputMethodEvent* e) {
    QWidget* ed = isEditingCell() ? indexWidget(currentIndex()) : nullptr;
    if (ed) {
        if (followComposition(e, ed)) return;
        QCoreApplication::sendEvent(ed, e);
        if (ed == composingInto_ && e->preeditString().isEmpty()) focusEditorLater(ed);
        return;
    }
    if (followComposition(e, nullptr)) return;
    alignViewToRow();
    const QModelIndex idx = currentIndex();
    if ((e->commitString().isEmpty() && e->preeditString().isEmpty()) || !canTypeInto(idx)) {
        e->ignore();
        return;
    }
    startingComposition_ = true;
    const bool opened = edit(idx, AnyKeyPressed, nullptr);
    startingComposition_ = false;
    ed = opened && isEditingCell() ? indexWidget(idx) : nullptr;
    if (!ed) {
        e->ignore();
        return;
    }
    ed->setFocusProxy(nullptr);
    // The composition takes the cell's place, as a typed key does.
    if (auto* le = qobject_cast<QLineEdit*>(ed)) le->clear();
    composingInto_ = ed;
    if (!e->preeditString().isEmpty()) compositionOpened_ = ed;
    QCoreApplication::sendEvent(ed, e);
    if (e->preeditString().isEmpty()) focusEditorLater(ed);
    updateMicroFocus();
}

bool DataGrid::followComposition(QInputMethodEvent* e, QWidget* editor) {
    if (!e->preeditString().isEmpty()) {
        composing_ = e->preeditString();
        return false;
    }
    if (!e->commitString().isEmpty()) {
        // This commit ends the composition shown: the same text sent again
        // is an echo (ibus commits what it shows as the focus moves, and
        // mozc commits it once more as it is reset). A commit with nothing
        // composed (a full-width space) is typed as often as it comes.
        if (!composing_.isEmpty()) committed_ = e->commitString();
        composing_.clear();
        compositionOpened_ = nullptr;
        return false;
    }
    if (composing_.isEmpty()) return false;
    // The composition ended with nothing committed (Esc, or BackSpace down
    // to nothing): the cell is as it was before the composition began.
    ended_->set(composing_);
    composing_.clear();
    if (editor && editor == compositionOpened_) {
        compositionOpened_ = nullptr;
        if (editor == composingInto_) composingInto_ = nullptr;
        QCoreApplication::sendEvent(editor, e);   // its preedit goes
        discardEditor();
        setFocus();
        e->accept();
        return true;
    }
    return false;
}

void DataGrid::finishComposition(QWidget* editor) {
    if (composing_.isEmpty() || !editor) return;
    const QString text = composing_;
    composing_.clear();
    compositionOpened_ = nullptr;
    // The text shown goes into the cell by the grid's own hand, whatever
    // the input method does: one commits as it is reset, one a moment
    // later, one not at all. What it sends for that composition from now
    // on is dropped wherever it lands.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(editor, &commit);
    ended_->set(text);
    QGuiApplication::inputMethod()->reset();
    if (seam().inputMethodReset) seam().inputMethodReset();
    if (editor == composingInto_) focusEditorLater(editor);
}

void DataGrid::focusEditorLater(QWidget* editor) {
    // Not at once: the input method finishes its commit after this event,
    // and a focus change before that would make it commit the text again.
    QTimer::singleShot(0, editor, [this, editor] {
        if (composingInto_ != editor) return;
        composingInto_ = nullptr;
        editor->setFocus();
    });
}

QVariant DataGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (composingInto_) {
        // The composition is shown in the cell editor: the input method
        // places its window and reads the text there.
        QVariant v = composingInto_->inputMethodQuery(query);
        const QPoint off = composingInto_->mapTo(this, QPoint(0, 0));
        if (v.typeId() == QMetaType::QRect) return v.toRect().translated(off);
        if (v.typeId() == QMetaType::QRectF) return v.toRectF().translated(off);
        return v;
    }
    const QModelIndex idx = currentIndex();
    if (query == Qt::ImEnabled) return canTypeInto(idx) && !cols_.value(idx.column()).number;
    if (query == Qt::ImHints && canTypeInto(idx) && cols_.value(idx.column()).number)
        return int(Qt::ImhFormattedNumbersOnly | Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    return QTableView::inputMethodQuery(query);
}

void DataGrid::discardEditor() {
    if (!isEditingCell()) return;
    if (QWidget* ed = indexWidget(currentIndex())) closeEditor(ed, QAbstractItemDelegate::RevertModelCache);
}

void DataGrid::cancelRowEdit() {
    discardEditor();
    if (rs_) rs_->cancelUpdate();
    model_->rowChanged(row());
}

bool DataGrid::writeCell(int c, const QVariant& value, bool fromUser) {
    if (!rs_ || row() < 0 || c < 0 || c >= rs_->fieldCount()) return false;
    // The program writes the cell being edited: its value wins over the
    // text in the editor.
    if (!fromUser && col() == c) discardEditor();
    QVariant v = value;
    if (fromUser) {
        const QString typed = value.toString();
        QString t = cols_.value(c).number ? db::toHalfWidthNumber(typed) : typed;
        bool cancel = false;
        if (BeforeColUpdate) BeforeColUpdate(c, t, cancel);
        if (!cancel && !fits(t, numericKind(rs_->fieldType(c)))) {
            showError(ErrValueDoesNotFit);
            cancel = true;
        }
        if (cancel) {
            refused_ = true;
            refusedText_ = typed;
            return false;
        }
        v = t;
    }
    const QVariant cur = rs_->value(c);
    const bool same = (v.typeId() == QMetaType::QString || isNullValue(v))
                          ? displayText(cur) == displayText(v) && (isNullValue(cur) || !isNullValue(v))
                          : (!isNullValue(cur) && db::compareValues(cur, v) == 0 && cur.typeId() == v.typeId());
    if (!same) {
        try {
            rs_->setValue(c, v);
        } catch (const db::DbError& e) {
            showError(e.number, e.description);
            return false;
        }
        model_->rowChanged(row());
        if (fromUser && AfterColEdit) AfterColEdit(c);
    }
    return true;
}

bool DataGrid::saveRow() {
    if (!commitEditor()) {
        model_->rowChanged(row());
        return false;
    }
    for (;;) {
        if (!rs_ || rs_->editMode() == db::EditMode::None) return true;
        try {
            bool cancel = false;
            // The window's check may read the database (a duplicate-code
            // look-up): a failure there is the row's write failing.
            if (BeforeUpdate) BeforeUpdate(cancel);
            if (cancel) {
                model_->rowChanged(row());
                return false;
            }
            if (rs_->editMode() != db::EditMode::None) {
                rs_->update();
                // Stored with what the user typed: no longer the bare added row.
                addedRowId_ = -1;
            }
            model_->rowChanged(row());
            return true;
        } catch (const db::DbError& e) {
            // Still pending: the row stays in edit with what the user typed.
            if (showError(e.number, e.description) == RetryWrite) continue;
            model_->rowChanged(row());
            return false;
        }
    }
}

bool DataGrid::requery() {
    if (!rs_) return true;
    if (!saveRow()) return false;
    rs_->requery();
    resetModel();
    return true;
}

void DataGrid::moveFirst() {
    if (!rs_ || !saveRow()) return;
    rs_->moveFirst();
    setCurrentQuietly(row(), col());
}

void DataGrid::moveLast() {
    if (!rs_ || !saveRow()) return;
    rs_->moveLast();
    setCurrentQuietly(row(), col());
}

bool DataGrid::moveToRowId(qint64 rowid) {
    if (!rs_ || !saveRow()) return false;
    const bool found = rs_->moveToRowId(rowid);
    if (!found && rs_->recordCount() > 0) rs_->moveLast();
    setCurrentQuietly(row(), col());
    return found;
}

void DataGrid::syncFromRecordset() { resetModel(); }

int DataGrid::showError(int number, const QString& description) {
    int response = 1;
    if (Error) Error(number, response);
    if (response != 1) return response;
    const QString text = number == ErrValueDoesNotFit
                             ? QStringLiteral("入力された値はこの列に入れられません")
                             : QStringLiteral("データを書き込めません。\n") + db::errorText(number, description);
    MsgBox(text, Critical);
    return response;
}

void DataGrid::focusLeft(QWidget* now) {
    if (inFocusLeft_) return;
    inFocusLeft_ = true;
    const bool pressed = QGuiApplication::mouseButtons() != Qt::NoButton;
    const int told = seam().msgLog.size();
    const bool left = commitEditor() && saveRow();
    if (left) {
        if (LostFocus) LostFocus();
        // A question answered on the way (the busy database retried) took
        // the release of the press that moved the focus: the button is
        // clicked all the same.
        if (pressed && seam().msgLog.size() != told) swallowPress(now, true);
    } else {
        // The row cannot be left: the user stays on it, and the press that
        // took the focus away (a button of the window) does nothing.
        if (QWidget* ed = keptEditor_)
            ed->setFocus();
        else
            setFocus();
        if (pressed) swallowPress(now, false);
    }
    inFocusLeft_ = false;
}

namespace {

// Eats the mouse press under way on a widget. When the release has already
// been spent (a message box was up meanwhile) and `click` is set, a button
// is clicked as the user meant; when the button is still held, its release
// goes too.
class PressSwallower : public QObject {
public:
    PressSwallower(QWidget* w, bool click) : QObject(w), w_(w), click_(click) {
        w->installEventFilter(this);
        // The press is delivered in the same turn of the event loop as the
        // focus change; one that went to a child of `w` is left alone, and
        // no later press is taken for it.
        QTimer::singleShot(0, this, [this] {
            if (!pressSeen_) finish();
        });
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != w_) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (QGuiApplication::mouseButtons() != Qt::NoButton) {
                if (click_) {
                    finish();   // held: the press and its release click it themselves
                    return false;
                }
                pressSeen_ = true;   // wait for the release
                return true;
            }
            if (click_)
                if (auto* b = qobject_cast<QAbstractButton*>(w_))
                    QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
            finish();
            return true;
        case QEvent::MouseButtonRelease:
            if (!pressSeen_) return false;
            finish();
            return true;
        default:
            return false;
        }
    }

private:
    void finish() {
        if (done_) return;
        done_ = true;
        w_->removeEventFilter(this);
        deleteLater();
    }
    QWidget* w_;
    bool click_;
    bool pressSeen_ = false;
    bool done_ = false;
};

}  // namespace

void DataGrid::swallowPress(QWidget* w, bool click) {
    if (w && w->window() == window()) new PressSwallower(w, click);
}

// ---- keys and mouse ----

int DataGrid::keyAscii(QKeyEvent* e) const {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    default:
        break;
    }
    const QString t = e->text();
    if (t.isEmpty() || !t.at(0).isPrint()) return 0;
    return t.at(0).unicode();
}

bool DataGrid::fireKeyPress(QKeyEvent* e) {
    const int k0 = keyAscii(e);
    if (!k0 || !KeyPress) return false;
    int k = k0;
    KeyPress(k);
    return k == 0;
}

bool DataGrid::handleDelete() {
    if (readOnly_ || !rs_ || isEditingCell()) return false;
    const int r = row();
    if (r < 0 || !selectionModel()->isRowSelected(r, QModelIndex())) return false;
    bool cancel = false;
    if (BeforeDelete) BeforeDelete(cancel);
    if (cancel) {
        model_->rowChanged(r);
        return true;
    }
    deleting_ = true;
    for (;;) {
        try {
            rs_->deleteCurrent();
            rs_->moveNext();
            if (rs_->eof() && rs_->recordCount() > 0) rs_->moveLast();
        } catch (const db::DbError& e) {
            if (showError(e.number, e.description) == RetryWrite) continue;
        }
        break;
    }
    deleting_ = false;
    resetModel();
    return true;
}

void DataGrid::keyPressEvent(QKeyEvent* e) {
    if (!isEditingCell()) alignViewToRow();
    if (e->key() == Qt::Key_Delete && handleDelete()) return;
    if (fireKeyPress(e)) return;
    // Esc after the cell edit was ended (by a first Esc or by the cell being
    // left) gives up the row's pending edits: the row as stored. On a row
    // just added, with nothing pending, it gives up the adding.
    if (e->key() == Qt::Key_Escape && !isEditingCell() && rs_ && rs_->editMode() != db::EditMode::None) {
        cancelRowEdit();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape && !isEditingCell() && onAddedRow() && DiscardAddedRow) {
        if (DiscardAddedRow()) addedRowId_ = -1;
        e->accept();
        return;
    }
    refusedMove_ = false;
    QTableView::keyPressEvent(e);
    // The view selects the cell it meant to move to even when the row could
    // not be left: the highlight goes back to the cell the user still is on.
    if (refusedMove_ && currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    refusedMove_ = false;
}

void DataGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    clickedRow_ = idx.isValid() ? idx.row() : -1;
    if (idx.isValid() && idx.row() != row() && !saveRow()) {
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    clickedRow_ = idx.isValid() ? idx.row() : -1;
    QTableView::mouseDoubleClickEvent(e);
    if (DblClick) DblClick();
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool ok = QTableView::edit(index, trigger, event);
    if (ok && isEditingCell()) {
        QWidget* ed = indexWidget(index);
        if (ed && ed != editorWatched_) {
            // Installed after the delegate's own filter, so it sees keys first.
            ed->installEventFilter(this);
            editorWatched_ = ed;
            connect(ed, &QObject::destroyed, this, [this, ed] {
                if (editorWatched_ == ed) editorWatched_ = nullptr;
                if (keptEditor_ == ed) keptEditor_ = nullptr;
                if (composingInto_ == ed) composingInto_ = nullptr;
                if (compositionOpened_ == ed) compositionOpened_ = nullptr;
            });
        }
    }
    return ok;
}

bool DataGrid::eventFilter(QObject* o, QEvent* e) {
    if (o == editorWatched_ && e->type() == QEvent::KeyPress) {
        if (typeOver_ && o == keptEditor_) {
            typeOver_ = false;
            const QString t = static_cast<QKeyEvent*>(e)->text();
            if (!t.isEmpty() && t.at(0).isPrint())
                if (auto* le = qobject_cast<QLineEdit*>(keptEditor_)) le->selectAll();
        }
        if (fireKeyPress(static_cast<QKeyEvent*>(e))) return true;
    }
    // Likewise for a composition typed in a cell editor that has the focus.
    if (o == editorWatched_ && e->type() == QEvent::FocusOut) finishComposition(editorWatched_);
    if (o == editorWatched_ && e->type() == QEvent::InputMethod) {
        if (followComposition(static_cast<QInputMethodEvent*>(e), editorWatched_)) return true;
        // Past the program's own filters, on its way into the cell: from
        // now on the text of the composition it ends is not taken again.
        if (!committed_.isEmpty()) ended_->set(committed_);
        committed_.clear();
    }
    if (o == verticalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        const int r = verticalHeader()->logicalIndexAt(me->position().toPoint());
        clickedRow_ = r;
        if (r >= 0 && r != row() && !saveRow()) return true;
    }
    return QTableView::eventFilter(o, e);
}

}  // namespace ui
