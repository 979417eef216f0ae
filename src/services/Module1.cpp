/*
 * Keeps the shared connection and the InTrans flag, and handles a busy database at two scopes:
 * RetryWhileBusy reruns a whole attempt, GuardedTransaction repeats only the start of a
 * transaction. Both ask through AskRetryBusy.
 */
#include "services/Module1.h"

#include <QCoreApplication>
#include <sqlite3.h>

#include "platform/ui/Ui.h"

db::Connection MainConnection;
QString DbPath;
bool InTrans = false;
QVector<QVariant> PickRow(11);

bool AskRetryBusy() {
    ui::setMousePointer(ui::Pointer::Default);
    const int answer = ui::MsgBox(db::errorCause(SQLITE_BUSY) + QStringLiteral("\n再試行しますか？"),
                                  ui::RetryCancel | ui::Exclamation);
    if (answer != ui::Retry) return false;
    ui::setMousePointer(ui::Pointer::Hourglass);
    return true;
}

// The attempt restarts from its beginning on each retry, so whatever it does outside a transaction
// must bear repeating.
void RetryWhileBusy(const std::function<void()>& attempt) {
    for (;;) {
        try {
            attempt();
            return;
        } catch (const db::DbError& e) {
            if (!db::isBusyError(e.number)) throw;
            // Nothing of ours may keep the other program waiting while the
            // user decides.
            RollbackIfInTrans();
            // On cancel, the bare throw passes on the original busy error.
            if (!AskRetryBusy()) throw;
        }
    }
}

void GuardedTransaction(const std::function<void()>& body, BusyRetry retry) {
    for (;;) {
        try {
            MainConnection.beginTrans();
        } catch (const db::DbError& e) {
            // Refused at the start, nothing has run yet: trying again is safe
            // for every body.
            if (retry == BusyRetry::Ask && db::isBusyError(e.number) && AskRetryBusy()) continue;
            throw;
        }
        // Set only after beginTrans succeeds. Errors from body or commitTrans fall outside the
        // try, so even a busy one reaches the caller without a question.
        InTrans = true;
        body();
        MainConnection.commitTrans();
        InTrans = false;
        return;
    }
}

void RollbackIfInTrans() {
    if (!InTrans) return;
    try {
        // A failure here is swallowed because RetryWhileBusy calls this while handling an error it
        // may still rethrow.
        MainConnection.rollbackTrans();
    } catch (...) {
    }
    InTrans = false;
}

namespace {
QString g_appFolder;
}

QString AppFolder() {
    return g_appFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_appFolder;
}

void SetAppFolder(const QString& folder) { g_appFolder = folder; }
