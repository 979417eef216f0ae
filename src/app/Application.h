#pragma once
// The program's application object. Handlers report the failures they
// expect themselves; any database error that still escapes a handler is
// caught here, shown with its number and description, and an open
// transaction is rolled back, so the program never ends half-way through a
// write.

#include <QApplication>
#include <QIcon>
#include <QTranslator>
#include <functional>

namespace db {
class DbError;
}

// The program's icon: an open door with an arrow pointing into it, the
// picture of the main menu's exit. Every window shows it in its title bar.
QIcon applicationIcon();

class KolvaneApplication : public QApplication {
public:
    KolvaneApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator qtTexts_;
};

// Runs the start-up (`startUp`, the main menu's loading) as a step of
// RunUserStep titled `caption`: a database another program holds waits once
// and asks whether to try again. A failure is shown in a message box titled
// "起動エラー", and a failure or a cancel gives false: the program then ends
// with a non-zero status without showing the menu.
bool RunStartUp(const std::function<void()>& startUp, const QString& caption = QString());

// The start-up's message for a database error with the file at `path`: the
// cause and its number in Japanese, and what to do where the user can act.
QString StartUpErrorText(const db::DbError& e, const QString& path);

// Shows the message for an error no handler caught and rolls back an open
// transaction.
void ReportUncaughtError(int number, const QString& description);
