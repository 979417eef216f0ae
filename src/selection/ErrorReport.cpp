#include "selection/ErrorReport.h"

#include <QWidget>

#include "platform/db/Database.h"
#include "platform/ui/Ui.h"
#include "services/Module1.h"

namespace selection {

QString errorReportText(int number, const QString& place, const QString& cause, const QString& engineText) {
    const QString crlf = QStringLiteral("\r\n");
    QString numberLine = QStringLiteral("エラー番号：") + QString::number(number);
    if (!engineText.isEmpty()) numberLine += QStringLiteral("（%1）").arg(engineText);
    return QStringLiteral("エラーが発生しました。") + crlf +
           QStringLiteral("エラー番号とエラー発生場所及び発生時の状況を開発者に連絡してください") + crlf + crlf +
           (cause.isEmpty() ? QString() : cause + crlf) + numberLine + crlf + QStringLiteral("エラー発生場所：") + place;
}

void ShowErrorReport(int number, const QString& place) {
    ui::MsgBox(errorReportText(number, place), ui::OKOnly | ui::Critical, QStringLiteral("エラー発生"));
}

int errorNumber(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::DbError*>(&e)) return d->number;
    return 0;
}

void ShowErrorReport(QWidget* window, const std::exception& e, ErrorSteps steps) {
    if (steps.resetPointer) ui::setMousePointer(ui::Pointer::Default);
    const QString place = window ? window->windowTitle() : QString();
    // A database failure also says what went wrong, in words the user can
    // act on, with the engine's own text beside its number.
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    const QString text = d ? errorReportText(d->number, place, db::errorCause(d->number), d->description)
                           : errorReportText(errorNumber(e), place);
    ui::MsgBox(text, ui::OKOnly | ui::Critical, QStringLiteral("エラー発生"));
    if (steps.rollback) RollbackIfInTrans();
}

bool runArmed(QWidget* window, ErrorSteps steps, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        ShowErrorReport(window, e, steps);
        return false;
    }
}

}  // namespace selection
