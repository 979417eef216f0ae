#pragma once
// A temporary copy of the delivered database for one test.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct sqlite3;

namespace fixture {

// Builds a fresh delivered database from data/kolvane.sql at `path`.
void makeDeliveredDb(const QString& path);

// A temporary folder holding a fresh delivered database "kolvane.db".
struct TempDb {
    TempDb();
    // Gives up the program's lock of this database, should the start-up
    // have taken it, before the folder goes.
    ~TempDb();
    QTemporaryDir dir;
    QString path;  // full path of the database file
    QString folder() const { return dir.path(); }
};

// A temporary folder with a fresh delivered database, opened through the
// start-up as MainConnection (seeded and upgraded). Closes it on destruction.
struct StartedDb : TempDb {
    StartedDb();
    ~StartedDb();
};

// Another program holding the database: a second connection in a
// transaction that takes every lock, until letGo() or the end of scope.
struct OtherProgramLock {
    // `how`: "EXCLUSIVE", "IMMEDIATE", or "reader" (an open read that keeps
    // our COMMIT from finishing).
    explicit OtherProgramLock(const QString& dbPath, const QString& how = QStringLiteral("EXCLUSIVE"));
    ~OtherProgramLock();
    void letGo();
    bool held = false;   // the lock was taken
private:
    sqlite3* db_ = nullptr;
};

// Every row of every table, as text: what a step that was given up must
// leave as it found it.
QStringList everyTable();

// The question put when the database stays busy.
extern const QString kBusyQuestion;
// Answers the busy question with `answer` and every other box with OK.
void answerBusyQuestion(int answer);

// Answers every message box with `answer` and records the calls.
void answerMessages(int answer);
// The texts of the message boxes shown so far, in order.
QStringList messages();

// Clears the seam's logs and handlers.
void resetSeam();

}  // namespace fixture
