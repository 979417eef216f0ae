#include "documents/SurveySheetWindow.h"

#include "app/MainF.h"
#include "platform/ui/Ui.h"

CE地籍調査票::CE地籍調査票() : ShellForm(QStringLiteral("地籍調査票"), 6150, 6165) {
    Lbt = new QLabel(QStringLiteral("地籍調査票"), this);
    Lbt->setGeometry(0, 0, width(), ui::tw(400));
    Lbt->setAlignment(Qt::AlignCenter);
    Lbt->setStyleSheet(QStringLiteral("background-color: rgb(192,255,192);"));
    const char* texts[3] = {"現地調査用", "データ出力用", "所有者希望調査用"};
    for (int i = 0; i < 3; ++i) {
        Op[i] = new QRadioButton(QString::fromUtf8(texts[i]), this);
        Op[i]->setGeometry(ui::tw(300), ui::tw(700 + 400 * i), ui::tw(3000), ui::tw(350));
    }
}

void CE地籍調査票::OpenF(const QString& GS) {
    load();  // the window's loading runs before the caption is set
    QString cap;
    int op = -1;
    if (GS == QLatin1String("G")) {
        op = 0;
        cap = QStringLiteral("地籍調査票　現地調査用");
    } else if (GS == QLatin1String("S")) {
        op = 1;
        cap = QStringLiteral("地籍調査票");
    } else if (GS == QLatin1String("SK")) {
        op = 2;
        cap = QStringLiteral("地籍調査票　所有者希望調査用");
    }
    if (op >= 0) {
        Op[op]->setChecked(true);
        setWindowTitle(cap);
        Lbt->setText(cap);
    }
    showModal(&MainF::instance());
}
