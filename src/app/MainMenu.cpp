/*
 * Builds the main menu and leads each button to the window it opens. The constructor lays out
 * three frames of buttons, and each button calls one Click method. Many of these first check that
 * the tables their window needs hold rows, and open nothing when the check fails. Loading the menu
 * runs StartUp when the shared connection is not open yet. CSCmdBtn1_Click is the way out: it
 * closes the other windows, then undoes an open transaction, gives up the lock, closes the
 * connection and deletes temporary files.
 */
#include "app/MainMenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>

#include "app/AboutBox.h"
#include "app/Application.h"
#include "app/StartUp.h"
#include "documents/RegisterCoverWindow.h"
#include "documents/SheetCoverWindow.h"
#include "documents/SurveySheetWindow.h"
#include "documents/SurveySignWindow.h"
#include "listings/CoOwnerListWindow.h"
#include "listings/OtherRightsWindow.h"
#include "listings/OwnerAddressWindow.h"
#include "listings/OwnerLedgerWindow.h"
#include "listings/RegisterWindow.h"
#include "masters/FlatMasterEditor.h"
#include "masters/MasterMenu.h"
#include "parcels/AfterSurveyEditor.h"
#include "parcels/BeforeSurveyEditor.h"
#include "parcels/ParcelListWindow.h"
#include "platform/report/Output.h"
#include "platform/ui/Ui.h"
#include "services/DbLock.h"
#include "services/Guards.h"
#include "services/PickList.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "witness/WitnessLetterWindow.h"

// QCoreApplication::exit only tells the event loop to return with this status, so the code after
// the call still runs.
std::function<void(int)> MainF::endApplication = [](int status) { QCoreApplication::exit(status); };

namespace {

// Shared by the window, its buttons and the drawn pictures, so that a picture blends into the
// button it lies on.
const QColor kGrey(0xC0, 0xC0, 0xC0);

// A caption-less picture of two lines of text, the second in parentheses.
QPixmap twoLinePicture(const QString& line1, const QString& line2) {
    // The size must stay equal to the icon size set in the constructor's picture helper, or the
    // text would be scaled or cut.
    QPixmap pm(180, 33);
    pm.fill(kGrey);
    QPainter p(&pm);
    p.setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true));
    p.drawText(QRect(0, 0, 180, 17), Qt::AlignCenter, line1);
    p.setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9, true));
    // The second line starts at 16 and is 17 high, which ends exactly at the picture's 33 pixels;
    // it shares one pixel row with the first line.
    p.drawText(QRect(0, 16, 180, 17), Qt::AlignCenter, line2);
    return pm;
}

}  // namespace

MainF& MainF::instance() {
    static MainF* f = new MainF;
    return *f;
}

MainF::MainF() {
    setWindowTitle(QStringLiteral("Kolvane　メインメニュー"));
    setTwipsSize(9120, 6585);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kGrey);
    pal.setColor(QPalette::Button, kGrey);
    setPalette(pal);
    setWindowIcon(applicationIcon());

    Label1 = new QLabel(QStringLiteral("K　o　l　v　a　n　e"), this);
    Label1->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 15.75, true));
    Label1->setStyleSheet(QStringLiteral("color: rgb(128,128,255); background-color: white; border: 1px solid black;"));
    Label1->adjustSize();
    Label1->move(ui::tw(1020), ui::tw(195));

    // This button has a picture and no caption, so the tooltip is the only text that tells the
    // user what it does.
    CSCmdBtn1 = new QPushButton(this);
    CSCmdBtn1->setGeometry(ui::tw(60), ui::tw(45), ui::tw(750), ui::tw(720));
    CSCmdBtn1->setIcon(applicationIcon());
    CSCmdBtn1->setIconSize(QSize(32, 32));
    CSCmdBtn1->setToolTip(QStringLiteral("終了"));
    connect(CSCmdBtn1, &QPushButton::clicked, this, [this] { CSCmdBtn1_Click(); });

    Command1 = new QPushButton(QStringLiteral("ヘルプ"), this);
    Command1->setGeometry(ui::tw(7890), ui::tw(345), ui::tw(1065), ui::tw(375));
    Command1->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    const QFont frameFont = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true);
    auto frame = [&](const QString& cap, int l, int t, int w, int h) {
        auto* g = new QGroupBox(cap, this);
        g->setFont(frameFont);
        g->setGeometry(ui::tw(l), ui::tw(t), ui::tw(w), ui::tw(h));
        return g;
    };
    Frame1 = frame(QStringLiteral("地籍調査前"), 45, 885, 8940, 1050);
    Frame2 = frame(QStringLiteral("地籍調査後"), 45, 2130, 6015, 1035);
    Frame3 = frame(QStringLiteral("帳票印刷"), 45, 3330, 8940, 3165);

    // Makes a button of the common size, placed relative to its frame. The inner lambda copies the
    // member pointer: capturing it by reference would leave it dangling once the constructor has
    // returned.
    auto button = [&](QGroupBox* f, const QString& cap, int l, int t, void (MainF::*handler)()) {
        auto* b = new QPushButton(cap, f);
        b->setFont(frameFont);
        b->setGeometry(ui::tw(l), ui::tw(t), ui::tw(2745), ui::tw(540));
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    // A button has only one font for its caption, so two sizes of text are drawn as an icon
    // instead. The caption stays empty, and the accessible name joins both lines for screen
    // readers, such as "地籍調査票(現地調査用)".
    auto picture = [&](QGroupBox* f, const QString& l1, const QString& l2, int l, int t, void (MainF::*handler)()) {
        QPushButton* b = button(f, QString(), l, t, handler);
        b->setIcon(QIcon(twoLinePicture(l1, l2)));
        b->setIconSize(QSize(180, 33));
        b->setAccessibleName(l1 + l2);
        return b;
    };
    // The button pointers from here on have no initial value in the class, so each one must be
    // assigned before the constructor ends.
    CmdMstB = button(Frame1, QStringLiteral("マスタ管理"), 195, 345, &MainF::CmdMstB_Click);
    CmdHituB = button(Frame1, QStringLiteral("筆情報入力"), 3090, 345, &MainF::CmdHituB_Click);
    CmdM1Ran = button(Frame1, QStringLiteral("筆情報一覧表示"), 6000, 345, &MainF::CmdM1Ran_Click);
    CmdMstA = button(Frame2, QStringLiteral("変更理由マスタ"), 195, 345, &MainF::CmdMstA_Click);
    CmdHituA = button(Frame2, QStringLiteral("筆情報入力"), 3090, 345, &MainF::CmdHituA_Click);
    CmdFuda = button(Frame3, QStringLiteral("一筆地調査標札"), 195, 345, &MainF::CmdFuda_Click);
    CmdTuduri = button(Frame3, QStringLiteral("地籍調査票綴"), 3090, 345, &MainF::CmdTuduri_Click);
    CmdKyoU = button(Frame3, QStringLiteral("共有者氏名表"), 6000, 345, &MainF::CmdKyoU_Click);
    CmdCyosaG = picture(Frame3, QStringLiteral("地籍調査票"), QStringLiteral("(現地調査用)"), 195, 1035,
                        &MainF::CmdCyosaG_Click);
    CmdCyosaS = picture(Frame3, QStringLiteral("地籍調査票"), QStringLiteral("(所有者希望調査用)"), 3090, 1035,
                        &MainF::CmdCyosaS_Click);
    CmdCyosa = button(Frame3, QStringLiteral("地籍調査票"), 6000, 1035, &MainF::CmdCyosa_Click);
    CmdBoH = button(Frame3, QStringLiteral("地籍簿表紙"), 195, 1725, &MainF::CmdBoH_Click);
    CmdCBo = button(Frame3, QStringLiteral("地籍簿案"), 3090, 1725, &MainF::CmdCBo_Click);
    CmdSyoUK = button(Frame3, QStringLiteral("所有権以外の権利情報"), 6000, 1725, &MainF::CmdSyoUK_Click);
    CmdGenchi = button(Frame3, QStringLiteral("現地立会依頼書"), 195, 2400, &MainF::CmdGenchi_Click);
    CmdTSyoU = button(Frame3, QStringLiteral("土地所有者現住所録"), 3090, 2415, &MainF::CmdTSyoU_Click);
    CmdSyoUG = picture(Frame3, QStringLiteral("土地所有者別調書"), QStringLiteral("(名寄簿)"), 6000, 2415,
                       &MainF::CmdSyoUG_Click);
}

void MainF::Form_Load() {
    // A connection that is already open is kept, so loading the menu again does not repeat the
    // start-up. An exception from StartUp() leaves before the menu is centred and reaches whoever
    // loaded it.
    if (!MainConnection.isOpen()) StartUp();
    centreOnScreen();
}

// Gathers the names of all empty masters, so the user gets one message rather than one for each. A
// check that could not be completed also gives false, and then this method adds no message of its
// own.
bool MainF::RequireMasters() {
    QString text;
    // Each pair holds the table to look in and the word shown for it, with its separator already
    // attached.
    const std::pair<const char*, const char*> masters[] = {
        {"小字マスタ", "地区名称、"}, {"地目マスタ", "地目、"}, {"所有者マスタ", "所有者、"}, {"所有形態マスタ", "所有形態、"}};
    if (!CheckBeforeOpening(Mstedit2::instance().windowTitle(), [&] {
            // Starts the list afresh, so that running the check a second time could not name a
            // master twice.
            text.clear();
            for (const auto& m : masters)
                if (!TableHasRows(QString::fromUtf8(m.first))) text += QString::fromUtf8(m.second);
        }))
        return false;
    if (text.isEmpty()) return true;
    // Drops the last separator: with 小字マスタ and 所有者マスタ empty, "地区名称、所有者、" becomes "地区名称、所有者" before
    // the rest of the sentence is added.
    text.chop(1);
    text += QStringLiteral(" のマスタにデータが登録されていません");
    ui::MsgBox(text, ui::Exclamation, QStringLiteral("マスタ未登録"));
    return false;
}

void MainF::CmdMstB_Click() { SelectM::instance().showModeless(); }

void MainF::CmdHituB_Click() {
    if (!RequireMasters()) return;
    Mstedit2::instance().OpenL(QStringLiteral("Z"));
}

void MainF::CmdM1Ran_Click() { HituMAll::instance().showModal(this); }

void MainF::CmdMstA_Click() { MstEdit1::instance().OpenL(QStringLiteral("変更理由マスタ")); }

// Entry after the survey builds on the parcels from before it, so 筆属性調査前 must hold rows. A check
// that fails returns without a further message here; an empty table is explained to the user.
void MainF::CmdHituA_Click() {
    bool has = false;
    if (!CheckBeforeOpening(MstEdit5::instance().windowTitle(), [&] { has = TableHasRows(QStringLiteral("筆属性調査前")); })) return;
    if (!has) {
        ui::MsgBox(QStringLiteral("調査前の筆属性が入力されていません"), ui::Exclamation,
                   QStringLiteral("調査前データ未登録"));
        return;
    }
    MstEdit5::instance().OpenL();
}

// The guard receives the caption of the window about to open, and the window is shown only when it
// returns true. The other print handlers that use RequireBeforeParcels keep to the same order.
void MainF::CmdFuda_Click() {
    if (RequireBeforeParcels(CE一筆地調査標札::instance().windowTitle())) CE一筆地調査標札::instance().showModal(this);
}

void MainF::CmdTuduri_Click() {
    if (RequireBeforeParcels(CE地籍調査票綴::instance().windowTitle())) CE地籍調査票綴::instance().showModal(this);
}

void MainF::CmdKyoU_Click() {
    if (RequireBeforeParcels(CE共有者氏名表::instance().windowTitle())) CE共有者氏名表::instance().showModal(this);
}

// This handler and the next two share one window and differ only in the code they pass. CaptionOf
// and OpenF must get the same code, or the guard would speak of a different form than the one
// opened.
void MainF::CmdCyosaG_Click() {
    if (RequireBeforeParcels(CE地籍調査票::CaptionOf(QStringLiteral("G"))))
        CE地籍調査票::instance().OpenF(QStringLiteral("G"), this);
}

void MainF::CmdCyosaS_Click() {
    if (RequireBeforeParcels(CE地籍調査票::CaptionOf(QStringLiteral("SK"))))
        CE地籍調査票::instance().OpenF(QStringLiteral("SK"), this);
}

void MainF::CmdCyosa_Click() {
    if (RequireBeforeParcels(CE地籍調査票::CaptionOf(QStringLiteral("S"))))
        CE地籍調査票::instance().OpenF(QStringLiteral("S"), this);
}

void MainF::CmdBoH_Click() {
    if (RequireBeforeParcels(CE地籍簿表紙::instance().windowTitle())) CE地籍簿表紙::instance().showModal(this);
}

// The only print handler here that needs both stages: parcels from before the survey, then rows in
// 筆属性調査後. The second check runs only once the first has passed.
void MainF::CmdCBo_Click() {
    const QString caption = CE地籍簿::instance().windowTitle();
    if (!RequireBeforeParcels(caption)) return;
    bool has = false;
    if (!CheckBeforeOpening(caption, [&] { has = TableHasRows(QStringLiteral("筆属性調査後")); })) return;
    if (!has) {
        ui::MsgBox(QStringLiteral("調査後筆属性が入力されていません"), ui::Exclamation, QStringLiteral("データ未登録"));
        ui::setMousePointer(ui::Pointer::Default);
        return;
    }
    CE地籍簿::instance().showModal(this);
}

void MainF::CmdSyoUK_Click() {
    if (RequireBeforeParcels(CEその他の権利::instance().windowTitle())) CEその他の権利::instance().showModal(this);
}

// No row check is made here; the window's own OpenL is called directly.
void MainF::CmdGenchi_Click() { CE現地立会依頼書::instance().OpenL(this); }

void MainF::CmdTSyoU_Click() {
    if (RequireBeforeParcels(CE土地所有者一覧::instance().windowTitle())) CE土地所有者一覧::instance().showModal(this);
}

void MainF::CmdSyoUG_Click() {
    if (RequireBeforeParcels(CE土地所有者別調書::instance().windowTitle())) CE土地所有者別調書::instance().showModal(this);
}

void MainF::Command1_Click() { frmAbout::instance().showModeless(); }

// Runs for the door button and, through closeRequested, for the window's close box. Up to the end
// of the loop over the windows the exit can still be called off; after that nothing returns early.
void MainF::CSCmdBtn1_Click() {
    // DefaultButton2 puts the default on "No", so a stray Enter does not end the program. Any
    // answer but Yes keeps it running.
    int answer = ui::MsgBox(QStringLiteral("システムを終了しますか ?"),
                            ui::YesNo | ui::Question | ui::DefaultButton2, QStringLiteral("終了確認！"));
    if (answer != ui::Yes) return;
    // Every other window closes through its own closing path, as its own
    // "終了" or close box would close it (editors write their work back, store
    // their settings and sweep their unfinished rows there). A window that
    // stays open (its user kept a row the busy database would not take)
    // stops the exit: the menu, the connection and the lock stay with it.
    for (ui::Form* f : ui::Form::loadedForms())
        if (f != this && !f->closeThroughOwnPath()) return;
    // From here on every step runs even when the one before it fails.
    // What a PDF save cut short (a killed program) left in the folder last
    // saved to goes with the other temporary files.
    QString pdfFolder;
    // Read while the connection is still open. If it fails, the folder name stays empty and the
    // exit goes on.
    try {
        pdfFolder = RememberedPdfFolder();
    } catch (...) {
    }
    // The order matters: an unfinished transaction is undone first, while there is still a
    // connection to undo it on.
    try {
        RollbackIfInTrans();
        ReleaseDbLock();   // this program's record goes before the connection
        MainConnection.close();
    } catch (...) {
    }
    try {
        QDir dir(AppFolder());
        // Qt matches the pattern without regard to case, so "a.tmp" goes too; subfolders are not
        // searched. A file that cannot be deleted makes remove return false, and the loop carries
        // on with the next.
        for (const QString& name : dir.entryList({QStringLiteral("*.TMP")}, QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(name));
        report::removeLeftoverPdfTemps(pdfFolder);
    } catch (...) {
    }
    endApplication(0);
}
