#include "selection/AreaCombo.h"

namespace selection {

QString codeNameText(qint64 code, const QString& name) {
    return QString::number(code) + QChar(0x3000) + name;
}

AreaCombo::AreaCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(20);
    // A user's pick, also of the item already chosen, runs Click.
    connect(this, &QComboBox::activated, this, [this](int) { runClick(); });
}

void AreaCombo::AddItem(qint64 code, const QString& name) {
    const QSignalBlocker b(this);
    addItem(codeNameText(code, name), QVariant::fromValue(code));
    if (count() == 1) setCurrentIndex(-1);  // adding never chooses an item
}

qint64 AreaCombo::ItemData(int index) const { return itemData(index).toLongLong(); }

void AreaCombo::SetListIndex(int index) {
    {
        const QSignalBlocker b(this);
        setCurrentIndex(index >= 0 && index < count() ? index : -1);
    }
    runClick();
}

void AreaCombo::Clear() {
    const bool had = currentIndex() >= 0;
    ClearSilently();
    if (had) runClick();
}

void AreaCombo::ClearSilently() {
    const QSignalBlocker b(this);
    clear();
}

std::optional<qint64> AreaCombo::ChosenCode() const {
    if (currentIndex() < 0) return std::nullopt;
    return ItemData(currentIndex());
}

int AreaCombo::IndexOfCode(qint64 code) const {
    for (int i = 0; i < count(); ++i)
        if (ItemData(i) == code) return i;
    return -1;
}

}  // namespace selection
