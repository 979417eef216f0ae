/*
 * Gives the tests a fresh database, a rival connection to it and control over message boxes.
 * TempDb builds the file in its own folder, and StartedDb runs the start-up on it so that
 * MainConnection is open. Destruction goes the other way: the connection closes, then the
 * program's lock is released, then the folder goes. everyTable() reads through MainConnection and
 * so needs a StartedDb. The message functions share the one ui::seam(), where a new handler
 * replaces the one before it.
 */
#include "support/Fixture.h"

#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

#include "app/StartUp.h"
#include "platform/ui/Ui.h"
#include "services/DbLock.h"
#include "services/Session.h"

namespace fixture {

void makeDeliveredDb(const QString& path) {
    // The same files, in the same order, as the build's delivered database.
    QByteArray sql;
    for (const QString& file : QStringLiteral(KOLVANE_SQL).split(QLatin1Char('|'))) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + file.toStdString());
        // The newline keeps the last line of one file apart from the first of the next, even if
        // the file ends in a comment without a line break.
        sql += f.readAll() + "\n";
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("cannot create database");
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
    // Copied before sqlite3_free(), because the exception is thrown only after the connection is
    // closed. On success `err` is null.
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("kolvane.sql: " + msg);
}

TempDb::TempDb() {
    path = dir.filePath(QStringLiteral("kolvane.db"));
    makeDeliveredDb(path);
}

TempDb::~TempDb() { ReleaseDbLock(path); }

StartedDb::StartedDb() { StartUp(path); }

StartedDb::~StartedDb() {
    // Comes before the close, so that a test that failed inside a transaction leaves nothing half
    // written.
    RollbackIfInTrans();
    MainConnection.close();
}

OtherProgramLock::OtherProgramLock(const QString& dbPath, const QString& how) {
    sqlite3_open(dbPath.toUtf8().constData(), &db_);
    if (how == "reader") {
        // BEGIN alone takes no lock in SQLite. The SELECT after it does, and the open transaction
        // keeps that read lock until the ROLLBACK.
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        held = sqlite3_exec(db_, "SELECT count(*) FROM 初期設定", nullptr, nullptr, nullptr) == SQLITE_OK;
    } else {
        held = sqlite3_exec(db_, ("BEGIN " + how).toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
}

OtherProgramLock::~OtherProgramLock() {
    letGo();
    sqlite3_close(db_);
}

void OtherProgramLock::letGo() {
    // Clearing `held` makes further calls do nothing, so a test may let go early and the
    // destructor can still call this.
    if (held) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held = false;
}

QStringList everyTable() {
    QStringList out;
    for (const db::Row& t : MainConnection.query(
             "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
        const QString name = t.value(0).toString();
        for (const db::Row& r : MainConnection.query("SELECT * FROM " + db::quoteIdent(name))) {
            QStringList cells;
            // The sign keeps a null apart from an empty text, which would otherwise look the same.
            // A row of 1, null and x in table T becomes "T:1|∅|x".
            for (const QVariant& v : r) cells << (v.isNull() ? QString("∅") : v.toString());
            out << name + ":" + cells.join('|');
        }
    }
    return out;
}

const QString kBusyQuestion = QStringLiteral("データベースが他のプログラムで使用中です。\n再試行しますか？");

void answerBusyQuestion(int answer) {
    ui::seam().msgBox = [answer](const ui::MsgCall& m) { return m.text == kBusyQuestion ? answer : int(ui::OK); };
}

void answerMessages(int answer) {
    ui::seam().msgBox = [answer](const ui::MsgCall&) { return answer; };
}

QStringList messages() {
    QStringList m;
    for (const auto& c : ui::seam().msgLog) m << c.text;
    return m;
}

void resetSeam() {
    ui::Seam& s = ui::seam();
    s.msgBox = nullptr;
    s.inputBox = nullptr;
    s.preview = nullptr;
    s.saveFile = nullptr;
    s.inputMethodReset = nullptr;
    s.msgLog.clear();
    s.inputLog.clear();
    s.previewLog.clear();
    s.saveFileLog.clear();
}

}  // namespace fixture
