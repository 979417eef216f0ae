#pragma once
// One program per database: a lock file beside the database file, taken
// before the database is opened and held until the program ends. A lock
// left by a program that ended without releasing it (killed, power lost)
// on this computer is taken over; a lock held from another computer is
// never broken, since nothing here can tell whether a program still runs
// there.

#include <QString>
#include <stdexcept>

// The database is in use by another Kolvane: the message tells whom.
class DatabaseInUse : public std::runtime_error {
public:
    DatabaseInUse(const QString& host, qint64 pid, bool otherComputer, const QString& lockPath);
    QString host;
    qint64 pid;
    bool otherComputer;
    QString lockPath;
    // The message shown at start-up.
    QString message() const;
};

// The lock file of a database file: its path with ".lock" appended.
QString DbLockPath(const QString& dbPath);

// Takes the lock of `dbPath` for this program, keeping it when it is
// already ours. Throws DatabaseInUse when another program holds it, and
// db::DbError when the lock file cannot be written (a read-only folder).
void AcquireDbLock(const QString& dbPath);
// Gives the lock up (the exit sequence); with a path, only when it is the
// lock of that database. Never throws.
void ReleaseDbLock(const QString& dbPath = QString());
