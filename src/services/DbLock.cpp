#include "services/DbLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>
#include <QSysInfo>
#include <QUuid>
#include <cerrno>
#include <memory>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/Database.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

const char* const DbHolderTable = "使用中プログラム";

namespace {

std::unique_ptr<QLockFile> g_lock;
QString g_lockedDb;
db::Connection* g_connection = nullptr;   // where this program's record is

const QString kTable = QString::fromUtf8(DbHolderTable);
const QString kTicks = QStringLiteral("開始ティック");

QString here() { return QSysInfo::machineHostName(); }

QString bootId() { return QString::fromLatin1(QSysInfo::bootUniqueId()); }

// The file itself, whatever path reached it: the device and the inode.
// Read with stat(), which opens no descriptor on the database file.
QString fileIdentity(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    return QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
}

QByteArray processName(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// When a process of this computer started, in clock ticks after the boot
// (the 22nd field of /proc/PID/stat): exact, and untouched when the clock is
// set. -1 when unknown.
qint64 processStartTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The name in parentheses may hold spaces: the fields count from its end.
    const int nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0) return -1;
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    bool ok = false;
    const qint64 ticks = fields.value(22 - 3).toLongLong(&ok);
    return ok ? ticks : -1;
}

// The same start as a time: the ticks after the time of the boot (btime in
// /proc/stat). Invalid when unknown.
QDateTime processStart(qint64 pid) {
    const qint64 ticks = processStartTicks(pid);
    if (ticks < 0) return QDateTime();
    QFile boot(QStringLiteral("/proc/stat"));
    if (!boot.open(QIODevice::ReadOnly)) return QDateTime();
    qint64 btime = -1;
    for (const QByteArray& l : boot.readAll().split('\n'))
        if (l.startsWith("btime ")) btime = l.mid(6).trimmed().toLongLong();
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (btime < 0 || perSecond <= 0) return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(btime * 1000 + ticks * 1000 / perSecond, Qt::UTC);
}

// How far two readings of one start time may lie apart: the boot time is
// given in whole seconds and moves with the clock when it is set. A process
// number is given again only long after its process ended.
constexpr qint64 kStartSlackMs = 60 * 1000;

// This program's start, as 開始時刻 records it (UTC, with milliseconds);
// the time of the record when the system does not say.
QString ownStartText() {
    QDateTime start = processStart(QCoreApplication::applicationPid());
    if (!start.isValid()) start = QDateTime::currentDateTimeUtc();
    return start.toUTC().toString(Qt::ISODateWithMs);
}

// Whether a Kolvane runs on this computer with that process number: a
// process that runs and, where the system says, the same program as this
// one, started when the holder did (not another one that got the number
// later). `started`: the holder's start as it recorded it; `alive`: a time
// the holder was running (its record or its lock file written); either may
// be unknown.
// Whether a process runs with that number and, where the system says, is
// the same program as this one.
bool sameProgramRuns(qint64 pid) {
    if (pid <= 0) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
    const QByteArray theirs = processName(pid), ours = processName(QCoreApplication::applicationPid());
    return theirs.isEmpty() || ours.isEmpty() || theirs == ours;
}

bool kolvaneRuns(qint64 pid, const QDateTime& started = QDateTime(), const QDateTime& alive = QDateTime()) {
    if (!sameProgramRuns(pid)) return false;
    const QDateTime start = processStart(pid);
    if (!start.isValid()) return true;
    // Started after the holder was running: another process with its number.
    if (alive.isValid() && start.msecsTo(alive) < -kStartSlackMs) return false;
    return !started.isValid() || qAbs(start.msecsTo(started)) <= kStartSlackMs;
}

// The times a holder's 開始時刻 gives: this version records the process's
// start (UTC, marked "Z"); older ones the moment of the record, some time
// after the start, which only says when the holder was running.
void holderTimes(const QString& text, QDateTime& started, QDateTime& alive) {
    alive = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!alive.isValid()) alive = QDateTime::fromString(text, Qt::ISODate);
    started = text.endsWith(QLatin1Char('Z')) ? alive : QDateTime();
}

struct Holder {
    QString host;
    qint64 pid = 0;
    QString boot;
    QString file;
    QString token;
    QString start;   // 開始時刻
    qint64 ticks = -1;   // 開始ティック: the start in ticks after the boot; -1 when not recorded
};

enum class Standing { Ours, Live, Stale, Elsewhere };

Standing standingOf(const Holder& h, const QString& file) {
    if (h.token == DbHolderToken() && h.pid == QCoreApplication::applicationPid()) return Standing::Ours;
    if (h.host != here()) return Standing::Elsewhere;
    if (!h.boot.isEmpty() && h.boot != bootId()) return Standing::Stale;   // before a restart
    if (!h.file.isEmpty() && !file.isEmpty() && h.file != file) return Standing::Stale;   // came with a copy
    // Within one boot the ticks tell the holder's process from another one
    // that got its number later, whatever the clock was set to meanwhile.
    if (h.ticks >= 0 && !h.boot.isEmpty()) {
        if (!sameProgramRuns(h.pid)) return Standing::Stale;
        const qint64 now = processStartTicks(h.pid);
        return now < 0 || now == h.ticks ? Standing::Live : Standing::Stale;
    }
    QDateTime started, alive;
    holderTimes(h.start, started, alive);
    return kolvaneRuns(h.pid, started, alive) ? Standing::Live : Standing::Stale;
}

QList<Holder> readHolders(db::Connection& c) {
    QList<Holder> out;
    if (!c.tableExists(kTable)) return out;
    // A record of an older version has no 開始ティック.
    const bool hasTicks = c.tableColumns(kTable).contains(kTicks);
    for (const db::Row& r : c.query(QStringLiteral("SELECT コンピュータ名, プロセス番号, 起動ID, ファイル, 識別, 開始時刻, %1 FROM %2")
                                        .arg(hasTicks ? kTicks : QStringLiteral("NULL"), db::quoteIdent(kTable))))
        out.append({r.value(0).toString(), r.value(1).toLongLong(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toString(), r.value(5).toString(), r.value(6).isNull() ? -1 : r.value(6).toLongLong()});
    return out;
}

// Why a lock file cannot be written in `folder`, as a database error the
// start-up reports in words.
[[noreturn]] void lockFileUnwritable(const QString& lockPath) {
    const QString folder = QFileInfo(lockPath).absolutePath();
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < 64 * 1024)
        throw db::DbError(SQLITE_FULL, QStringLiteral("no space left for %1").arg(lockPath));
    if (!QFileInfo(folder).isWritable() || (disk.isValid() && disk.isReadOnly()))
        throw db::DbError(SQLITE_READONLY, QStringLiteral("cannot create lock file %1").arg(lockPath));
    throw db::DbError(SQLITE_IOERR, QStringLiteral("cannot write lock file %1").arg(lockPath));
}

// The other computer named by a lock file or a record: the user, who alone
// can tell whether a Kolvane still runs there, is asked.
bool askTakeOver(const QString& host, qint64 pid) {
    const int answer = ui::MsgBox(
        QStringLiteral("このデータベースは他のコンピュータの Kolvane で使用中です。\n\nコンピュータ名：%1\nプロセス番号：%2\n\n"
                       "コンピュータ %1 で Kolvane が動いていないときに限り「はい」を押して下さい。"
                       "使用中の記録を消して起動します。")
            .arg(host.isEmpty() ? QStringLiteral("（不明）") : host)
            .arg(pid),
        ui::YesNo | ui::Exclamation | ui::DefaultButton2, QStringLiteral("起動エラー"));
    return answer == ui::Yes;
}

enum class LockFileState { Taken, HeldHere, Elsewhere, Unreadable, Unwritable };

struct LockFileTry {
    LockFileState state;
    qint64 pid = 0;
    QString host;
};

LockFileTry tryLockFile(QLockFile& lock) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (lock.tryLock(0)) return {LockFileState::Taken, 0, QString()};
        if (lock.error() != QLockFile::LockFailedError) return {LockFileState::Unwritable, 0, QString()};
        qint64 pid = 0;
        QString host, app;
        if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0 || host.isEmpty())
            return {LockFileState::Unreadable, 0, QString()};
        if (host != here()) return {LockFileState::Elsewhere, pid, host};
        // The lock file is written once, as its program takes the lock.
        if (kolvaneRuns(pid, QDateTime(), QFileInfo(lock.fileName()).lastModified()))
            return {LockFileState::HeldHere, pid, host};
        lock.removeStaleLockFile();   // left by a program killed on this computer
    }
    return {LockFileState::Unwritable, 0, QString()};
}

void registerHolder(db::Connection& c, const QString& file, bool takeOverElsewhere) {
    GuardedTransaction([&] {
        if (!c.tableExists(kTable))
            c.execute(QStringLiteral("CREATE TABLE %1 (コンピュータ名 TEXT, プロセス番号 INTEGER, "
                                     "開始時刻 TEXT, 起動ID TEXT, ファイル TEXT, 識別 TEXT, %2 INTEGER)")
                          .arg(db::quoteIdent(kTable), kTicks));
        else if (!c.tableColumns(kTable).contains(kTicks))
            c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER").arg(db::quoteIdent(kTable), kTicks));
        // Read again inside the transaction: another program starting at
        // the same moment has either written its record or waits for ours.
        for (const Holder& h : readHolders(c)) {
            const Standing s = standingOf(h, file);
            if (s == Standing::Live) throw DatabaseInUse(h.host, h.pid, false, QString());
            if (s == Standing::Elsewhere && !takeOverElsewhere) throw DatabaseInUse(h.host, h.pid, true, QString());
        }
        c.execute(QStringLiteral("DELETE FROM ") + db::quoteIdent(kTable));
        const qint64 ticks = processStartTicks(QCoreApplication::applicationPid());
        c.execute(QStringLiteral("INSERT INTO %1 (コンピュータ名, プロセス番号, 開始時刻, 起動ID, ファイル, 識別, %2) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)")
                      .arg(db::quoteIdent(kTable), kTicks),
                  {here(), QCoreApplication::applicationPid(), ownStartText(), bootId(), file, DbHolderToken(),
                   ticks < 0 ? QVariant() : QVariant(ticks)});
    });
}

}  // namespace

QString DbHolderToken() {
    static const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return token;
}

DatabaseInUse::DatabaseInUse(const QString& h, qint64 p, bool other, const QString& path)
    : std::runtime_error("database in use"), host(h), pid(p), otherComputer(other), lockPath(path) {}

QString DatabaseInUse::message() const {
    QString text = QStringLiteral("このデータベースは他の Kolvane で使用中です。\n\nコンピュータ名：%1\nプロセス番号：%2")
                       .arg(host.isEmpty() ? QStringLiteral("（不明）") : host)
                       .arg(pid);
    if (unreadableLock)
        text += QStringLiteral("\n\nロックファイル\n%1\nの内容を読み取れません。その Kolvane を終了してから、"
                               "このファイルを削除して起動して下さい。")
                    .arg(lockPath);
    else if (host.isEmpty() || pid <= 0)
        text += QStringLiteral("\n\nその Kolvane を終了してから、もう一度起動して下さい。");
    else
        text += QStringLiteral("\n\nコンピュータ %1 で動いている Kolvane（プロセス番号 %2）を終了してから、"
                               "もう一度起動して下さい。")
                    .arg(host)
                    .arg(pid);
    return text;
}

QString DbLockPath(const QString& dbPath) { return dbPath + QStringLiteral(".lock"); }

void AcquireDbLock(const QString& dbPath, db::Connection& connection) {
    const QString file = fileIdentity(dbPath);
    if (!(g_lock && g_lockedDb == dbPath)) {
        ReleaseDbLock();
        auto lock = std::make_unique<QLockFile>(DbLockPath(dbPath));
        // A lock is stale only when its program no longer runs on this
        // computer; its age says nothing (a survey office keeps the program
        // open for days).
        lock->setStaleLockTime(0);
        const LockFileTry got = tryLockFile(*lock);
        // What the database's own record says decides where the lock file
        // cannot: a holder through another path, or after its lock file went.
        const QList<Holder> holders = readHolders(connection);
        for (const Holder& h : holders)
            if (standingOf(h, file) == Standing::Live) {
                DatabaseInUse e(h.host, h.pid, false, DbLockPath(dbPath));
                e.unreadableLock = got.state == LockFileState::Unreadable;
                throw e;
            }
        if (got.state == LockFileState::HeldHere) throw DatabaseInUse(got.host, got.pid, false, DbLockPath(dbPath));
        if (got.state == LockFileState::Unwritable) lockFileUnwritable(DbLockPath(dbPath));
        bool takeOver = false;
        auto elsewhere = [&](const QString& host, qint64 pid) {
            if (takeOver) return;
            if (!askTakeOver(host, pid)) {
                DatabaseInUse e(host, pid, true, DbLockPath(dbPath));
                e.answered = true;
                throw e;
            }
            takeOver = true;
        };
        if (got.state == LockFileState::Elsewhere) elsewhere(got.host, got.pid);
        for (const Holder& h : holders)
            if (standingOf(h, file) == Standing::Elsewhere) elsewhere(h.host, h.pid);
        if (got.state != LockFileState::Taken) {
            // Empty, unreadable or the other computer's, and no program holds
            // the database: the lock file is stale.
            QFile::remove(DbLockPath(dbPath));
            if (!lock->tryLock(0)) {
                if (lock->error() == QLockFile::LockFailedError)
                    throw DatabaseInUse(QString(), 0, false, DbLockPath(dbPath));
                lockFileUnwritable(DbLockPath(dbPath));
            }
        }
        g_lock = std::move(lock);
        g_lockedDb = dbPath;
        try {
            registerHolder(connection, file, takeOver);
        } catch (...) {
            RollbackIfInTrans();
            ReleaseDbLock();
            throw;
        }
    } else {
        registerHolder(connection, file, false);
    }
    g_connection = &connection;
}

void ReleaseDbLock(const QString& dbPath) {
    if (!dbPath.isEmpty() && dbPath != g_lockedDb) return;
    if (g_connection && g_connection->isOpen() && g_connection->path() == g_lockedDb &&
        !g_connection->inTransaction()) {
        // Our own record only; a short wait, since the program is ending. A
        // record left behind is taken over by the next start here.
        try {
            sqlite3_busy_timeout(g_connection->handle(), 1000);
            g_connection->execute(QStringLiteral("DELETE FROM %1 WHERE 識別 = ? AND プロセス番号 = ?")
                                      .arg(db::quoteIdent(kTable)),
                                  {DbHolderToken(), QCoreApplication::applicationPid()});
        } catch (...) {
        }
        sqlite3_busy_timeout(g_connection->handle(), BusyTimeoutMs);
    }
    g_connection = nullptr;
    if (g_lock) g_lock->unlock();
    g_lock.reset();
    g_lockedDb.clear();
}
