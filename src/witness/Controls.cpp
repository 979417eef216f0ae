#include "witness/Controls.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Ui.h"

namespace witness {

ListCombo::ListCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (Click) Click();
    });
}

void ListCombo::Clear() {
    const QSignalBlocker b(this);
    clear();
}

void ListCombo::AddItem(const QString& text, const QVariant& data) {
    const QSignalBlocker b(this);
    addItem(text, data);
    if (count() == 1) setCurrentIndex(-1);
}

void ListCombo::setListIndex(int i) {
    if (i < -1 || i >= count()) return;
    {
        const QSignalBlocker b(this);
        setCurrentIndex(i);
    }
    if (Click) Click();
}

int ListCombo::findData(const QVariant& data) const {
    if (!data.isValid() || data.isNull()) return -1;
    for (int i = 0; i < count(); ++i) {
        const QVariant d = itemData(i);
        if (d.isValid() && !d.isNull() && db::compareValues(d, data) == 0) return i;
    }
    return -1;
}

QLabel* addLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                 Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(height));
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
    b->setAutoDefault(false);
    return b;
}

QLabel* addTitleBand(QWidget* parent, const QString& title, int widthTwips, int heightTwips) {
    auto* band = new QLabel(title, parent);
    band->setGeometry(0, 0, ui::tw(widthTwips), ui::tw(heightTwips));
    band->setAlignment(Qt::AlignCenter);
    band->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true));
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("background-color: rgb(192,255,192);"));
    return band;
}

}  // namespace witness
