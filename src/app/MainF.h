#pragma once
// The main menu: the first window, whose loading is the start-up, and the
// only way to end the program.

#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

class MainF : public ui::Form {
public:
    static MainF& instance();

    QLabel* Label1 = nullptr;
    QPushButton* CSCmdBtn1 = nullptr;
    QPushButton* Command1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton *CmdMstB, *CmdHituB, *CmdM1Ran;
    QPushButton *CmdMstA, *CmdHituA;
    QPushButton *CmdFuda, *CmdTuduri, *CmdKyoU, *CmdCyosaG, *CmdCyosaS, *CmdCyosa, *CmdBoH, *CmdCBo,
        *CmdSyoUK, *CmdGenchi, *CmdTSyoU, *CmdSyoUG;

    void CmdMstB_Click();
    void CmdHituB_Click();
    void CmdM1Ran_Click();
    void CmdMstA_Click();
    void CmdHituA_Click();
    void CmdFuda_Click();
    void CmdTuduri_Click();
    void CmdKyoU_Click();
    void CmdCyosaG_Click();
    void CmdCyosaS_Click();
    void CmdCyosa_Click();
    void CmdBoH_Click();
    void CmdCBo_Click();
    void CmdSyoUK_Click();
    void CmdGenchi_Click();
    void CmdTSyoU_Click();
    void CmdSyoUG_Click();
    void Command1_Click();
    void CSCmdBtn1_Click();

    // The guard of the before-survey editor: the four masters it needs hold rows.
    bool RequireMasters();

    // Ends the program with a status; tests replace it.
    static std::function<void(int)> endApplication;

protected:
    void Form_Load() override;
    void closeRequested() override { CSCmdBtn1_Click(); }

private:
    MainF();
};
