// The database layer: snapshot, write-through, searching, and transactions.
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

using db::Connection;
using db::DbError;
using db::LockType;
using db::Recordset;

// Each test runs against its own small table of three rows, which init builds and cleanup lets go.
// Recordsets are locals of the test methods, so they are gone before cleanup closes the connection
// they were built on.
class TestRecordset : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Connection conn;

    // Builds the file through the raw SQLite handle, so the starting data does not depend on the
    // layer under test. Rowid order gives S as c, a, b, which differs from the order by N or by S;
    // a wrong sort therefore shows.
    void makeFile(const QString& path) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(h,
                     "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, N INTEGER, S TEXT, M TEXT);"
                     "INSERT INTO t (N,S,M) VALUES (3,'c','x'),(1,'a',NULL),(2,'b','');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }

private slots:
    void init() {
        QString p = dir.filePath(QStringLiteral("t%1.db").arg(QDateTime::currentMSecsSinceEpoch()));
        makeFile(p);
        conn.open(p);
    }
    void cleanup() { conn.close(); }

    void snapshotReadsInRowidOrder() {
        Recordset rs(conn, QStringLiteral("t"), LockType::ReadOnly);
        QCOMPARE(rs.recordCount(), 3);
        QStringList s;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) s << rs.value("S").toString();
        QCOMPARE(s, QStringList({"c", "a", "b"}));
        // Null and "" stay apart.
        rs.moveFirst();
        // The second row holds a Null in M, the third an empty text. Only isValid() tells them
        // apart, since toString() gives an empty string for both.
        rs.moveNext();
        QVERIFY(!rs.value("M").isValid());
        rs.moveNext();
        QVERIFY(rs.value("M").isValid());
        QCOMPARE(rs.value("M").toString(), QString(""));
        rs.moveNext();
        QVERIFY(rs.eof());
        QCOMPARE(rs.absolutePosition(), -1);
    }

    void addNewWritesThroughAndReadsBackAutonumber() {
        Recordset rs(conn, QStringLiteral("t"));
        rs.addNew();
        // N ends as Null because it is a number column, while the same empty text in S is stored
        // as it is. The check below asks typeof(N), so the engine itself confirms the Null.
        rs.setValue("N", QString(""));      // empty text into a number: Null
        rs.setValue("S", QString(""));      // empty text stays empty text
        rs.setValue("M", QStringLiteral("0012"));  // a text stays a text
        rs.update();
        QCOMPARE(rs.lastInsertId(), 4);
        QCOMPARE(rs.value("ID").toLongLong(), 4);
        QCOMPARE(rs.recordCount(), 4);
        auto row = conn.query("SELECT N, S, M, typeof(N) FROM t WHERE ID=4").first();
        QCOMPARE(row[3].toString(), QString("null"));
        QCOMPARE(row[1].toString(), QString(""));
        QVERIFY(row[1].isValid());
        QCOMPARE(row[2].toString(), QString("0012"));
        // A second snapshot sees the same.
        Recordset again(conn, QStringLiteral("SELECT M FROM t WHERE ID=4"), LockType::ReadOnly);
        QCOMPARE(again.value("M").toString(), QString("0012"));
    }

    void editWrittenOnUpdateAndOnMove() {
        // N>=2 keeps b (2) and c (3), in that order, and the recordset stands on b without a
        // moveFirst. After the move it stands on c, whose edit is then dropped by cancelUpdate.
        Recordset rs(conn, QStringLiteral("SELECT ID, S FROM t WHERE N>=2 ORDER BY N"));
        QVERIFY(rs.updatable());
        QCOMPARE(rs.value("S").toString(), QString("b"));
        rs.setValue("S", QStringLiteral("B"));
        QCOMPARE(rs.editMode(), db::EditMode::InProgress);
        rs.moveNext();  // moving writes the pending edit
        QCOMPARE(conn.scalar("SELECT S FROM t WHERE N=2").toString(), QString("B"));
        rs.setValue("S", QStringLiteral("C"));
        rs.cancelUpdate();
        QCOMPARE(rs.value("S").toString(), QString("c"));
        QCOMPARE(conn.scalar("SELECT S FROM t WHERE N=3").toString(), QString("c"));
    }

    void deleteThenMoveNextLandsOnFollowingRow() {
        Recordset rs(conn, QStringLiteral("t"));
        rs.moveFirst();
        rs.deleteCurrent();
        // After the delete, moveNext must give the row that followed the deleted one: a. Landing
        // on b would mean a row had been skipped.
        rs.moveNext();
        QCOMPARE(rs.value("S").toString(), QString("a"));
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(conn.scalar("SELECT count(*) FROM t").toInt(), 2);
    }

    void findFilterSortRequery() {
        Recordset rs(conn, QStringLiteral("t"));
        QVERIFY(rs.find("S='a'"));
        QCOMPARE(rs.value("N").toInt(), 1);
        QVERIFY(!rs.find("S='zz'"));
        QVERIFY(rs.eof());
        rs.moveFirst();
        QVERIFY(rs.find("N = 2"));
        QVERIFY(!rs.find("N=2", 1));  // skip the current row
        rs.moveFirst();
        QVERIFY(rs.find("M=Null"));
        QCOMPARE(rs.value("S").toString(), QString("a"));

        // AND binds tighter than OR: b passes the first half and a passes by N=1, which makes two
        // rows. Grouped the other way, only b would be left.
        rs.setFilter("N>1 AND S<>'c' OR N=1");
        QCOMPARE(rs.recordCount(), 2);
        rs.setFilter(QString());
        QCOMPARE(rs.recordCount(), 3);

        rs.setSort("N DESC");
        rs.moveFirst();
        QCOMPARE(rs.value("N").toInt(), 3);
        rs.setSort("S");
        rs.moveFirst();
        QCOMPARE(rs.value("S").toString(), QString("a"));

        // This insert goes round the recordset, so its snapshot stays at 3 rows until requery. The
        // new S of "0" sorts before "a", which shows that the sort by S was applied again.
        conn.execute("INSERT INTO t (N,S) VALUES (?,?)", {0, QStringLiteral("0")});
        QCOMPARE(rs.recordCount(), 3);
        rs.requery();
        QCOMPARE(rs.recordCount(), 4);
        QCOMPARE(rs.value("S").toString(), QString("0"));  // sort kept

        QVERIFY_THROWS_EXCEPTION(DbError, rs.find("S=="));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.setFilter("Nope=1"));
        QCOMPARE(rs.recordCount(), 4);  // a bad filter leaves the old one
    }

    void readOnlyAndJoinedSourcesRefuseWrites() {
        Recordset ro(conn, QStringLiteral("t"), LockType::ReadOnly);
        QVERIFY_THROWS_EXCEPTION(DbError, ro.addNew());
        Recordset joined(conn, QStringLiteral("SELECT a.S FROM t a JOIN t b ON a.ID=b.ID"));
        QVERIFY(!joined.updatable());
        QCOMPARE(joined.recordCount(), 3);
    }

    void jetTextRulesAndParameters() {
        // The bound text is compared as a plain value, so it matches no row and the table
        // survives.
        QCOMPARE(conn.execute("DELETE * FROM t WHERE S=?", {QStringLiteral("a'; DROP TABLE t; --")}), 0);
        QCOMPARE(conn.execute("delete * from t WHERE N=?", {1}), 1);
        QCOMPARE(conn.scalar("SELECT count(*) FROM t").toInt(), 2);
        // 12*100 + 3 + 0 = 1203: a lot number without a hyphen has branch 0.
        QCOMPARE(conn.scalar("SELECT LotMain('12-3')*100 + LotBranch('12-3') + LotBranch('7')").toInt(), 1203);
    }

    void transactionsAreNeverNested() {
        conn.beginTrans();
        try {
            conn.beginTrans();
            QFAIL("nested begin accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.number, int(db::ErrNestedTransaction));
        }
        // The refused second begin must leave the first transaction open; otherwise this delete
        // would be final and the rollback could not bring back the 3 rows.
        conn.execute("DELETE FROM t");
        conn.rollbackTrans();
        QCOMPARE(conn.scalar("SELECT count(*) FROM t").toInt(), 3);
        QVERIFY_THROWS_EXCEPTION(DbError, conn.commitTrans());
    }

    void errorsCarryEngineNumberAndText() {
        try {
            conn.execute("INSERT INTO nowhere VALUES (1)");
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.number, SQLITE_ERROR);
            QVERIFY(e.description.contains("nowhere"));
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "test_recordset.moc"
