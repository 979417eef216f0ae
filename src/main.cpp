#include <QFont>

#include "app/Application.h"
#include "app/MainMenu.h"
#include "app/StartUp.h"
#include "platform/ui/Ui.h"

int main(int argc, char** argv) {
    KolvaneApplication app(argc, argv);
    app.setApplicationName(ui::appTitle());
    app.setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    MainF& menu = MainF::instance();
    // The start-up runs before the menu loads, so that a retry after a busy
    // database runs it again from its start.
    if (!RunStartUp(
            [&menu] {
                StartUp();
                menu.load();
            },
            menu.windowTitle()))
        return 1;
    menu.show();
    return app.exec();
}
