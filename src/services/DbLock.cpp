#include "services/DbLock.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <memory>
#include <sqlite3.h>

#include "platform/db/Database.h"

namespace {

std::unique_ptr<QLockFile> g_lock;
QString g_lockedDb;

}  // namespace

DatabaseInUse::DatabaseInUse(const QString& h, qint64 p, bool other, const QString& path)
    : std::runtime_error("database in use"), host(h), pid(p), otherComputer(other), lockPath(path) {}

QString DatabaseInUse::message() const {
    QString text = QStringLiteral("このデータベースは他の Kolvane で使用中です。\n\nコンピュータ名：%1\nプロセス番号：%2")
                       .arg(host.isEmpty() ? QStringLiteral("（不明）") : host)
                       .arg(pid);
    if (otherComputer)
        text += QStringLiteral("\n\nコンピュータ %1 で Kolvane が動いていないときは、ロックファイル\n%2\nを削除してから起動して下さい。")
                    .arg(host, lockPath);
    return text;
}

QString DbLockPath(const QString& dbPath) { return dbPath + QStringLiteral(".lock"); }

void AcquireDbLock(const QString& dbPath) {
    if (g_lock && g_lockedDb == dbPath) return;
    ReleaseDbLock();
    if (!QFileInfo::exists(dbPath))
        throw db::DbError(db::ErrFileMissing, QStringLiteral("データベースファイルが見つかりません: %1").arg(dbPath));
    auto lock = std::make_unique<QLockFile>(DbLockPath(dbPath));
    // A lock is stale only when its program no longer runs on this computer;
    // its age says nothing (a survey office keeps the program open for days).
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        g_lock = std::move(lock);
        g_lockedDb = dbPath;
        return;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        lock->getLockInfo(&pid, &host, &app);
        const QString here = QSysInfo::machineHostName();
        throw DatabaseInUse(host, pid, !host.isEmpty() && host != here, DbLockPath(dbPath));
    }
    // The folder cannot be written: neither can the database's journal.
    throw db::DbError(SQLITE_READONLY, QStringLiteral("cannot create lock file %1").arg(DbLockPath(dbPath)));
}

void ReleaseDbLock(const QString& dbPath) {
    if (!dbPath.isEmpty() && dbPath != g_lockedDb) return;
    if (g_lock) g_lock->unlock();
    g_lock.reset();
    g_lockedDb.clear();
}
