#include "app/Application.h"

#include <QLibraryInfo>

#include "app/DbLock.h"
#include "app/Module1.h"
#include "platform/db/Database.h"
#include "platform/ui/Ui.h"

KolvaneApplication::KolvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The standard dialogs (file, input, print) and the edit menus of the
    // text boxes speak Japanese like the rest of the program, where Qt's own
    // translation is installed.
    if (qtTexts_.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts_);
}

bool RunStartUp(const std::function<void()>& startUp) {
    const QString title = QStringLiteral("起動エラー");
    try {
        startUp();
        return true;
    } catch (const DatabaseInUse& e) {
        ui::MsgBox(e.message(), ui::Exclamation, title);
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("データベースを開けませんでした。\n\n%1").arg(db::errorText(e)), ui::Critical, title);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("起動できませんでした。\n\n%1").arg(QString::fromLocal8Bit(e.what())), ui::Critical,
                   title);
    }
    ui::setMousePointer(ui::Pointer::Default);
    return false;
}

void ReportUncaughtError(int number, const QString& description) {
    ui::setMousePointer(ui::Pointer::Default);
    const QString detail = number ? db::errorText(number, description) : description;
    ui::MsgBox(QStringLiteral("エラーが発生しました。\n\n%1").arg(detail), ui::Critical, QStringLiteral("エラー発生"));
    RollbackIfInTrans();
}

bool KolvaneApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError& e) {
        ReportUncaughtError(e.number, e.description);
    } catch (const std::exception& e) {
        ReportUncaughtError(0, QString::fromLocal8Bit(e.what()));
    }
    return true;
}
