// A database error that escapes a handler is shown and the open transaction
// rolled back; the program goes on.
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>

#include "app/Application.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
#include "support/Fixture.h"

// Covers what the application object provides to the whole program: handling of errors that a
// handler lets through, the default window icon and Qt's Japanese texts. main therefore creates a
// KolvaneApplication, where QTEST_MAIN would create a plain Qt application.
class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void escapedErrorIsShownAndRolledBack() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        fixture::StartedDb db;
        const int settings = MainConnection.scalar("SELECT count(*) FROM 初期設定").toInt();
        QPushButton button;
        QObject::connect(&button, &QPushButton::clicked, [] {
            // The DELETE succeeds and the INSERT into a missing table fails, so there is a real
            // change to roll back. Without the rollback the final count would be 0.
            GuardedTransaction([] {
                MainConnection.execute("DELETE FROM 初期設定");
                MainConnection.execute("INSERT INTO nowhere VALUES (1)");
            });
        });
        button.show();
        // A real click sends the error through Qt's event delivery, where the application object
        // can catch it. Calling the code directly would throw into the test.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const ui::MsgCall& m = ui::seam().msgLog.first();
        QVERIFY(m.text.startsWith("エラーが発生しました。"));
        QVERIFY(m.text.contains("エラー番号：1"));
        QVERIFY(m.text.contains("nowhere"));
        QCOMPARE(m.icon(), int(ui::Critical));
        QCOMPARE(m.title, QString("エラー発生"));
        // The program's own flag and the connection's state are kept separately, so both are
        // checked.
        QVERIFY(!InTrans);
        QVERIFY(!MainConnection.inTransaction());
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 初期設定").toInt(), settings);
    }

    // Windows that set no icon of their own show the program's door.
    void theDoorIsTheApplicationsWindowIcon() {
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(QApplication::windowIcon().pixmap(32, 32).toImage(), applicationIcon().pixmap(32, 32).toImage());
        QWidget plain;
        QVERIFY(!plain.windowIcon().isNull());
    }

    // The buttons of the input box and the file dialog of the preview.
    void standardDialogsSpeakJapanese() {
        const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The translation file belongs to the Qt installation, so its absence skips the test
        // instead of failing it.
        if (!QFile::exists(dir + "/qtbase_ja.qm")) QSKIP("Qt's Japanese translation is not installed");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("キャンセル"));
        // Asks only that the text is no longer the English source, without fixing the Japanese
        // wording.
        QVERIFY(QCoreApplication::translate("QFileDialog", "File &name:") != QString("File &name:"));
    }
};

int main(int argc, char** argv) {
    KolvaneApplication app(argc, argv);
    TestApplication t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_application.moc"
