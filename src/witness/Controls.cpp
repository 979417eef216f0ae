/*
 * Creates the labels, boxes and buttons of the witness windows, each a child of the window passed
 * in, so Qt deletes it with that window.
 */
#include "witness/Controls.h"

#include "platform/ui/Ui.h"

namespace witness {

QLabel* addLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                 Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(height));
    // The vertical centring is added here, so callers pass only a horizontal flag.
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true));
    return l;
}

QLineEdit* addBox(QWidget* parent, int left, int top, int width, int height) {
    auto* b = new QLineEdit(parent);
    b->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(height));
    b->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75));
    return b;
}

QPushButton* addButton(QWidget* parent, const QString& text, int left, int top, int width, int height,
                       bool gothic) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(height));
    b->setFont(ui::windowsFont(gothic ? QStringLiteral("ＭＳ Ｐゴシック") : QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true));
    // In a QDialog a push button is auto-default, and Enter typed in a box could press it.
    b->setAutoDefault(false);
    return b;
}


}  // namespace witness
