#include "parcels/BeforeSurveyEditor.h"
#include "platform/db/Values.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QSysInfo>
#include <QUuid>

#include "masters/GridRules.h"
#include "parcels/BeforeParcelQueries.h"
#include "parcels/CoOwnerEditor.h"
#include "parcels/OtherRightsEditor.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

namespace {

const QString kCaption = QStringLiteral("調査前筆属性入力");
const QChar kFullSpace(0x3000);

// What the title bar and the borders add to the inner size, in twips: the
// resize rule is written in outer sizes.
constexpr int kNonClientWidth = 120;
constexpr int kNonClientHeight = 360;

const char* const kHiddenColumns[] = {"CODE", "都道府県", "市・郡", "町・村", "大字", "小字", "地目", "所有者", "所有形態"};
const char* const kSettingsColumns[] = {"A", "B", "C", "D"};

using db::isNull;

const QString kOpeningCancelled = QStringLiteral("調査前筆属性入力を開くのを中止しました。");
const QString kRestoreQuestion = QStringLiteral("前回の入力内容が保存されていません。\n復元しますか？");

// This program's mark on the working copy it builds or takes over. A second
// program on the same file, or a later start of this one, has another: a
// closing that finds another mark knows the copy is not the one it edited.
const QString& SessionMark() {
    static const QString mark = QStringLiteral("%1/%2/%3")
                                    .arg(QSysInfo::machineHostName())
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    return mark;
}

void MarkAsOurs() {
    MainConnection.execute(QStringLiteral("DELETE FROM 筆属性Tmp前情報"));
    MainConnection.execute(QStringLiteral("INSERT INTO 筆属性Tmp前情報 (セッション) VALUES (?)"), {SessionMark()});
}

// The parcels in which the working copy differs from what the opening would
// build from 筆属性調査前. The names are for display only, and the placeholder
// parcels are carried through unseen: neither counts. A parcel with
// co-owners would get its co-owner flag from the rebuild.
struct CopyChanges {
    int changed = 0, added = 0, deleted = 0;
    bool any() const { return changed + added + deleted > 0; }
};

CopyChanges WorkingCopyChanges() {
    CopyChanges c;
    c.changed = MainConnection
                    .scalar(QStringLiteral(
                        "SELECT count(*) FROM 筆属性Tmp前 t JOIN 筆属性調査前 p ON p.CODE=t.CODE "
                        "WHERE IFNULL(t.地番,'')<>'*' AND (t.都道府県 IS NOT p.都道府県 OR t.市・郡 IS NOT p.市・郡 "
                        "OR t.町・村 IS NOT p.町・村 OR t.大字 IS NOT p.大字 OR t.小字 IS NOT p.小字 OR t.地番 IS NOT p.地番 "
                        "OR t.地目 IS NOT p.地目 OR t.地積 IS NOT p.地積 OR t.所有者 IS NOT p.所有者 "
                        "OR t.所有形態 IS NOT p.所有形態 OR t.予備２ IS NOT p.予備２ OR t.予備１ IS NOT "
                        "(CASE WHEN EXISTS (SELECT 1 FROM 共有者調査前 k WHERE k.CODE=t.CODE) THEN '有り' ELSE p.予備１ END))"))
                    .toInt();
    c.added = MainConnection
                  .scalar(QStringLiteral("SELECT count(*) FROM 筆属性Tmp前 t WHERE IFNULL(t.地番,'')<>'*' "
                                         "AND NOT EXISTS (SELECT 1 FROM 筆属性調査前 p WHERE p.CODE=t.CODE)"))
                  .toInt();
    c.deleted = MainConnection
                    .scalar(QStringLiteral("SELECT count(*) FROM 筆属性調査前 p WHERE IFNULL(p.地番,'')<>'*' "
                                           "AND NOT EXISTS (SELECT 1 FROM 筆属性Tmp前 t WHERE t.CODE=p.CODE)"))
                    .toInt();
    return c;
}

}  // namespace

Mstedit2::Mstedit2() {
    setWindowTitle(kCaption);
    // A main window of its own: the close box, minimise and maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(ui::tw(MinWidth - kNonClientWidth), ui::tw(MinHeight - kNonClientHeight));
    const QFont font = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true);

    Picture1 = new QWidget(this);
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    ui::ComboList** combos[] = {&CbT, &CbS, &CbC, &CbO};
    const char* captions[] = {"都道府県名", "市・郡名", "町・村名", "大字名"};
    const int labelPlaces[][2] = {{240, 105}, {240, 510}, {4935, 120}, {4935, 510}};
    const int comboPlaces[][2] = {{1755, 60}, {1755, 465}, {6450, 60}, {6450, 465}};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(captions[i]), Picture1);
        l->setFont(font);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(ui::tw(labelPlaces[i][0]), ui::tw(labelPlaces[i][1]), ui::tw(1470), ui::tw(255));
        *labels[i] = l;
        auto* cb = new ui::ComboList(Picture1);
        cb->setFont(font);
        cb->setGeometry(ui::tw(comboPlaces[i][0]), ui::tw(comboPlaces[i][1]), ui::tw(2970), ui::tw(345));
        *combos[i] = cb;
    }
    CbT->Click = [this] { CbT_Click(); };
    CbS->Click = [this] { CbS_Click(); };
    CbC->Click = [this] { CbC_Click(); };
    CbO->Click = [this] { CbO_Click(); };

    DBGrid = new ui::DataGrid(this);
    DBGrid->BeforeDelete = [this](bool& c) { DBGrid_BeforeDelete(c); };
    DBGrid->BeforeUpdate = [this](bool& c) { DBGrid_BeforeUpdate(c); };
    DBGrid->BeforeColUpdate = [this](int c, QString& t, bool& cancel) { DBGrid_BeforeColUpdate(c, t, cancel); };
    DBGrid->Error = [this](int n, int& r) { DBGrid_Error(n, r); };
    DBGrid->KeyPress = [this](int& k) { DBGrid_KeyPress(k); };
    DBGrid->LostFocus = [this] { DBGrid_LostFocus(); };
    DBGrid->RowColChange = [this](int r, int c) { DBGrid_RowColChange(r, c); };
    DBGrid->DiscardAddedRow = [this] { return DBGrid_DiscardAddedRow(); };

    List = new QListWidget(this);
    connect(List, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { List_DblClick(); });
    Kana = std::make_unique<KanaOwnerPicker>(this, List, false);
    Kana->FraK->hide();

    auto button = [&](QPushButton*& b, const char* text, int w, void (Mstedit2::*handler)()) {
        b = new QPushButton(QString::fromUtf8(text), this);
        b->setFont(font);
        b->setAutoDefault(false);
        b->resize(ui::tw(w), ui::tw(450));
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    button(CmdAdd, "追加", 1530, &Mstedit2::CmdAdd_Click);
    button(CmdDel, "地番データ削除", 1860, &Mstedit2::CmdDel_Click);
    button(CmdKyoU, "共有者情報", 1860, &Mstedit2::CmdKyoU_Click);
    button(CmdEtc, "その他の権利", 1860, &Mstedit2::CmdEtc_Click);
    button(CmdEnd, "終了", 1530, &Mstedit2::CmdEnd_Click);
    resize(ui::tw(14805 - kNonClientWidth), ui::tw(8280 - kNonClientHeight));
}

void Mstedit2::Form_Load() {
    // A fresh opening starts from empty lists, as the controls of a newly
    // loaded window do.
    for (ui::ComboList* cb : {CbT, CbS, CbC, CbO}) cb->Clear();
    DBGrid->unbind();
    DBGrid->setRecordSource(QString());
    List->clear();
    Kana->FraK->hide();
}

// ---------------------------------------------------------------- opening

void Mstedit2::OpenL(const QString& ZnGo) {
    if (isLoaded() && isVisible()) {
        // Opening again would rebuild the working copy and lose its edits.
        if (isMinimized()) showMaximized();
        raise();
        activateWindow();
        return;
    }
    ui::setMousePointer(ui::Pointer::Hourglass);
    load();
    Kana->IsOpening = true;
    IsAdding = false;
    IsGridBound = false;
    DeleteConfirmed = 0;
    SurveyMode = ZnGo;
    Kana->reset();
    try {
        ui::fillCodeNames(MainConnection, CbT, QStringLiteral("SELECT * FROM 都道府県マスタ"), {},
                          QStringLiteral("都道府県名"), true);
    } catch (const db::DbError&) {
    }
    DBGrid->setConnection(&MainConnection);
    WorkingCopyReady = RestoreLeftoverWorkingCopy() ? TakeOverWorkingCopy() : RefreshWorkingCopy();
    if (!WorkingCopyReady) {
        Kana->IsOpening = false;
        ui::setMousePointer(ui::Pointer::Default);
        unload();
        return;
    }
    setWindowTitle(kCaption);
    try {
        SettingsRow.open(MainConnection, QStringLiteral("SELECT * FROM 初期設定 WHERE Name=?"), db::LockType::Optimistic,
                         {QStringLiteral("調査前筆属性")});
    } catch (const db::DbError&) {
        SettingsRow.close();
    }
    RestoreArea();
    resize(ui::tw(14805 - kNonClientWidth), ui::tw(8280 - kNonClientHeight));
    centreOnScreen();
    ui::setMousePointer(ui::Pointer::Default);
    Kana->IsOpening = false;
    showModeless();
    showMaximized();
}

bool Mstedit2::RefreshWorkingCopy() {
    try {
        // One transaction, marked as ours: no other program's rebuild can
        // interleave with it, and a copy never stands without its mark.
        return RunUserStep(kCaption, kOpeningCancelled, [] {
            GuardedTransaction([] {
                MainConnection.execute(QStringLiteral("DELETE * FROM 筆属性Tmp前"));
                MainConnection.execute(parcels::調査前Tmp書込み());
                // Parcels with co-owners carry the co-owner flag; nothing clears it here.
                MainConnection.execute(QStringLiteral(
                    "UPDATE 筆属性Tmp前 SET 予備１='有り' WHERE CODE IN (SELECT CODE FROM 共有者調査前)"));
                MarkAsOurs();
            });
        });
    } catch (const db::DbError& e) {
        RollbackIfInTrans();
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("調査前の筆属性を読み込めませんでした。\n\n%1").arg(db::errorText(e)), ui::Critical,
                   kCaption);
        return false;
    }
}

bool Mstedit2::TakeOverWorkingCopy() {
    try {
        return RunUserStep(kCaption, kOpeningCancelled, [] { GuardedTransaction([] { MarkAsOurs(); }); });
    } catch (const db::DbError& e) {
        RollbackIfInTrans();
        ui::setMousePointer(ui::Pointer::Default);
        // The copy stays as it is: the next opening offers it again.
        ui::MsgBox(QStringLiteral("前回の入力内容を復元できませんでした。\n\n%1").arg(db::errorText(e)), ui::Critical,
                   kCaption);
        return false;
    }
}

bool Mstedit2::RestoreLeftoverWorkingCopy() {
    CopyChanges changes;
    try {
        if (MainConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM 筆属性Tmp前")).toLongLong() == 0) return false;
        changes = WorkingCopyChanges();
    } catch (const db::DbError&) {
        return false;   // the rebuild reports what is wrong
    }
    // A copy that holds nothing the rebuild would not give loses nothing.
    if (!changes.any()) return false;
    ui::setMousePointer(ui::Pointer::Default);
    bool keep = ui::MsgBox(kRestoreQuestion, ui::Question | ui::YesNo, kCaption) == ui::Yes;
    if (!keep) {
        // "いいえ" (and Esc) would throw the input away: that is said in
        // full, and only a deliberate "はい" discards it.
        const QString loss = QStringLiteral("前回の入力内容（変更 %1 筆、追加 %2 筆、削除 %3 筆）を破棄して、"
                                            "保存されている調査前の筆属性から作り直します。\n"
                                            "破棄した入力内容は元に戻せません。よろしいですか？\n\n"
                                            "「いいえ」を選ぶと前回の入力内容を復元します。")
                                 .arg(changes.changed)
                                 .arg(changes.added)
                                 .arg(changes.deleted);
        keep = ui::MsgBox(loss, ui::Exclamation | ui::YesNo | ui::DefaultButton2, kCaption) != ui::Yes;
    }
    ui::setMousePointer(ui::Pointer::Hourglass);
    // Kept as it stands: the edits show, and this closing writes them back.
    return keep;
}

void Mstedit2::RestoreArea() {
    ui::ComboList* combos[] = {CbT, CbS, CbC, CbO};
    for (int i = 0; i < 4; ++i) {
        ui::ComboList* cb = combos[i];
        if (cb->ListCount() == 0) return;
        QVariant v;
        try {
            if (!SettingsRow.isOpen() || SettingsRow.eof()) return;
            v = SettingsRow.value(QString::fromUtf8(kSettingsColumns[i]));
        } catch (const db::DbError&) {
            return;
        }
        const int index = (isNull(v) || v.toLongLong() == -1) ? 0 : cb->findData(v);
        if (index < 0) return;   // the remembered place is gone: this level and those below stay unchosen
        cb->setListIndex(index);
    }
}

// ---------------------------------------------------------------- closing

void Mstedit2::CmdEnd_Click() { unload(); }

void Mstedit2::Form_QueryUnload(bool& cancel) {
    ui::setMousePointer(ui::Pointer::Hourglass);
    // The row being edited goes into the working copy through the grid's
    // checks, a value still being typed included (a blanked 地番 saved
    // would drop the parcel at the write-back). One refused, or one the
    // busy database would not take, keeps the window open with the row in
    // edit, as the user was told.
    IsAdding = false;
    if (gridShowsParcels() && !masters::settlePendingRowForClosing(*DBGrid)) {
        cancel = true;
        ui::setMousePointer(ui::Pointer::Default);
        return;
    }
    // The grid's checks stay off while the window closes.
    IsAdding = true;
    if (!WriteBackWorkingCopy()) {
        // The database stayed busy and the user gave up waiting: nothing is
        // written and the window stays open as it was.
        cancel = true;
        IsAdding = false;
        ui::setMousePointer(ui::Pointer::Default);
        return;
    }
    DBGrid->unbind();
    ParcelGridSource.close();
    IsGridBound = false;
    List->clear();
    Kana->FraK->hide();
    WorkingCopyReady = false;
    SettingsRow.close();
    ui::setMousePointer(ui::Pointer::Default);
}

void Mstedit2::SaveSettingsRow() {
    if (!SettingsRow.isOpen() || SettingsRow.eof()) return;
    try {
        ui::ComboList* combos[] = {CbT, CbS, CbC, CbO};
        for (int i = 0; i < 4; ++i) {
            const QVariant code = combos[i]->selectedData();
            SettingsRow.setValue(QString::fromUtf8(kSettingsColumns[i]), isNull(code) ? QVariant(-1) : code);
        }
        SettingsRow.update();
    } catch (...) {
        SettingsRow.cancelUpdate();
        throw;
    }
}

bool Mstedit2::WriteBackWorkingCopy() {
    const bool settings = SettingsRow.isOpen() && !SettingsRow.eof();
    if (!settings && !WorkingCopyReady) return true;
    bool notOurs = false;
    try {
        // The settings row and the parcels in one transaction: one wait for
        // a busy database, one question, and neither is dropped unsaid.
        // Statements only, so that "再試行" runs it again as a whole.
        const bool done = RunUserStep(kCaption, QStringLiteral("調査前の筆属性を保存しませんでした。\n入力内容はこのウィンドウに残っています。"), [&] {
            notOurs = false;
            GuardedTransaction([&] {
                SaveSettingsRow();
                if (!WorkingCopyReady) return;
                // Another program rebuilt or took over the working copy
                // while this window was open: it is not what this window
                // edited, and writing it back would replace the parcels
                // with someone else's copy (or with nothing).
                const QVariant mark = MainConnection.scalar(QStringLiteral("SELECT セッション FROM 筆属性Tmp前情報"));
                if (db::textOf(mark) != SessionMark()) {
                    notOurs = true;
                    return;
                }
                MainConnection.execute(QStringLiteral("DELETE * FROM 筆属性Tmp前 WHERE 地番 Is Null"));
                // Placeholder parcels the after-survey window added while this
                // window was open are not in the working copy: they stay.
                MainConnection.execute(QStringLiteral(
                    "DELETE FROM 筆属性調査前 WHERE IFNULL(地番,'')<>'*' OR CODE IN (SELECT CODE FROM 筆属性Tmp前)"));
                MainConnection.execute(parcels::変更筆属性登録前());
                MainConnection.execute(QStringLiteral("DELETE * FROM 筆属性Tmp前"));
                MainConnection.execute(QStringLiteral("DELETE FROM 筆属性Tmp前情報"));
            });
        });
        // "キャンセル" to the busy question: the closing is called off.
        if (!done) return false;
    } catch (const db::DbError& e) {
        RollbackIfInTrans();
        ui::setMousePointer(ui::Pointer::Default);
        // The working copy keeps the session's input: the next opening offers it.
        ui::MsgBox(QStringLiteral("調査前の筆属性を保存できませんでした。\n"
                                  "入力内容は保存されずに残っています。次に開いたときに復元できます。\n\n%1")
                       .arg(db::errorText(e)),
                   ui::Critical, kCaption);
        return true;
    }
    if (notOurs) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("調査前の筆属性の作業データが、別のプログラムで変更されています。\n"
                                  "このウィンドウの入力内容は書き込みませんでした。作業データはそのまま残してあります。"),
                   ui::Exclamation, kCaption);
    }
    return true;
}

// ---------------------------------------------------------------- address combos

QVariantList Mstedit2::chosenCodes(int levels) const {
    const ui::ComboList* combos[] = {CbT, CbS, CbC, CbO};
    QVariantList p;
    for (int i = 0; i < levels && i < 4; ++i) p << combos[i]->selectedData();
    return p;
}

void Mstedit2::UnbindByEmptyQuery() {
    DBGrid->setRecordSource(QStringLiteral("SELECT CODE FROM 都道府県マスタ WHERE 都道府県名='\\\\'"));
    try {
        DBGrid->refresh();
    } catch (const db::DbError&) {
        DBGrid->unbind();
    }
    ParcelGridSource.close();
    // The pick list belonged to a column of the rows just taken away.
    List->clear();
    Kana->FraK->hide();
}

void Mstedit2::cascadeFrom(int index) {
    ui::ComboList* combos[] = {CbT, CbS, CbC, CbO};
    if (combos[index]->Text().isEmpty()) return;
    if (IsGridBound) {
        // The row's pending edit (a typed cell, or the mark a sub-editor
        // wrote) goes into the working copy before its rows are taken away.
        saveRowBeforeRebinding();
        UnbindByEmptyQuery();
        IsGridBound = false;
    }
    for (int i = index + 1; i < 4; ++i) combos[i]->Clear();
    static const char* const queries[] = {
        "SELECT TCD,CODE,市・郡名 FROM 市・郡マスタ WHERE TCD=? ORDER BY CODE",
        "SELECT TCD,SCD,CODE,町・村名 FROM 町・村マスタ WHERE TCD=? AND SCD=? ORDER BY CODE",
        "SELECT TCD,SCD,CCD,CODE,大字名 FROM 大字マスタ WHERE TCD=? AND SCD=? AND CCD=? ORDER BY CODE",
    };
    static const char* const names[] = {"市・郡名", "町・村名", "大字名"};
    // While another program holds the database the user is asked;
    // cancelled, the list below stays empty until the next pick.
    try {
        RunUserStep(kCaption, QStringLiteral("一覧の表示を中止しました。"), [&] {
            ui::fillCodeNames(MainConnection, combos[index + 1], QString::fromUtf8(queries[index]),
                              chosenCodes(index + 1), QString::fromUtf8(names[index]), true);
        });
    } catch (const db::DbError&) {
    }
}

void Mstedit2::saveRowBeforeRebinding() {
    if (!gridShowsParcels()) return;
    const masters::BusyCancelSays dropped(QStringLiteral("入力した内容は保存しませんでした。"));
    if (!DBGrid->saveRow()) DBGrid->cancelRowEdit();
}

void Mstedit2::CbT_Click() { cascadeFrom(0); }
void Mstedit2::CbS_Click() { cascadeFrom(1); }
void Mstedit2::CbC_Click() { cascadeFrom(2); }

void Mstedit2::CbO_Click() {
    if (CbO->Text().isEmpty()) return;
    saveRowBeforeRebinding();
    // While another program holds the database the user is asked;
    // cancelled, the grid shows no parcels until the next pick.
    try {
        const bool read = RunUserStep(kCaption, QStringLiteral("一覧の表示を中止しました。"), [&] {
            ParcelGridSource.open(MainConnection,
                                  QStringLiteral("SELECT * FROM 筆属性Tmp前 WHERE 都道府県=? AND 市・郡=? AND 町・村=? "
                                                 "AND 大字=? AND 地番<>'*' ORDER BY CODE"),
                                  db::LockType::Optimistic, chosenCodes(4));
        });
        if (!read) return;
    } catch (const db::DbError& e) {
        ui::MsgBox(db::errorText(e), ui::Critical, kCaption);
        return;
    }
    IsRebinding = true;
    DBGrid->bind(&ParcelGridSource);
    IsRebinding = false;
    IsGridBound = true;
    List->clear();
    Kana->FraK->hide();
    if (ParcelGridSource.recordCount() > 0) LayOutParcelColumns();
}

// ---------------------------------------------------------------- grid

bool Mstedit2::gridShowsParcels() const { return ParcelGridSource.isOpen() && DBGrid->recordset() == &ParcelGridSource; }

QString Mstedit2::cellText(const QString& column) const {
    if (!gridShowsParcels() || DBGrid->row() < 0) return QString();
    return DBGrid->columns(column).text();
}

void Mstedit2::LayOutParcelColumns() {
    if (!gridShowsParcels()) return;
    for (const char* c : kHiddenColumns) {
        ui::GridColumn column = DBGrid->columns(QString::fromUtf8(c));
        column.setVisible(false);
        column.setAllowSizing(false);
    }
    DBGrid->columns(QStringLiteral("地積")).setNumberEntry(true);
    DBGrid->columns(15).setCaption(QStringLiteral("共有者"));
    DBGrid->columns(16).setCaption(QStringLiteral("その他の権利"));
}

void Mstedit2::markCurrentParcel(const QString& caption, const QString& mark) {
    if (!isLoaded() || !gridShowsParcels() || DBGrid->row() < 0) return;
    const int col = DBGrid->columnIndex(caption);
    if (col >= 0) DBGrid->columns(col).setText(mark);
}

void Mstedit2::fillList(const QString& sql, const QVariantList& params, const QString& nameColumn) {
    try {
        db::Recordset rs(MainConnection, sql, db::LockType::ReadOnly, params);
        const int code = rs.fieldIndex(QStringLiteral("CODE"));
        const int name = rs.fieldIndex(nameColumn);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            auto* item = new QListWidgetItem(ui::codeNameItem(rs.value(code), rs.value(name)));
            item->setData(Qt::UserRole, rs.value(code));
            List->addItem(item);
        }
    } catch (const db::DbError&) {
        // A master that cannot be read leaves the list empty.
    }
}

void Mstedit2::DBGrid_RowColChange(int, int) {
    if (!gridShowsParcels() || IsRebinding || DBGrid->col() < 0 || IsAdding) return;
    ui::setMousePointer(ui::Pointer::Hourglass);
    List->clear();
    Kana->FraK->hide();
    const QString caption = DBGrid->columns(DBGrid->col()).caption();
    bool typing = false;
    if (caption == QStringLiteral("小字名")) {
        fillList(QStringLiteral("SELECT CODE,小字名 FROM 小字マスタ WHERE TCD=? AND SCD=? AND CCD=? AND OCD=? ORDER BY CODE"),
                 chosenCodes(4), QStringLiteral("小字名"));
    } else if (caption == QStringLiteral("地目名")) {
        fillList(QStringLiteral("SELECT * FROM 地目マスタ"), {}, QStringLiteral("地目名"));
    } else if (caption == QStringLiteral("所有者名")) {
        Kana->FillOwnerListByKana(Kana->CurrentKana);
        Kana->FraK->show();
    } else if (caption == QStringLiteral("所有形態名")) {
        fillList(QStringLiteral("SELECT * FROM 所有形態マスタ"), {}, QStringLiteral("所有形態"));
    } else if (caption != QStringLiteral("共有者") && caption != QStringLiteral("その他の権利")) {
        typing = true;   // 地番 and 地積 are typed
    }
    DBGrid->setAllowUpdate(typing);
    ui::setMousePointer(ui::Pointer::Default);
}

void Mstedit2::List_DblClick() {
    QListWidgetItem* item = List->currentItem();
    if (!item || item->text().isEmpty()) return;
    const int col = DBGrid->col();
    if (!gridShowsParcels() || DBGrid->row() < 0 || col < 1) return;
    const QString text = item->text();
    const int sp = text.indexOf(kFullSpace);
    const QString code = (sp < 0 ? text : text.left(sp)).trimmed();
    // Owner entries put two full-width spaces between the code and the name.
    const bool ownerList = DBGrid->columns(col).caption() == QStringLiteral("所有者名");
    const QString name = ownerList ? KanaOwnerPicker::entryName(text) : (sp < 0 ? QString() : text.mid(sp + 1));
    DBGrid->columns(col - 1).setText(code);
    DBGrid->columns(col).setText(name);
    DBGrid->setFocus();
}

void Mstedit2::DBGrid_BeforeUpdate(bool& cancel) {
    if (IsAdding) return;
    if (DeleteConfirmed == 1) {
        DeleteConfirmed = 0;
        return;
    }
    if (DBGrid->columns(QStringLiteral("地番")).text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral(" 地番 が入力されていません"), ui::Exclamation, kCaption);
        // The rest of the row keeps what was typed; the next key goes to 地番.
        masters::focusRefusedCell(*DBGrid, QStringLiteral("地番"));
        cancel = true;
    }
}

// The prints split 地積 into its whole and decimal parts: only an area
// written in digits is stored. The grid has made full-width digits and
// point half-width already. A 地番 typed through the input method is stored
// half-width, so that it sorts and matches with the others.
void Mstedit2::DBGrid_BeforeColUpdate(int col, QString& text, bool& cancel) {
    const QString field = DBGrid->columns(col).dataField();
    if (field == QStringLiteral("地番")) text = db::toHalfWidthLotNumber(text);
    if (field != QStringLiteral("地積")) return;
    text = text.trimmed();
    if (db::isAreaText(text)) return;
    ui::MsgBox(QStringLiteral("数値を入力して下さい"), ui::Exclamation, kCaption);
    cancel = true;
}

void Mstedit2::DBGrid_Error(int dataError, int& response) {
    masters::gridErrorFilter(dataError, response, {}, kCaption);
}

void Mstedit2::requeryToLastRow() {
    IsRebinding = true;
    const bool done = DBGrid->requery();
    IsRebinding = false;
    LayOutParcelColumns();
    if (done) DBGrid->moveLast();
}

void Mstedit2::DBGrid_KeyPress(int& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    try {
        if (!gridShowsParcels() || DBGrid->row() < 0) return;
        if (DBGrid->row() != DBGrid->rowCount() - 1) {
            DBGrid->setFocus();
            return;
        }
        if (DBGrid->columns(QStringLiteral("地番")).text().isEmpty()) return;
        requeryToLastRow();
        DBGrid->setFocus();
    } catch (const db::DbError&) {
    }
}

static const QString kDeleteQuestion = QStringLiteral(
    "現在選択中のレコードを削除します\n削除する地番に関係する [共有者情報] [調査後地番情報] も削除されます\nよろしいですか？");

void Mstedit2::DBGrid_BeforeDelete(bool& cancel) {
    cancel = true;
    if (!gridShowsParcels() || DBGrid->row() < 0) return;
    if (ui::MsgBox(kDeleteQuestion, ui::Question | ui::YesNo, QStringLiteral("レコード削除")) != ui::Yes) return;
    DeleteConfirmed = 1;
    const QVariant code = DBGrid->columns(QStringLiteral("CODE")).value();
    // The row goes here rather than in the grid, so the confirmation is
    // spent on this deletion and no later row skips the 地番 check.
    if (isNull(code)) {
        try {
            ParcelGridSource.deleteCurrent();
            ParcelGridSource.moveNext();
            if (ParcelGridSource.eof() && ParcelGridSource.recordCount() > 0) ParcelGridSource.moveLast();
        } catch (const db::DbError& e) {
            ui::MsgBox(db::errorText(e), ui::Critical, kCaption);
        }
        DeleteConfirmed = 0;
        DBGrid->syncFromRecordset();
        return;
    }
    const int at = DBGrid->row();
    if (!DeleteParcel(code.toLongLong())) {
        DeleteConfirmed = 0;
        return;
    }
    // The row is gone from the table: its pending edit goes with it, and
    // the grid stands on the row that followed it.
    DBGrid->cancelRowEdit();
    IsRebinding = true;
    try {
        ParcelGridSource.requery();
        if (at < ParcelGridSource.recordCount())
            ParcelGridSource.setAbsolutePosition(at + 1);
        else if (ParcelGridSource.recordCount() > 0)
            ParcelGridSource.moveLast();
    } catch (const db::DbError& e) {
        ui::MsgBox(db::errorText(e), ui::Critical, kCaption);
    }
    DBGrid->syncFromRecordset();
    IsRebinding = false;
    DeleteConfirmed = 0;
}

// ---------------------------------------------------------------- buttons

qint64 Mstedit2::NextParcelCode() {
    // Above every parcel key in use or handed out: the working copy, the
    // stored parcels and the rows that refer to a parcel.
    const QVariant top = MainConnection.scalar(QStringLiteral(
        "SELECT MAX(m) FROM (SELECT MAX(CODE) AS m FROM 筆属性Tmp前 UNION ALL SELECT MAX(CODE) FROM 筆属性調査前 "
        "UNION ALL SELECT MAX(CODE) FROM 共有者調査前 UNION ALL SELECT MAX(CODE) FROM その他権利調査前 "
        "UNION ALL SELECT MAX(CODE) FROM 筆属性調査後 "
        "UNION ALL SELECT seq FROM sqlite_sequence WHERE name IN ('筆属性Tmp前','筆属性調査前'))"));
    return (isNull(top) ? 0 : top.toLongLong()) + 1;
}

namespace {

// The key counters 追加 moves on: the stored parcels' and the working copy's.
const char* const kParcelCounters[] = {"筆属性調査前", "筆属性Tmp前"};

}  // namespace

void Mstedit2::CmdAdd_Click() {
    if (CbO->Text().isEmpty() || !gridShowsParcels()) return;
    // A row the 地番 check refused stays with the user to correct.
    if (!DBGrid->saveRow()) return;
    const QVariantList codes = chosenCodes(4);
    bool waiting = false, added = false;
    {
        const masters::FlagRaised adding(IsAdding);
        // While another program holds the database the user is asked; a
        // cancelled 追加 leaves the parcels and the grid as they were.
        added = masters::changeGridRows(
            *DBGrid, kCaption, masters::AddCancelled,
            [&] {
                const auto pending = MainConnection.query(
                    QStringLiteral("SELECT CODE FROM 筆属性Tmp前 WHERE 都道府県=? AND 市・郡=? AND 町・村=? AND 大字=? "
                                   "AND 地番= '未入力' ORDER BY CODE"),
                    codes);
                if (!pending.isEmpty()) {
                    masters::warnPendingNewRow(kCaption);
                    waiting = true;
                    return false;
                }
                AddedParcel added;
                GuardedTransaction([&] {
                    for (int i = 0; i < 2; ++i)
                        added.countersBefore[i] = MainConnection.scalar(
                            QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?"),
                            {QString::fromUtf8(kParcelCounters[i])});
                    added.code = NextParcelCode();
                    QVariantList row{added.code};
                    row << codes;
                    MainConnection.execute(
                        QStringLiteral("INSERT INTO 筆属性Tmp前 (CODE, 都道府県, 市・郡, 町・村, 大字, 地番, 小字名, 所有者名, "
                                       "所有形態名, 地目名, 地目, 地積) "
                                       "VALUES (?, ?, ?, ?, ?, '未入力', '未選択', '未選択', '未選択', '不明等', '0', '0')"),
                        row);
                    // The stored table must not hand this key to a placeholder
                    // parcel before the write-back brings the row there.
                    MainConnection.execute(
                        QStringLiteral("UPDATE sqlite_sequence SET seq=? WHERE name='筆属性調査前' AND seq<?"),
                        {added.code, added.code});
                    MainConnection.execute(
                        QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT '筆属性調査前', ? "
                                       "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name='筆属性調査前')"),
                        {added.code});
                });
                LastAdded = added;
                return true;
            },
            [&] {
                DBGrid->requery();
                DBGrid->moveLast();
                LayOutParcelColumns();
            });
    }
    if (added) {
        masters::standOnNewRow(*DBGrid);
    } else if (waiting) {
        // The keys typed after the warning go to the row that waits.
        DBGrid->moveLast();
        DBGrid->focusFirstEditableCell();
    }
}

bool Mstedit2::DBGrid_DiscardAddedRow() {
    const AddedParcel added = LastAdded;
    if (added.code < 0 || DBGrid->columns(QStringLiteral("CODE")).value().toLongLong() != added.code) return false;
    const bool done = masters::takeBackAddedRow(
        *DBGrid, QStringLiteral("筆属性Tmp前"), kCaption, IsRebinding, [this] { LayOutParcelColumns(); },
        [&added] {
            // The key counters go back to where they stood, unless a key was
            // handed out after this one meanwhile.
            for (int i = 0; i < 2; ++i) {
                const QString name = QString::fromUtf8(kParcelCounters[i]);
                if (isNull(added.countersBefore[i]))
                    MainConnection.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name=? AND seq=?"),
                                           {name, added.code});
                else
                    MainConnection.execute(QStringLiteral("UPDATE sqlite_sequence SET seq=? WHERE name=? AND seq=?"),
                                           {added.countersBefore[i], name, added.code});
            }
        });
    if (done) LastAdded = AddedParcel();
    return done;
}

bool Mstedit2::DeleteParcel(qint64 code) {
    try {
        GuardedTransaction([code] {
            const QVariantList key{code};
            MainConnection.execute(QStringLiteral("DELETE * FROM 共有者調査前 WHERE CODE=?"), key);
            MainConnection.execute(QStringLiteral("DELETE * FROM その他権利調査前 WHERE CODE=?"), key);
            MainConnection.execute(
                QStringLiteral("DELETE * FROM 共有者調査後 WHERE CODE IN (SELECT CODE2 FROM 筆属性調査後 WHERE CODE=?)"), key);
            MainConnection.execute(QStringLiteral("DELETE * FROM 筆属性調査後 WHERE CODE=?"), key);
            // The parcel itself goes with what hung on it, from the stored
            // table as from the working copy, so no interrupted session can
            // bring it back with "有り" marks and nothing behind them.
            MainConnection.execute(QStringLiteral("DELETE * FROM 筆属性調査前 WHERE CODE=?"), key);
            MainConnection.execute(QStringLiteral("DELETE * FROM 筆属性Tmp前 WHERE CODE=?"), key);
        });
    } catch (const db::DbError& e) {
        RollbackIfInTrans();
        ui::MsgBox(QStringLiteral("地番データを削除できませんでした。もう一度削除して下さい。\n\n%1").arg(db::errorText(e)),
                   ui::Critical, kCaption);
        return false;
    }
    return true;
}

void Mstedit2::ParcelCascadeDelete(qint64 code) {
    if (!DeleteParcel(code)) return;
    DBGrid->cancelRowEdit();
    IsRebinding = true;
    DBGrid->requery();
    IsRebinding = false;
    LayOutParcelColumns();
}

void Mstedit2::CmdDel_Click() {
    if (!IsGridBound || !gridShowsParcels() || ParcelGridSource.recordCount() == 0) return;
    if (cellText(QStringLiteral("地番")).isEmpty()) return;
    if (ui::MsgBox(kDeleteQuestion, ui::Question | ui::YesNo, QStringLiteral("レコード削除")) != ui::Yes) return;
    const QVariant code = DBGrid->columns(QStringLiteral("CODE")).value();
    if (isNull(code)) return;
    ParcelCascadeDelete(code.toLongLong());
}

void Mstedit2::CmdKyoU_Click() {
    if (cellText(QStringLiteral("地番")).isEmpty() || cellText(QStringLiteral("CODE")).isEmpty()) return;
    qint64 code = cellText(QStringLiteral("CODE")).toLongLong();
    EditKyoU::instance().OpenL(code, SurveyMode);
}

void Mstedit2::CmdEtc_Click() {
    if (cellText(QStringLiteral("地番")).isEmpty() || cellText(QStringLiteral("CODE")).isEmpty()) return;
    qint64 code = cellText(QStringLiteral("CODE")).toLongLong();
    EditEtc::instance().OpenF(code, cellText(QStringLiteral("小字名")), cellText(QStringLiteral("地番")),
                              cellText(QStringLiteral("所有者名")));
}

// ---------------------------------------------------------------- layout

void Mstedit2::resizeEvent(QResizeEvent* e) {
    ui::Form::resizeEvent(e);
    Form_Resize();
}

void Mstedit2::Form_Resize() {
    if (isMinimized()) return;
    // The smallest size is kept by the window itself (its minimum size).
    const int H = std::max(height() * ui::TwipsPerPixel + kNonClientHeight, MinHeight);
    const int W = std::max(width() * ui::TwipsPerPixel + kNonClientWidth, MinWidth);
    Picture1->setGeometry(0, 0, width(), ui::tw(915));
    const int listTop = H - 3885 - 150 - 360;
    List->setGeometry(ui::tw(75), ui::tw(listTop), ui::tw(6795), ui::tw(3885));
    const int endLeft = W - 1530 - 210;
    const int endTop = H - 450 - 150 - 360;
    CmdEnd->move(ui::tw(endLeft), ui::tw(endTop));
    const int etcLeft = endLeft - 1860 - 150;
    CmdEtc->move(ui::tw(etcLeft), ui::tw(endTop));
    CmdKyoU->move(ui::tw(etcLeft - 1860 - 150), ui::tw(endTop));
    const int delLeft = endLeft + 1530 - 1860;
    CmdDel->move(ui::tw(delLeft), ui::tw(listTop));
    CmdAdd->move(ui::tw(delLeft - 1530 - 150), ui::tw(listTop));
    DBGrid->setGeometry(0, ui::tw(915), width(), ui::tw(H - 5730));
    Kana->FraK->move(ui::tw(75 + 6795 - 4065), ui::tw(listTop - 360 - 30));
}
