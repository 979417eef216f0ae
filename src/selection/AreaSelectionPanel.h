#pragma once
// The area and parcel selection of the print-condition windows: three area
// combos down to one 町・村, the 大字 list Lv and the 小字 list Lv2 with their
// ticks, the switches "全大字を印刷" (ChO) and "全小字を印刷" (ChK), the
// button "字選択をクリア", and the step that turns the ticks into the list of
// 小字 to print.
//
// The panel is not a widget of its own: its controls are children of the
// window that carries it, and the window class derives from the panel, so the
// controls and the entry tables are members of the window.
//
// Controls: CbT, CbS, CbC the 都道府県, 市・郡, 町・村 combos; Lv the 大字 list, Lv2 the 小字 list;
// ChO (大字) and ChK (小字) the print-all switches; CmdZCls "字選択をクリア".

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <array>
#include <optional>

#include "platform/ui/CheckListView.h"
#include "selection/AreaCombo.h"

namespace selection {

// Slots 1 to 3000 of every entry table are used; slot 0 never is.
constexpr int EntrySlots = 3000;

struct OazaEntry {
    qint32 OazaCode = 0;
    QString OazaName;
    qint16 AllKoaza = 0;  // -1: "全小字を印刷" is on for this 大字
    bool isEndMarker() const { return OazaCode == 0 && OazaName.isEmpty(); }
};

struct KoazaEntry {
    qint32 OazaCode = 0;
    QString OazaName;
    qint32 KoazaCode = 0;
    QString KoazaName;
    qint16 Selected = 0;  // -1: ticked
    bool isEndMarker() const { return OazaCode == 0 && OazaName.isEmpty(); }
};

// A fixed table of 3001 slots without a count: a run starts at slot 1 and
// ends before the first end marker (empty name and code 0) or after 3000.
template <class T>
struct EntryTable {
    std::array<T, EntrySlots + 1> slot{};
    T& operator[](int i) { return slot.at(i); }
    const T& operator[](int i) const { return slot.at(i); }
    void clear() { slot.fill(T{}); }
    // One past the last index of the run (1 when the run is empty).
    int runEnd() const {
        int i = 1;
        while (i <= EntrySlots && !slot[i].isEndMarker()) ++i;
        return i;
    }
    int runLength() const { return runEnd() - 1; }
};

// The panel's behaviour differs between two families of windows in how the
// switches and lists settle after a reset, after "字選択をクリア" and after
// "全大字を印刷" is turned off.
enum class PanelFlavor {
    // The sign, survey-sheet, co-owner-list and register windows: a reset and
    // the clear button empty the lists first and then turn the switches off,
    // whose own handling may enable the emptied lists again.
    PrintWindows,
    // The listing windows: the switches are turned off first, and the lists
    // end empty, disabled and grey.
    Listings,
};

struct PanelRules {
    PanelFlavor flavor = PanelFlavor::Listings;
    // Choosing a 都道府県 or 市・郡 also resets the lists (not so in the
    // co-owner list window, whose lists stay until a 町・村 is chosen).
    bool areaChoiceResets = true;
    // Whether placeholder parcels (地番 "*") count for the lists in use. The
    // lists show every level a before-survey parcel uses; the print steps
    // that leave placeholders out do so themselves.
    bool listPlaceholders = true;
};

// Places in twips.
struct PanelLayout {
    int comboLeft = 1650, comboTop = 555, comboStep = 315;
    int choLeft = 945, choTop = 1695;
    int chkLeft = 3990, chkTop = 1695;
    int lvLeft = 165, lvTop = 1965;
    int lv2Left = 3225;
    int zclsLeft = 360, zclsTop = 5595;
};

// The chosen codes of the three combos; -1 where nothing is chosen.
struct ChosenArea {
    qint64 T = -1, S = -1, C = -1;
};

class AreaSelectionPanel {
public:
    AreaSelectionPanel(QWidget* host, PanelRules rules, PanelLayout layout);
    virtual ~AreaSelectionPanel() = default;
    AreaSelectionPanel(const AreaSelectionPanel&) = delete;
    AreaSelectionPanel& operator=(const AreaSelectionPanel&) = delete;

    // ---- controls ----
    QLabel* Label1 = nullptr;  // "都道府県"
    QLabel* Label3 = nullptr;  // "市・郡"
    QLabel* Label4 = nullptr;  // "町・村"
    AreaCombo* CbT = nullptr;
    AreaCombo* CbS = nullptr;
    AreaCombo* CbC = nullptr;
    QCheckBox* ChO = nullptr;     // "全大字を印刷"
    QCheckBox* ChK = nullptr;     // "全小字を印刷"
    QLabel* LabelOaza = nullptr;  // "大字" above Lv
    QLabel* LabelKoaza = nullptr; // "小字" above Lv2
    ui::CheckListView* Lv = nullptr;
    ui::CheckListView* Lv2 = nullptr;
    QPushButton* CmdZCls = nullptr;  // "字選択をクリア"

    // ---- data ----
    EntryTable<OazaEntry> OazaEntries;
    EntryTable<KoazaEntry> KoazaEntries;
    EntryTable<KoazaEntry> PrintEntries;
    qint32 CurrentOaza = 0;

    // ---- handlers ----
    void CbT_Click();
    void CbS_Click();
    void CbC_Click();
    virtual void Lv_ItemCheck(int index);
    virtual void Lv_ItemClick(int index);
    virtual void Lv2_ItemCheck(int index);
    virtual void Lv2_ItemClick(int index);
    virtual void ChO_Click();
    virtual void ChK_Click();
    void CmdZCls_Click();

    // ---- steps ----
    // Fills CbT with the 都道府県 in use; chooses nothing.
    void FillCbT();
    // Restores the remembered area: -1 or empty chooses the first item, a
    // code no longer listed, or a level with no item to choose, leaves that
    // level and those below unchosen, without a word.
    void RestoreArea(const QVariant& a, const QVariant& b, const QVariant& c);
    ChosenArea chosenArea() const;
    void ResetSelectionLists();
    void EmptyKoazaList();
    void ShowOazaKoaza(qint32 oazaCode);

    // ---- the print's use of the panel ----
    bool HasPrintCondition() const;
    void BuildPrintEntries();
    void DeselectUntickedOaza();

    // The controls as created: combos and lists empty, switches off and
    // disabled, the clear button disabled. The entry tables describe the
    // lists, so they are emptied too; CurrentOaza and PrintEntries stay.
    void resetPanelControls();

    const PanelRules& rules() const { return rules_; }

    static const QColor White;
    static const QColor Grey196;
    static const QColor Grey192;

protected:
    // Sets a switch's tick; runs its Click when the tick really changes.
    void setSwitch(QCheckBox* box, bool on);
    static void setListState(ui::CheckListView* list, bool enabled, const QColor& back);
    // The part of "全大字を印刷" turned off.
    virtual void allOazaOff();
    // Refills Lv from the run of OazaEntries, unticked.
    void refillOazaList();
    int findOaza(qint32 code, bool allSlots) const;

    QWidget* host_;
    PanelRules rules_;
    // > 0 while a panel step (the reset, the clear button) runs the switches'
    // handlers nested.
    int panelStep_ = 0;
    // Turning "全大字を印刷" off shows the highlighted 大字's 小字 when they
    // are not the ones last shown.
    bool followHighlightOnAllOff_ = true;

private:
    QString placeholderTerm() const;
};

}  // namespace selection
