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

// The text of the box. For a database failure the cause in words comes on
// a line of its own before the number, and the engine's text after the
// number.
QString errorReportText(int number, const QString& place, const QString& cause = QString(),
                        const QString& engineText = QString());

// The number reported for a caught failure: a database error's own number,
// else 0.
int errorNumber(const std::exception& e);

struct ErrorSteps {
    bool resetPointer = true;  // the default pointer before the box
    bool rollback = false;     // roll back an open transaction after the box
};

// Shows the box for `e`, naming the window's caption at this moment, with
// the steps around it.
void ShowErrorReport(QWidget* window, const std::exception& e, ErrorSteps steps);

// Runs `body` armed: a failure shows the box and the handler ends there.
// Returns false when the body failed.
bool runArmed(QWidget* window, ErrorSteps steps, const std::function<void()>& body);

}  // namespace selection
