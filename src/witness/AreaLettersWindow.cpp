#include "witness/AreaLettersWindow.h"

#include "platform/ui/TitleBand.h"
#include "platform/ui/Ui.h"
#include "selection/ErrorReport.h"
#include "services/Era.h"
#include "services/Guards.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "witness/LetterData.h"
#include "witness/LetterReport.h"
#include "witness/PhraseEditor.h"

using witness::textOf;

namespace {

const QString Caption = QStringLiteral("現地立会依頼書(地域単位）");

// The letter pages of one 小字 in one statement: for each parcel with an
// owner, in 地番 order, the owner's page and then a page per co-owner (each
// co-owner with an owner row, in the order they were entered), every page of
// a co-owned parcel remarked with the number of its co-owners. Bound: the
// five codes of the 小字, then CODE, 対象土地の所在 and 土地CODE of its pages.
// The co-owners and their count are found through the co-owner table's
// index on CODE, parcel by parcel.
const QString LetterPagesSql = QStringLiteral(
    "WITH parcels AS (SELECT p.rowid AS pr, m.rowid AS mr, p.地番 AS rawLot, IFNULL(p.CODE, 0) AS code,"
    " IFNULL(p.地番, '') AS lot, IFNULL(m.名前, '') AS name, IFNULL(m.住所, '') AS address"
    " FROM 筆属性調査前 AS p INNER JOIN 所有者マスタ AS m ON m.CODE = p.所有者"
    " WHERE p.都道府県 = ?1 AND p.市・郡 = ?2 AND p.町・村 = ?3 AND p.大字 = ?4 AND p.小字 = ?5),"
    " pages AS (SELECT pr, mr, rawLot, 0 AS cr, 0 AS cm, code, lot, name, address FROM parcels"
    " UNION ALL SELECT p.pr, p.mr, p.rawLot, c.rowid, m.rowid, p.code, p.lot, IFNULL(c.共有者名, ''),"
    " IFNULL(m.住所, '') FROM parcels AS p INNER JOIN 共有者調査前 AS c ON c.CODE = p.code"
    " INNER JOIN 所有者マスタ AS m ON c.共有者CD = m.CODE)"
    " INSERT INTO 現地立会地番List (CODE, 対象土地の所在, 地番, 登記名義人, 備考, 所有者住所, 土地CODE, 所有者氏名)"
    " SELECT ?6, ?7, pages.lot, pages.name,"
    " (SELECT CASE WHEN count(*) > 0 THEN '共有者 ' || count(*) || '名' END FROM 共有者調査前 AS c"
    " INNER JOIN 所有者マスタ AS m ON c.共有者CD = m.CODE WHERE c.CODE = pages.code),"
    " pages.address, ?8, pages.name || '  様'"
    " FROM pages ORDER BY rawLot, pr, mr, cr, cm");

const QString SortedWorkTable = QStringLiteral(
    "SELECT * From 現地立会地番List ORDER BY 現地立会地番List.登記名義人, 現地立会地番List.地番");

// What the loading reads first without looking: an empty list is a failure.
void requireRows(int count, const QString& what) {
    if (count == 0) throw db::DbError(db::ErrNoCurrentRow, what + QStringLiteral("がありません"));
}

}  // namespace

CE地域単位現地立会依頼書::CE地域単位現地立会依頼書() : ui::Form(nullptr), selection::AreaLettersPanel(this) {
    using namespace witness;
    setWindowTitle(Caption);
    setTwipsSize(6555, 7635);
    Picture1 = ui::addTitleBand(this, 495, Caption);
    Picture1->parentWidget()->lower();

    addLabel(this, QStringLiteral("依頼人"), 30, 5445, 1110, 330, Qt::AlignRight);
    TbIr = addBox(this, 1200, 5445, 5265);
    addLabel(this, QStringLiteral("使用定形文"), 30, 5820, 1110, 330, Qt::AlignRight);
    CbTeiKei = new ui::ComboList(this);
    CbTeiKei->setGeometry(ui::tw(1200), ui::tw(5820), ui::tw(4035), ui::tw(330));
    CbTeiKei->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75));
    CmdYpsiki = addButton(this, QStringLiteral("確認"), 5325, 5820, 1140, 330, true);
    addLabel(this, QStringLiteral("問い合わせ先"), 90, 6225, 1500, 255);
    addLabel(this, QStringLiteral("実施主体"), 30, 6480, 1110, 330, Qt::AlignRight);
    TbSyutai = addBox(this, 1200, 6480, 5265);
    addLabel(this, QStringLiteral("実施機関"), 30, 6825, 1110, 330, Qt::AlignRight);
    TbKikan = addBox(this, 1200, 6825, 5265);
    for (QLineEdit* b : {TbSyutai, TbKikan}) b->setMaxLength(150);

    CmdPri = addButton(this, QStringLiteral("印刷"), 4050, 7200, 1140, 405);
    CmdEnd = addButton(this, QStringLiteral("終了"), 5325, 7200, 1140, 405);
    CmdZCls->move(ui::tw(285), ui::tw(7200));

    // The phrase editor runs its own steps: opening it is no step.
    connect(CmdYpsiki, &QPushButton::clicked, this,
            [this] { selection::openArmed(this, [this] { CmdYpsiki_Click(); }); });
    connect(CmdPri, &QPushButton::clicked, this, [this] { CmdPri_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });
    centreOnScreen();
}

void CE地域単位現地立会依頼書::OpenL(QWidget* owner) {
    StoredInputs.clear();
    if (!RequireBeforeParcels(windowTitle())) {
        ui::setMousePointer(ui::Pointer::Default);
        return;
    }
    // Loaded hidden earlier (the phrase editor's refill), the window would
    // show the inputs stored then; the one-owner window may have stored newer
    // ones since, and printing would write the stale ones back over them.
    if (isLoaded() &&
        !selection::runArmed(this, {true, true, selection::LoadCancelled}, [this] { showStoredInputs(); })) {
        unload();
        return;
    }
    showModal(owner);
}

void CE地域単位現地立会依頼書::showStoredInputs() {
    LetterRow.requery();
    if (LetterRow.eof()) return;
    TbIr->setText(textOf(LetterRow.value(QStringLiteral("依頼人"))));
    TbSyutai->setText(textOf(LetterRow.value(QStringLiteral("実施主体"))));
    TbKikan->setText(textOf(LetterRow.value(QStringLiteral("実施機関"))));
}

// ---------------------------------------------------------------- loading

void CE地域単位現地立会依頼書::Form_Load() {
    // Closing unloaded the controls: they start again as designed.
    resetPanelControls();
    for (QLineEdit* b : {TbIr, TbSyutai, TbKikan}) b->clear();
    CbTeiKei->Clear();
    SettingsRow.close();
    LetterRow.close();
    // Cancelled while another program held the database, the window does
    // not show, as its message says.
    bool cancelled = false;
    selection::runArmed(this, {true, true, selection::LoadCancelled}, [this] { loadSteps(); }, &cancelled);
    if (cancelled) unload();
}

void CE地域単位現地立会依頼書::loadSteps() {
    ui::setMousePointer(ui::Pointer::Hourglass);
    FillCbT();
    requireRows(CbT->count(), QStringLiteral("都道府県"));
    witness::OpenSettingsRow(SettingsRow);
    SettingsRow.moveFirst();
    // Nothing remembered chooses the first item; a code no longer listed
    // leaves its level and those below unchosen, quietly, as in the listing
    // windows: the user chooses the area again.
    RestoreArea(SettingsRow.value(QStringLiteral("A")), SettingsRow.value(QStringLiteral("B")),
                SettingsRow.value(QStringLiteral("C")));
    witness::OpenLetterInputs(LetterRow);
    showStoredInputs();
    witness::FillPhraseList(*CbTeiKei);
    requireRows(CbTeiKei->ListCount(), QStringLiteral("定形文"));
    const int set = CbTeiKei->findData(LetterRow.value(QStringLiteral("定形文番号")));
    if (set >= 0) CbTeiKei->setListIndex(set);
    ui::setMousePointer(ui::Pointer::Default);
}

void CE地域単位現地立会依頼書::Form_Unload() {
    LetterRow.close();
    SettingsRow.close();
}

// ---------------------------------------------------------------- buttons

void CE地域単位現地立会依頼書::CmdYpsiki_Click() {
    if (CbTeiKei->ListIndex() < 0) return;
    qint64 TNo = CbTeiKei->selectedData().toLongLong();
    現地立会定形文::instance().OpenL(TNo);
}

void CE地域単位現地立会依頼書::CmdEnd_Click() {
    LetterRow.close();
    unload();
}

QVector<QPair<int, int>> CE地域単位現地立会依頼書::TickedKoaza() const {
    QVector<QPair<int, int>> pairs;
    int row = 0;  // the next row of Lv2
    for (int o = 0; o < Lv->count(); ++o) {
        if (!Lv->isChecked(o)) continue;
        const qint32 oaza = Lv->text(o).toInt();
        for (int i = 1, end = KoazaEntries.runEnd(); i < end && row < Lv2->count(); ++i) {
            const selection::KoazaEntry& k = KoazaEntries[i];
            if (k.OazaCode != oaza || Lv2->text(row).toInt() != k.KoazaCode) continue;
            if (Lv2->isChecked(row)) pairs.append({o, row});
            ++row;
        }
    }
    return pairs;
}

// ---------------------------------------------------------------- print

void CE地域単位現地立会依頼書::CmdPri_Click() {
    selection::runArmed(this, {true, true, selection::PrintCancelled}, [this] { printSteps(); });
    ui::setMousePointer(ui::Pointer::Default);
}

void CE地域単位現地立会依頼書::printSteps() {
    if (CbTeiKei->ListIndex() < 0) {
        ui::MsgBox(witness::ChoosePhraseSetText, ui::Exclamation, windowTitle());
        return;
    }
    ui::setMousePointer(ui::Pointer::Hourglass);
    const selection::ChosenArea area = chosenArea();
    bool added = false;
    ReportTexts texts;
    // One transaction from emptying the list to storing the inputs: a print
    // that fails is rolled back and leaves the list of the print before.
    GuardedTransaction([&] {
        MainConnection.execute(witness::EmptyWorkTableSql);
        for (const auto& [o, k] : TickedKoaza()) {
            const qint64 oaza = Lv->text(o).toLongLong();
            const QString location = Lv->subText(o, 1) + QStringLiteral(" 字 ") + Lv2->subText(k, 1);
            if (MainConnection.execute(LetterPagesSql, {area.T, area.S, area.C, oaza, Lv2->text(k).toLongLong(), o + 1,
                                                        location, oaza}) > 0)
                added = true;
        }
        if (!added) return;  // the emptied list is kept

        LetterRow.moveFirst();
        LetterRow.setValue(QStringLiteral("依頼人"), TbIr->text());
        LetterRow.setValue(QStringLiteral("実施主体"), TbSyutai->text());
        LetterRow.setValue(QStringLiteral("実施機関"), TbKikan->text());
        LetterRow.setValue(QStringLiteral("定形文番号"),
                           CbTeiKei->ListIndex() < 0 ? QVariant(-1) : CbTeiKei->selectedData());
        LetterRow.update();
        witness::WriteArea(SettingsRow, area.T, area.S, area.C);
        texts = witness::LetterTexts(LetterRow.value(QStringLiteral("定形文番号")),
                                     {TbIr->text(), TbSyutai->text(), TbKikan->text()}, DocumentDay());
    });
    if (!added) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("印刷対象の地番を選択してください"), ui::Exclamation, windowTitle());
        return;
    }
    StoredInputs = {TbIr->text(), TbSyutai->text(), TbKikan->text(), LetterRow.value(QStringLiteral("定形文番号"))};
    ui::setMousePointer(ui::Pointer::Default);
    ShowReportPreview(CF地域単位現地立会依頼書::instance(), SortedWorkTable, this, texts);
}
