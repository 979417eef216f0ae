// The connection keeps the statements it ran compiled: a kept statement
// still sees a schema changed since, holds no lock between runs and is as
// good as new after a failed run.
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include "platform/db/Database.h"

using db::Connection;

namespace {
void exec(sqlite3* h, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) qFatal("%s", err);
}
}  // namespace

class TestStatementCache : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
    Connection conn;
    sqlite3* other = nullptr;

private slots:
    void init() {
        path = dir.filePath(QStringLiteral("s%1.db").arg(QDateTime::currentMSecsSinceEpoch()));
        sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        exec(other, "CREATE TABLE t (A INTEGER UNIQUE, B TEXT); INSERT INTO t VALUES (1, 'x'), (2, 'y');");
        conn.open(path, 200);
    }
    void cleanup() {
        conn.close();
        sqlite3_close(other);
    }

    void aKeptStatementSeesTheSchemaChangedSince() {
        QStringList cols;
        QCOMPARE(conn.query("SELECT * FROM t ORDER BY A", {}, &cols).size(), 2);
        QCOMPARE(cols, QStringList({"A", "B"}));
        exec(other, "ALTER TABLE t ADD COLUMN C TEXT DEFAULT 'z'");
        const auto rows = conn.query("SELECT * FROM t ORDER BY A", {}, &cols);
        QCOMPARE(cols, QStringList({"A", "B", "C"}));
        QCOMPARE(rows.first().value(2).toString(), QString("z"));
        conn.execute("ALTER TABLE t ADD COLUMN D TEXT");   // and through the connection itself
        QCOMPARE(conn.query("SELECT * FROM t ORDER BY A", {}, &cols).first().size(), 4);
    }

    void eachRunHasItsOwnValues() {
        for (int a = 3; a <= 40; ++a) conn.execute("INSERT INTO t (A, B) VALUES (?, ?)", {a, QString::number(a)});
        QCOMPARE(conn.scalar("SELECT B FROM t WHERE A = ?", {17}).toString(), QString("17"));
        QVERIFY(conn.scalar("SELECT B FROM t WHERE A = ?", {99}).isNull());
        QCOMPARE(conn.scalar("SELECT count(*) FROM t").toInt(), 40);
    }

    void aFailedRunLeavesNoLockAndTheNextRunWorks() {
        QVERIFY_THROWS_EXCEPTION(db::DbError, conn.execute("INSERT INTO t (A, B) VALUES (?, ?)", {1, "dup"}));
        conn.execute("INSERT INTO t (A, B) VALUES (?, ?)", {5, "ok"});
        // A query read part-way or to its end holds no read lock afterwards.
        QCOMPARE(conn.query("SELECT A FROM t ORDER BY A").size(), 3);
        exec(other, "BEGIN EXCLUSIVE; DELETE FROM t WHERE A = 5; COMMIT;");
        QCOMPARE(conn.scalar("SELECT count(*) FROM t").toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestStatementCache)
#include "test_statementcache.moc"
