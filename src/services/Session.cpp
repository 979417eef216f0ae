#include "services/Session.h"

#include <QApplication>
#include <QThread>
#include <QVector>
#include <QWidget>
#include <sqlite3.h>

#include "platform/ui/Form.h"
#include "platform/ui/Ui.h"

db::Connection MainConnection;
QString DbPath;
bool InTrans = false;
int BusyTimeoutMs = 10000;
QVector<QVariant> PickRow(11);

namespace {

// Where a step runs: the modal windows being opened or shown and the event
// loops running. A window opened modally from a step's handler, and every
// click in it, is deeper: its steps are its own.
struct Depth {
    int windows = 0;
    int loops = 0;
    bool operator==(const Depth&) const = default;
};

Depth depthNow() { return {ui::Form::modalDepth(), QThread::currentThread()->loopLevel()}; }

struct Step {
    QString caption;
    Depth depth;
};

// The steps under way, innermost last: their captions title the question.
QVector<Step> g_steps;

const QString kRetryLine = QStringLiteral("\n再試行しますか？");

}  // namespace

bool InUserStep() { return !g_steps.isEmpty() && g_steps.last().depth == depthNow(); }

namespace {

// The caption a message of a step is titled with: its own, else the step's
// under way in the same window, else the active window's.
QString stepTitle(const QString& caption) {
    QString title = caption;
    if (title.isEmpty() && InUserStep()) title = g_steps.last().caption;
    if (title.isEmpty()) {
        const QWidget* w = QApplication::activeModalWidget();
        if (!w) w = QApplication::activeWindow();
        if (w) title = w->windowTitle();
    }
    return title;
}

}  // namespace

bool AskRetryBusy(const QString& caption) {
    RollbackIfInTrans();
    const QString title = stepTitle(caption);
    ui::setMousePointer(ui::Pointer::Default);
    const int answer =
        ui::MsgBox(db::errorCause(SQLITE_BUSY) + kRetryLine, ui::RetryCancel | ui::Exclamation, title);
    if (answer != ui::Retry) return false;
    ui::setMousePointer(ui::Pointer::Hourglass);
    return true;
}

void GuardedTransaction(const std::function<void()>& body, BusyRetry retry) {
    for (;;) {
        try {
            MainConnection.beginTrans();
        } catch (const db::DbError& e) {
            // Refused at the start, nothing has run yet: trying again is safe
            // for every body.
            if (retry == BusyRetry::Ask && !InUserStep() && db::isBusyError(e.number) && AskRetryBusy()) continue;
            throw;
        }
        InTrans = true;
        body();
        MainConnection.commitTrans();
        InTrans = false;
        return;
    }
}

bool RunUserStep(const QString& stepCaption, const QString& cancelled, const std::function<void()>& step) {
    if (InUserStep()) {
        step();
        return true;
    }
    const QString caption = stepTitle(stepCaption);
    // A transaction the step finds open is its caller's: the caller's
    // handler decides about it.
    const bool callersTrans = InTrans;
    for (;;) {
        g_steps.append({caption, depthNow()});
        try {
            step();
            g_steps.removeLast();
            return true;
        } catch (const db::DbError& e) {
            g_steps.removeLast();
            if (!db::isBusyError(e.number)) {
                if (!callersTrans) RollbackIfInTrans();
                throw;
            }
            if (AskRetryBusy(caption)) continue;
            ui::setMousePointer(ui::Pointer::Default);
            ui::MsgBox(cancelled.isEmpty() ? QStringLiteral("処理を中止しました。") : cancelled, ui::Information,
                       caption);
            return false;
        } catch (...) {
            g_steps.removeLast();
            if (!callersTrans) RollbackIfInTrans();
            throw;
        }
    }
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
