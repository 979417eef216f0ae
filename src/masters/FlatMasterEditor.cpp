#include "masters/FlatMasterEditor.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include "masters/GridRules.h"
#include "platform/db/Values.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

namespace {

struct FlatMaster {
    const char* table;
    const char* source;
    // Cells that become "[空き]" when the row is vacated.
    std::initializer_list<const char*> vacantCells;
    std::initializer_list<std::pair<const char*, int>> widths;
};

const FlatMaster kMasters[] = {
    {"都道府県マスタ", "都道府県マスタ", {"都道府県名"}, {{"都道府県名", 2200}}},
    {"地目マスタ", "SELECT CODE,地目名 FROM 地目マスタ ORDER BY Nm", {"地目名"}, {{"地目名", 2200}}},
    {"所有形態マスタ", "SELECT CODE,所有形態 FROM 所有形態マスタ", {"所有形態"}, {{"所有形態", 2200}}},
    {"所有者マスタ",
     "SELECT * FROM 所有者マスタ ORDER BY CODE",
     {"名前", "カナ", "郵便番号", "住所", "TEL"},
     {{"名前", 2200}, {"カナ", 1400}, {"郵便番号", 1200}, {"住所", 5000}, {"性別", 900}, {"生年月日", 1400}, {"TEL", 1400}}},
    {"変更理由マスタ", "変更理由マスタ", {"変更理由"}, {{"変更理由", 5100}}},
};

const FlatMaster* masterOf(const QString& name) {
    for (const FlatMaster& m : kMasters)
        if (name == QString::fromUtf8(m.table)) return &m;
    return nullptr;
}

// The column that holds a row's meaning: the first cell that is vacated.
QString nameColumn(const FlatMaster& m) { return QString::fromUtf8(*m.vacantCells.begin()); }

const QString kCode = QStringLiteral("CODE");

QRect screenRect() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

MstEdit1::MstEdit1() {
    const QFont buttonFont = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true);
    DBGrid = new ui::DataGrid(this);
    CmdAdd = new QPushButton(QStringLiteral("追加"), this);
    CmdEnd = new QPushButton(QStringLiteral("終了"), this);
    LbSyoU = new QLabel(QStringLiteral("性別 ⇒ 1:男  2:女"), this);
    CmdAdd->setFont(buttonFont);
    CmdEnd->setFont(buttonFont);
    LbSyoU->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true));
    CmdAdd->setAutoDefault(false);
    CmdEnd->setAutoDefault(false);
    connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });

    DBGrid->BeforeDelete = [this](bool& c) { DBGrid_BeforeDelete(c); };
    DBGrid->BeforeUpdate = [this](bool& c) { DBGrid_BeforeUpdate(c); };
    DBGrid->BeforeColUpdate = [this](int c, QString& t, bool& cancel) {
        masters::codeCellRule(*DBGrid, c, t, cancel, windowTitle());
    };
    DBGrid->LostFocus = [this] { DBGrid_LostFocus(); };
    DBGrid->KeyPress = [this](int& k) { DBGrid_KeyPress(k); };
    DBGrid->Error = [this](int n, int& r) { DBGrid_Error(n, r); };
    DBGrid->RowColChange = [this](int r, int c) { DBGrid_RowColChange(r, c); };
    DBGrid->DiscardAddedRow = [this] { return DBGrid_DiscardAddedRow(); };
    setWindowTitle(QStringLiteral(" "));
}

void MstEdit1::Form_Load() {
    // The design layout; what the owner layout widened is undone only here.
    setTwipsSize(6555, 7455);
    DBGrid->setGeometry(0, 0, width(), ui::tw(6825));
    CmdAdd->setGeometry(ui::tw(3270), ui::tw(6915), ui::tw(1530), ui::tw(450));
    CmdEnd->setGeometry(ui::tw(4950), ui::tw(6915), ui::tw(1530), ui::tw(450));
    LbSyoU->setGeometry(ui::tw(1305), ui::tw(6915), ui::tw(1890), ui::tw(270));
    LbSyoU->hide();
}

void MstEdit1::resizeEvent(QResizeEvent* e) {
    ui::Form::resizeEvent(e);
    DBGrid->setGeometry(0, 0, width(), ui::tw(6825));
}

bool MstEdit1::isOwner() const { return MstN_ == QStringLiteral("所有者マスタ"); }

void MstEdit1::OpenL(const QString& MstN) {
    const FlatMaster* m = masterOf(MstN);
    if (!m) return;
    warnedCodeless_ = -1;
    load();
    // A change still pending in the master shown goes through its check
    // before the window turns to another master; one refused keeps the
    // window on it, in front, with the user's text.
    if (DBGrid->isBound() && !DBGrid->saveRow()) {
        showModeless();
        return;
    }
    // Each opening starts with the leaving-the-grid check in force again.
    IsClosing = false;
    IsAdding = false;
    DBGrid->setConnection(&MainConnection);
    MstN_ = MstN;
    setWindowTitle(MstN);
    // While another program holds the database the user is asked; a
    // cancelled opening closes the window, what was saved before stays.
    const bool read = RunUserStep(MstN, QStringLiteral("画面の表示を中止しました。"), [&] {
        MasterGridSource.open(MainConnection, QString::fromUtf8(m->source), db::LockType::Optimistic);
        IsRebinding = true;
        DBGrid->bind(&MasterGridSource);
        IsRebinding = false;
    });
    if (!read) {
        IsRebinding = false;
        try {
            DBGrid->unbind();
            MasterGridSource.close();
        } catch (...) {
        }
        unload();
        return;
    }
    DBGrid->setEnabled(MasterGridSource.recordCount() > 0);
    ApplyColumnLayout();
    CmdAdd->move(CmdEnd->x() - ui::tw(1680), CmdAdd->y());
    LbSyoU->move(CmdAdd->x() - LbSyoU->width() - ui::tw(120), LbSyoU->y());
    const QRect s = screenRect();
    if (isOwner())
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    else
        move(s.x() + s.width() / 7, s.y() + (s.height() - height()) / 2);
    showModeless();
}

void MstEdit1::ApplyColumnLayout() {
    const FlatMaster* m = masterOf(MstN_);
    if (!m) return;
    LbSyoU->hide();
    masters::applyCodeColumn(*DBGrid);
    for (const auto& w : m->widths) DBGrid->columns(QString::fromUtf8(w.first)).setWidth(w.second);
    if (isOwner()) {
        setFixedWidth(screenRect().width() * 9 / 10);
        CmdEnd->move(width() - CmdEnd->width() - ui::tw(150), CmdEnd->y());
        LbSyoU->show();
    }
}

void MstEdit1::CmdAdd_Click() {
    const FlatMaster* m = masterOf(MstN_);
    if (!m || !DBGrid->isBound()) return;
    // A row the checks refused stays with the user to correct.
    if (!DBGrid->saveRow()) return;
    qint64 newRow = -1, waiting = -1;
    bool added = false;
    {
        const masters::FlagRaised adding(IsAdding);
        // While another program holds the database the user is asked; a
        // cancelled 追加 leaves the rows and the grid as they were.
        added = masters::changeGridRows(
            *DBGrid, windowTitle(), masters::AddCancelled,
            [&] {
                if (masters::pendingNewRowWarned(MstN_, windowTitle(), &waiting)) return false;
                GuardedTransaction([&] {
                    const QString table = db::quoteIdent(MstN_);
                    if (isOwner()) {
                        const QVariant cmax = MainConnection.scalar(
                            QStringLiteral("SELECT Max(所有者マスタ.CODE) AS CMAX FROM 所有者マスタ"));
                        const qint64 code = db::isNull(cmax) ? 1 : cmax.toLongLong() + 1;
                        MainConnection.execute(
                            QStringLiteral("INSERT INTO %1 (CODE, 名前, カナ) VALUES (?, '', ' ')").arg(table), {code});
                    } else {
                        MainConnection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ('')")
                                                   .arg(table, db::quoteIdent(nameColumn(*m))));
                    }
                    newRow = MainConnection.lastInsertRowId();
                });
                return true;
            },
            [&] {
                DBGrid->requery();
                // The new row by its key: in a sorted grid it need not be the last.
                DBGrid->moveToRowId(newRow);
            });
    }
    if (waiting >= 0) {
        // The keys typed after the warning go to the row that waits.
        masters::focusPendingRow(*DBGrid, waiting);
        return;
    }
    if (added) masters::standOnNewRow(*DBGrid, [this] { ApplyColumnLayout(); });
}

bool MstEdit1::DBGrid_DiscardAddedRow() {
    return masters::takeBackAddedRow(*DBGrid, MstN_, windowTitle(), IsRebinding, [this] { ApplyColumnLayout(); });
}

void MstEdit1::CmdEnd_Click() {
    IsClosing = true;
    // A pending change passes the same checks as leaving the row. One they
    // refuse, or the busy database would not take, keeps the window open
    // with the row in edit, as the user was told.
    bool kept = false;
    try {
        kept = DBGrid->isBound() && !masters::settlePendingRowForClosing(*DBGrid);
    } catch (...) {
    }
    // A row still waiting for its code goes at the closing; one the user
    // typed into is said first, once, with the cursor on its code.
    if (!kept && masterOf(MstN_)) {
        qint64 codeless = -1;
        try {
            codeless = masters::codelessRowWithText(MstN_);
        } catch (...) {
        }
        if (codeless >= 0 && codeless != warnedCodeless_) {
            warnedCodeless_ = codeless;
            masters::warnCodeNotNumeric(windowTitle());
            if (DBGrid->isBound() && DBGrid->moveToRowId(codeless)) masters::focusRefusedCell(*DBGrid, kCode);
            kept = true;
        }
    }
    if (kept) {
        IsClosing = false;
        abandonClosing();
        return;
    }
    try {
        DBGrid->unbind();
        MasterGridSource.close();
    } catch (...) {
    }
    if (masterOf(MstN_)) masters::dropRowsWithoutCode(MstN_);
    unload();
}

// ---- grid rules ----

void MstEdit1::DBGrid_BeforeDelete(bool& cancel) {
    cancel = true;
    const FlatMaster* m = masterOf(MstN_);
    if (!m) return;
    for (const char* c : m->vacantCells) DBGrid->columns(QString::fromUtf8(c)).setText(QStringLiteral("[空き]"));
}

bool MstEdit1::codeTaken(qint32 code) const {
    return masters::codeTakenElsewhere(MstN_, {}, MasterGridSource.currentRowId(), code);
}

void MstEdit1::blankNewCode() { DBGrid->columns(kCode).setValue(masters::storedValue(*DBGrid, kCode)); }

void MstEdit1::DBGrid_BeforeUpdate(bool& cancel) {
    if (IsAdding) return;
    const QString text = DBGrid->columns(kCode).text();
    // A refused code: only the CODE cell changes, the rest of the row keeps
    // what was typed.
    if (!text.isEmpty() && !masters::isCodeText(text)) {
        masters::warnCodeNotNumeric(windowTitle());
        masters::refuseCode(*DBGrid);
        cancel = true;
        return;
    }
    if (isOwner() || text.isEmpty()) return;
    if (codeTaken(*masters::parseCode(text))) {
        masters::warnCodeDuplicate(windowTitle());
        masters::refuseCode(*DBGrid);
        cancel = true;
    }
}

void MstEdit1::requeryKeepingRow() {
    const qint64 id = MasterGridSource.currentRowId();
    IsRebinding = true;
    const bool done = DBGrid->requery();
    IsRebinding = false;
    ApplyColumnLayout();
    if (done && !DBGrid->moveToRowId(id)) DBGrid->moveLast();
}

void MstEdit1::DBGrid_LostFocus() {
    if (DBGrid->col() < 0 || IsClosing) return;
    try {
        if (masters::onFilledLastRow(*DBGrid)) requeryKeepingRow();
        if (DBGrid->row() < 0) return;
        const QString text = DBGrid->columns(kCode).text();
        // A code the row already has in the table was checked when it was
        // written; only a new row's code is looked at here.
        const QVariant stored = masters::storedValue(*DBGrid, kCode);
        if (!stored.isNull() && stored.toString() == text) return;
        // A new row still waiting for its code: "追加" and "終了" speak of
        // it, and the focus goes to one of them.
        if (stored.isNull() && text.trimmed().isEmpty()) return;
        if (!masters::isCodeText(text)) {
            masters::warnCodeNotNumeric(windowTitle());
            blankNewCode();
            return;
        }
        if (isOwner()) return;
        if (codeTaken(*masters::parseCode(text))) {
            masters::warnCodeDuplicate(windowTitle());
            blankNewCode();
        }
    } catch (...) {
    }
}

void MstEdit1::DBGrid_KeyPress(int& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    try {
        if (masters::onFilledLastRow(*DBGrid)) {
            requeryKeepingRow();
            DBGrid->setFocus();
        }
    } catch (...) {
    }
}

void MstEdit1::DBGrid_Error(int dataError, int& response) {
    masters::gridErrorFilter(dataError, response, {6153}, windowTitle());
}

void MstEdit1::DBGrid_RowColChange(int, int) {
    if (IsRebinding || DBGrid->col() < 0 || IsAdding) return;
    masters::lockFilledCode(*DBGrid);
}
