/*
 * Edits one of four address masters at a time, its rows narrowed by the parents picked in the
 * combos. The matching entry of kLevels supplies what differs between masters: table, number of
 * parents, name column, heights and grid query. OpenL fills the first combo and restores the
 * remembered picks; a pick runs cascade, which fills the next combo or, at the last parent, binds
 * the grid. IsRebinding and IsAdding keep grid handlers quiet while the code itself moves or adds
 * rows, and CmdEnd_Click stores the picks before the window unloads.
 */
#include "masters/AddressMasterEditor.h"
#include "platform/db/Values.h"

#include <QGuiApplication>
#include <QScreen>

#include "masters/GridRules.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

// The depth also gives the position in kLevels: entry depth - 1 is the level itself, and entry
// depth - 2 is the master of its direct parent.
struct MstEdit4::Level {
    const char* table;
    int depth;             // number of parent combos
    const char* nameColumn;
    int bandHeight;
    int gridHeight;
    const char* gridSelect;   // columns and table of the grid source
};

namespace {

// Must stay ordered by depth, because prefectureSql indexes it by depth. Band and grid heights add
// up to 6135 in every row (540 + 5595, 1755 + 4380), so the grid ends above the buttons at 6255
// whichever master is shown.
const MstEdit4::Level kLevels[] = {
    {"市・郡マスタ", 1, "市・郡名", 540, 5595, "SELECT TCD,CODE,市・郡名 FROM 市・郡マスタ"},
    {"町・村マスタ", 2, "町・村名", 930, 5205, "SELECT TCD,SCD,CODE,町・村名 FROM 町・村マスタ"},
    {"大字マスタ", 3, "大字名", 1350, 4785, "SELECT TCD,SCD,CCD,CODE,大字名 FROM 大字マスタ"},
    {"小字マスタ", 4, "小字名", 1755, 4380, "SELECT TCD,SCD,CCD,OCD,CODE,小字名 FROM 小字マスタ"},
};

// Shares one index with kSettingsColumns, kChildNameColumns and combo(): index 1 means SCD, column
// B, 市・郡名 and CbS. A level uses the first depth entries, so reordering one array alone would pair
// codes with the wrong parent.
const char* const kKeyColumns[] = {"TCD", "SCD", "CCD", "OCD"};
const char* const kSettingsColumns[] = {"A", "B", "C", "D"};
const QString kCode = QStringLiteral("CODE");
// The name column of each parent list, which is also its combo's caption.
const char* const kChildNameColumns[] = {"都道府県名", "市・郡名", "町・村名", "大字名"};

// The parent lists of each editor, by combo (1 = CbS, 2 = CbC, 3 = CbO) and
// level depth. Above the direct parent a list offers only the entries that
// have rows in the direct parent's master.
QString childListSql(int comboIndex, int depth) {
    // The placeholders in each query follow combo order, TCD first, because cascade passes the
    // selected codes in that order.
    if (comboIndex == 1) {
        if (depth == 2) return QStringLiteral("SELECT 市・郡マスタ.* FROM 市・郡マスタ WHERE (((市・郡マスタ.TCD)=?))");
        // At depth 3 the direct parent is 町・村マスタ, at depth 4 it is 大字マスタ; both carry TCD and SCD,
        // so one join text serves both. GROUP BY folds the many joined rows back to one per 市・郡.
        const QString below = depth == 3 ? QStringLiteral("町・村マスタ") : QStringLiteral("大字マスタ");
        return QStringLiteral(
                   "SELECT 市・郡マスタ.TCD, 市・郡マスタ.CODE, 市・郡マスタ.市・郡名 "
                   "FROM 市・郡マスタ INNER JOIN %1 ON (市・郡マスタ.CODE = %1.SCD) AND (市・郡マスタ.TCD = %1.TCD) "
                   "GROUP BY 市・郡マスタ.TCD, 市・郡マスタ.CODE, 市・郡マスタ.市・郡名 "
                   "HAVING (((市・郡マスタ.TCD)=?))")
            .arg(below);
    }
    if (comboIndex == 2) {
        // At depth 3 this list is itself the direct parent, so entries without rows below must be
        // offered too; otherwise nobody could add their first row.
        if (depth == 3) return QStringLiteral("SELECT TCD,SCD,CODE,町・村名 FROM 町・村マスタ WHERE TCD=? AND SCD=?");
        return QStringLiteral(
            "SELECT 町・村マスタ.TCD, 町・村マスタ.SCD, 町・村マスタ.CODE, 町・村マスタ.町・村名 "
            "FROM 町・村マスタ INNER JOIN 大字マスタ ON (町・村マスタ.CODE = 大字マスタ.CCD) "
            "AND (町・村マスタ.SCD = 大字マスタ.SCD) AND (町・村マスタ.TCD = 大字マスタ.TCD) "
            "GROUP BY 町・村マスタ.TCD, 町・村マスタ.SCD, 町・村マスタ.CODE, 町・村マスタ.町・村名 "
            "HAVING (((町・村マスタ.TCD)=?) AND ((町・村マスタ.SCD)=?))");
    }
    // Reached for combo 3, which is used at depth 4 alone. There 大字マスタ is the direct parent, so no
    // join narrows it.
    return QStringLiteral("SELECT TCD,SCD,CCD,CODE,大字名 FROM 大字マスタ WHERE TCD=? AND SCD=? AND CCD=?");
}

QString prefectureSql(int depth) {
    // With one parent there is no master in between to join, and the index depth - 2 below would
    // be -1.
    if (depth == 1)
        return QStringLiteral("SELECT 都道府県マスタ.* From 都道府県マスタ ORDER BY 都道府県マスタ.CODE");
    // For depth 3 this is kLevels[1], 町・村マスタ: a prefecture is listed if it has at least one row
    // there.
    const QString above = QString::fromUtf8(kLevels[depth - 2].table);
    return QStringLiteral(
               "SELECT 都道府県マスタ.CODE, 都道府県マスタ.都道府県名 "
               "FROM 都道府県マスタ INNER JOIN %1 ON 都道府県マスタ.CODE = %1.TCD "
               "GROUP BY 都道府県マスタ.CODE, 都道府県マスタ.都道府県名 "
               "ORDER BY 都道府県マスタ.CODE")
        .arg(above);
}

// Returns a pointer into the static table, so it stays valid and nobody frees it. An unknown or
// empty name gives null, which OpenL takes as a reason to do nothing.
const MstEdit4::Level* levelOf(const QString& name) {
    for (const auto& l : kLevels)
        if (name == QString::fromUtf8(l.table)) return &l;
    return nullptr;
}

using db::isNull;

}  // namespace

MstEdit4::MstEdit4() {
    setWindowTitle(QStringLiteral("マスタ"));
    const QFont font = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true);
    PB = new QWidget(this);
    // Addresses of the members, so that the loop can create each caption and combo and store it in
    // its own field.
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    ui::ComboList** combos[] = {&CbT, &CbS, &CbC, &CbO};
    const int labelTops[] = {120, 525, 945, 1335};
    const int comboTops[] = {75, 480, 885, 1290};
    for (int i = 0; i < 4; ++i) {
        QLabel* l = new QLabel(QString::fromUtf8(kChildNameColumns[i]), PB);
        l->setFont(font);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(ui::tw(90), ui::tw(labelTops[i]), ui::tw(1470), ui::tw(255));
        *labels[i] = l;
        auto* cb = new ui::ComboList(PB);
        cb->setFont(font);
        cb->setGeometry(ui::tw(1605), ui::tw(comboTops[i]), ui::tw(2970), ui::tw(345));
        *combos[i] = cb;
    }
    CbT->Click = [this] { CbT_Click(); };
    CbS->Click = [this] { CbS_Click(); };
    CbC->Click = [this] { CbC_Click(); };
    CbO->Click = [this] { CbO_Click(); };

    DBGrid = new ui::DataGrid(this);
    CmdAdd = new QPushButton(QStringLiteral("追加"), this);
    CmdEnd = new QPushButton(QStringLiteral("終了"), this);
    for (QPushButton* b : {CmdAdd, CmdEnd}) {
        b->setFont(font);
        b->setAutoDefault(false);
    }
    connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });

    DBGrid->AfterColEdit = [this](int c) { DBGrid_AfterColEdit(c); };
    DBGrid->BeforeDelete = [this](bool& c) { DBGrid_BeforeDelete(c); };
    DBGrid->BeforeUpdate = [this](bool& c) { DBGrid_BeforeUpdate(c); };
    // The cell check runs before a value reaches the row; DBGrid_BeforeUpdate checks the whole row
    // again, including duplicates under the same parents.
    DBGrid->BeforeColUpdate = [this](int c, QString& t, bool& cancel) {
        masters::codeCellRule(*DBGrid, c, t, cancel, windowTitle());
    };
    DBGrid->LostFocus = [this] { DBGrid_LostFocus(); };
    DBGrid->KeyPress = [this](int& k) { DBGrid_KeyPress(k); };
    DBGrid->Error = [this](int n, int& r) { DBGrid_Error(n, r); };
    DBGrid->RowColChange = [this](int r, int c) { DBGrid_RowColChange(r, c); };
    DBGrid->DiscardAddedRow = [this] { return DBGrid_DiscardAddedRow(); };
}

void MstEdit4::Form_Load() {
    setTwipsSize(5265, 6780);
    CmdAdd->setGeometry(ui::tw(2040), ui::tw(6255), ui::tw(1530), ui::tw(450));
    CmdEnd->setGeometry(ui::tw(3660), ui::tw(6255), ui::tw(1530), ui::tw(450));
    for (ui::ComboList* cb : {CbT, CbS, CbC, CbO}) cb->Clear();
    DBGrid->unbind();
    DBGrid->setRecordSource(QString());
}

// Looked up from MstN_ on every call, so it follows a change of master at once. Until OpenL has
// set a name it is null and depth() is 0.
const MstEdit4::Level* MstEdit4::level() const { return levelOf(MstN_); }
int MstEdit4::depth() const { return level() ? level()->depth : 0; }

ui::ComboList* MstEdit4::combo(int i) const {
    ui::ComboList* c[] = {CbT, CbS, CbC, CbO};
    return (i >= 0 && i < 4) ? c[i] : nullptr;
}

// With no level this asks for combo(-1) and gets null, so callers test level() first.
ui::ComboList* MstEdit4::lastParent() const { return combo(depth() - 1); }

void MstEdit4::OpenL(const QString& MstN) {
    const Level* l = levelOf(MstN);
    if (!l) return;
    load();
    // A refused row keeps the window on it, in front, with the user's text.
    if (DBGrid->isBound() && DBGrid->recordset() == &MasterGridSource && !DBGrid->saveRow()) {
        showModeless();
        return;
    }
    // Set only after the old row has been saved, since depth(), gridSource() and the code checks
    // all derive from it. Changed earlier, the pending row would be checked against the new
    // master.
    MstN_ = MstN;
    IsAdding = false;
    // The grid and the lower lists of the master shown before belong to it.
    for (ui::ComboList* cb : {CbS, CbC, CbO}) cb->Clear();
    PB->setGeometry(0, 0, width(), ui::tw(l->bandHeight));
    // A level of depth 2 shows CbT and CbS and hides the other two.
    for (int i = 0; i < 4; ++i) {
        combo(i)->setVisible(i < l->depth);
        QLabel* labels[] = {Label1, Label2, Label3, Label4};
        labels[i]->setVisible(i < l->depth);
    }
    DBGrid->setGeometry(0, ui::tw(l->bandHeight), width(), ui::tw(l->gridHeight));
    setWindowTitle(MstN);
    DBGrid->setConnection(&MainConnection);
    // The lists and the grid of the remembered place are read as one step:
    // while another program holds the database the user is asked, and a
    // cancelled opening closes the window, what was saved before stays.
    const bool read = RunUserStep(MstN, QStringLiteral("画面の表示を中止しました。"), [&] {
        // Detaches the previous master's rows before the lists change, so the grid never shows
        // rows that don't belong to the visible picks.
        if (IsGridBound) UnbindByEmptyQuery();
        CbT->Clear();
        ui::fillCodeNames(MainConnection, CbT, prefectureSql(l->depth), {}, QStringLiteral("都道府県名"));
        RestoreParentSelection(MstN);
    });
    if (!read) {
        // The step may have stopped inside BindGrid, between raising and clearing the flag. Left
        // raised, it would make DBGrid_RowColChange ignore the user's moves.
        IsRebinding = false;
        // Detaching runs a query of its own and can fail for the same reason the step did; the
        // window has to close regardless.
        try {
            UnbindByEmptyQuery();
        } catch (...) {
        }
        unload();
        return;
    }
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect r = s ? s->geometry() : QRect(0, 0, 1024, 768);
    // A seventh of the screen width from the left and centred vertically: on the 1024 by 768
    // fallback, x is 146.
    move(r.x() + r.width() / 7, r.y() + (r.height() - height()) / 2);
    showModeless();
}

// Leaves SettingsRow open on the master's row, because CmdEnd_Click writes the picks back through
// it.
void MstEdit4::RestoreParentSelection(const QString& MstN) {
    SettingsRow.open(MainConnection, QStringLiteral("SELECT * FROM 初期設定 WHERE Name=?"), db::LockType::Optimistic,
                     {MstN});
    // Runs from the top parent down: selecting an entry has to trigger the combo's Click, whose
    // cascade fills the next list, before the next turn reads that list's count.
    for (int i = 0; i < depth(); ++i) {
        ui::ComboList* cb = combo(i);
        if (cb->ListCount() == 0) return;
        const QVariant v = SettingsRow.eof() ? QVariant() : SettingsRow.value(QString::fromUtf8(kSettingsColumns[i]));
        int index = 0;
        // No settings row, a null or the stored -1 for "nothing picked" all keep index 0, the
        // first entry. Any other code is searched in the list.
        if (!isNull(v) && v.toLongLong() != -1) index = cb->findData(v);
        if (index < 0) return;   // the remembered place is gone: the cascade stops here
        cb->setListIndex(index);
    }
}

void MstEdit4::cascade(int index) {
    ui::ComboList* cb = combo(index);
    if (cb->Text().isEmpty()) return;
    // A pick reads the list below or the grid: while another program holds
    // the database the user is asked; cancelled, they stay empty until the
    // next pick.
    const bool read = RunUserStep(windowTitle(), QStringLiteral("一覧の表示を中止しました。"), [&] {
        // The last parent has no list below it, so its pick goes straight to the grid.
        if (index == depth() - 1) {
            BindGrid();
            return;
        }
        // Clears every lower list, not just the next: after a new prefecture at depth 4, old
        // entries in CbC and CbO would still belong to the former one.
        for (int i = index + 1; i < 4; ++i) combo(i)->Clear();
        UnbindByEmptyQuery();
        QVariantList params;
        // Collects the codes from the top down to the picked combo. A pick in CbS (index 1) gives
        // TCD and SCD, the two values the CbC query expects.
        for (int i = 0; i <= index; ++i) params.append(combo(i)->selectedData());
        ui::fillCodeNames(MainConnection, combo(index + 1), childListSql(index + 1, depth()), params,
                          QString::fromUtf8(kChildNameColumns[index + 1]));
    });
    if (!read) IsRebinding = false;
}

void MstEdit4::CbT_Click() { cascade(0); }
void MstEdit4::CbS_Click() { cascade(1); }
void MstEdit4::CbC_Click() { cascade(2); }
void MstEdit4::CbO_Click() { cascade(3); }

void MstEdit4::UnbindByEmptyQuery() {
    if (IsGridBound) {
        DBGrid->setRecordSource(QStringLiteral("SELECT CODE FROM 都道府県マスタ WHERE 都道府県名='\\\\'"));
        DBGrid->refresh();
        IsGridBound = false;
    }
    DBGrid->setEnabled(false);
}

// For 町・村マスタ the tail becomes "WHERE TCD=? AND SCD=? ORDER BY rowid". parentCodes() must supply as
// many values in the same order, and DBGrid_BeforeUpdate reuses the pair to look for duplicates.
QString MstEdit4::gridSource() const {
    const Level* l = level();
    if (!l) return QString();
    QString sql = QString::fromUtf8(l->gridSelect) + QStringLiteral(" WHERE ");
    for (int i = 0; i < l->depth; ++i)
        sql += (i ? QStringLiteral(" AND ") : QString()) + QString::fromUtf8(kKeyColumns[i]) + QStringLiteral("=?");
    // Rows in the order they were added, so a new row comes last.
    return sql + QStringLiteral(" ORDER BY rowid");
}

QVariantList MstEdit4::parentCodes() const {
    QVariantList p;
    for (int i = 0; i < depth(); ++i) p.append(combo(i)->selectedData());
    return p;
}

void MstEdit4::BindGrid() {
    MasterGridSource.open(MainConnection, gridSource(), db::LockType::Optimistic, parentCodes());
    // Binding can move the current cell; the flag keeps DBGrid_RowColChange from treating that as
    // a move by the user.
    IsRebinding = true;
    DBGrid->bind(&MasterGridSource);
    IsRebinding = false;
    IsGridBound = true;
    ApplyColumnLayout();
    DBGrid->setEnabled(MasterGridSource.recordCount() > 0);
}

void MstEdit4::ApplyColumnLayout() {
    const Level* l = level();
    // The columns below are fetched by name and exist only in the master's own source, not in the
    // query UnbindByEmptyQuery sets.
    if (!l || DBGrid->recordset() != &MasterGridSource) return;
    masters::applyCodeColumn(*DBGrid);
    // The parent codes repeat what the combos show. They are hidden and locked, since an edit
    // there would move a row under another parent.
    for (int i = 0; i < l->depth; ++i) {
        ui::GridColumn c = DBGrid->columns(QString::fromUtf8(kKeyColumns[i]));
        c.setVisible(false);
        c.setAllowSizing(false);
        c.setLocked(true);
    }
    DBGrid->columns(QString::fromUtf8(l->nameColumn)).setWidth(2200);
}

void MstEdit4::CmdAdd_Click() {
    const Level* l = level();
    if (!l || lastParent()->Text().isEmpty()) return;
    if (DBGrid->recordset() != &MasterGridSource) return;
    // A row the checks refused stays with the user to correct.
    if (!DBGrid->saveRow()) return;
    qint64 id = -1, waiting = -1;
    bool added = false;
    {
        // Raised for this block alone. It makes DBGrid_BeforeUpdate return early, because the new
        // row has no code yet and would be refused.
        const masters::FlagRaised adding(IsAdding);
        // While another program holds the database the user is asked; a
        // cancelled 追加 leaves the rows and the grid as they were.
        added = masters::changeGridRows(
            *DBGrid, windowTitle(), masters::AddCancelled,
            [&] {
                // Returning false skips the insert when an earlier new row is still pending; its
                // row id comes back in waiting.
                if (masters::pendingNewRowWarned(MstN_, windowTitle(), &waiting)) return false;
                QStringList keys, marks;
                // Only the parent keys are inserted. For 大字マスタ the lists give (TCD,SCD,CCD) and
                // (?,?,?); the code and name are left for the user to type.
                for (int i = 0; i < l->depth; ++i) {
                    keys << QString::fromUtf8(kKeyColumns[i]);
                    marks << QStringLiteral("?");
                }
                GuardedTransaction([&] {
                    MainConnection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(db::quoteIdent(MstN_), keys.join(QLatin1Char(',')),
                                                    marks.join(QLatin1Char(','))),
                                           parentCodes());
                    // Read on the same connection right after the insert, before another insert
                    // could replace the value.
                    id = MainConnection.lastInsertRowId();
                });
                return true;
            },
            [&] {
                DBGrid->requery();
                // If the id is not found, the last row is the best choice, because the source is
                // ordered by rowid.
                if (!DBGrid->moveToRowId(id)) DBGrid->moveLast();
            });
    }
    if (waiting >= 0) {
        // The keys typed after the warning go to the row that waits.
        masters::focusPendingRow(*DBGrid, waiting);
        return;
    }
    if (added) masters::standOnNewRow(*DBGrid, [this] { ApplyColumnLayout(); });
}

bool MstEdit4::DBGrid_DiscardAddedRow() {
    return masters::takeBackAddedRow(*DBGrid, MstN_, windowTitle(), IsRebinding, [this] { ApplyColumnLayout(); });
}

// Also the path for closing the window by other means, through closeRequested. The order matters:
// settle the pending row, detach the grid, store the picks, drop rows without a code, then unload.
void MstEdit4::CmdEnd_Click() {
    const Level* l = level();
    // A pending change passes the code check. One refused, or one the busy
    // database would not take, keeps the window open with the row in edit.
    bool kept = false;
    try {
        kept = DBGrid->recordset() == &MasterGridSource && !masters::settlePendingRowForClosing(*DBGrid);
    } catch (...) {
    }
    if (kept) {
        abandonClosing();
        return;
    }
    try {
        DBGrid->unbind();
        MasterGridSource.close();
    } catch (...) {
    }
    if (l) {
        try {
            // Without a row for this master in 初期設定 nothing is remembered; none is created here.
            if (SettingsRow.isOpen() && !SettingsRow.eof()) {
                for (int i = 0; i < l->depth; ++i) {
                    const QVariant code = combo(i)->selectedData();
                    // An empty pick is stored as -1, which RestoreParentSelection reads as "take
                    // the first entry".
                    SettingsRow.setValue(QString::fromUtf8(kSettingsColumns[i]), isNull(code) ? QVariant(-1) : code);
                }
                SettingsRow.update();
            }
        } catch (...) {
            // Failing to remember the place only discards the buffered values; closing goes on.
            SettingsRow.cancelUpdate();
        }
        masters::dropRowsWithoutCode(MstN_);
    }
    SettingsRow.close();
    unload();
}

// ---- grid rules ----

void MstEdit4::DBGrid_AfterColEdit(int col) {
    try {
        // An emptied cell is given the marker text at once, so clearing a name leaves "[空き]"
        // rather than a blank.
        if (col >= 0 && DBGrid->columns(col).text().isEmpty()) DBGrid->columns(col).setText(QStringLiteral("[空き]"));
    } catch (...) {
    }
}

// Deleting never removes the row: the deletion is cancelled and the name becomes "[空き]", while the
// row and its code remain.
void MstEdit4::DBGrid_BeforeDelete(bool& cancel) {
    cancel = true;
    if (const Level* l = level()) DBGrid->columns(QString::fromUtf8(l->nameColumn)).setText(QStringLiteral("[空き]"));
}

void MstEdit4::DBGrid_BeforeUpdate(bool& cancel) {
    if (IsAdding) return;
    const QString text = DBGrid->columns(kCode).text();
    const auto code = masters::parseCode(text);
    // A refused code: only the CODE cell changes, the rest of the row keeps
    // what was typed.
    if (!code) {
        masters::warnCodeNotNumeric(windowTitle());
        masters::refuseCode(*DBGrid);
        cancel = true;
        return;
    }
    // Searches only under the same parents, so a code may recur under another 町・村. The current row
    // id is passed so that a row saved with its code unchanged does not clash with itself.
    if (masters::codeTakenElsewhere(gridSource(), parentCodes(), MasterGridSource.currentRowId(), *code)) {
        masters::warnCodeDuplicate(windowTitle());
        masters::refuseCode(*DBGrid);
        cancel = true;
    }
}

// Reads the rows again and stands on the last one, with cell-move handling muted meanwhile. The
// layout is applied again in either case, but the move happens only if the requery succeeded.
void MstEdit4::requeryToLastRow() {
    IsRebinding = true;
    const bool done = DBGrid->requery();
    IsRebinding = false;
    ApplyColumnLayout();
    if (done) DBGrid->moveLast();
}

void MstEdit4::DBGrid_LostFocus() {
    try {
        if (DBGrid->recordset() == &MasterGridSource && masters::onFilledLastRow(*DBGrid)) requeryToLastRow();
    } catch (...) {
    }
}

void MstEdit4::DBGrid_KeyPress(int& keyAscii) {
    // 13 is Enter. Setting it to 0 swallows the key, so the grid does not act on it as well.
    if (keyAscii != 13) return;
    keyAscii = 0;
    try {
        if (DBGrid->recordset() == &MasterGridSource && masters::onFilledLastRow(*DBGrid)) {
            requeryToLastRow();
            DBGrid->setFocus();
        }
    } catch (...) {
    }
}

void MstEdit4::DBGrid_Error(int dataError, int& response) {
    masters::gridErrorFilter(dataError, response, {}, windowTitle());
}

void MstEdit4::DBGrid_RowColChange(int, int) {
    // A negative column means no current cell, so there is nothing to lock.
    if (IsRebinding || DBGrid->col() < 0 || IsAdding) return;
    masters::lockFilledCode(*DBGrid);
}
