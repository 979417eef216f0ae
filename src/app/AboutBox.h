#pragma once
// The About box: the program's title and version, the maker's particulars
// and home page, the home-page button and the system-information button.
//
// Controls: Command1 "ホームページへ", Text1 the home page's address, cmdSysInfo "ｼｽﾃﾑ情報...",
// lblDescription, Label2 and Label3 the maker, Label5 and Label6 the notes on use and requests.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <functional>

class frmAbout : public ui::Form {
    Q_OBJECT
public:
    static frmAbout& instance();

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel *Label4 = nullptr, *lblDescription = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QLabel *Label5 = nullptr, *Label6 = nullptr, *lblDisclaimer = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QPushButton* cmdOK = nullptr;

    void Command1_Click();
    void cmdSysInfo_Click();
    void cmdOK_Click();
    void StartSysInfo();

    // The program's version, shown as major.minor with two minor digits.
    static constexpr int AppMajor = 1;
    static constexpr int AppMinor = 6;
    static QString versionText(int major, int minor);

    // The home page and the maker's particulars shown in the box.
    static QString homePage();

    // Opens an address in the desktop's browser; tests replace it.
    static std::function<bool(const QUrl&)> openUrl;

    // Esc presses the home-page button (its cancel button), as Enter does.
    void reject() override { Command1_Click(); }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    frmAbout();
};
