/*
 * Builds the selection controls, fills them from the database and turns the user's ticks into
 * entries to print. Each combo's Click queries the next level down; choosing a 町・村 loads its 大字
 * and 小字 into OazaEntries and KoazaEntries. From then on the list and switch handlers work on
 * those tables, with CurrentOaza naming the 大字 that ChK and the ticks of Lv2 apply to.
 * BuildPrintEntries copies the 小字 into PrintEntries and applies the print-all flags, and
 * DeselectUntickedOaza then narrows that copy.
 */
#include "selection/AreaSelectionPanel.h"
#include "platform/db/Values.h"

#include <QHash>
#include <QWidget>

#include "platform/ui/Ui.h"
#include "selection/ErrorReport.h"
#include "services/Session.h"

namespace selection {

const QColor AreaSelectionPanel::White(255, 255, 255);
const QColor AreaSelectionPanel::Grey196(196, 196, 196);
const QColor AreaSelectionPanel::Grey192(192, 192, 192);

namespace {

// Places and sizes are in twips, converted by ui::tw. The caller's align gives the horizontal part
// only; vertical centring is added here.
QLabel* makeLabel(QWidget* host, const QString& text, int left, int top, int width, int height,
                  Qt::Alignment align) {
    auto* l = new QLabel(text, host);
    l->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(height));
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true));
    return l;
}

using db::meansNone;
using db::textOf;

}  // namespace

AreaSelectionPanel::AreaSelectionPanel(QWidget* host, PanelRules rules, PanelLayout L)
    : host_(host), rules_(rules) {
    const QFont comboFont = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true);
    const QString caps[3] = {QStringLiteral("都道府県"), QStringLiteral("市・郡"), QStringLiteral("町・村")};
    QLabel** labels[3] = {&Label1, &Label3, &Label4};
    AreaCombo** combos[3] = {&CbT, &CbS, &CbC};
    for (int i = 0; i < 3; ++i) {
        // With the default layout the rows start at 555, 870 and 1185, and the captions run from
        // 375 to 1590, 60 twips short of the combos at 1650.
        const int top = L.comboTop + i * L.comboStep;
        *labels[i] = makeLabel(host, caps[i], L.comboLeft - 1275, top, 1215, 315, Qt::AlignRight);
        auto* cb = new AreaCombo(host);
        cb->setGeometry(ui::tw(L.comboLeft), ui::tw(top), ui::tw(2970), ui::tw(315));
        cb->setFont(comboFont);
        *combos[i] = cb;
    }
    // What the user chooses reads the lists below: a step of the window's
    // own, which leaves them as they were when the busy database is not
    // waited for (inside the loading, part of the loading's step).
    auto armed = [this](void (AreaSelectionPanel::*h)()) {
        // The call through the member pointer is virtual, so an override in a derived panel runs
        // even though the pointer names the base class. The pointer is captured by value because
        // the lambda outlives this call.
        return [this, h] { runArmed(host_, {true, true, ListCancelled}, [&] { (this->*h)(); }); };
    };
    CbT->Click = armed(&AreaSelectionPanel::CbT_Click);
    CbS->Click = armed(&AreaSelectionPanel::CbS_Click);
    CbC->Click = armed(&AreaSelectionPanel::CbC_Click);

    ChO = new QCheckBox(QStringLiteral("全大字を印刷"), host);
    ChO->setGeometry(ui::tw(L.choLeft), ui::tw(L.choTop), ui::tw(1935), ui::tw(285));
    ChO->setFont(ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 9.75, true));
    ChK = new QCheckBox(QStringLiteral("全小字を印刷"), host);
    ChK->setGeometry(ui::tw(L.chkLeft), ui::tw(L.chkTop), ui::tw(1935), ui::tw(285));
    ChK->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, true));
    // `clicked` comes from the user only; ticks set by the panel run the
    // handlers through setSwitch.
    QObject::connect(ChO, &QCheckBox::clicked, ChO, armed(&AreaSelectionPanel::ChO_Click));
    QObject::connect(ChK, &QCheckBox::clicked, ChK, armed(&AreaSelectionPanel::ChK_Click));

    LabelOaza = makeLabel(host, QStringLiteral("大字"), L.lvLeft + 15, L.lvTop - 225, 675, 240, Qt::AlignHCenter);
    LabelKoaza = makeLabel(host, QStringLiteral("小字"), L.lv2Left + 30, L.lvTop - 225, 675, 240, Qt::AlignHCenter);

    const QFont listFont = ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 9.75, false);
    Lv = new ui::CheckListView(host);
    Lv->setGeometry(ui::tw(L.lvLeft), ui::tw(L.lvTop), ui::tw(2850), ui::tw(3375));
    Lv->setColumns({QStringLiteral("CODE"), QStringLiteral("大字名")}, {870, 1440});
    Lv->setFont(listFont);
    Lv2 = new ui::CheckListView(host);
    Lv2->setGeometry(ui::tw(L.lv2Left), ui::tw(L.lvTop), ui::tw(2850), ui::tw(3375));
    Lv2->setColumns({QStringLiteral("CODE"), QStringLiteral("小字名")}, {870, 1440});
    Lv2->setFont(listFont);
    auto armedItem = [this](void (AreaSelectionPanel::*h)(int)) {
        return [this, h](int i) { runArmed(host_, {true, true, ListCancelled}, [&] { (this->*h)(i); }); };
    };
    QObject::connect(Lv, &ui::CheckListView::itemCheck, Lv, armedItem(&AreaSelectionPanel::Lv_ItemCheck));
    QObject::connect(Lv, &ui::CheckListView::itemClick, Lv, armedItem(&AreaSelectionPanel::Lv_ItemClick));
    QObject::connect(Lv2, &ui::CheckListView::itemCheck, Lv2, armedItem(&AreaSelectionPanel::Lv2_ItemCheck));
    QObject::connect(Lv2, &ui::CheckListView::itemClick, Lv2, armedItem(&AreaSelectionPanel::Lv2_ItemClick));

    CmdZCls = new QPushButton(QStringLiteral("字選択をクリア"), host);
    CmdZCls->setGeometry(ui::tw(L.zclsLeft), ui::tw(L.zclsTop), ui::tw(1680), ui::tw(405));
    CmdZCls->setFont(comboFont);
    QObject::connect(CmdZCls, &QPushButton::clicked, CmdZCls, [this] { CmdZCls_Click(); });

    // This step ticks boxes with setChecked and not setSwitch, so no virtual handler runs while a
    // derived panel is still under construction.
    resetPanelControls();
}

void AreaSelectionPanel::resetPanelControls() {
    // ClearSilently keeps the combos' Click handlers from running during the reset.
    CbT->ClearSilently();
    CbS->ClearSilently();
    CbC->ClearSilently();
    ChO->setChecked(false);
    ChO->setEnabled(false);
    ChK->setChecked(false);
    ChK->setEnabled(false);
    Lv->clearItems();
    setListState(Lv, false, Grey192);
    Lv2->clearItems();
    setListState(Lv2, false, Grey192);
    CmdZCls->setEnabled(false);
    OazaEntries.clear();
    KoazaEntries.clear();
}

// setChecked does not emit `clicked`, so the handler is called here by hand. When the tick already
// has the wanted value nothing runs, and a caller that needs the lists in a certain state must set
// it itself.
void AreaSelectionPanel::setSwitch(QCheckBox* box, bool on) {
    if (box->isChecked() == on) return;
    box->setChecked(on);
    if (box == ChO)
        ChO_Click();
    else if (box == ChK)
        ChK_Click();
}

void AreaSelectionPanel::setListState(ui::CheckListView* list, bool enabled, const QColor& back) {
    list->setEnabled(enabled);
    list->setBackColor(back);
}

// The text begins with AND, so it can only follow an existing WHERE condition. The IS NULL part
// keeps parcels without a 地番, because in SQL a comparison of NULL with '*' is not true and would
// drop them.
QString AreaSelectionPanel::placeholderTerm() const {
    return rules_.listPlaceholders ? QString()
                                   : QStringLiteral(" AND (筆属性調査前.地番 IS NULL OR 筆属性調査前.地番 <> '*')");
}

// ---------------------------------------------------------------- combos

void AreaSelectionPanel::FillCbT() {
    // The always-true 1=1 gives the AND of placeholderTerm a condition to follow, as this query
    // has none of its own.
    const QString where = rules_.listPlaceholders ? QString() : QStringLiteral(" WHERE 1=1") + placeholderTerm();
    // The join yields a row for each matching parcel; GROUP BY reduces them to one per 都道府県. The
    // items are added to whatever CbT already holds.
    const auto rows = MainConnection.query(
        QStringLiteral("SELECT 都道府県マスタ.CODE, 都道府県マスタ.都道府県名 FROM 筆属性調査前 INNER JOIN 都道府県マスタ "
                       "ON 筆属性調査前.都道府県 = 都道府県マスタ.CODE") +
        where +
        QStringLiteral(" GROUP BY 都道府県マスタ.CODE, 都道府県マスタ.都道府県名 ORDER BY 都道府県マスタ.CODE"));
    for (const auto& r : rows) CbT->AddItem(r[0].toLongLong(), textOf(r[1]));
}

void AreaSelectionPanel::CbT_Click() {
    // An empty text means nothing is chosen, as after a Clear that ran Click. Returning here also
    // keeps the dereference of ChosenCode below from meeting an empty optional.
    if (CbT->Text().isEmpty()) return;
    const qint64 T = *CbT->ChosenCode();
    // Clear may run CbS_Click, which returns at once on the emptied combo. CbC is therefore
    // emptied here as well and not left to that handler.
    CbS->Clear();
    CbC->Clear();
    if (rules_.areaChoiceResets) ResetSelectionLists();
    const auto rows = MainConnection.query(
        QStringLiteral("SELECT 市・郡マスタ.TCD, 市・郡マスタ.CODE, 市・郡マスタ.市・郡名 FROM 筆属性調査前 INNER JOIN 市・郡マスタ "
                       "ON (筆属性調査前.都道府県 = 市・郡マスタ.TCD) AND (筆属性調査前.市・郡 = 市・郡マスタ.CODE) "
                       "WHERE 市・郡マスタ.TCD = ?") +
            placeholderTerm() +
            QStringLiteral(" GROUP BY 市・郡マスタ.TCD, 市・郡マスタ.CODE, 市・郡マスタ.市・郡名 ORDER BY 市・郡マスタ.CODE"),
        {T});
    for (const auto& r : rows) CbS->AddItem(r[1].toLongLong(), textOf(r[2]));
}

void AreaSelectionPanel::CbS_Click() {
    // CbT is checked too, because a 市・郡 code is matched only together with its 都道府県 code.
    if (CbS->Text().isEmpty() || !CbT->ChosenCode()) return;
    const qint64 T = *CbT->ChosenCode();
    const qint64 S = *CbS->ChosenCode();
    CbC->Clear();
    if (rules_.areaChoiceResets) ResetSelectionLists();
    const auto rows = MainConnection.query(
        QStringLiteral("SELECT 町・村マスタ.TCD, 町・村マスタ.SCD, 町・村マスタ.CODE, 町・村マスタ.町・村名 FROM 筆属性調査前 "
                       "INNER JOIN 町・村マスタ ON (筆属性調査前.都道府県 = 町・村マスタ.TCD) AND (筆属性調査前.市・郡 = 町・村マスタ.SCD) "
                       "AND (筆属性調査前.町・村 = 町・村マスタ.CODE) WHERE 町・村マスタ.TCD = ? AND 町・村マスタ.SCD = ?") +
            placeholderTerm() +
            QStringLiteral(" GROUP BY 町・村マスタ.TCD, 町・村マスタ.SCD, 町・村マスタ.CODE, 町・村マスタ.町・村名 "
                           "ORDER BY 町・村マスタ.CODE"),
        {T, S});
    for (const auto& r : rows) CbC->AddItem(r[2].toLongLong(), textOf(r[3]));
}

void AreaSelectionPanel::CbC_Click() {
    if (CbC->Text().isEmpty() || !CbT->ChosenCode() || !CbS->ChosenCode()) return;
    const qint64 T = *CbT->ChosenCode();
    const qint64 S = *CbS->ChosenCode();
    const qint64 C = *CbC->ChosenCode();
    // Runs whatever areaChoiceResets says: the rows and table slots of the former 町・村 must be gone
    // before the new ones are written from slot 1.
    ResetSelectionLists();
    const auto oaza = MainConnection.query(
        QStringLiteral("SELECT 大字マスタ.TCD, 大字マスタ.SCD, 大字マスタ.CCD, 大字マスタ.CODE, 大字マスタ.大字名 FROM 筆属性調査前 "
                       "INNER JOIN 大字マスタ ON (筆属性調査前.大字 = 大字マスタ.CODE) AND (筆属性調査前.町・村 = 大字マスタ.CCD) "
                       "AND (筆属性調査前.市・郡 = 大字マスタ.SCD) AND (筆属性調査前.都道府県 = 大字マスタ.TCD) "
                       "WHERE 大字マスタ.TCD = ? AND 大字マスタ.SCD = ? AND 大字マスタ.CCD = ?") +
            placeholderTerm() +
            QStringLiteral(" GROUP BY 大字マスタ.TCD, 大字マスタ.SCD, 大字マスタ.CCD, 大字マスタ.CODE, 大字マスタ.大字名 "
                           "ORDER BY 大字マスタ.CODE"),
        {T, S, C});
    // With no 大字 the lists stay as the reset left them, and ChO and the clear button stay
    // disabled.
    if (oaza.isEmpty()) return;
    // The town's 小字 in one read, handed out to their 大字 below.
    const auto koazaRows = MainConnection.query(
        QStringLiteral("SELECT 小字マスタ.TCD, 小字マスタ.SCD, 小字マスタ.CCD, 小字マスタ.OCD, 小字マスタ.CODE, 小字マスタ.小字名 "
                       "FROM 筆属性調査前 INNER JOIN 小字マスタ ON (筆属性調査前.小字 = 小字マスタ.CODE) "
                       "AND (筆属性調査前.大字 = 小字マスタ.OCD) AND (筆属性調査前.町・村 = 小字マスタ.CCD) "
                       "AND (筆属性調査前.市・郡 = 小字マスタ.SCD) AND (筆属性調査前.都道府県 = 小字マスタ.TCD) "
                       "WHERE 小字マスタ.TCD = ? AND 小字マスタ.SCD = ? AND 小字マスタ.CCD = ?") +
            placeholderTerm() +
            QStringLiteral(" GROUP BY 小字マスタ.TCD, 小字マスタ.SCD, 小字マスタ.CCD, 小字マスタ.OCD, 小字マスタ.CODE, 小字マスタ.小字名 "
                           "ORDER BY 小字マスタ.OCD, 小字マスタ.CODE"),
        {T, S, C});
    QHash<qint64, QVector<db::Row>> koazaOf;
    // Grouped by OCD, the code of the 大字 a 小字 belongs to. Appending keeps the query's order by
    // CODE within each group.
    for (const auto& k : koazaRows) koazaOf[k[3].toLongLong()].append(k);
    int oi = 1, ki = 1;
    bool overflow = false;
    for (const auto& row : oaza) {
        // Slots 1 to 3000 are filled, so the 3001st 大字 ends the loop before it reaches Lv or the
        // table.
        if (oi > EntrySlots) {
            overflow = true;
            break;
        }
        const qint32 O = row[3].toInt();
        const QString oName = textOf(row[4]);
        Lv->addItem(QString::number(O), {oName});
        // value() gives an empty list for a 大字 without 小字, so such a 大字 is still listed and
        // stored.
        for (const auto& k : koazaOf.value(O)) {
            // This leaves only the inner loop. Once 3000 小字 are stored, the current 大字 and those
            // after it are still entered, but without the 小字 that no longer fit.
            if (ki > EntrySlots) {
                overflow = true;
                break;
            }
            KoazaEntries[ki] = KoazaEntry{O, oName, k[4].toInt(), textOf(k[5]), 0};
            ++ki;
        }
        OazaEntries[oi] = OazaEntry{O, oName, 0};
        ++oi;
    }
    setListState(Lv, true, White);
    ChO->setEnabled(true);
    CmdZCls->setEnabled(true);
    if (overflow)
        ui::MsgBox(QStringLiteral("この町・村の大字または小字が3000件を超えています。\r\n"
                                  "3000件を超えた分は一覧に入らず、印刷もされません。"),
                   ui::Exclamation, host_->windowTitle());
}

// The levels must be restored from the top down, and CbT must be filled beforehand: choosing an
// item runs Click, which loads the combo that the next pick searches.
void AreaSelectionPanel::RestoreArea(const QVariant& a, const QVariant& b, const QVariant& c) {
    auto pick = [](AreaCombo* cb, const QVariant& v) {
        int index = -1;
        if (meansNone(v)) {
            index = cb->count() > 0 ? 0 : -1;
        } else {
            bool ok = false;
            // A value that is no whole number leaves ok false and counts as a code that is not
            // listed. The text " 12 " is trimmed and looked up as 12.
            const qint64 code = v.toString().trimmed().toLongLong(&ok);
            index = ok ? cb->IndexOfCode(code) : -1;
        }
        if (index < 0) return false;
        cb->SetListIndex(index);
        return true;
    };
    // A level left unchosen leaves the combos below it empty.
    pick(CbT, a);
    pick(CbS, b);
    pick(CbC, c);
}

ChosenArea AreaSelectionPanel::chosenArea() const {
    return ChosenArea{CbT->ChosenCode().value_or(-1), CbS->ChosenCode().value_or(-1), CbC->ChosenCode().value_or(-1)};
}

void AreaSelectionPanel::ResetSelectionLists() {
    // While this is above zero, allOazaOff does not call ShowOazaKoaza, which would otherwise
    // refill Lv2 in the middle of the reset.
    ++panelStep_;
    if (rules_.flavor == PanelFlavor::PrintWindows) {
        Lv->clearItems();
        setListState(Lv, false, Grey196);
        Lv2->clearItems();
        setListState(Lv2, false, Grey196);
        setSwitch(ChO, false);
        ChO->setEnabled(false);
        setSwitch(ChK, false);
        ChK->setEnabled(false);
        OazaEntries.clear();
        KoazaEntries.clear();
    } else {
        // Lv still has its rows here, so turning ChO off can enable ChK through allOazaOff. Both
        // switches are therefore disabled only after their handlers have run.
        setSwitch(ChO, false);
        setSwitch(ChK, false);
        ChO->setEnabled(false);
        ChK->setEnabled(false);
        Lv->clearItems();
        setListState(Lv, false, Grey196);
        Lv2->clearItems();
        setListState(Lv2, false, Grey196);
        // Emptied after the switches, whose ChK_Click can still write AllKoaza into a slot.
        OazaEntries.clear();
        KoazaEntries.clear();
    }
    CmdZCls->setEnabled(false);
    --panelStep_;
}

// ---------------------------------------------------------------- lists

int AreaSelectionPanel::findOaza(qint32 code, bool allSlots) const {
    const int end = allSlots ? EntrySlots + 1 : OazaEntries.runEnd();
    for (int i = 1; i < end; ++i)
        if (OazaEntries[i].OazaCode == code) return i;
    return -1;
}

// CurrentOaza and the tick of ChK are left as they were; ChK is merely disabled.
void AreaSelectionPanel::EmptyKoazaList() {
    Lv2->clearItems();
    setListState(Lv2, false, Grey196);
    ChK->setEnabled(false);
}

void AreaSelectionPanel::ShowOazaKoaza(qint32 code) {
    // Must come before setSwitch. Going from 大字 10 with AllKoaza -1 to 大字 20 with 0 turns ChK off,
    // and ChK_Click then writes 0 for CurrentOaza: harmless for 20, but with 10 still current its
    // flag would be lost.
    CurrentOaza = code;
    setListState(Lv2, true, White);
    ChK->setEnabled(true);
    Lv2->clearItems();
    const int end = KoazaEntries.runEnd();
    for (int i = 1; i < end; ++i) {
        const KoazaEntry& k = KoazaEntries[i];
        if (k.OazaCode != code) continue;
        const int row = Lv2->addItem(QString::number(k.KoazaCode), {k.KoazaName});
        Lv2->setChecked(row, k.Selected == -1);
    }
    const int o = findOaza(code, false);
    if (o < 0) return;
    setSwitch(ChK, OazaEntries[o].AllKoaza == -1);
    // Needed when ChK was already on: setSwitch then runs no handler, and Lv2 would stay enabled
    // from the step above.
    if (ChK->isChecked()) setListState(Lv2, false, Grey196);
}

void AreaSelectionPanel::Lv_ItemCheck(int index) {
    // Highlights the row whose tick changed, because allOazaOff later takes the 大字 from the
    // highlighted row.
    Lv->setSelectedIndex(index);
    if (!Lv->isChecked(index))
        EmptyKoazaList();
    else
        ShowOazaKoaza(Lv->text(index).toInt());
}

// A click leaves the tick alone, unlike in Lv2, and only decides which 小字 are shown.
void AreaSelectionPanel::Lv_ItemClick(int index) {
    const int h = Lv->selectedIndex();
    if (h < 0 || !Lv->isChecked(h))
        EmptyKoazaList();
    else
        ShowOazaKoaza(Lv->text(index).toInt());
}

void AreaSelectionPanel::Lv2_ItemCheck(int index) {
    Lv2->setSelectedIndex(index);
    const qint32 code = Lv2->text(index).toInt();
    const qint16 flag = Lv2->isChecked(index) ? -1 : 0;
    // Both codes are compared, because a 小字 code is tied to its 大字: 小字 1 of 大字 10 and 小字 1 of 大字
    // 20 are separate entries.
    for (int i = 1; i <= EntrySlots; ++i)
        if (KoazaEntries[i].KoazaCode == code && KoazaEntries[i].OazaCode == CurrentOaza) KoazaEntries[i].Selected = flag;
}

// A click on the row flips its tick, and the direct call then stores the new state in
// KoazaEntries.
void AreaSelectionPanel::Lv2_ItemClick(int index) {
    Lv2->setChecked(index, !Lv2->isChecked(index));
    Lv2_ItemCheck(index);
}

// ---------------------------------------------------------------- switches

void AreaSelectionPanel::ChK_Click() {
    const bool on = ChK->isChecked();
    setListState(Lv2, !on, on ? Grey192 : White);
    const int o = findOaza(CurrentOaza, true);
    if (o >= 0) OazaEntries[o].AllKoaza = on ? -1 : 0;
}

void AreaSelectionPanel::ChO_Click() {
    if (ChO->isChecked()) {
        setListState(Lv, false, Grey192);
        setListState(Lv2, false, Grey192);
        ChK->setEnabled(false);
        // Turning the switch off does not undo these ticks; every row of Lv stays ticked until the
        // user or a refill changes it.
        for (int i = 0; i < Lv->count(); ++i) Lv->setChecked(i, true);
    } else {
        allOazaOff();
    }
}

void AreaSelectionPanel::allOazaOff() {
    setListState(Lv, true, White);
    const int h = Lv->selectedIndex();
    // Without a ticked highlighted row there is no 大字 to work on, so only Lv is enabled again.
    if (h < 0 || !Lv->isChecked(h)) return;
    const qint32 code = Lv->text(h).toInt();
    // The highlighted 大字 may not be the one whose 小字 were last shown (a
    // click on an unticked row empties Lv2 and keeps CurrentOaza). Show the
    // highlighted one, so that "全小字を印刷" acts on the 大字 the user sees.
    if (followHighlightOnAllOff_ && panelStep_ == 0 && code != CurrentOaza) {
        ShowOazaKoaza(code);
        return;
    }
    ChK->setEnabled(true);
    if (rules_.flavor == PanelFlavor::PrintWindows) {
        setListState(Lv2, true, White);
    } else {
        // In the listing windows Lv2 stays disabled while "全小字を印刷" is on for this 大字, as single
        // ticks do not matter then. The PrintWindows branch enables it regardless of the flag.
        const int o = findOaza(code, false);
        if (o < 0 || OazaEntries[o].AllKoaza != -1) setListState(Lv2, true, White);
    }
}

void AreaSelectionPanel::refillOazaList() {
    Lv->clearItems();
    const int end = OazaEntries.runEnd();
    for (int i = 1; i < end; ++i) Lv->addItem(QString::number(OazaEntries[i].OazaCode), {OazaEntries[i].OazaName});
}

void AreaSelectionPanel::CmdZCls_Click() {
    ++panelStep_;
    // All slots are cleared, not just the run, since ChK_Click searches all of them and may have
    // set a flag beyond its end.
    for (int i = 1; i <= EntrySlots; ++i) KoazaEntries[i].Selected = 0;
    for (int i = 1; i <= EntrySlots; ++i) OazaEntries[i].AllKoaza = 0;
    if (rules_.flavor == PanelFlavor::PrintWindows) {
        Lv2->clearItems();
        setListState(Lv2, false, Grey196);
        setSwitch(ChO, false);
        setSwitch(ChK, false);
        ChK->setEnabled(false);
    } else {
        setSwitch(ChO, false);
        setSwitch(ChK, false);
        // Follows both switches, because allOazaOff may have enabled ChK while a ticked row was
        // highlighted.
        ChK->setEnabled(false);
        Lv2->clearItems();
        setListState(Lv2, false, Grey196);
    }
    // The entries themselves survive the clearing, so Lv is rebuilt from them without a new query
    // and loses its ticks.
    refillOazaList();
    --panelStep_;
}

// ---------------------------------------------------------------- print list

bool AreaSelectionPanel::HasPrintCondition() const {
    if (ChO->isChecked()) return true;
    for (int i = 1, end = KoazaEntries.runEnd(); i < end; ++i)
        if (KoazaEntries[i].Selected == -1) return true;
    for (int i = 1, end = OazaEntries.runEnd(); i < end; ++i)
        if (OazaEntries[i].AllKoaza == -1) return true;
    return false;
}

void AreaSelectionPanel::BuildPrintEntries() {
    // Needed because the table has no count. If 5 entries were built before and 3 are copied now,
    // slots 4 and 5 would otherwise still belong to the run.
    PrintEntries.clear();
    const int end = KoazaEntries.runEnd();
    for (int i = 1; i < end; ++i) PrintEntries[i] = KoazaEntries[i];
    const int pend = PrintEntries.runEnd();
    if (ChO->isChecked()) {
        // Marks the copy only, so KoazaEntries keeps the single ticks for when the switch is
        // turned off.
        for (int i = 1; i < pend; ++i) PrintEntries[i].Selected = -1;
        return;
    }
    for (int o = 1, oend = OazaEntries.runEnd(); o < oend; ++o) {
        if (OazaEntries[o].AllKoaza != -1) continue;
        // The flag of the 大字 overrides single ticks: with AllKoaza at -1, its 小字 are all marked,
        // including those the user left unticked.
        for (int i = 1; i < pend; ++i)
            if (PrintEntries[i].OazaCode == OazaEntries[o].OazaCode) PrintEntries[i].Selected = -1;
    }
}

// Call it after BuildPrintEntries, which rebuilds the table and would undo the result. Entries of
// an unticked 大字 lose their mark even when AllKoaza set it, but they stay in the run with Selected
// 0.
void AreaSelectionPanel::DeselectUntickedOaza() {
    const int pend = PrintEntries.runEnd();
    for (int r = 0; r < Lv->count(); ++r) {
        if (Lv->isChecked(r)) continue;
        const qint32 code = Lv->text(r).toInt();
        for (int i = 1; i < pend; ++i)
            if (PrintEntries[i].OazaCode == code) PrintEntries[i].Selected = 0;
    }
}

}  // namespace selection
