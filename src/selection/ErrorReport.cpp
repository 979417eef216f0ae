#include "selection/ErrorReport.h"

#include <QWidget>

#include "platform/db/Database.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

namespace selection {

const QString PrintCancelled = QStringLiteral("印刷を中止しました。");
const QString LoadCancelled = QStringLiteral("画面の表示を中止しました。");
const QString CloseCancelled = QStringLiteral("終了を中止しました。");
const QString ListCancelled = QStringLiteral("一覧の表示を中止しました。");

QString errorReportText(int number, const QString& place, const QString& cause) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("エラーが発生しました。") + crlf +
                   QStringLiteral("エラー番号とエラー発生場所及び発生時の状況を開発者に連絡してください") + crlf + crlf +
                   QStringLiteral("エラー番号：") + QString::number(number) + crlf +
                   QStringLiteral("エラー発生場所：") + place;
    if (!cause.isEmpty()) text += crlf + cause;
    return text;
}

void ShowErrorReport(int number, const QString& place) {
    ui::MsgBox(errorReportText(number, place), ui::OKOnly | ui::Critical, QStringLiteral("エラー発生"));
}

int errorNumber(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::DbError*>(&e)) return d->number;
    return 0;
}

void ShowErrorReport(QWidget* window, const std::exception& e, ErrorSteps steps) {
    if (steps.rollback) RollbackIfInTrans();
    if (steps.resetPointer) ui::setMousePointer(ui::Pointer::Default);
    const QString place = window ? window->windowTitle() : QString();
    // A failure of the database engine also says what went wrong, in words
    // the user can act on (a full disk, a read-only folder). The program's
    // own refusals (a phrase set gone, a row missing) have no such cause.
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    const bool engine = d && d->number > 0 && d->number < db::ErrNestedTransaction;
    const QString text = errorReportText(errorNumber(e), place, engine ? db::errorCause(d->number) : QString());
    ui::MsgBox(text, ui::OKOnly | ui::Critical, QStringLiteral("エラー発生"));
}

bool runArmed(QWidget* window, ErrorSteps steps, const std::function<void()>& body, bool* cancelled) {
    const bool nested = InUserStep();
    if (cancelled) *cancelled = false;
    try {
        const bool ran = RunUserStep(window ? window->windowTitle() : QString(), steps.cancelled, body);
        if (cancelled) *cancelled = !ran;
        return ran;
    } catch (const db::DbError& e) {
        // A handler run by the step under way (a combo's choice during a
        // loading): the step asks, once, and runs itself again.
        if (nested && db::isBusyError(e.number)) throw;
        ShowErrorReport(window, e, steps);
        return false;
    } catch (const std::exception& e) {
        ShowErrorReport(window, e, steps);
        return false;
    }
}

void openArmed(QWidget* window, const std::function<void()>& opening) {
    try {
        opening();
    } catch (const std::exception& e) {
        ShowErrorReport(window, e, ErrorSteps{true, true});
    }
}

}  // namespace selection
