#pragma once
// One program per database file, whatever the path it is reached by.
//
// The program that holds a database is recorded inside the database itself,
// in the table 使用中プログラム (computer, process number, start time): the
// record follows the file through a symlink, a hard link or another folder
// and survives a deleted lock file. The lock file beside the path
// ("kolvane.db.lock") is kept as well, for the programs that reach the file
// by the same path. A record or a lock file of a program that no longer runs
// on this computer (killed, power lost) is taken over, also when another
// process got its process number later: the record keeps the holder's start
// time (開始時刻) and the lock file its time of writing, and a process that
// started at another time is not the holder. A holder on another
// computer is never taken over unless the user, asked, says that no Kolvane
// runs there.

#include <QString>
#include <stdexcept>

namespace db {
class Connection;
}

// The database is in use by another Kolvane: the message tells whom.
class DatabaseInUse : public std::runtime_error {
public:
    DatabaseInUse(const QString& host, qint64 pid, bool otherComputer, const QString& lockPath);
    QString host;
    qint64 pid;
    bool otherComputer;
    QString lockPath;
    // The lock file could not be read (empty or not a lock file): the
    // message names it and says what to do.
    bool unreadableLock = false;
    // The user already answered the question about it: nothing more is shown.
    bool answered = false;
    // The message shown at start-up.
    QString message() const;
};

// The lock file of a database file: its path with ".lock" appended.
QString DbLockPath(const QString& dbPath);

// Takes the database `connection` has open (at `dbPath`) for this program:
// the lock file, then this program's record in 使用中プログラム, written in a
// transaction of its own (the table is added when missing). Keeps them when
// they are already ours. Throws DatabaseInUse when another program holds the
// database, db::DbError when the lock file or the record cannot be written
// (a full disk, a read-only folder). A program refused writes nothing.
void AcquireDbLock(const QString& dbPath, db::Connection& connection);
// Gives the lock up (the exit sequence): this program's record, through the
// connection while it is still open, and the lock file; with a path, only
// when it is the lock of that database. Never throws.
void ReleaseDbLock(const QString& dbPath = QString());

// The table of the holders and this program's own mark in it, for tests.
extern const char* const DbHolderTable;
QString DbHolderToken();
