// One program per database, the start-up's refusals, the exit through every
// window's own closing, the mode of the delivered database and `make clean`.
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Application.h"
#include "app/MainF.h"
#include "app/StartUp.h"
#include "masters/MstEdit1.h"
#include "masters/MstEdit4.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/DbLock.h"
#include "services/Module1.h"
#include "support/Fixture.h"

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the start-up as the program does; true when the menu would show.
bool startProgram(const QString& path) {
    return RunStartUp([&path] { StartUp(path); });
}

// A lock file left by a program that was killed while it held it.
void leaveLockOfKilledProgram(const QString& dbPath) {
    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(DbLockPath(dbPath));
        lock.lock();
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    QVERIFY(WIFSIGNALED(status));
    QVERIFY(QFile::exists(DbLockPath(dbPath)));
}

// Gives up a lock the start-up took before the folder it lies in goes.
struct LockReleaser {
    ~LockReleaser() { ReleaseDbLock(); }
};

int fileMode(const QString& path) {
    struct stat st;
    return stat(path.toUtf8().constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

}  // namespace

class TestDataSafety : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
    }
    void cleanup() {
        RollbackIfInTrans();
        MainConnection.close();
        ReleaseDbLock();
    }

    void aSecondProgramIsRefusedAndWritesNothing() {
        fixture::TempDb tmp;
        QLockFile first(DbLockPath(tmp.path));   // the program already running
        QVERIFY(first.tryLock(0));
        const QByteArray before = contents(tmp.path);
        QVERIFY(!startProgram(tmp.path));
        QVERIFY(!MainConnection.isOpen());
        QCOMPARE(contents(tmp.path), before);   // not even the seeding
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const ui::MsgCall m = ui::seam().msgLog[0];
        QVERIFY(m.text.startsWith("このデータベースは他の Kolvane で使用中です。"));
        QVERIFY(m.text.contains("コンピュータ名：" + QSysInfo::machineHostName()));
        QVERIFY(m.text.contains("プロセス番号：" + QString::number(QCoreApplication::applicationPid())));
        QVERIFY(!m.text.contains("削除"));   // same computer: nothing to delete by hand
        QCOMPARE(m.icon(), int(ui::Exclamation));
        QCOMPARE(m.title, QString("起動エラー"));
        // Once the first program has ended, the start goes through.
        first.unlock();
        fixture::resetSeam();
        QVERIFY(startProgram(tmp.path));
        QVERIFY(QFile::exists(DbLockPath(tmp.path)));
        QVERIFY(ui::seam().msgLog.isEmpty());
    }

    void aLockOfAKilledProgramIsTakenOver() {
        fixture::TempDb tmp;
        leaveLockOfKilledProgram(tmp.path);
        QVERIFY(startProgram(tmp.path));
        QVERIFY(ui::seam().msgLog.isEmpty());
        QVERIFY(MainConnection.isOpen());
        qint64 pid = 0;
        QLockFile probe(DbLockPath(tmp.path));
        QVERIFY(probe.getLockInfo(&pid, nullptr, nullptr));
        QCOMPARE(pid, QCoreApplication::applicationPid());
    }

    void aLockFromAnotherComputerIsNeverBroken() {
        fixture::TempDb tmp;
        leaveLockOfKilledProgram(tmp.path);   // dead here, but written as if by another computer
        const QString lockPath = DbLockPath(tmp.path);
        QList<QByteArray> lines = contents(lockPath).split('\n');
        // pid, program, computer name, then the computer's and its boot's ids.
        QVERIFY(lines.size() >= 5);
        lines[2] = "survey-pc2";
        lines[3] = "4f1c2a0b9d8e7f6a5b4c3d2e1f0a9b8c";
        lines[4] = "0b7d1e2f-3a4b-4c5d-8e9f-a0b1c2d3e4f5";
        {
            QFile f(lockPath);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lines.join('\n'));
        }
        const QByteArray lock = contents(lockPath);
        QVERIFY(!startProgram(tmp.path));
        QCOMPARE(contents(lockPath), lock);
        const QString text = ui::seam().msgLog.value(0).text;
        QVERIFY(text.startsWith("このデータベースは他の Kolvane で使用中です。"));
        QVERIFY(text.contains("コンピュータ名：survey-pc2"));
        QVERIFY(text.contains("Kolvane が動いていないときは"));
        QVERIFY(text.contains(lockPath));
        QVERIFY(text.contains("削除"));
    }

    void filesThatAreNoKolvaneDatabase_data() {
        QTest::addColumn<QByteArray>("make");   // SQL for another program's database; empty: a 0-byte file
        QTest::addColumn<QString>("cause");
        QTest::newRow("0-byte file") << QByteArray() << "このファイルは Kolvane のデータベースではありません。";
        QTest::newRow("another program's database")
            << QByteArray("CREATE TABLE notes (id INTEGER, body TEXT);")
            << "このファイルは Kolvane のデータベースではありません。";
        QTest::newRow("not a database at all") << QByteArray("#text")
                                               << "データベースファイルが壊れているか、データベースではありません。";
    }
    void filesThatAreNoKolvaneDatabase() {
        QFETCH(QByteArray, make);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        LockReleaser release;
        const QString path = dir.filePath("kolvane.db");
        if (make.startsWith('#')) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            if (!make.isEmpty()) {
                sqlite3* h = nullptr;
                sqlite3_open(path.toUtf8().constData(), &h);
                sqlite3_exec(h, make.constData(), nullptr, nullptr, nullptr);
                sqlite3_close(h);
            }
        }
        const QByteArray before = contents(path);
        QVERIFY(!startProgram(path));
        QCOMPARE(contents(path), before);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const QStringList lines = ui::seam().msgLog[0].text.split('\n');
        QCOMPARE(lines.value(2), cause);
        QVERIFY(lines.value(3).startsWith("エラー番号："));
        QCOMPARE(ui::seam().msgLog[0].title, QString("起動エラー"));
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Critical));
    }

    // The engine opens a file its user cannot write for reading only; the
    // start-up says so at once. Opened read-only on purpose here, since the
    // tests may run as root, whom no file mode stops.
    void aReadOnlyDatabaseIsRefused() {
        fixture::TempDb tmp;
        MainConnection.open(tmp.path, 10000, true);
        QVERIFY(MainConnection.isReadOnly());
        try {
            CheckDatabaseUsable();
            QFAIL("a read-only database passed");
        } catch (const db::DbError& e) {
            QCOMPARE(db::errorText(e).section('\n', 0, 0),
                     QString("データベースに書き込めません（ファイルまたはフォルダが読み取り専用です）。"));
            QVERIFY(db::errorText(e).section('\n', 1).startsWith("エラー番号：8（"));
        }
        MainConnection.close();
        MainConnection.open(tmp.path);
        QVERIFY(!MainConnection.isReadOnly());
        CheckDatabaseUsable();   // a file only its owner can write is fine
    }

    // The whole start-up as a user who may not write the file.
    void aWriteProtectedFileGivesItsMessageAtStartUp() {
        fixture::TempDb tmp;
        QVERIFY(QFile::setPermissions(tmp.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(tmp.folder(), QFile::Permissions(0x7777)));
        const pid_t child = fork();
        if (child == 0) {
            // As root, become a user whom the mode stops.
            if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
            if (access(tmp.path.toUtf8().constData(), W_OK) == 0) _exit(3);
            fixture::answerMessages(ui::OK);
            const bool started = startProgram(tmp.path);
            const QString text = ui::seam().msgLog.value(0).text;
            _exit(!started && text.contains("データベースに書き込めません") ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 3) QSKIP("no user here whom the file mode stops");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // Every transaction of the program, the print steps' fills among them,
    // asks when another program holds the database as it begins.
    void aBusyTransactionIsAskedAbout_data() {
        QTest::addColumn<bool>("retry");
        QTest::newRow("retry") << true;
        QTest::newRow("cancel") << false;
    }
    void aBusyTransactionIsAskedAbout() {
        QFETCH(bool, retry);
        fixture::StartedDb db;
        MainConnection.open(db.path, 200);
        sqlite3* other = nullptr;
        sqlite3_open(db.path.toUtf8().constData(), &other);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        ui::seam().msgBox = [&](const ui::MsgCall&) {
            if (!retry) return int(ui::Cancel);
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            return int(ui::Retry);
        };
        int runs = 0;
        bool failed = false;
        try {
            GuardedTransaction([&] {
                ++runs;
                MainConnection.execute("DELETE FROM 印刷選択List");
                MainConnection.execute("INSERT INTO 印刷選択List (都道府県) VALUES (9)");
            });
        } catch (const db::DbError& e) {
            failed = true;
            QVERIFY(db::isBusyError(e.number));
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(fixture::messages(), QStringList{"データベースが他のプログラムで使用中です。\n再試行しますか？"});
        QCOMPARE(ui::seam().msgLog[0].buttons(), int(ui::RetryCancel));
        QCOMPARE(failed, !retry);
        QCOMPARE(runs, retry ? 1 : 0);
        QVERIFY(!InTrans);
        QVERIFY(!MainConnection.inTransaction());
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 印刷選択List WHERE 都道府県=9").toInt(), retry ? 1 : 0);
    }

    void causesInWords_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("cause");
        QTest::newRow("busy") << SQLITE_BUSY << "データベースが他のプログラムで使用中です。";
        QTest::newRow("locked, extended") << (SQLITE_LOCKED | (1 << 8)) << "データベースが他のプログラムで使用中です。";
        QTest::newRow("disk full") << SQLITE_FULL << "ディスクの空き容量が足りません。";
        QTest::newRow("read-only folder") << (SQLITE_READONLY | (6 << 8))
                                          << "データベースに書き込めません（ファイルまたはフォルダが読み取り専用です）。";
        QTest::newRow("corrupt") << SQLITE_CORRUPT << "データベースファイルが壊れているか、データベースではありません。";
        QTest::newRow("not a database") << SQLITE_NOTADB
                                        << "データベースファイルが壊れているか、データベースではありません。";
    }
    void causesInWords() {
        QFETCH(int, number);
        QFETCH(QString, cause);
        const QString text = db::errorText(number, QString::fromUtf8(sqlite3_errstr(number)));
        QCOMPARE(text.section('\n', 0, 0), cause);
        QCOMPARE(text.section('\n', 1), QStringLiteral("エラー番号：%1（%2）").arg(number).arg(sqlite3_errstr(number)));
    }

    // "システムを終了しますか ?" Yes closes each editor as its "終了" does.
    void exitRunsTheMasterEditorsClosingWork() {
        fixture::StartedDb db;
        SetAppFolder(db.folder());
        MainConnection.executeScript(
            "INSERT INTO 都道府県マスタ (CODE,都道府県名) VALUES (1,'北海道'),(2,'青森県');"
            "INSERT INTO 市・郡マスタ (TCD,CODE,市・郡名) VALUES (2,1,'青森市');"
            "INSERT INTO 地目マスタ (CODE,地目名,Nm) VALUES ('01','田',1);"
            "UPDATE 初期設定 SET A=-1,B=-1,C=-1,D=-1 WHERE Name='市・郡マスタ';");
        int ended = -1;
        MainF::endApplication = [&](int s) { ended = s; };
        fixture::answerMessages(ui::Yes);

        MstEdit1& flat = MstEdit1::instance();
        flat.OpenL("変更理由マスタ");
        flat.CmdAdd_Click();   // a row without a code
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 変更理由マスタ WHERE CODE IS NULL").toInt(), 1);
        MstEdit4& address = MstEdit4::instance();
        address.OpenL("市・郡マスタ");
        address.CbT->setListIndex(1);   // 青森県
        address.CmdAdd_Click();
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 市・郡マスタ WHERE CODE IS NULL").toInt(), 1);
        // A code "終了" refuses (青森市 has it), still in its row: the user is
        // told, the exit stops with the window open; the next exit goes on.
        const int c = address.DBGrid->columnIndex("CODE");
        address.DBGrid->setCol(c);
        QVERIFY(address.DBGrid->typeCell(c, "1"));

        fixture::resetSeam();
        fixture::answerMessages(ui::Yes);
        MainF::instance().CSCmdBtn1_Click();
        QCOMPARE(ended, -1);
        QVERIFY(address.isLoaded());
        MainF::instance().CSCmdBtn1_Click();
        QCOMPARE(ended, 0);
        QVERIFY(!flat.isLoaded());
        QVERIFY(!address.isLoaded());
        QVERIFY(fixture::messages().contains(" CODE が重複しています\nもう一度入力をして下さい"));
        QVERIFY(!QFile::exists(DbLockPath(db.path)));   // the lock goes with the program

        MainConnection.open(db.path);
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 変更理由マスタ WHERE CODE IS NULL").toInt(), 0);
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 市・郡マスタ WHERE CODE IS NULL").toInt(), 0);
        QCOMPARE(MainConnection.scalar("SELECT A FROM 初期設定 WHERE Name='市・郡マスタ'").toInt(), 2);
        SetAppFolder(QString());
        MainF::endApplication = [](int) {};
    }

    void theDeliveredDatabaseIsTheOwnersOnly() {
        QTemporaryDir dir;
        LockReleaser release;
        const QString path = dir.filePath("kolvane.db");
        const mode_t old = umask(022);
        const QStringList sql = QStringLiteral(KOLVANE_SQL).split('|');
        QCOMPARE(QProcess::execute(KOLVANE_MAKEDB, QStringList{path} + sql), 0);
        QCOMPARE(fileMode(path), 0600);
        // An existing file keeps its contents and its mode, whatever it is.
        const QString other = dir.filePath("other.db");
        QFile(other).open(QIODevice::WriteOnly);
        QVERIFY(chmod(other.toUtf8().constData(), 0640) == 0);
        QCOMPARE(QProcess::execute(KOLVANE_MAKEDB, QStringList{other} + sql), 0);
        QCOMPARE(fileMode(other), 0640);
        QCOMPARE(QFileInfo(other).size(), 0);
        umask(old);
        // The program's own work keeps the mode too (its journal included).
        StartUp(path);
        GuardedTransaction([] { MainConnection.execute("UPDATE 初期設定 SET A=A"); });
        MainConnection.close();
        QCOMPARE(fileMode(path), 0600);
    }

    void makeCleanKeepsTheDatabase() {
        QTemporaryDir build;
        for (const char* name : {"kolvane.db", "kolvane.db-journal", "kolvane", "build.ninja", "sub/x.o"}) {
            const QString p = build.filePath(QString::fromUtf8(name));
            QDir().mkpath(QFileInfo(p).path());
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
        QProcess make;
        make.setWorkingDirectory(KOLVANE_SOURCE_DIR);
        make.start("make", {"-s", "clean", "BUILD=" + build.path()});
        QVERIFY(make.waitForFinished());
        QCOMPARE(make.exitCode(), 0);
        QCOMPARE(QDir(build.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"kolvane.db", "kolvane.db-journal"}));
        QCOMPARE(contents(build.filePath("kolvane.db")), QByteArray("kolvane.db"));
    }
};

QTEST_MAIN(TestDataSafety)
#include "test_datasafety.moc"
