/*
 * Builds the master selection window and routes each button to an editor, passing the master's
 * name to OpenL to say which one to edit. Flat masters and the top address level open directly.
 * The lower address levels first go through RequireParentMaster, which looks for rows in the level
 * above and decides whether the editor may open.
 */
#include "masters/MasterMenu.h"

#include "masters/AddressMasterEditor.h"
#include "masters/FlatMasterEditor.h"
#include "platform/ui/Ui.h"
#include "services/Guards.h"
#include "services/Session.h"

SelectM::SelectM() {
    setWindowTitle(QStringLiteral("マスタ選択"));
    const QFont font = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true);
    Frame1 = new QGroupBox(QStringLiteral("地区名称マスタ"), this);
    Frame1->setFont(font);
    Frame1->setGeometry(ui::tw(60), ui::tw(120), ui::tw(4725), ui::tw(2490));
    // Positions are relative to the parent, in twips. CmdKen at 195 inside Frame1, itself at 60,
    // lands at 255 in the window, in line with CmdSyoyu, which is placed at 255 directly.
    auto button = [&](QWidget* parent, const char* caption, int left, int top, void (SelectM::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setFont(font);
        b->setAutoDefault(false);
        b->setGeometry(ui::tw(left), ui::tw(top), ui::tw(2130), ui::tw(630));
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    CmdKen = button(Frame1, "都道府県マスタ", 195, 375, &SelectM::CmdKen_Click);
    CmdSi = button(Frame1, "市・郡マスタ", 2415, 375, &SelectM::CmdSi_Click);
    CmdCyo = button(Frame1, "町・村マスタ", 195, 1050, &SelectM::CmdCyo_Click);
    CmdOaz = button(Frame1, "大字マスタ", 2415, 1050, &SelectM::CmdOaz_Click);
    CmdKaz = button(Frame1, "小字マスタ", 195, 1740, &SelectM::CmdKaz_Click);
    CmdSyoyu = button(this, "所有者マスタ", 255, 2745, &SelectM::CmdSyoyu_Click);
    CmdChimo = button(this, "地目マスタ", 2475, 2745, &SelectM::CmdChimo_Click);
    CmdKeitai = button(this, "所有形態マスタ", 255, 3450, &SelectM::CmdKeitai_Click);
    CmdCls = button(this, "終了", 2475, 4155, &SelectM::CmdCls_Click);
    setTwipsSize(4845, 4875);
}

void SelectM::Form_Load() { centreOnScreen(); }

// Returns true only when the check ran and found rows, so callers can open the editor on that
// result alone. `parent` serves both as the table to look in and as the name shown in the warning.
bool SelectM::RequireParentMaster(const QString& parent, const QString& parentWord, const QString& title,
                                  const QString& editor) {
    bool has = false;
    // A check before the editor opens: the question carries the editor's caption.
    if (!CheckBeforeOpening(editor, [&] { has = TableHasRows(parent); })) return false;
    if (has) return true;
    // For CmdSi_Click, %1 becomes 都道府県マスタ and %2 becomes 都道府県.
    ui::MsgBox(QStringLiteral("%1にデータが入力されていません\n先に%2のデータを入力して下さい").arg(parent, parentWord),
               ui::Exclamation, title);
    return false;
}

// The top address level has no parent, so no row check is needed.
void SelectM::CmdKen_Click() { MstEdit1::instance().OpenL(QStringLiteral("都道府県マスタ")); }

void SelectM::CmdSi_Click() {
    if (RequireParentMaster(QStringLiteral("都道府県マスタ"), QStringLiteral("都道府県"), QStringLiteral("市・郡マスタ 入力"),
                            QStringLiteral("市・郡マスタ")))
        MstEdit4::instance().OpenL(QStringLiteral("市・郡マスタ"));
}

void SelectM::CmdCyo_Click() {
    if (RequireParentMaster(QStringLiteral("市・郡マスタ"), QStringLiteral("市・郡"), QStringLiteral("町・村マスタ 入力"),
                            QStringLiteral("町・村マスタ")))
        MstEdit4::instance().OpenL(QStringLiteral("町・村マスタ"));
}

void SelectM::CmdOaz_Click() {
    // This check carries the 町・村 editor's title.
    if (RequireParentMaster(QStringLiteral("町・村マスタ"), QStringLiteral("町・村"), QStringLiteral("町・村マスタ 入力"),
                            QStringLiteral("大字マスタ")))
        MstEdit4::instance().OpenL(QStringLiteral("大字マスタ"));
}

void SelectM::CmdKaz_Click() {
    if (RequireParentMaster(QStringLiteral("大字マスタ"), QStringLiteral("大字"), QStringLiteral("小字マスタ 入力"),
                            QStringLiteral("小字マスタ")))
        MstEdit4::instance().OpenL(QStringLiteral("小字マスタ"));
}

void SelectM::CmdSyoyu_Click() { MstEdit1::instance().OpenL(QStringLiteral("所有者マスタ")); }
void SelectM::CmdChimo_Click() { MstEdit1::instance().OpenL(QStringLiteral("地目マスタ")); }
void SelectM::CmdKeitai_Click() { MstEdit1::instance().OpenL(QStringLiteral("所有形態マスタ")); }
// The form's closeRequested also calls this, so any step added here runs for both ways of closing.
void SelectM::CmdCls_Click() { unload(); }
