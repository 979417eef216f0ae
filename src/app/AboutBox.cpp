/*
 * Builds the About box once and fills it in two stages. The constructor creates the controls with
 * their fixed texts, places and colours, but leaves the title and version labels empty; Form_Load
 * then writes those, the window title and the window's own geometry. The home page's address comes
 * from homePage() alone, so the text field, the button and the failure message always agree.
 * Closing the box hands the focus back to the main menu when that is visible.
 */
#include "app/AboutBox.h"

#include <QDesktopServices>

#include "app/Application.h"
#include "app/MainMenu.h"
#include "platform/ui/Ui.h"

namespace {

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Places and sizes go through ui::tw, and the parent owns the label. Text wraps and starts at the
// top left, so a caller wanting another alignment sets it afterwards, as the version label does.
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(height));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// Draws a rule from 210 to 6135, hence the width 6135 - 210 = 5925. The thickness is in plain
// pixels and skips ui::tw. A bare child QWidget shows its palette colour only with
// autoFillBackground on; without it the rule would be invisible.
QWidget* line(QWidget* parent, int top, int heightPx, const QColor& colour) {
    auto* w = new QWidget(parent);
    w->setGeometry(ui::tw(210), ui::tw(top), ui::tw(6135 - 210), heightPx);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

}  // namespace

std::function<bool(const QUrl&)> frmAbout::openUrl = [](const QUrl& u) { return QDesktopServices::openUrl(u); };

// Built on first use and never deleted: as only a pointer is static, no widget destructor runs at
// program exit, when the QApplication may already be gone.
frmAbout& frmAbout::instance() {
    static frmAbout* f = new frmAbout;
    return *f;
}

QString frmAbout::versionText(int major, int minor) {
    // The minor number is padded to two digits with zeros: 1 and 6 give "1.06", 1 and 12 give
    // "1.12".
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

QString frmAbout::homePage() { return QStringLiteral("https://kolvane.example.org/"); }

frmAbout::frmAbout() {
    controlBox = true;
    // CustomizeWindowHint switches off the default title bar buttons, so only the title and the
    // close button asked for here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QFont f975 = ui::windowsFont(kGothic, 9.75);
    const QFont f1125 = ui::windowsFont(kGothic, 11.25);

    picIcon = new QLabel(this);
    setWindowIcon(applicationIcon());
    picIcon->setPixmap(applicationIcon().pixmap(32, 32));
    // The position is scaled but the size is a fixed 32 by 32 pixels, to match the pixmap
    // requested above.
    picIcon->setGeometry(ui::tw(210), ui::tw(300), 32, 32);

    lblTitle = label(this, QString(), 1110, 195, 3885, 480, ui::windowsFont(kGothic, 12, true));
    QPalette blue = lblTitle->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    lblTitle->setPalette(blue);
    lblVersion = label(this, QString(), 2070, 675, 2910, 225, ui::windowsFont(kGothic, 9.75, true));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);

    Label4 = label(this, QStringLiteral("作成元"), 465, 990, 700, 285, f1125);
    lblDescription = label(this, QStringLiteral("Kolvane 開発グループ"), 1290, 990, 4400, 285,
                           ui::windowsFont(kGothic, 11.25, true));
    QFont italic = f1125;
    italic.setItalic(true);
    Label2 = label(this, QStringLiteral("Kolvane Project"), 1290, 1260, 4400, 285, italic);
    Label3 = label(this, QStringLiteral("連絡先はホームページをご覧ください"), 1290, 1530, 4400, 285, f1125);
    Label5 = label(this,
                   QStringLiteral("このシステムは地籍調査の一筆地調査の事務用に配布しています。"
                                  "操作方法は配布物に添付の説明書をご覧ください。"),
                   285, 1845, 5265, 780, f1125);
    Label6 = label(this, QStringLiteral("システムの改良・追加等の希望についてはメールのみ対応させていただきます。"), 270,
                   2805, 5295, 525, f1125);

    Text1 = new QLineEdit(QStringLiteral("URL：") + homePage(), this);
    // Read-only still lets the user select and copy the address.
    Text1->setReadOnly(true);
    Text1->setFont(f975);
    Text1->setGeometry(ui::tw(285), ui::tw(3555), ui::tw(3375), ui::tw(285));
    QPalette dark = Text1->palette();
    dark.setColor(QPalette::Text, QColor(0x00, 0x00, 0xC0));
    Text1->setPalette(dark);

    Command1 = new QPushButton(QStringLiteral("ホームページへ"), this);
    Command1->setFont(ui::windowsFont(kGothic, 9.75, true));
    Command1->setGeometry(ui::tw(3885), ui::tw(3510), ui::tw(1770), ui::tw(390));
    Command1->setDefault(true);

    // Grey above white gives an engraved look. The grey rule starts 15 twips higher, which is one
    // pixel at 96 dots per inch, so it ends where the white one begins.
    line(this, 4035 - 15, 1, QColor(0x80, 0x80, 0x80));
    line(this, 4035, 2, Qt::white);

    lblDisclaimer = label(this,
                          QStringLiteral("警告: このシステムをCD-ROMより正規にセットアップされたもの以外の動作の保証及び"
                                         "サポートは行えません"),
                          120, 4185, 3930, 870, f975);
    // Needed for the white Window colour set below; otherwise the label would show the box's own
    // background.
    lblDisclaimer->setAutoFillBackground(true);
    QPalette red = lblDisclaimer->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    red.setColor(QPalette::Window, Qt::white);
    lblDisclaimer->setPalette(red);

    cmdSysInfo = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
    cmdSysInfo->setGeometry(ui::tw(4095), ui::tw(4155), ui::tw(1590), ui::tw(450));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(ui::tw(4110), ui::tw(4650), ui::tw(1560), ui::tw(390));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmAbout::Form_Load() {
    setWindowTitle(ui::appTitle() + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    lblVersion->setText(versionText(AppMajor, AppMinor));
    lblTitle->setText(ui::appTitle());
    setTwipsGeometry(2340, 1935, 5820, 5220);
}

// MainF::instance() would build the menu if it did not exist yet, but a menu that is not visible
// is left as it is.
void frmAbout::Form_Unload() {
    MainF& menu = MainF::instance();
    if (menu.isVisible()) {
        menu.activateWindow();
        menu.raise();
    }
}

// When openUrl returns false, the message carries the address, so the user can still type it into
// a browser.
void frmAbout::Command1_Click() {
    // The desktop's browser keeps its own windows; a second press opens
    // the page again in it.
    if (!openUrl(QUrl(homePage())))
        ui::MsgBox(QStringLiteral("ブラウザを起動できませんでした\n") + homePage(), ui::Exclamation, windowTitle());
}

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo() {
    // This system has no registered system-information tool to start.
    ui::MsgBox(QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), ui::OKOnly, ui::appTitle());
}

void frmAbout::cmdOK_Click() { unload(); }
