/*
 * Holds the program's shared connection and state, and ties GuardedTransaction to
 * RollbackIfInTrans through InTrans, so that a caller can undo a body that threw.
 */
#include "app/Module1.h"

#include <QCoreApplication>

db::Connection MainConnection;
QString DbPath;
bool InTrans = false;
QVector<QVariant> PickRow(11);

void GuardedTransaction(const std::function<void()>& body) {
    MainConnection.beginTrans();
    // Set only after beginTrans has returned, so a begin that throws does not set the flag.
    InTrans = true;
    body();
    MainConnection.commitTrans();
    InTrans = false;
}

void RollbackIfInTrans() {
    if (!InTrans) return;
    try {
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
