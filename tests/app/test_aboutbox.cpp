// The About box: version text, caption, the two actions and Esc.
#include <QtTest>

#include "app/AboutBox.h"
#include "app/Application.h"
#include "platform/ui/Ui.h"
#include "support/Fixture.h"

// Exercises the shared About box instance without a real browser or a waiting message box: openUrl
// is replaced by a recorder, and messages are answered and logged by the seam. Instance, log and
// openUrl outlive a single test, so init sets the substitutes again and cleanup closes the box.
class TestAbout : public QObject {
    Q_OBJECT
    QList<QUrl> opened;

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        opened.clear();
        // Returning true reports a browser that opened. The test for a missing browser puts its
        // own function in place of this one.
        frmAbout::openUrl = [this](const QUrl& u) {
            opened << u;
            return true;
        };
    }
    void cleanup() {
        // Some tests never show the box, so it is closed only when loaded.
        if (frmAbout::instance().isLoaded()) frmAbout::instance().cmdOK_Click();
    }

    void versionText() {
        // The minor number is padded to two digits: 6 becomes 06, while 12 stays as it is.
        QCOMPARE(frmAbout::versionText(1, 6), QString("ﾊﾞｰｼﾞｮﾝ 1.06"));
        QCOMPARE(frmAbout::versionText(1, 12), QString("ﾊﾞｰｼﾞｮﾝ 1.12"));
    }

    void loadSetsCaptionTitleAndVersion() {
        frmAbout& f = frmAbout::instance();
        f.showModeless();
        QCOMPARE(f.windowTitle(), ui::appTitle() + "のﾊﾞｰｼﾞｮﾝ情報");
        QCOMPARE(f.lblTitle->text(), ui::appTitle());
        // The version is written out here, so this line has to change together with the program's
        // version.
        QCOMPARE(f.lblVersion->text(), QString("ﾊﾞｰｼﾞｮﾝ 1.06"));
        QCOMPARE(f.Text1->text(), "URL：" + frmAbout::homePage());
        QVERIFY(f.Text1->isReadOnly());
    }

    // The box shows the program's door icon, in its title bar and beside the title.
    void showsTheApplicationIcon() {
        frmAbout& f = frmAbout::instance();
        f.showModeless();
        // Compared as images, pixel by pixel, because QIcon has no equality operator.
        const QImage door = applicationIcon().pixmap(32, 32).toImage();
        QVERIFY(!f.windowIcon().isNull());
        QCOMPARE(f.windowIcon().pixmap(32, 32).toImage(), door);
        QCOMPARE(f.picIcon->pixmap().toImage(), door);
    }

    // The maker's particulars stand beside their heading, not on it.
    void makerLinesClearTheirHeading() {
        frmAbout& f = frmAbout::instance();
        f.showModeless();
        // Measures where the heading's text ends, not its label. With x at 10 and a text 60 wide,
        // the end is 70 and the lines beside it must start at 71 or later.
        const int headingEnd = f.Label4->x() + f.Label4->fontMetrics().horizontalAdvance(f.Label4->text());
        for (QLabel* l : {f.lblDescription, f.Label2, f.Label3}) QVERIFY(headingEnd < l->x());
    }

    void escAndEnterOpenTheHomePageAndKeepTheBox() {
        frmAbout& f = frmAbout::instance();
        f.showModeless();
        QTest::keyClick(&f, Qt::Key_Escape);
        f.Text1->setFocus();
        QTest::keyClick(f.Text1, Qt::Key_Return);
        // One entry per key press, so a key that did nothing or opened the page twice would fail
        // here.
        QCOMPARE(opened, QList<QUrl>({QUrl(frmAbout::homePage()), QUrl(frmAbout::homePage())}));
        QVERIFY(f.isLoaded());
    }

    void noBrowserIsReportedAndTheBoxStays() {
        frmAbout::openUrl = [](const QUrl&) { return false; };
        frmAbout& f = frmAbout::instance();
        f.showModeless();
        f.Command1_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QVERIFY(f.isLoaded());
    }

    void systemInformationIsNotAvailable() {
        // Called without showing the box, since the message does not depend on it.
        frmAbout::instance().cmdSysInfo_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const ui::MsgCall& c = ui::seam().msgLog[0];
        QCOMPARE(c.text, QString("現時点ではｼｽﾃﾑ情報を使用できません"));
        QCOMPARE(c.style, int(ui::OKOnly));
        QCOMPARE(c.title, ui::appTitle());
    }
};

QTEST_MAIN(TestAbout)
#include "test_aboutbox.moc"
