/*
 * Fills a small window with owner entries read from 所有者マスタ and hands the double-clicked one back
 * to the after-survey window. Both directions share one text form: an entry is code, full-width
 * space, name, and List_DblClick takes it apart at that space. OpenL reads first and shows last,
 * so a cancelled read leaves nothing on screen.
 */
#include "parcels/OwnerPickList.h"
#include "platform/db/Values.h"

#include <QGuiApplication>
#include <QScreen>

#include "parcels/AfterSurveyEditor.h"
#include "parcels/KanaOwnerPicker.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

namespace parcels {

QString ownerListEntry(const QVariant& code, const QVariant& name) {
    return KanaOwnerPicker::ownerEntry(code, name, 1);
}

}  // namespace parcels

namespace {

// Blanks of the half-width kind only: the full-width space separates code
// and name and stays.
using db::trimHalfWidthSpaces;

}  // namespace

SyoUL::SyoUL() {
    setWindowTitle(QStringLiteral("所有者マスタリスト"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    controlBox = true;
    setTwipsSize(6840, 2490);
    List = new QListWidget(this);
    List->setFont(ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 11.25));
    List->setGeometry(ui::tw(30), ui::tw(30), ui::tw(6795), ui::tw(2085));
    Label1 = new QLabel(QStringLiteral("[ダブルクリックで決定]"), this);
    Label1->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true));
    Label1->setGeometry(ui::tw(4770), ui::tw(2205), ui::tw(2010), ui::tw(240));
    connect(List, &QListWidget::itemDoubleClicked, this, [this] { List_DblClick(); });
}

void SyoUL::OpenL() {
    load();
    // While another program holds the database the user is asked; a
    // cancelled opening leaves the list closed.
    bool read = false;
    try {
        read = RunUserStep(windowTitle(), QStringLiteral("画面の表示を中止しました。"), [this] {
            // Clearing inside the step means a repeated run starts from an empty list instead of
            // adding the owners twice.
            List->clear();
            db::Recordset rs(MainConnection, QStringLiteral("所有者マスタ"), db::LockType::ReadOnly);
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                List->addItem(
                    parcels::ownerListEntry(rs.value(QStringLiteral("CODE")), rs.value(QStringLiteral("名前"))));
        });
    } catch (const db::DbError& e) {
        ui::MsgBox(e.description, ui::Critical, windowTitle());
        // After the message the window still opens, with the entries added before the error; the
        // unload below is for a cancelled step.
        read = true;
    }
    if (!read) {
        unload();
        return;
    }
    MstEdit5& owner = MstEdit5::instance();
    // setParent hides the window and, without the flags argument, would make it a plain child
    // widget, so it runs just when the parent differs and passes the flags along.
    if (parentWidget() != &owner) setParent(&owner, windowFlags());
    // Just below the owner box, as far as the screen reaches.
    const QRect ownerFrame = owner.frameGeometry();
    int top = ownerFrame.top() + owner.FrG->y() + owner.TbSyoU2->y() + owner.TbSyoU2->height() + ui::tw(360);
    const QScreen* s = owner.screen() ? owner.screen() : QGuiApplication::primaryScreen();
    const int screenHeight = s ? s->geometry().height() : 768;
    const int h = frameGeometry().height();
    // With a screen 768 high, a window 200 high and top at 700, the window moves up to 568.
    if (top + h > screenHeight) top = screenHeight - h;
    move(ownerFrame.left(), top);
    showModeless(&owner);
}

void SyoUL::List_DblClick() {
    const QListWidgetItem* item = List->currentItem();
    const QString t = item ? item->text() : QString();
    if (t.isEmpty()) return;
    const int p = t.indexOf(QChar(0x3000));
    if (p < 0) return;
    MstEdit5& owner = MstEdit5::instance();
    owner.TbSyoU2->Tag = trimHalfWidthSpaces(t.left(p));
    owner.TbSyoU2->setText(trimHalfWidthSpaces(t.mid(p + 1)));
    unload();
    owner.activateWindow();
    owner.setFocus();
}
