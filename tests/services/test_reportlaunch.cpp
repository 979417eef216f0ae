// The launch step: record sources of each kind, texts set before showing,
// the imprint, and a source the database cannot read.
#include <QtTest>
#include <sqlite3.h>

#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "support/Fixture.h"

namespace {

// With `bound` the sheet has a data control and Name takes its text from the column 名前; without it
// there is no source to read. Date has no column in either form and gets its text from the caller
// of ShowReportPreview().
struct Sheet : report::Layout {
    Sheet(bool bound = true) : Layout("帳票") {
        if (bound) addDataControl();
        report::Section& d = detail(1000);
        d.field("Name", 0, 0, 3000, 300, bound ? "名前" : QString());
        d.field("Date", 3000, 0, 3000, 300);
        makerImprint(pageFooter(300), "Imprint", 9000, 0, 1417, 283);
    }
};

}  // namespace

class TestReportLaunch : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    // Needs at least one logged preview, so the tests compare the size of the log before they call
    // it.
    const report::Document& lastDocument() { return previewDocument(ui::seam().previewLog.last()); }

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        ui::seam().preview = [](const ui::PreviewCall&) {};
        db = std::make_unique<fixture::StartedDb>();
        // Code 2 goes in before code 1, so the order of the table differs from the order by CODE.
        // The rows "table" and "select" expect the same two names in opposite order.
        MainConnection.execute("INSERT INTO 所有者マスタ (CODE, 名前) VALUES (2, '佐藤花子')");
        MainConnection.execute("INSERT INTO 所有者マスタ (CODE, 名前) VALUES (1, '山田太郎')");
        MainConnection.execute("CREATE VIEW 所有者名一覧 AS SELECT 名前 FROM 所有者マスタ WHERE CODE = 1");
    }
    void cleanup() { db.reset(); }

    void readsEachKindOfSource_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("table") << "所有者マスタ" << QStringList({"佐藤花子", "山田太郎"});
        QTest::newRow("view") << "所有者名一覧" << QStringList({"山田太郎"});
        QTest::newRow("select")
            << "SELECT 名前 FROM 所有者マスタ ORDER BY CODE" << QStringList({"山田太郎", "佐藤花子"});
        QTest::newRow("no rows") << "SELECT 名前 FROM 所有者マスタ WHERE CODE = 9" << QStringList();
    }
    void readsEachKindOfSource() {
        QFETCH(QString, source);
        QFETCH(QStringList, names);
        Sheet sheet;
        QWidget owner;
        // SQLite counts every changed row of a connection here. An equal count after the preview
        // shows that launching wrote nothing, not even for a view.
        const int changes = sqlite3_total_changes(MainConnection.handle());
        ShowReportPreview(sheet, source, &owner, {{"Date", "令和元年五月一日"}});
        QCOMPARE(sqlite3_total_changes(MainConnection.handle()), changes);   // reading only
        QCOMPARE(ui::seam().previewLog.size(), 1);
        QCOMPARE(ui::seam().previewLog[0].owner, &owner);
        QCOMPARE(sheet.dataControl.recordSource, source);
        QCOMPARE(sheet.dataControl.databaseName, DbPath);
        const report::Document& doc = lastDocument();
        // A source without rows still gives one page, with an empty list of names.
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.texts(0, "Name"), names);
        // Date sits in the detail section, which prints once for each record. Without records
        // there is no such text to compare.
        if (!names.isEmpty()) QCOMPARE(doc.text(0, "Date"), QString("令和元年五月一日"));
        QCOMPARE(doc.text(0, "Imprint"), QString());
    }

    // The box carries the name of the layout as its title, and the launch gives up before any
    // preview is logged.
    void unreadableSourceIsReportedAndNothingShows() {
        Sheet sheet;
        ShowReportPreview(sheet, "印刷用存在しない表", nullptr);
        QCOMPARE(ui::seam().previewLog.size(), 0);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Critical));
        QCOMPARE(ui::seam().msgLog[0].title, QString("帳票"));
    }

    void unboundLayoutIgnoresTheSource() {
        Sheet sheet(false);
        MakerImprint = "北辺測量設計";
        ShowReportPreview(sheet, QString(), nullptr);
        // Cleared before the first check, because a failed comparison leaves the function at once
        // and the name would stay set for later tests. The preview has already been made with it.
        MakerImprint.clear();
        QCOMPARE(ui::seam().previewLog.size(), 1);
        QCOMPARE(lastDocument().pageCount(), 1);
        QCOMPARE(lastDocument().text(0, "Imprint"), QString("北辺測量設計"));
        QCOMPARE(ui::seam().msgLog.size(), 0);
    }

    // The folder of the last PDF save lives in a settings row of its own,
    // added the first time, written over after.
    void pdfFolderIsKeptInTheSettings() {
        // Before the first save the answer is an empty string and not an error.
        QCOMPARE(RememberedPdfFolder(), QString());
        RememberPdfFolder("/srv/一筆地/PDF");
        // The apostrophe checks that the folder reaches the SQL as a value and does not end a
        // quoted text.
        RememberPdfFolder("/srv/O'Neil's");
        const QString sql = "SELECT F FROM 初期設定 WHERE Name='PDF保存'";
        // Two saves and one row: the second call changed the row that the first one added.
        QCOMPARE(MainConnection.query(sql).size(), 1);
        QCOMPARE(MainConnection.scalar(sql).toString(), QString("/srv/O'Neil's"));
    }
};

QTEST_MAIN(TestReportLaunch)
#include "test_reportlaunch.moc"
