/*
 * Narrows an area level by level, lets the user pick one landowner there, and prints letters for
 * the parcels ticked in the list. Each area choice refills the level below it and drops the owner,
 * except that a new 町・村 keeps an owner who has parcels there. loadSteps opens LetterRow and
 * SettingsRow, and both must stay open while the window is in use, because WriteInputs stores the
 * inputs and the area through them. Closing and printing both go through WriteInputs inside a
 * transaction, and printing also fills the work table that is handed to the report preview.
 */
#include "witness/WitnessLetterWindow.h"

#include "platform/ui/TitleBand.h"
#include "platform/ui/Ui.h"
#include "selection/ErrorReport.h"
#include "services/Era.h"
#include "services/Guards.h"
#include "services/PickList.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "witness/AreaLettersWindow.h"
#include "witness/LetterData.h"
#include "witness/LetterReport.h"
#include "witness/PhraseEditor.h"
#include "witness/TargetParcelPicker.h"

using witness::textOf;

namespace {

// Tests whether there is a code, not its value, so a code of 0 would be passed on as 0. Without a
// choice the result is -1, which can be bound in a query or stored like a real code.
QVariant chosenOrNone(const selection::AreaCombo* combo) {
    const auto code = combo->ChosenCode();
    return code ? QVariant(*code) : QVariant(-1);
}

// The same rule for a plain list: a negative ListIndex means no selection and gives -1, otherwise
// the selected item's data is returned.
QVariant chosenOrNone(const ui::ComboList* combo) {
    return combo->ListIndex() < 0 ? QVariant(-1) : combo->selectedData();
}

}  // namespace

// Only builds and connects the controls, at fixed positions given in twips. No data is read until
// Form_Load, so the window can be constructed without touching the database.
CE現地立会依頼書::CE現地立会依頼書() {
    using namespace witness;
    setWindowTitle(QStringLiteral("現地立会依頼書"));
    setTwipsSize(7635, 7770);
    Picture1 = ui::addTitleBand(this, 420, QStringLiteral("現地立会依頼書"));

    Frame1 = new QGroupBox(QStringLiteral("印刷対象地域"), this);
    Frame1->setGeometry(ui::tw(120), ui::tw(510), ui::tw(5535), ui::tw(1335));
    Frame1->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true));
    const QString levels[3] = {QStringLiteral("都道府県"), QStringLiteral("市・郡"), QStringLiteral("町・村")};
    selection::AreaCombo** combos[3] = {&CbT, &CbS, &CbC};
    // The rows stand 330 twips apart, so their tops are 270, 600 and 930. Writing through
    // combos[i] sets CbT, CbS and CbC in the order of levels, and the two arrays must keep the
    // same order.
    for (int i = 0; i < 3; ++i) {
        addLabel(Frame1, levels[i], 90, 270 + 330 * i, 1125, 315, Qt::AlignRight);
        auto* c = new selection::AreaCombo(Frame1);
        c->setGeometry(ui::tw(1350), ui::tw(270 + 330 * i), ui::tw(3990), ui::tw(315));
        c->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true));
        *combos[i] = c;
    }
    CmdTiikiTanni = addButton(this, QStringLiteral("地域単位印刷"), 5805, 1395, 1695, 450);

    addLabel(this, QStringLiteral("連絡先"), 120, 1950, 1500, 285);
    addLabel(this, QStringLiteral("住所"), 60, 2280, 1140, 330, Qt::AlignRight);
    TbJusyo = addBox(this, 1275, 2280, 6225);
    addLabel(this, QStringLiteral("氏名"), 60, 2655, 1140, 330, Qt::AlignRight);
    TbNa = addBox(this, 1275, 2655, 4335);
    // Name and address come only from the stored row or the owner list, so they stay in step with
    // OwnerCode. Typing a name here would make ownerChosen true without a matching code.
    for (QLineEdit* b : {TbJusyo, TbNa}) b->setReadOnly(true);
    CmdSyoUL = addButton(this, QStringLiteral("リスト"), 5700, 2655, 900, 330, true);

    addLabel(this, QStringLiteral("依頼人"), 60, 3090, 1140, 330, Qt::AlignRight);
    TbIr = addBox(this, 1275, 3090, 6225);
    addLabel(this, QStringLiteral("使用定形文"), 60, 3465, 1140, 330, Qt::AlignRight);
    CbTeiKei = new ui::ComboList(this);
    CbTeiKei->setGeometry(ui::tw(1275), ui::tw(3465), ui::tw(4335), ui::tw(330));
    CbTeiKei->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75));
    CmdYpsiki = addButton(this, QStringLiteral("確認"), 5700, 3465, 900, 330, true);

    addLabel(this, QStringLiteral("問い合わせ先"), 120, 3900, 1500, 285);
    addLabel(this, QStringLiteral("実施主体"), 60, 4230, 1140, 330, Qt::AlignRight);
    TbSyutai = addBox(this, 1275, 4230, 6225);
    addLabel(this, QStringLiteral("実施機関"), 60, 4605, 1140, 330, Qt::AlignRight);
    TbKikan = addBox(this, 1275, 4605, 6225);
    // QLineEdit applies the limit to setText as well, so a longer stored text is cut to 150
    // characters on loading. The requester box has no such limit.
    for (QLineEdit* b : {TbSyutai, TbKikan}) b->setMaxLength(150);

    addLabel(this, QStringLiteral("立会地番"), 120, 5025, 1500, 255);
    LV = new ui::CheckListView(this);
    LV->setGeometry(ui::tw(120), ui::tw(5295), ui::tw(7380), ui::tw(1815));
    // The unnamed first column holds the item text, which is the parcel's CODE. printSteps reads
    // the other two back as subText 1 and 2, so this order must match FillOwnerParcelList and
    // printSteps.
    LV->setColumns({QString(), QStringLiteral("対象土地の所在"), QStringLiteral("地番")}, {270, 3000, 1440});
    LV->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75));
    LV->setBackColor(Qt::white);

    CmdPri = addButton(this, QStringLiteral("印刷"), 4500, 7230, 1455, 420);
    CmdEnd = addButton(this, QStringLiteral("終了"), 6045, 7230, 1455, 420);
    CmdHi = addButton(this, QStringLiteral("追加"), 120, 7230, 900, 420, true);
    CmdHi->setVisible(false);

    // Every handler reports its own failures in the error box. A list the
    // busy database would not give stays as it was.
    auto user = [this](void (CE現地立会依頼書::*h)()) {
        // The returned closure copies h, because it is called long after the constructor's own
        // variables are gone.
        return [this, h] { selection::runArmed(this, {true, true, selection::ListCancelled}, [&] { (this->*h)(); }); };
    };
    // The windows these open run their own steps: the handlers are no step.
    auto opening = [this](void (CE現地立会依頼書::*h)()) {
        return [this, h] { selection::openArmed(this, [&] { (this->*h)(); }); };
    };
    CbT->Click = user(&CE現地立会依頼書::CbT_Click);
    CbS->Click = user(&CE現地立会依頼書::CbS_Click);
    CbC->Click = user(&CE現地立会依頼書::CbC_Click);
    connect(CmdSyoUL, &QPushButton::clicked, this, opening(&CE現地立会依頼書::CmdSyoUL_Click));
    connect(CmdYpsiki, &QPushButton::clicked, this, opening(&CE現地立会依頼書::CmdYpsiki_Click));
    connect(CmdTiikiTanni, &QPushButton::clicked, this, opening(&CE現地立会依頼書::CmdTiikiTanni_Click));
    // These two are connected without a wrapper because they bring their own: CmdPri_Click uses
    // runArmed, and CmdEnd_Click uses RunUserStep with a catch.
    connect(CmdPri, &QPushButton::clicked, this, [this] { CmdPri_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });
    connect(CmdHi, &QPushButton::clicked, this, opening(&CE現地立会依頼書::CmdHi_Click));
}

// When the parcel check refuses, the window is not shown, and the pointer is reset so that an
// hourglass set earlier does not remain.
void CE現地立会依頼書::OpenL(QWidget* owner) {
    if (!RequireBeforeParcels(windowTitle())) {
        ui::setMousePointer(ui::Pointer::Default);
        return;
    }
    showModal(owner);
}

// ---------------------------------------------------------------- loading

void CE現地立会依頼書::Form_Load() {
    centreOnScreen();
    ui::setMousePointer(ui::Pointer::Hourglass);
    // Cancelled while another program held the database, the window does
    // not show, as its message says.
    bool cancelled = false;
    // runArmed reports a cancellation through the last argument. The unload below waits until the
    // steps have ended and the pointer is back to normal.
    selection::runArmed(this, {true, true, selection::LoadCancelled}, [this] { loadSteps(); }, &cancelled);
    ui::setMousePointer(ui::Pointer::Default);
    if (cancelled) unload();
}

// Empties everything first, so that nothing from an earlier showing remains, then fills from the
// top down: area, letter inputs, phrase sets and last the parcel list, which depends on the area
// and the owner.
void CE現地立会依頼書::loadSteps() {
    // The area cascade empties the owner and the text boxes, so they are
    // filled after it.
    for (selection::AreaCombo* c : {CbT, CbS, CbC}) c->ClearSilently();
    CbTeiKei->Clear();
    OwnerCode = 0;
    for (QLineEdit* b : {TbJusyo, TbNa, TbIr, TbSyutai, TbKikan}) b->clear();
    LV->clearItems();

    // The inner join leaves out any 都道府県 without before-survey parcels. Grouping reduces the
    // joined rows to one, so 500 parcels in one 都道府県 still give a single entry.
    const auto prefs = MainConnection.query(QStringLiteral(
        "SELECT 都道府県マスタ.CODE, 都道府県マスタ.都道府県名 FROM 都道府県マスタ INNER JOIN 筆属性調査前 "
        "ON 筆属性調査前.都道府県 = 都道府県マスタ.CODE "
        "GROUP BY 都道府県マスタ.CODE, 都道府県マスタ.都道府県名 ORDER BY 都道府県マスタ.CODE"));
    for (const auto& r : prefs) CbT->AddItem(r[0].toLongLong(), textOf(r[1]));

    witness::OpenSettingsRow(SettingsRow);
    SettingsRow.moveFirst();
    // The order is fixed: CbS is filled by CbT_Click and CbC by CbS_Click, so a level has entries
    // to restore only after the level above has its choice.
    witness::RestoreCombo(CbT, SettingsRow.value(QStringLiteral("A")));
    witness::RestoreCombo(CbS, SettingsRow.value(QStringLiteral("B")));
    witness::RestoreCombo(CbC, SettingsRow.value(QStringLiteral("C")));

    witness::OpenLetterInputs(LetterRow);
    TbJusyo->setText(textOf(LetterRow.value(QStringLiteral("住所"))));
    TbNa->setText(textOf(LetterRow.value(QStringLiteral("氏名"))));
    // The code counts only together with a name. If the stored name is empty, ownerChosen is false
    // whatever number is here.
    OwnerCode = LetterRow.value(QStringLiteral("人CD")).toLongLong();
    TbIr->setText(textOf(LetterRow.value(QStringLiteral("依頼人"))));
    TbSyutai->setText(textOf(LetterRow.value(QStringLiteral("実施主体"))));
    TbKikan->setText(textOf(LetterRow.value(QStringLiteral("実施機関"))));

    witness::FillPhraseList(*CbTeiKei);
    // findData gives -1 for a number that no listed set has, and the list then keeps the state
    // FillPhraseList left it in.
    const int set = CbTeiKei->findData(LetterRow.value(QStringLiteral("定形文番号")));
    if (set >= 0) CbTeiKei->setListIndex(set);

    // CbC_Click could not have filled the list while the area was being restored, because the name
    // box was still empty then. This call needs both the 町・村 and the owner in place.
    FillOwnerParcelList();
}

// Also has to work after a cancelled load and after CmdEnd_Click, which has already closed
// LetterRow.
void CE現地立会依頼書::Form_Unload() {
    LetterRow.close();
    SettingsRow.close();
}

// ---------------------------------------------------------------- area

void CE現地立会依頼書::dropOwner() {
    OwnerCode = 0;
    // Emptying TbNa is what makes ownerChosen false; setting OwnerCode to 0 would not do it. The
    // chosen phrase set is left alone.
    for (QLineEdit* b : {TbJusyo, TbNa, TbIr, TbSyutai, TbKikan}) b->clear();
    LV->clearItems();
}

void CE現地立会依頼書::CbT_Click() {
    if (!CbT->ChosenCode()) return;
    // Both lower levels belong to the 都道府県 before. CbS is refilled below, while CbC stays empty
    // until a 市・郡 is chosen.
    CbS->Clear();
    CbC->Clear();
    dropOwner();
    const auto rows = MainConnection.query(
        QStringLiteral("SELECT 市・郡マスタ.TCD, 市・郡マスタ.CODE, 市・郡マスタ.市・郡名 FROM 市・郡マスタ "
                       "INNER JOIN 筆属性調査前 ON 筆属性調査前.都道府県 = 市・郡マスタ.TCD "
                       "AND 筆属性調査前.市・郡 = 市・郡マスタ.CODE WHERE 市・郡マスタ.TCD = ? "
                       "GROUP BY 市・郡マスタ.TCD, 市・郡マスタ.CODE, 市・郡マスタ.市・郡名"),
        {*CbT->ChosenCode()});
    // The item data is the 市・郡 CODE alone. It identifies an entry only together with the code in
    // CbT, which is why later queries bind both.
    for (const auto& r : rows) CbS->AddItem(r[1].toLongLong(), textOf(r[2]));
}

// The query binds the codes of both levels, so a missing choice in either one ends the step before
// anything is cleared.
void CE現地立会依頼書::CbS_Click() {
    if (!CbS->ChosenCode() || !CbT->ChosenCode()) return;
    CbC->Clear();
    dropOwner();
    const auto rows = MainConnection.query(
        QStringLiteral("SELECT 町・村マスタ.TCD, 町・村マスタ.SCD, 町・村マスタ.CODE, 町・村マスタ.町・村名 "
                       "FROM 町・村マスタ INNER JOIN 筆属性調査前 ON 筆属性調査前.都道府県 = 町・村マスタ.TCD "
                       "AND 筆属性調査前.市・郡 = 町・村マスタ.SCD AND 筆属性調査前.町・村 = 町・村マスタ.CODE "
                       "WHERE 町・村マスタ.TCD = ? AND 町・村マスタ.SCD = ? "
                       "GROUP BY 町・村マスタ.TCD, 町・村マスタ.SCD, 町・村マスタ.CODE, 町・村マスタ.町・村名"),
        {*CbT->ChosenCode(), *CbS->ChosenCode()});
    for (const auto& r : rows) CbC->AddItem(r[2].toLongLong(), textOf(r[3]));
}

void CE現地立会依頼書::CbC_Click() {
    // Without an owner there is nothing to carry over, and a requester or contacts already typed
    // are left as they are.
    if (!CbC->ChosenCode() || !ownerChosen()) return;
    // The owner stays when it has parcels in the new 町・村.
    if (ownerParcels().isEmpty())
        dropOwner();
    else
        FillOwnerParcelList();
}

// ---------------------------------------------------------------- owner

QVector<db::Row> CE現地立会依頼書::ownerParcels() const {
    // The rows are read by position: CODE, 大字名, 小字名, 地番. A 大字 is matched on four codes and a 小字 on
    // five, each including those of the levels above. Because the joins are inner, a parcel whose
    // 大字 or 小字 has no master row is not listed.
    return MainConnection.query(
        QStringLiteral(
            "SELECT 筆属性調査前.CODE, 大字マスタ.大字名, 小字マスタ.小字名, 筆属性調査前.地番 FROM 筆属性調査前 "
            "INNER JOIN 大字マスタ ON 筆属性調査前.都道府県 = 大字マスタ.TCD AND 筆属性調査前.市・郡 = 大字マスタ.SCD "
            "AND 筆属性調査前.町・村 = 大字マスタ.CCD AND 筆属性調査前.大字 = 大字マスタ.CODE "
            "INNER JOIN 小字マスタ ON 筆属性調査前.小字 = 小字マスタ.CODE AND 筆属性調査前.都道府県 = 小字マスタ.TCD "
            "AND 筆属性調査前.市・郡 = 小字マスタ.SCD AND 筆属性調査前.町・村 = 小字マスタ.CCD "
            "AND 筆属性調査前.大字 = 小字マスタ.OCD "
            "WHERE 筆属性調査前.都道府県 = ? AND 筆属性調査前.市・郡 = ? AND 筆属性調査前.町・村 = ? "
            "AND 筆属性調査前.所有者 = ? "
            "ORDER BY 筆属性調査前.大字, 筆属性調査前.小字, 筆属性調査前.地番"),
        {chosenOrNone(CbT), chosenOrNone(CbS), chosenOrNone(CbC), OwnerCode});
}

void CE現地立会依頼書::FillOwnerParcelList() {
    // Returns before clearing, so the old items stay when no 町・村 or owner is chosen. A caller that
    // must not show them clears the list itself, as CmdSyoUL_Click does.
    if (!CbC->ChosenCode() || !ownerChosen()) return;
    LV->clearItems();
    for (const auto& r : ownerParcels())
        LV->addItem(textOf(r[0]), {textOf(r[1]) + QStringLiteral(" 字 ") + textOf(r[2]), textOf(r[3])});
}

// CmdSyoUL_Click takes code, name and address from columns 0, 1 and 2 of the picked row, so the
// order of the selected columns must not change.
QString CE現地立会依頼書::OwnerPickSql() const {
    // The three area codes are bound (OwnerPickParams).
    return QStringLiteral("SELECT 所有者マスタ.CODE, 所有者マスタ.名前, 所有者マスタ.住所 FROM 所有者マスタ "
                       "INNER JOIN 筆属性調査前 ON 筆属性調査前.所有者 = 所有者マスタ.CODE "
                       "WHERE 筆属性調査前.都道府県 = ? AND 筆属性調査前.市・郡 = ? AND 筆属性調査前.町・村 = ? "
                       "GROUP BY 所有者マスタ.CODE, 所有者マスタ.住所, 所有者マスタ.名前 ORDER BY 所有者マスタ.CODE");
}

// Same order as the question marks in OwnerPickSql. A level without a choice is bound as -1.
QVariantList CE現地立会依頼書::OwnerPickParams() const {
    return {chosenOrNone(CbT).toLongLong(), chosenOrNone(CbS).toLongLong(), chosenOrNone(CbC).toLongLong()};
}

void CE現地立会依頼書::CmdSyoUL_Click() {
    if (!CbC->ChosenCode()) return;
    一覧フォーム::instance().OpenFrm(OwnerPickSql(), this, QStringLiteral("所有者"), OwnerPickParams());
    // An empty first column means that no owner was picked, and the present owner with his parcels
    // stays.
    if (textOf(PickRow.value(0)).isEmpty()) return;
    OwnerCode = PickRow.value(0).toLongLong();
    TbNa->setText(textOf(PickRow.value(1)));
    TbJusyo->setText(textOf(PickRow.value(2)));
    // The owner's parcels are this window's own step.
    LV->clearItems();
    // The list is already empty at this point, so if this step is cancelled, no parcels of the
    // owner before are left under the new name.
    selection::runArmed(this, {true, true, selection::ListCancelled}, [this] { FillOwnerParcelList(); });
}

// ---------------------------------------------------------------- buttons

void CE現地立会依頼書::CmdYpsiki_Click() {
    if (CbTeiKei->ListIndex() < 0) return;
    // The number comes from the item data, not from the position in the list.
    qint64 TNo = CbTeiKei->selectedData().toLongLong();
    現地立会定形文::instance().OpenL(TNo);
}

// The area letters open over the main menu too, not over this window.
void CE現地立会依頼書::CmdTiikiTanni_Click() {
    CE地域単位現地立会依頼書& area = CE地域単位現地立会依頼書::instance();
    area.OpenL(parentWidget());
    // What the area window stored was typed after what these boxes hold, so
    // it replaces them, whatever it is; a window that stored nothing leaves
    // what was typed here, stored or not.
    const QVariantList& stored = area.StoredInputs;
    // The four values are requester, 実施主体, 実施機関 and phrase set number, in that order. Any other
    // size is taken as nothing stored.
    if (stored.size() != 4) return;
    QLineEdit* boxes[] = {TbIr, TbSyutai, TbKikan};
    for (int i = 0; i < 3; ++i) boxes[i]->setText(textOf(stored[i]));
    // A number not in the list gives -1 and so removes the choice, whereas loadSteps leaves the
    // list alone in that case.
    CbTeiKei->setListIndex(CbTeiKei->findData(stored[3]));
}

void CE現地立会依頼書::CmdHi_Click() {
    if (!ownerChosen()) return;
    qint64 SyoCD = OwnerCode;
    一覧表示用フォーム2::instance().OpenL(SyoCD);
}

// For callers without a transaction of their own. printSteps calls WriteInputs directly because it
// is already inside one.
void CE現地立会依頼書::SaveInputs() { GuardedTransaction([this] { WriteInputs(); }); }

// Needs LetterRow and SettingsRow open and a transaction around it, since it writes two separate
// rows that belong together.
void CE現地立会依頼書::WriteInputs() {
    LetterRow.moveFirst();
    // With an empty name box 0 is stored, so no code of an earlier owner is kept beside an empty
    // name.
    LetterRow.setValue(QStringLiteral("人CD"), ownerChosen() ? OwnerCode : 0);
    LetterRow.setValue(QStringLiteral("住所"), TbJusyo->text());
    LetterRow.setValue(QStringLiteral("氏名"), TbNa->text());
    LetterRow.setValue(QStringLiteral("依頼人"), TbIr->text());
    LetterRow.setValue(QStringLiteral("実施主体"), TbSyutai->text());
    LetterRow.setValue(QStringLiteral("実施機関"), TbKikan->text());
    // No set chosen: a number no set has, which restores as no choice.
    LetterRow.setValue(QStringLiteral("定形文番号"), chosenOrNone(CbTeiKei));
    LetterRow.update();
    witness::WriteArea(SettingsRow, chosenOrNone(CbT), chosenOrNone(CbS), chosenOrNone(CbC));
}

void CE現地立会依頼書::CmdEnd_Click() {
    // Only a false from RunUserStep keeps the window open. If saving throws, the assignment is
    // skipped and the value stays true, so the window closes once the error has been shown.
    bool saved = true;
    try {
        saved = RunUserStep(windowTitle(), selection::CloseCancelled, [this] { SaveInputs(); });
    } catch (const std::exception& e) {
        selection::ShowErrorReport(this, e, {true, true});
    }
    // Cancelled while another program held the database: the inputs stay
    // in the window, which stays open to be closed again.
    if (!saved) return;
    LetterRow.close();
    unload();
}

// ---------------------------------------------------------------- print

void CE現地立会依頼書::CmdPri_Click() {
    selection::runArmed(this, {true, true, selection::PrintCancelled}, [this] { printSteps(); });
    // Covers each way out of printSteps, including a failure while the hourglass was showing.
    ui::setMousePointer(ui::Pointer::Default);
}

// Checks owner and phrase set before anything is changed, then fills the work table and stores the
// inputs in one transaction, and opens the preview only after that has ended.
void CE現地立会依頼書::printSteps() {
    const QString title = windowTitle();
    if (!ownerChosen()) {
        ui::MsgBox(QStringLiteral("印刷対象の土地所有者を選択してください"), ui::Exclamation, title);
        return;
    }
    if (CbTeiKei->ListIndex() < 0) {
        ui::MsgBox(witness::ChoosePhraseSetText, ui::Exclamation, title);
        return;
    }
    ui::setMousePointer(ui::Pointer::Hourglass);
    bool ticked = false;
    ReportTexts texts;
    // One transaction from emptying the list to storing the inputs: a print
    // that fails is rolled back and leaves the list of the print before.
    const witness::CoOwnerIndex coOwners;
    GuardedTransaction([&] {
        MainConnection.execute(witness::EmptyWorkTableSql);
        // The first value passed on is the row's place in the list, not a running count: with the
        // second and fourth rows ticked, the numbers are 2 and 4. The parcel's CODE is read back
        // from the item text.
        for (int i = 0; i < LV->count(); ++i) {
            if (!LV->isChecked(i)) continue;
            const qint64 parcel = LV->text(i).toLongLong();
            witness::AddLetterPages(
                coOwners, parcel,
                {i + 1, LV->subText(i, 1), LV->subText(i, 2), TbNa->text(), TbJusyo->text(), parcel});
            ticked = true;
        }
        // A plain return is no failure, so the transaction is not rolled back. The inputs are not
        // stored in this case.
        if (!ticked) return;  // the emptied list is kept
        // Must come before LetterTexts, which takes the phrase set number from LetterRow. The
        // other way round, the letters would carry the set stored last time instead of the one
        // chosen now.
        WriteInputs();
        texts = witness::LetterTexts(LetterRow.value(QStringLiteral("定形文番号")),
                                     {TbIr->text(), TbSyutai->text(), TbKikan->text()}, DocumentDay());
    });
    // Asked only after the transaction has ended, so the database is not held while the message
    // waits for an answer.
    if (!ticked) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("印刷対象の地番を選択してください"), ui::Exclamation, title);
        return;
    }

    ui::setMousePointer(ui::Pointer::Default);
    // The preview receives the parcels through the named work table and the phrases, requester and
    // contacts through texts.
    ShowReportPreview(CF現地立会依頼書::instance(), QStringLiteral("現地立会地番List"), this, texts);
}
