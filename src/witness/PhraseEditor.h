#pragma once
// 現地立会依頼書定形文: the editor of one stock-phrase set of the witness
// letters (greeting, four things to bring, meeting place). "更新" saves the
// shown set in place, "別名で保存" saves it as a new set under a new name.
// The editor keeps the phrase lists of both letter windows in step with the
// table.
//
// Controls: TbTKN 定形文名称, TbTeK 挨拶文, Tb1A to Tb1D the four lines of 当日ご持参いただくもの,
// Tb2A 立会場所; CmdUd "更新", CmdPri "別名で保存", CmdEnd "閉じる".

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace witness {

// The name box: Enter starts the name check and goes no further; losing
// the focus to another control of the window starts it too.
class NameBox : public QLineEdit {
public:
    explicit NameBox(QWidget* parent) : QLineEdit(parent) {}
    // KeyPress: the key code (13 for Enter); set it to 0 to swallow the key.
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void()> LostFocus;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace witness

class 現地立会定形文 : public ui::Form {
public:
    現地立会定形文();
    KOLVANE_FORM_INSTANCE(現地立会定形文)

    // Shows the set whose Ano is TNo, modal over the one-owner letter window.
    void OpenL(qint64 TNo);

    witness::NameBox* TbTKN = nullptr;   // 定形文名称
    QPlainTextEdit* TbTeK = nullptr;     // 挨拶文
    QLineEdit* Tb1A = nullptr;
    QLineEdit* Tb1B = nullptr;
    QLineEdit* Tb1C = nullptr;
    QLineEdit* Tb1D = nullptr;
    QLineEdit* Tb2A = nullptr;           // 立会場所
    QPushButton* CmdUd = nullptr;        // "更新"
    QPushButton* CmdPri = nullptr;       // "別名で保存"
    QPushButton* CmdEnd = nullptr;       // "閉じる"

    // The Ano of the set being edited.
    qint64 CurrentKey = 0;
    // The name the box held when the set was loaded or a name was last accepted.
    QString RememberedName;

    void TbTKN_KeyPress(int& KeyAscii);
    void TbTKN_LostFocus();
    void CmdUd_Click();
    void CmdPri_Click();
    void CmdEnd_Click();

    // Refills the phrase lists of both letter windows from the table and
    // chooses in both the position chosen in the one-owner window's list.
    // A letter window that is not open is loaded for it, without showing.
    void RefillPhraseCombos();

protected:
    void closeRequested() override { CmdEnd_Click(); }

private:
    // The name check as a step of its own.
    void checkName();
    void nameCheck();
    // Stores the boxes as a new set named `name`, which becomes the set edited.
    void saveAs(const QString& name);
    bool checking_ = false;
};
