#include <QFont>

#include "app/Application.h"
#include "app/DbLock.h"
#include "app/MainF.h"
#include "app/Module1.h"
#include "platform/db/Database.h"
#include "platform/ui/Ui.h"

int main(int argc, char** argv) {
    KolvaneApplication app(argc, argv);
    app.setApplicationName(ui::appTitle());
    app.setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    MainF& menu = MainF::instance();
    try {
        menu.load();
    } catch (const DatabaseInUse& e) {
        ui::MsgBox(e.message(), ui::Exclamation, QStringLiteral("起動エラー"));
        return 1;
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("データベースを開けませんでした。\n\n%1").arg(db::errorText(e)), ui::Critical,
                   QStringLiteral("起動エラー"));
        return 1;
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("起動できませんでした。\n\n%1").arg(QString::fromLocal8Bit(e.what())), ui::Critical,
                   QStringLiteral("起動エラー"));
        return 1;
    }
    menu.show();
    return app.exec();
}
