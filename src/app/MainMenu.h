#pragma once
// The main menu: the first window, whose loading is the start-up, and the
// only way to end the program.
//
// Controls: CSCmdBtn1 the door picture that ends the program, Command1 "ヘルプ", Label1 the title.
// 地籍調査前 (Frame1): CmdMstB "マスタ管理", CmdHituB "筆情報入力", CmdM1Ran "筆情報一覧表示".
// 地籍調査後 (Frame2): CmdMstA "変更理由マスタ", CmdHituA "筆情報入力".
// 帳票印刷 (Frame3): CmdFuda 一筆地調査標札, CmdTuduri 地籍調査票綴, CmdKyoU 共有者氏名表;
// 地籍調査票: CmdCyosaG 現地調査用, CmdCyosaS 所有者希望調査用, CmdCyosa データ出力用; CmdBoH 地籍簿表紙, CmdCBo 地籍簿案,
// CmdSyoUK 所有権以外の権利情報, CmdGenchi 現地立会依頼書, CmdTSyoU 土地所有者現住所録, CmdSyoUG 土地所有者別調書.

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
