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
// The row chosen in the pick list: 11 values, all empty when nothing was picked.
extern QVector<QVariant> PickRow;

// BeginTrans; InTrans := True; body; CommitTrans; InTrans := False.
// An exception from the body leaves the transaction open and InTrans set:
// the caller's error handler shows its message and then calls
// RollbackIfInTrans().
void GuardedTransaction(const std::function<void()>& body);
// Rolls back the open transaction when InTrans is set, and clears InTrans.
// Never throws.
void RollbackIfInTrans();

// The program's folder (where the executable lies), unless a test set
// another with SetAppFolder.
QString AppFolder();
void SetAppFolder(const QString& folder);
