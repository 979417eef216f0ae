#pragma once
// The master selection menu: opens the flat master editor on four masters
// and the address master editor on the four address levels, each address
// level only when the level above it has rows.
//
// Controls: in 地区名称マスタ (Frame1) CmdKen 都道府県, CmdSi 市・郡, CmdCyo 町・村, CmdOaz 大字, CmdKaz 小字;
// CmdSyoyu 所有者, CmdChimo 地目, CmdKeitai 所有形態; CmdCls "終了".

#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QPushButton>

class SelectM : public ui::Form {
public:
    KOLVANE_FORM_INSTANCE(SelectM)

    QGroupBox* Frame1 = nullptr;
    QPushButton *CmdKen = nullptr, *CmdSi = nullptr, *CmdCyo = nullptr, *CmdOaz = nullptr, *CmdKaz = nullptr;
    QPushButton *CmdSyoyu = nullptr, *CmdChimo = nullptr, *CmdKeitai = nullptr, *CmdCls = nullptr;

    void CmdKen_Click();
    void CmdSi_Click();
    void CmdCyo_Click();
    void CmdOaz_Click();
    void CmdKaz_Click();
    void CmdSyoyu_Click();
    void CmdChimo_Click();
    void CmdKeitai_Click();
    void CmdCls_Click();

protected:
    void Form_Load() override;
    void closeRequested() override { CmdCls_Click(); }

private:
    SelectM();
    // The level above must have rows before its dependent editor (captioned
    // `editor`) opens; `title` titles the warning when it has none.
    bool RequireParentMaster(const QString& parent, const QString& parentWord, const QString& title,
                             const QString& editor);
};
