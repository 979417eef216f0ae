#pragma once
// The program's report of an unexpected run-time error: a critical box that
// asks the user to pass the error number and the place on to the developer.
// Handlers that arm it catch every failure of their steps, show the box and
// end there.

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace selection {

// The box itself: five lines, the third empty, the number on the fourth and
// the place (a window's caption) on the fifth; OK only, title "エラー発生".
void ShowErrorReport(int number, const QString& place);

// The text of the box. For a failure of the database engine the cause in
// words follows the five lines as the last line.
QString errorReportText(int number, const QString& place, const QString& cause = QString());

// The number reported for a caught failure: a database error's own number,
// else 0.
int errorNumber(const std::exception& e);

struct ErrorSteps {
    bool resetPointer = true;  // the default pointer before the box
    bool rollback = false;     // roll back an open transaction before the box
    // What the user is told when they cancel the step while another program
    // holds the database, e.g. "印刷を中止しました。".
    QString cancelled = QStringLiteral("処理を中止しました。");
};

// Shows the box for `e`, naming the window's caption at this moment, with
// the steps around it. The rollback comes first: no lock is held while the
// box waits for the user.
void ShowErrorReport(QWidget* window, const std::exception& e, ErrorSteps steps);

// Runs `body` armed, as one step of RunUserStep titled with the window's
// caption: a busy database asks whether to try again, and a cancel ends the
// step with `steps.cancelled`; any other failure shows the box and the
// handler ends there. Returns false when the body did not run to its end;
// `cancelled`, when given, says whether that was the user's キャンセル.
bool runArmed(QWidget* window, ErrorSteps steps, const std::function<void()>& body, bool* cancelled = nullptr);

// Opens another window from a handler of `window`. The window opened runs
// its own steps, each with its busy question, so the opening is no step of
// this one; any other failure that comes through shows the box.
void openArmed(QWidget* window, const std::function<void()>& opening);

// The cancel messages of the steps a print window runs.
extern const QString PrintCancelled;   // "印刷を中止しました。"
extern const QString LoadCancelled;    // "画面の表示を中止しました。"
extern const QString CloseCancelled;   // "終了を中止しました。"
extern const QString ListCancelled;    // "一覧の表示を中止しました。"

}  // namespace selection
