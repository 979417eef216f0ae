// Start-up: opening the database, seeding the settings rows, the upgrade.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <sqlite3.h>

#include "app/StartUp.h"
#include "services/Session.h"
#include "support/Fixture.h"

namespace {

// Sorted by rowid, rows inserted later come last, which lets seeding() expect the old names
// followed by the added ones.
QStringList settingsNames() {
    QStringList out;
    for (const auto& r : MainConnection.query("SELECT Name FROM 初期設定 ORDER BY rowid")) out << r[0].toString();
    return out;
}

// Prepares a file through its own SQLite handle, apart from MainConnection and its trace hook, so
// these statements never show up among those of a start. The string may hold several statements.
// An error ends the whole program through qFatal(), since a test on a half-prepared file would
// prove nothing.
void sqlOn(const QString& path, const char* sql) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) qFatal("%s", err);
    sqlite3_close(h);
}

// The statements a start-up runs that change the schema.
QStringList ddlOfStart(const QString& path) {
    // Collects the statements in a local list through the trace hook, so the hook has to be
    // cleared before the list is returned. The connection is closed as well: a test that wants to
    // look at the result opens the file again.
    QStringList ddl;
    MainConnection.traceHook = [&](const QString& s) {
        // Only the beginning of the statement is looked at, in capitals; inserts, BEGIN and COMMIT
        // are left out.
        if (s.startsWith("ALTER") || s.startsWith("CREATE")) ddl << s;
    };
    StartUp(path);
    MainConnection.traceHook = nullptr;
    MainConnection.close();
    return ddl;
}

// Each entry is "table.column", split again by hasColumn(). A column added to the upgrade needs an
// entry here to be checked by the tests that walk this list.
const QStringList kAdded = {
    "印刷用所有者別調書.所有権前", "印刷用所有者別調書.共有者前", "印刷用所有者別調書.Grp用", "印刷用所有者別調書.原因",
    "印刷用地籍調査票.共有者数前", "印刷用地籍調査票.共有者名前", "印刷用地籍調査票.共有割合",
    "印刷用地籍調査票.その他の権利", "印刷用地籍調査票2.共有者数前", "印刷用地籍調査票2.共有者名前",
    "印刷用地籍調査票2.共有者数後", "印刷用地籍調査票2.共有者名後", "印刷用地籍調査票2.共有割合",
    "印刷用地籍調査票2.その他の権利", "現地立会地番List.所有者住所", "現地立会地番List.土地CODE",
    "現地立会地番List.所有者氏名", "その他権利調査前.CODE", "その他権利調査前.権利", "筆属性Tmp前情報.セッション"};

// The name must hold one dot, as in "現地立会地番List.土地CODE". It is also asked about a table that does
// not exist yet, for which the answer has to be no.
bool hasColumn(const QString& tc) {
    QStringList p = tc.split('.');
    return MainConnection.tableColumns(p[0]).contains(p[1]);
}

}  // namespace

// Slots that need a database work on a temporary file of their own, usually altered with sqlOn()
// before StartUp() runs on it. What they share is the global MainConnection and its hook, so a
// slot closes the one and clears the other before the next slot uses them.
class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void seeding_data() {
        QTest::addColumn<QString>("before");  // SQL run on the delivered file first
        QTest::addColumn<QStringList>("added");
        QTest::newRow("neither row") << "" << QStringList{"土地所有者別", "その他の権利"};
        // Here the second name is already in the table, so the missing one lands behind it: the
        // expected order follows insertion, not the order in which the names are seeded.
        QTest::newRow("one row") << "INSERT INTO 初期設定 (Name) VALUES ('その他の権利');"
                                 << QStringList{"土地所有者別"};
        QTest::newRow("both rows") << "INSERT INTO 初期設定 (Name) VALUES ('土地所有者別'),('その他の権利');"
                                   << QStringList{};
        QTest::newRow("empty table") << "DELETE FROM 初期設定;" << QStringList{"土地所有者別", "その他の権利"};
    }
    void seeding() {
        QFETCH(QString, before);
        QFETCH(QStringList, added);
        fixture::TempDb tmp;
        if (!before.isEmpty()) sqlOn(tmp.path, before.toUtf8().constData());
        MainConnection.open(tmp.path);
        // Read before any start, because the expected result is this list plus the added names.
        QStringList was = settingsNames();
        MainConnection.close();

        for (int start = 0; start < 2; ++start) {  // a second start adds nothing
            StartUp(tmp.path);
            // The whole list is compared, so a name seeded twice, a lost row or a changed order
            // fails too.
            QCOMPARE(settingsNames(), was + added);
            // InTrans is the program's own flag and inTransaction() the state of the connection;
            // they are kept separately, so both are checked.
            QVERIFY(!InTrans);
            QVERIFY(!MainConnection.inTransaction());
            MainConnection.close();
        }
        // The seeded rows carry only their Name: the rest is what the table's
        // defaults give a row inserted with its Name alone.
        MainConnection.open(tmp.path);
        // The probe row lives only inside this transaction: its defaults are read, then the
        // rollback removes it and the file stays as the start left it.
        MainConnection.beginTrans();
        MainConnection.execute("INSERT INTO 初期設定 (Name) VALUES ('probe')");
        auto defaults = MainConnection.query("SELECT A,B,C,D,E,F,G FROM 初期設定 WHERE Name='probe'").first();
        MainConnection.rollbackTrans();
        for (const QString& n : added)
            QCOMPARE(MainConnection.query("SELECT A,B,C,D,E,F,G FROM 初期設定 WHERE Name=?", {n}).first(), defaults);
        MainConnection.close();
    }

    void deliveredFileIsUpgradedOnceAndThenLeftAlone() {
        fixture::TempDb tmp;
        MainConnection.open(tmp.path);
        // Without this check the test could pass on a file that already has the columns, with the
        // upgrade doing nothing.
        for (const QString& tc : kAdded) QVERIFY2(!hasColumn(tc), qPrintable(tc + " ships already"));
        MainConnection.close();

        QStringList first = ddlOfStart(tmp.path);
        QVERIFY(first.size() > 0);
        MainConnection.open(tmp.path);
        for (const QString& tc : kAdded) QVERIFY2(hasColumn(tc), qPrintable(tc));
        // Empty text is stored as empty text in every new text column; 土地CODE is a whole number.
        MainConnection.execute("INSERT INTO その他権利調査前 (CODE, 権利) VALUES (1, '')");
        QCOMPARE(MainConnection.scalar("SELECT typeof(権利) FROM その他権利調査前").toString(), QString("text"));
        // The value is given as the text '12'. SQLite turns it into a number only if the column
        // was declared with an integer type; in a TEXT column typeof would answer "text".
        MainConnection.execute("INSERT INTO 現地立会地番List (所有者住所, 土地CODE) VALUES ('', '12')");
        QCOMPARE(MainConnection.scalar("SELECT typeof(土地CODE) FROM 現地立会地番List").toString(),
                 QString("integer"));
        MainConnection.close();

        QCOMPARE(ddlOfStart(tmp.path), QStringList());  // second start: nothing to do
    }

    void olderFileGetsTheMissingIndexesOnceInOneTransaction() {
        // A file of an older version: the chosen-parcel list without an
        // index, the parcels indexed on their five area codes only.
        fixture::TempDb tmp;
        // Makes three gaps: two indexes are dropped, and the rights table is created by hand
        // without one. The narrower index on the area codes alone must not count as a replacement
        // for the lot index.
        sqlOn(tmp.path,
              "DROP INDEX 印刷選択List_parcel; DROP INDEX 筆属性調査前_lot;"
              "CREATE INDEX 筆属性調査前_area ON 筆属性調査前 (都道府県, 市・郡, 町・村, 大字, 小字);"
              "CREATE TABLE その他権利調査前 (CODE INTEGER, 権利 TEXT);");
        QStringList ran;
        // All statements are kept here, unlike in ddlOfStart(), because the places of BEGIN and
        // COMMIT matter. The connection also stays open for the query plan below.
        MainConnection.traceHook = [&](const QString& s) { ran << s; };
        StartUp(tmp.path);
        MainConnection.traceHook = nullptr;
        const QStringList created = ran.filter(QRegularExpression("^CREATE INDEX"));
        QCOMPARE(created.size(), 3);
        for (const char* name : {"\"印刷選択List_parcel\"", "\"筆属性調査前_lot\"", "\"その他権利調査前_parcel\""})
            QCOMPARE(created.filter(QString::fromUtf8(name)).size(), 1);
        // All three in one transaction, opened right before the first.
        const int first = ran.indexOf(created.first());
        // value() gives an empty string for an index outside the list, so a missing BEGIN fails
        // the check instead of crashing.
        QVERIFY(ran.value(first - 1).startsWith("BEGIN"));
        // The three statements stand at first, first + 1 and first + 2, so COMMIT at first + 3
        // proves that nothing ran between or after them. With BEGIN at 10 they are 11 to 13 and
        // COMMIT is 14.
        QCOMPARE(ran.value(first + 3), QString("COMMIT"));

        // The chosen-parcel test of the prints now seeks instead of scanning.
        QString plan;
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail text; it names an index only if
        // the planner uses it.
        for (const auto& r : MainConnection.query(
                 "EXPLAIN QUERY PLAN SELECT p.CODE FROM 筆属性調査前 p WHERE EXISTS (SELECT 1 FROM 印刷選択List s"
                 " WHERE s.地番 = p.地番 AND s.小字 = p.小字 AND s.大字 = p.大字 AND s.町・村 = p.町・村"
                 " AND s.市・郡 = p.市・郡 AND s.都道府県 = p.都道府県)"))
            plan += r.value(3).toString() + "\n";
        QVERIFY2(plan.contains("印刷選択List_parcel"), qPrintable(plan));
        MainConnection.close();

        QCOMPARE(ddlOfStart(tmp.path), QStringList());  // a second start adds nothing
    }

    void anEquivalentIndexUnderAnotherNameCounts() {
        fixture::TempDb tmp;
        // The same columns in the same order under another name. The start has to judge an index
        // by its columns; going by name it would build a second one.
        sqlOn(tmp.path,
              "DROP INDEX 印刷選択List_parcel;"
              "CREATE INDEX mine ON 印刷選択List (都道府県, 市・郡, 町・村, 大字, 小字, 地番);");
        // The other upgrade steps still run on this file, so only statements that mention this
        // table are looked at.
        QCOMPARE(ddlOfStart(tmp.path).filter("印刷選択List"), QStringList());
    }

    void halfUpgradedFileIsCompleted_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("present");   // columns the file already has
        // Listed in the order in which the start adds them, since the slot compares the lists in
        // order.
        QTest::addColumn<QStringList>("missing");   // columns of those groups the start must add
        QTest::newRow("ledger lacks only 原因")
            << "印刷用所有者別調書" << QStringList{"所有権前", "共有者前", "Grp用"} << QStringList{"原因"};
        // The first column of a group is there but the rest is not (a start
        // that stopped half-way): the rest is still added.
        QTest::newRow("sheet has the first column only")
            << "印刷用地籍調査票" << QStringList{"共有者数前"} << QStringList{"共有者名前", "共有割合", "その他の権利"};
        QTest::newRow("witness list has the second column only")
            << "現地立会地番List" << QStringList{"土地CODE"} << QStringList{"所有者住所", "所有者氏名"};
    }
    void halfUpgradedFileIsCompleted() {
        QFETCH(QString, table);
        QFETCH(QStringList, present);
        QFETCH(QStringList, missing);
        fixture::TempDb half;
        QString sql;
        for (const QString& c : present) sql += QString("ALTER TABLE %1 ADD COLUMN %2 TEXT;").arg(table, c);
        sqlOn(half.path, sql.toUtf8().constData());
        QStringList added;
        // Cut at the double quotes, ALTER TABLE "t" ADD COLUMN "c" has the table as part 1 and the
        // column as part 3. The quotes in the search keep 印刷用地籍調査票 from also matching 印刷用地籍調査票2.
        for (const QString& s : ddlOfStart(half.path))
            if (s.contains("\"" + table + "\"")) added << s.section('"', 3, 3);
        QCOMPARE(added, missing);
        MainConnection.open(half.path);
        for (const QString& tc : kAdded) QVERIFY2(hasColumn(tc), qPrintable(tc));
        MainConnection.close();
    }

    void onlyTheOutdatedSheetTableIsChanged() {
        fixture::TempDb tmp;
        sqlOn(tmp.path,
              "ALTER TABLE 印刷用地籍調査票 ADD COLUMN 共有者数前 TEXT;"
              "ALTER TABLE 印刷用地籍調査票 ADD COLUMN 共有者名前 TEXT;"
              "ALTER TABLE 印刷用地籍調査票 ADD COLUMN 共有割合 TEXT;"
              "ALTER TABLE 印刷用地籍調査票 ADD COLUMN その他の権利 TEXT;");
        QStringList ddl = ddlOfStart(tmp.path);
        QVERIFY(!ddl.join("\n").contains("\"印刷用地籍調査票\""));
        // One statement for each of the six columns that kAdded lists for this table.
        QCOMPARE(ddl.filter("\"印刷用地籍調査票2\"").size(), 6);
    }

    void failingStepLeavesCommittedWorkAndNoOpenTransaction() {
        fixture::TempDb tmp;
        // Without this table, the step that adds columns to it fails, in the middle of the
        // upgrade.
        sqlOn(tmp.path, "DROP TABLE 現地立会地番List;");
        QVERIFY_THROWS_EXCEPTION(db::DbError, StartUp(tmp.path));
        QVERIFY(!InTrans);
        // Closed and opened again, so the checks below see only what was really committed to the
        // file.
        MainConnection.close();
        MainConnection.open(tmp.path);
        QVERIFY(hasColumn("印刷用所有者別調書.原因"));                 // earlier steps stay
        QVERIFY(MainConnection.scalar("SELECT count(*) FROM 初期設定 WHERE Name='土地所有者別'").toInt() == 1);
        QVERIFY(!MainConnection.tableExists("その他権利調査前"));      // later steps never ran
        MainConnection.close();
    }

    void missingFileFailsWithoutCreatingOne() {
        // The default path is the program's folder, whatever the current directory.
        QTemporaryDir elsewhere;
        QString was = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        QString expected = QCoreApplication::applicationDirPath() + "/kolvane.db";
        // A database lying beside the test program would make the start succeed, so its absence is
        // checked first.
        QVERIFY(!QFile::exists(expected));
        try {
            StartUp();
            QFAIL("opened a missing file");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number, int(db::ErrFileMissing));
        }
        // Restored before the temporary directory is removed at the end of the slot, and for the
        // slots that follow.
        QDir::setCurrent(was);
        // DbPath holds the path that was tried even though opening it failed.
        QCOMPARE(DbPath, expected);
        QVERIFY(!QFile::exists(expected));
        QVERIFY(!MainConnection.isOpen());
    }

    void lockedFileFailsWithMessageInsteadOfHanging() {
        fixture::TempDb tmp;
        sqlite3* other = nullptr;
        sqlite3_open_v2(tmp.path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        // The second connection holds the lock until the ROLLBACK below, so waiting cannot help
        // StartUp().
        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        QElapsedTimer t;
        t.start();
        try {
            StartUp(tmp.path);
            QFAIL("opened a locked file");
        } catch (const db::DbError& e) {
            // SQLite may report an extended code with the basic one in its low byte: 261 & 0xff is
            // 5, SQLITE_BUSY.
            QCOMPARE(e.number & 0xff, SQLITE_BUSY);
            QVERIFY(!e.description.isEmpty());
        }
        // Leaves room for a limited wait on the lock, but not for an endless one.
        QVERIFY(t.elapsed() < 20000);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY(!MainConnection.isOpen());
    }

    void notADatabaseFails() {
        QTemporaryDir d;
        QString p = d.filePath("kolvane.db");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        // The file must have content without a SQLite header: SQLite accepts an empty file as a
        // new, empty database.
        f.write(QByteArray(4096, 'x'));
        f.close();
        QVERIFY_THROWS_EXCEPTION(db::DbError, StartUp(p));
        QCOMPARE(QFileInfo(p).size(), 4096);  // never truncated
    }

    void guardedTransactionRollsBackOnTheErrorPath() {
        fixture::StartedDb db;
        try {
            GuardedTransaction([] {
                // This statement succeeds and the next one fails, so there is real work for the
                // rollback to undo.
                MainConnection.execute("DELETE FROM 初期設定");
                MainConnection.execute("INSERT INTO nowhere VALUES (1)");
            });
            QFAIL("no error");
        } catch (const db::DbError&) {
            QVERIFY(InTrans);  // the handler sees the flag set
            // GuardedTransaction() passes the error on with the transaction still open; ending it
            // is up to the handler.
            RollbackIfInTrans();
        }
        QVERIFY(!InTrans);
        // Rows can be found here only if the DELETE was undone.
        QVERIFY(MainConnection.scalar("SELECT count(*) FROM 初期設定").toInt() > 0);
    }
};

// No windows are needed, so this main creates just a QCoreApplication, which applicationDirPath()
// also relies on.
QTEST_GUILESS_MAIN(TestStartUp)
#include "test_startup.moc"
