/*
 * Edits the co-owner rows of one parcel in a grid bound directly to a recordset. OpenL stores the
 * parcel code and the mode first, because the table name and the later queries are built from
 * them. A row starts from CmdAdd_Click with nothing but CODE, gets its co-owner from a
 * double-click in the owner list, and is swept by CmdEnd_Click if it never got one. IsAdding and
 * IsRebinding are shared with DBGrid_RowColChange, which stays idle while code, not the user,
 * moves the grid.
 */
#include "parcels/CoOwnerEditor.h"

#include <QApplication>
#include <optional>

#include "masters/GridRules.h"
#include "parcels/BeforeSurveyEditor.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

namespace {
// The grid error of a co-owner row this window silences besides the usual ones.
constexpr int kSilencedRowError = 6155;
}

EditKyoU::EditKyoU() {
    setWindowTitle(QStringLiteral("共有者情報"));
    setTwipsSize(9255, 4485);
    const int clientWidth = ui::tw(9255);
    DBGrid = new ui::DataGrid(this);
    DBGrid->setGeometry(0, 0, clientWidth, ui::tw(2010));
    DBGrid->BeforeUpdate = [this](bool& c) { DBGrid_BeforeUpdate(c); };
    DBGrid->Error = [this](int n, int& r) { DBGrid_Error(n, r); };
    DBGrid->RowColChange = [this](int r, int c) { DBGrid_RowColChange(r, c); };
    DBGrid->DiscardAddedRow = [this] { return DBGrid_DiscardAddedRow(); };

    SList = new QListWidget(this);
    SList->setGeometry(ui::tw(120), ui::tw(2535), ui::tw(4980), ui::tw(1860));
    connect(SList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { SList_DblClick(); });
    // Needs SList to exist already: the picker sets that list's font and fills it. The true adds
    // the row "その他".
    Kana = std::make_unique<KanaOwnerPicker>(this, SList, true);
    Kana->FraK->move(ui::tw(1050), ui::tw(2145));

    const QFont font = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true);
    CmdAdd = new QPushButton(QStringLiteral("追加"), this);
    CmdEnd = new QPushButton(QStringLiteral("終了"), this);
    CmdAdd->setGeometry(ui::tw(7485), ui::tw(3420), ui::tw(1530), ui::tw(450));
    CmdEnd->setGeometry(ui::tw(7485), ui::tw(3975), ui::tw(1530), ui::tw(450));
    for (QPushButton* b : {CmdAdd, CmdEnd}) {
        b->setFont(font);
        // In a Qt dialog an auto-default button answers Enter; turned off, Enter pressed elsewhere
        // cannot add a row or close the window.
        b->setAutoDefault(false);
    }
    connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });
}

// A table name cannot be a bound parameter, so callers splice this into their SQL. That stays
// sound because the result is one of two literals; values still go in through "?".
QString EditKyoU::coOwnerTable() const {
    return SurveyMode == QStringLiteral("Z") ? QStringLiteral("共有者調査前") : QStringLiteral("共有者調査後");
}

// Guard of the handlers that touch rows. It is false before OpenL has bound the grid and again
// once CmdEnd_Click has unbound it, so a late event finds nothing to work on.
bool EditKyoU::gridShowsCoOwners() const {
    return CoOwnerGridSource.isOpen() && DBGrid->recordset() == &CoOwnerGridSource;
}

void EditKyoU::OpenL(qint64 CODE, const QString& ZnGo) {
    load();
    // Must be set before reset(), whose choice of the first row would otherwise run CbKana_Click
    // and query the owners. Each way out of the opening lowers it again, or the row choice would
    // stay dead.
    Kana->IsOpening = true;
    // Kept as text because the grid's CODE cell is set as text; the queries turn it back into a
    // number.
    ParcelCodeText = QString::number(CODE);
    SurveyMode = ZnGo;
    IsAdding = false;
    Kana->reset();
    DBGrid->setConnection(&MainConnection);
    setWindowTitle((SurveyMode == QStringLiteral("Z") ? QStringLiteral("調査前") : QStringLiteral("調査後")) +
                   QStringLiteral("共有者情報"));
    // While another program holds the database the user is asked, titled
    // with this window's caption; a cancelled opening leaves the window
    // closed.
    bool read = false;
    try {
        // Two outcomes besides success: a cancel comes back as false and closes quietly, while a
        // database error is thrown and shown before closing.
        read = RunUserStep(windowTitle(), QStringLiteral("画面の表示を中止しました。"), [&] {
            CoOwnerGridSource.open(MainConnection,
                                   QStringLiteral("SELECT * FROM %1 WHERE CODE=?").arg(coOwnerTable()),
                                   db::LockType::Optimistic, {CODE});
        });
    } catch (const db::DbError& e) {
        Kana->IsOpening = false;
        ui::MsgBox(e.description, ui::Critical, QStringLiteral("共有者情報"));
        unload();
        return;
    }
    if (!read) {
        Kana->IsOpening = false;
        unload();
        return;
    }
    // Cell moves caused by the bind reach DBGrid_RowColChange, which returns at once while this
    // flag is up.
    IsRebinding = true;
    DBGrid->bind(&CoOwnerGridSource);
    IsRebinding = false;
    if (CoOwnerGridSource.recordCount() > 0) ApplyColumnSettings();
    // The combo already stands on ア行 from reset(), but its handler was muted, so the first list is
    // filled here directly.
    Kana->FillOwnerListByKana(QStringLiteral("ｱ"));
    centreOnScreen();
    Kana->IsOpening = false;
    QWidget* owner = nullptr;
    // A before-survey parcel is edited on top of the before-survey window when that is loaded.
    // Otherwise the active window becomes the owner, unless it is this one, which cannot own
    // itself.
    if (SurveyMode == QStringLiteral("Z") && Mstedit2::instance().isLoaded())
        owner = &Mstedit2::instance();
    else if (QApplication::activeWindow() != this)
        owner = QApplication::activeWindow();
    showModal(owner);
}

// Runs after the opening and again after a requery for a new row. CODE is hidden and locked
// because DBGrid_BeforeUpdate fills it in.
void EditKyoU::ApplyColumnSettings() {
    if (!gridShowsCoOwners()) return;
    ui::GridColumn code = DBGrid->columns(QStringLiteral("CODE"));
    code.setVisible(false);
    code.setAllowSizing(false);
    code.setLocked(true);
    DBGrid->columns(QStringLiteral("共有者名")).setWidth(3000);
}

// Saves the pending row, checks that the last row has its co-owner, inserts, then rereads. The
// order matters: the check reads the grid's cells, so an unsaved edit has to be settled first.
void EditKyoU::CmdAdd_Click() {
    if (!gridShowsCoOwners()) return;
    // A row the grid refused stays with the user to correct.
    if (!DBGrid->saveRow()) return;
    // An empty table has no last row to check. Otherwise a last row without 共有者CD blocks the
    // insert and the user is sent back to fill it.
    if (CoOwnerGridSource.recordCount() > 0) {
        DBGrid->moveLast();
        if (DBGrid->columns(QStringLiteral("共有者CD")).text().isEmpty()) {
            masters::warnPendingNewRow(windowTitle());
            DBGrid->focusFirstEditableCell();
            return;
        }
    }
    bool added = false;
    {
        // Covers the requery and moveLast below, whose cell moves DBGrid_RowColChange must ignore.
        // The inner block ends before standOnNewRow, so that step is outside the flag.
        const masters::FlagRaised adding(IsAdding);
        // While another program holds the database the user is asked; a
        // cancelled 追加 leaves the rows and the grid as they were.
        added = masters::changeGridRows(
            *DBGrid, windowTitle(), masters::AddCancelled,
            [&] {
                // The insert goes past the grid's recordset, in its own transaction, with 共有者CD
                // left out for the owner list to supply.
                GuardedTransaction([&] {
                    MainConnection.execute(QStringLiteral("INSERT INTO %1 (CODE) VALUES (?)").arg(coOwnerTable()),
                                           {ParcelCodeText.toLongLong()});
                });
                return true;
            },
            [&] {
                // The recordset does not know of a row inserted by SQL until it is read again;
                // only then can the grid move to it.
                DBGrid->requery();
                DBGrid->moveLast();
                ApplyColumnSettings();
            });
    }
    if (added) masters::standOnNewRow(*DBGrid);
}

bool EditKyoU::DBGrid_DiscardAddedRow() {
    return masters::takeBackAddedRow(*DBGrid, coOwnerTable(), windowTitle(), IsRebinding,
                                     [this] { ApplyColumnSettings(); });
}

// Writes the chosen owner into the current grid row, replacing whoever stood there. The list entry
// is parsed as text: "     12", two full-width spaces and a name give code 12 and that name. An
// entry without a numeric code is ignored.
void EditKyoU::SList_DblClick() {
    if (!gridShowsCoOwners() || CoOwnerGridSource.recordCount() == 0 || DBGrid->row() < 0) return;
    QListWidgetItem* item = SList->currentItem();
    if (!item) return;
    const auto code = KanaOwnerPicker::entryCode(item->text());
    if (!code) return;
    try {
        // Counts saved rows of this parcel with the same owner, the current row included, so
        // choosing the owner a saved row already holds also brings the message.
        const QVariant found =
            MainConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODE=? AND 共有者CD=?").arg(coOwnerTable()),
                                  {ParcelCodeText.toLongLong(), *code});
        if (found.toInt() > 0) {
            ui::MsgBox(QStringLiteral("既に共有者として登録されいます"), ui::Exclamation, QStringLiteral("共有者情報"));
            return;
        }
    } catch (const db::DbError&) {
    }
    try {
        // Code and name are set as a pair and saved at once, without waiting for the user to leave
        // the row.
        DBGrid->columns(QStringLiteral("共有者CD")).setText(QString::number(*code));
        DBGrid->columns(QStringLiteral("共有者名")).setText(KanaOwnerPicker::entryName(item->text()));
        DBGrid->saveRow();
    } catch (const db::DbError&) {
    }
    DBGrid->setFocus();
}

// The user cannot fill the hidden CODE column, so it is written just before the save. The cancel
// flag is left untouched: this handler does not hold a save back.
void EditKyoU::DBGrid_BeforeUpdate(bool&) {
    // Every saved row belongs to the parcel.
    try {
        DBGrid->columns(QStringLiteral("CODE")).setText(ParcelCodeText);
    } catch (const db::DbError&) {
    }
}

void EditKyoU::DBGrid_Error(int dataError, int& response) {
    // The grid deletes a co-owner row itself: a キャンセル says the row stays.
    std::optional<masters::BusyCancelSays> deleting;
    // Held in an optional so that it exists only for a deletion, yet lives until the filter below
    // has returned.
    if (DBGrid->isDeletingRow()) deleting.emplace(masters::RowNotDeleted);
    masters::gridErrorFilter(dataError, response, {kSilencedRowError}, windowTitle());
}

void EditKyoU::DBGrid_RowColChange(int, int) {
    if (!gridShowsCoOwners() || IsRebinding || DBGrid->col() < 0 || IsAdding) return;
    // Who a co-owner is comes from the owner list only; shares and the remark are typed.
    const QString caption = DBGrid->columns(DBGrid->col()).caption();
    // The permission applies to the grid, not to a column, so it is set anew on each cell move:
    // off when entering 共有者名, on again when entering a share.
    DBGrid->setAllowUpdate(caption != QStringLiteral("共有者名") && caption != QStringLiteral("共有者CD"));
}

// Also the path of closeRequested(). Settles the pending row, releases the grid, sweeps, counts,
// and only then reports and unloads.
void EditKyoU::CmdEnd_Click() {
    const QString table = coOwnerTable();
    // A typed change not saved yet is saved first. One the grid refuses, or
    // the busy database would not take, keeps the window open with it.
    bool kept = false;
    try {
        kept = gridShowsCoOwners() && !masters::settlePendingRowForClosing(*DBGrid);
    } catch (const db::DbError&) {
    }
    if (kept) {
        abandonClosing();
        return;
    }
    // The grid lets go of the recordset before it closes, and both come before the sweep, so no
    // bound row is deleted under the grid.
    DBGrid->unbind();
    CoOwnerGridSource.close();
    try {
        GuardedTransaction(
            [&table] { MainConnection.execute(QStringLiteral("DELETE * FROM %1 WHERE 共有者CD Is Null").arg(table)); });
    } catch (const db::DbError&) {
        // Ends a transaction the failed sweep may have left open; closing then goes on.
        RollbackIfInTrans();
    }
    QString mark;
    try {
        // Counted after the sweep: one row with a co-owner and one without leave 1 and give "有り",
        // while a lone row without one leaves 0 and an empty mark.
        const QVariant n = MainConnection.scalar(QStringLiteral("SELECT COUNT(*) AS Cnt FROM %1 WHERE CODE=?").arg(table),
                                                 {ParcelCodeText.toLongLong()});
        if (n.toLongLong() > 0) mark = QStringLiteral("有り");
    } catch (const db::DbError&) {
    }
    // Only the before-survey grid carries this mark; an after-survey parcel closes without
    // reporting.
    if (SurveyMode == QStringLiteral("Z")) Mstedit2::instance().markCurrentParcel(QStringLiteral("共有者"), mark);
    unload();
}
