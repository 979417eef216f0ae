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
#include "app/MainMenu.h"
#include "app/StartUp.h"
#include "masters/AddressMasterEditor.h"
#include "masters/FlatMasterEditor.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/DbLock.h"
#include "services/Session.h"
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
        QVERIFY(m.text.endsWith(QString("\n\nコンピュータ %1 で動いている Kolvane（プロセス番号 %2）を終了してから、"
                                        "もう一度起動して下さい。")
                                    .arg(QSysInfo::machineHostName())
                                    .arg(QCoreApplication::applicationPid())));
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

    // A holder on another computer is never taken over by itself: nothing
    // here can tell whether it still runs. The user is asked; only "はい"
    // takes the database over.
    void aLockFromAnotherComputerIsTakenOverOnlyWhenTheUserSaysSo_data() {
        QTest::addColumn<QString>("where");   // what names the other computer
        QTest::addColumn<int>("answer");
        for (const char* w : {"lock file", "record"})
            for (int a : {int(ui::No), int(ui::Yes)})
                QTest::newRow(qPrintable(QString("%1, %2").arg(w, a == ui::Yes ? "yes" : "no"))) << QString(w) << a;
    }
    void aLockFromAnotherComputerIsTakenOverOnlyWhenTheUserSaysSo() {
        QFETCH(QString, where);
        QFETCH(int, answer);
        fixture::TempDb tmp;
        const QString lockPath = DbLockPath(tmp.path);
        if (where == "lock file") {
            leaveLockOfKilledProgram(tmp.path);   // dead here, but written as if by another computer
            QList<QByteArray> lines = contents(lockPath).split('\n');
            // pid, program, computer name, then the computer's and its boot's ids.
            QVERIFY(lines.size() >= 5);
            lines[2] = "survey-pc2";
            lines[3] = "4f1c2a0b9d8e7f6a5b4c3d2e1f0a9b8c";
            lines[4] = "0b7d1e2f-3a4b-4c5d-8e9f-a0b1c2d3e4f5";
            QFile f(lockPath);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lines.join('\n'));
        } else {
            QVERIFY(startProgram(tmp.path));
            MainConnection.execute(QString("UPDATE %1 SET コンピュータ名='survey-pc2', 識別='theirs'").arg(DbHolderTable));
            MainConnection.close();
            ReleaseDbLock();
            QVERIFY(!QFile::exists(lockPath));
        }
        const QByteArray lock = contents(lockPath);
        fixture::answerMessages(answer);
        QCOMPARE(startProgram(tmp.path), answer == ui::Yes);
        QCOMPARE(ui::seam().msgLog.size(), 1);   // the question only
        const ui::MsgCall q = ui::seam().msgLog.value(0);
        QVERIFY(q.text.startsWith("このデータベースは他のコンピュータの Kolvane で使用中です。"));
        QVERIFY(q.text.contains("コンピュータ名：survey-pc2"));
        QVERIFY(q.text.contains("コンピュータ survey-pc2 で Kolvane が動いていないときに限り「はい」を押して下さい。"));
        QCOMPARE(q.buttons(), int(ui::YesNo));
        QCOMPARE(q.defaultButton(), int(ui::DefaultButton2));
        QCOMPARE(q.title, QString("起動エラー"));
        if (answer == ui::Yes) {
            QCOMPARE(MainConnection.scalar(QString("SELECT group_concat(コンピュータ名 || '/' || 識別) FROM %1")
                                               .arg(DbHolderTable))
                         .toString(),
                     QSysInfo::machineHostName() + "/" + DbHolderToken());
        } else {
            QVERIFY(!MainConnection.isOpen());
            QCOMPARE(contents(lockPath), lock);
        }
    }

    // The lock follows the file: a second program that reaches it through a
    // symlink, a hard link, another folder, or after the lock file was
    // deleted or emptied, is refused while the first one runs.
    void aSecondProgramOnTheSameFileIsRefusedWhateverThePath_data() {
        QTest::addColumn<QString>("way");
        for (const char* w : {"symlink", "hard link", "lock file deleted", "lock file emptied"})
            QTest::newRow(w) << QString(w);
    }
    void aSecondProgramOnTheSameFileIsRefusedWhateverThePath() {
        QFETCH(QString, way);
        fixture::TempDb tmp;
        QTemporaryDir second;
        QString path = tmp.path;
        if (way == "symlink") {
            path = second.filePath("kolvane.db");
            QVERIFY(QFile::link(tmp.path, path));
        } else if (way == "hard link") {
            path = second.filePath("kolvane.db");
            QCOMPARE(::link(tmp.path.toUtf8().constData(), path.toUtf8().constData()), 0);
        }
        // The first program runs in a child until told to end.
        int toChild[2], fromChild[2];
        QVERIFY(pipe(toChild) == 0 && pipe(fromChild) == 0);
        const pid_t child = fork();
        if (child == 0) {
            fixture::answerMessages(ui::OK);
            const char started = startProgram(tmp.path) ? 'y' : 'n';
            (void)!write(fromChild[1], &started, 1);
            char c;
            (void)!read(toChild[0], &c, 1);
            ReleaseDbLock();
            MainConnection.close();
            _exit(0);
        }
        char started = 0;
        QCOMPARE(read(fromChild[0], &started, 1), ssize_t(1));
        QCOMPARE(started, 'y');
        if (way == "lock file deleted") QVERIFY(QFile::remove(DbLockPath(tmp.path)));
        if (way == "lock file emptied") QVERIFY(QFile(DbLockPath(tmp.path)).open(QIODevice::WriteOnly | QIODevice::Truncate));
        const bool secondStarted = startProgram(path);
        const QStringList shown = fixture::messages();
        (void)!write(toChild[1], "x", 1);
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(!secondStarted);
        QVERIFY(!MainConnection.isOpen());
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith("このデータベースは他の Kolvane で使用中です。"));
        QVERIFY(shown[0].contains("プロセス番号：" + QString::number(child)));
        if (way == "lock file emptied") {
            QVERIFY(shown[0].contains(DbLockPath(tmp.path)));
            QVERIFY(shown[0].contains("その Kolvane を終了してから、このファイルを削除して起動して下さい。"));
        }
        // Once the first program has ended, its record is gone and the
        // second start goes through.
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        QVERIFY(startProgram(path));
        QVERIFY(ui::seam().msgLog.isEmpty());
        MainConnection.close();
        ReleaseDbLock();   // before the second folder goes
    }

    // A lock file that says nothing (empty, or not a lock file), left where
    // no program holds the database, is stale.
    void anUnreadableLockFileOfNoProgramIsStale_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("0 bytes") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock\n");
    }
    void anUnreadableLockFileOfNoProgramIsStale() {
        QFETCH(QByteArray, content);
        fixture::TempDb tmp;
        {
            QFile f(DbLockPath(tmp.path));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QVERIFY(startProgram(tmp.path));
        QVERIFY(ui::seam().msgLog.isEmpty());
        qint64 pid = 0;
        QLockFile probe(DbLockPath(tmp.path));
        QVERIFY(probe.getLockInfo(&pid, nullptr, nullptr));
        QCOMPARE(pid, QCoreApplication::applicationPid());
    }

    // A record of a program killed on this computer, or one that came with a
    // copy of the file, is taken over.
    void aRecordOfNoRunningProgramIsTakenOver_data() {
        QTest::addColumn<QString>("set");
        QTest::newRow("killed") << "プロセス番号=999999, 識別='old'";
        QTest::newRow("before a restart") << "起動ID='another-boot', 識別='old'";
        QTest::newRow("copied file") << "ファイル='1:2', 識別='old'";
    }
    void aRecordOfNoRunningProgramIsTakenOver() {
        QFETCH(QString, set);
        fixture::TempDb tmp;
        QVERIFY(startProgram(tmp.path));
        MainConnection.execute(QString("UPDATE %1 SET %2").arg(DbHolderTable, set));
        MainConnection.close();
        ReleaseDbLock();
        QVERIFY(startProgram(tmp.path));
        QVERIFY(ui::seam().msgLog.isEmpty());
        QCOMPARE(MainConnection.scalar(QString("SELECT group_concat(識別) FROM %1").arg(DbHolderTable)).toString(),
                 DbHolderToken());
    }

    // After a crash the old process number may belong to another live
    // process, even one of the same name (another survey's Kolvane): a
    // holder whose start time is not that process's is stale, and taken
    // over quietly; the process that really holds it is refused.
    void aReusedProcessNumberIsNoHolder_data() {
        QTest::addColumn<QString>("where");   // what names the process
        QTest::addColumn<int>("startedAgo");  // seconds before the process started; 0: its own start
        QTest::addColumn<int>("clockSet");    // seconds the clock was set back since the record
        QTest::newRow("record, reused") << "record" << 3600 << 0;
        QTest::newRow("record of an older version, reused") << "old record" << 3600 << 0;
        QTest::newRow("lock file, reused") << "lock file" << 3600 << 0;
        QTest::newRow("record, the process itself") << "record" << 0 << 0;
        QTest::newRow("record, the process itself, clock set since") << "record" << 0 << 7200;
        QTest::newRow("lock file, the process itself") << "lock file" << 0 << 0;
    }
    void aReusedProcessNumberIsNoHolder() {
        QFETCH(QString, where);
        QFETCH(int, startedAgo);
        QFETCH(int, clockSet);
        fixture::TempDb tmp;
        QVERIFY(startProgram(tmp.path));
        MainConnection.close();
        ReleaseDbLock();
        // A live process of this program's name: a child waiting to be ended.
        const pid_t child = fork();
        if (child == 0)
            for (;;) pause();
        struct Ender {
            pid_t pid;
            ~Ender() {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        } ender{child};
        QTest::qWait(50);
        QFile stat(QString("/proc/%1/stat").arg(child));
        QVERIFY(stat.open(QIODevice::ReadOnly));
        const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
        QFile procStat("/proc/stat");
        QVERIFY(procStat.open(QIODevice::ReadOnly));
        qint64 btime = 0;
        for (const QByteArray& l : procStat.readAll().split('\n'))
            if (l.startsWith("btime ")) btime = l.mid(6).toLongLong();
        const qint64 childTicks = fields.value(19).toLongLong();
        const QDateTime childStart =
            QDateTime::fromMSecsSinceEpoch(btime * 1000 + childTicks * 1000 / sysconf(_SC_CLK_TCK), Qt::UTC);
        const QDateTime recorded = childStart.addSecs(-startedAgo - clockSet);
        const qint64 recordedTicks = childTicks - qint64(startedAgo) * sysconf(_SC_CLK_TCK);
        if (where == "lock file") {
            QFile lock(DbLockPath(tmp.path));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(child) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n" +
                       QSysInfo::machineHostName().toUtf8() + "\n");
            QVERIFY(lock.flush());
            QVERIFY(lock.setFileTime(recorded.addSecs(startedAgo ? 0 : 1), QFileDevice::FileModificationTime));
        } else {
            const QString text = where == "old record" ? recorded.toLocalTime().toString(Qt::ISODate)
                                                       : recorded.toString(Qt::ISODateWithMs);
            sqlite3* h = nullptr;
            sqlite3_open(tmp.path.toUtf8().constData(), &h);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, QString("UPDATE %1 SET プロセス番号=?, 開始時刻=?, 開始ティック=?, 識別='theirs'")
                                      .arg(DbHolderTable)
                                      .toUtf8(),
                               -1, &st, nullptr);
            sqlite3_bind_int64(st, 1, child);
            const QByteArray t = text.toUtf8();
            sqlite3_bind_text(st, 2, t.constData(), t.size(), SQLITE_TRANSIENT);
            if (where == "record") sqlite3_bind_int64(st, 3, recordedTicks);   // an older version wrote none
            QCOMPARE(sqlite3_step(st), SQLITE_DONE);
            sqlite3_finalize(st);
            sqlite3_close(h);
        }
        const bool started = startProgram(tmp.path);
        const QStringList shown = fixture::messages();
        if (startedAgo) {
            QVERIFY2(started, qPrintable(shown.join("|")));
            QCOMPARE(shown, QStringList());
            QCOMPARE(MainConnection.scalar(QString("SELECT group_concat(プロセス番号) FROM %1").arg(DbHolderTable)).toLongLong(),
                     QCoreApplication::applicationPid());
        } else {
            QVERIFY(!started);
            QCOMPARE(shown.size(), 1);
            QVERIFY(shown[0].contains("プロセス番号：" + QString::number(child)));
        }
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
        MainConnection.close();

        // The start-up says it in Japanese only, and what to do.
        QVERIFY(!RunStartUp([&] {
            DbPath = tmp.path;
            MainConnection.open(tmp.path, 10000, true);
            CheckDatabaseUsable();
        }));
        MainConnection.close();
        QCOMPARE(fixture::messages(),
                 QStringList({"データベースを開けませんでした。\n\n"
                              "データベースに書き込めません（ファイルまたはフォルダが読み取り専用です）。\nエラー番号：8\n\n"
                              "ファイル " + tmp.path + " と、そのフォルダ " + tmp.folder() +
                              " を書き込みできるようにしてから、もう一度起動して下さい。"}));
    }

    // A file that is not there: where to put it, in Japanese only.
    void aMissingFileSaysWhereItGoes() {
        QTemporaryDir dir;
        const QString path = dir.filePath("kolvane.db");
        QVERIFY(!startProgram(path));
        QCOMPARE(fixture::messages(),
                 QStringList({"データベースを開けませんでした。\n\nデータベースファイルが見つかりません。\nエラー番号：" +
                              QString::number(db::ErrFileMissing) + "\n\nKolvane のデータベースファイルを " + path +
                              " に置いてから、もう一度起動して下さい。"}));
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
            _exit(!started && text.contains("データベースに書き込めません") &&
                          text.endsWith("を書き込みできるようにしてから、もう一度起動して下さい。") &&
                          !text.contains("readonly")
                      ? 0
                      : 1);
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

    // The start-up waits once for another program's lock and asks; "再試行"
    // starts again from the beginning, "キャンセル" ends the program with a
    // plain message and the file as it was.
    void aBusyStartUpIsAskedAbout_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("retry");
        for (const char* how : {"EXCLUSIVE", "IMMEDIATE"})
            for (bool retry : {true, false})
                QTest::newRow(qPrintable(QString("%1, %2").arg(how, retry ? "retry" : "cancel"))) << QString(how) << retry;
    }
    void aBusyStartUpIsAskedAbout() {
        QFETCH(QString, how);
        QFETCH(bool, retry);
        fixture::TempDb tmp;
        const QByteArray before = contents(tmp.path);
        BusyTimeoutMs = 100;
        sqlite3* other = nullptr;
        sqlite3_open(tmp.path.toUtf8().constData(), &other);
        QCOMPARE(sqlite3_exec(other, ("BEGIN " + how).toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QElapsedTimer asked;
        asked.start();
        qint64 waited = -1;
        ui::seam().msgBox = [&](const ui::MsgCall& m) {
            if (m.text != fixture::kBusyQuestion) return int(ui::OK);
            waited = asked.elapsed();
            if (!retry) return int(ui::Cancel);
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            return int(ui::Retry);
        };
        const bool started = startProgram(tmp.path);
        if (!sqlite3_get_autocommit(other)) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        BusyTimeoutMs = 10000;
        QCOMPARE(started, retry);
        QVERIFY(waited >= 100 && waited < 1000);   // one wait, not the 10 s of the program
        QCOMPARE(ui::seam().msgLog[0].text, fixture::kBusyQuestion);
        if (retry) {
            QCOMPARE(fixture::messages().size(), 1);
            QCOMPARE(MainConnection.scalar(QString("SELECT count(*) FROM %1").arg(DbHolderTable)).toInt(), 1);
        } else {
            QCOMPARE(fixture::messages(), QStringList({fixture::kBusyQuestion, "起動を中止しました。"}));
            QVERIFY(!MainConnection.isOpen());
            QCOMPARE(contents(tmp.path), before);
        }
    }

    // On a full disk the start-up says so, whether the lock file or the
    // program's record is the first thing that cannot be written.
    void aFullDiskIsNamedAtStartUp() {
        QTemporaryDir dir;
        const QString mount = dir.filePath("disk");
        QDir().mkpath(mount);
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", mount}) != 0)
            QSKIP("no small disk to fill here");
        struct Unmount {
            QString at;
            ~Unmount() { QProcess::execute("umount", {at}); }
        } unmount{mount};
        const QString path = mount + "/kolvane.db";
        fixture::makeDeliveredDb(path);
        {
            QFile filler(mount + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        QVERIFY(!startProgram(path));
        const QString text = fixture::messages().value(0);
        QVERIFY2(text.contains("ディスクの空き容量が足りません。"), qPrintable(text));
        QVERIFY(!text.contains("読み取り専用"));
        QVERIFY(!text.contains("使用中"));
        // Once there is room again, the lock file the full disk left empty
        // is stale and the start goes through.
        QFile::remove(mount + "/filler");
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        QVERIFY(startProgram(path));
        MainConnection.close();
        ReleaseDbLock();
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
        // ... and so does its record in the database.
        QCOMPARE(MainConnection.scalar(QString("SELECT count(*) FROM %1").arg(DbHolderTable)).toInt(), 0);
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
