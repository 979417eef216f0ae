#include "witness/WitnessLetterWindow.h"

#include "app/Guards.h"
#include "app/MainF.h"
#include "app/Module1.h"
#include "platform/ui/Ui.h"

void CE現地立会依頼書::OpenL() {
    if (!TableHasRows(QStringLiteral("筆属性調査前"))) {
        ui::MsgBox(QStringLiteral("筆属性が入力されていません"), ui::Exclamation, QStringLiteral("データ未登録"));
        ui::setMousePointer(ui::Pointer::Default);
        return;
    }
    showModal(&MainF::instance());
}
