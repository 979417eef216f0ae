/*
 * Fills a small list with the co-owner names of one parcel, read through a read-only recordset
 * that lives only during the read. The window stays open beside its owner, so OpenL can run again
 * on it and replaces the names.
 */
#include "parcels/CoOwnerNames.h"
#include "platform/db/Values.h"

#include "parcels/AfterSurveyEditor.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

ChkKyoU::ChkKyoU() {
    setWindowTitle(QStringLiteral("共有者名確認"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    controlBox = true;
    setTwipsSize(4485, 1455);
    List1 = new QListWidget(this);
    List1->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true));
    List1->setGeometry(ui::tw(30), ui::tw(15), ui::tw(4410), ui::tw(1410));
}

void ChkKyoU::OpenL(qint64 CODE) {
    load();
    // While another program holds the database the user is asked; a
    // cancelled opening leaves the names closed.
    bool read = false;
    try {
        read = RunUserStep(windowTitle(), QStringLiteral("画面の表示を中止しました。"), [&] {
            // Cleared inside the step, so a repeated attempt does not list the names twice.
            List1->clear();
            db::Recordset rs(MainConnection, QStringLiteral("SELECT * FROM 共有者調査前 WHERE CODE=?"),
                             db::LockType::ReadOnly, {CODE});
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const QVariant name = rs.value(QStringLiteral("共有者名"));
                // A co-owner without a name still takes its line.
                List1->addItem(db::textOf(name));
            }
        });
    } catch (const db::DbError& e) {
        ui::MsgBox(e.description, ui::Critical, windowTitle());
        // After an error message the window is still shown; only a cancel takes the unload below.
        read = true;
    }
    if (!read) {
        unload();
        return;
    }
    centreOnScreen();
    MstEdit5& owner = MstEdit5::instance();
    showModeless(&owner);
}

void ChkKyoU::Form_QueryUnload(bool& cancel) {
    (void)cancel;
    List1->clear();
}
