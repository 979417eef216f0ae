#pragma once
// The shared variables of the whole program and the transaction idiom.

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

// The one connection every record set, statement and transaction uses.
extern db::Connection MainConnection;
// Full path of the database file: the program's folder and "/kolvane.db".
extern QString DbPath;
// True between BeginTrans and CommitTrans on MainConnection.
extern bool InTrans;
// How long each statement waits for another program's lock before the busy
// question (milliseconds); the start-up opens MainConnection with it.
extern int BusyTimeoutMs;
// The row chosen in the pick list: 11 values, all empty when nothing was picked.
extern QVector<QVariant> PickRow;

// Whether a transaction that finds the database held by another program
// asks the user to try again.
enum class BusyRetry { Ask, No };

// BeginTrans; InTrans := True; body; CommitTrans; InTrans := False.
// An exception from the body leaves the transaction open and InTrans set:
// the caller's error handler calls RollbackIfInTrans() before it shows its
// message.
// When another program still holds the database after the busy timeout as
// the transaction begins, BusyRetry::Ask puts the question of AskRetryBusy:
// "再試行" begins again (nothing has run yet), "キャンセル" lets the error
// through. Inside RunUserStep it does not ask: the busy error ends the
// attempt and the step asks once.
void GuardedTransaction(const std::function<void()>& body, BusyRetry retry = BusyRetry::Ask);
// The question put when the database stays busy: true for "再試行". Titled
// `caption`; without one, with the caption of the step under way or else of
// the active window. Our own open transaction is rolled back first, so that
// no lock of ours keeps the other program waiting while the user decides.
bool AskRetryBusy(const QString& caption = QString());

// One database step a user started (a print, a window's loading or
// closing, a save), with the one busy rule: every statement of the step
// waits once for the busy timeout; when another program still holds the
// database, the step's open transaction is rolled back and the question of
// AskRetryBusy is asked, titled `caption`. "再試行" runs the step again from
// its start; "キャンセル" shows `cancelled`, a plain message of what was not
// done, and gives false. Any other failure is thrown on, its transaction
// already rolled back so that no lock is held while its message waits.
// A step run inside another in the same window is part of it: only the
// outer one asks. A window opened modally from a step's handler is no part
// of that step: its loading and every step begun in it ask for themselves,
// titled with its own caption and ending with its own message.
bool RunUserStep(const QString& caption, const QString& cancelled, const std::function<void()>& step);
// Whether a RunUserStep is under way in the window where this runs.
bool InUserStep();

// Rolls back the open transaction when InTrans is set, and clears InTrans.
// Never throws.
void RollbackIfInTrans();

// The program's folder (where the executable lies), unless a test set
// another with SetAppFolder.
QString AppFolder();
void SetAppFolder(const QString& folder);
