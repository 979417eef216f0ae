/*
 * Stores each area code as qint64 item data, so ItemData, ChosenCode and IndexOfCode work on codes
 * and not on item texts.
 */
#include "selection/AreaCombo.h"

namespace selection {

AreaCombo::AreaCombo(QWidget* parent) : ui::ComboList(parent) { setMaxVisibleItems(20); }

void AreaCombo::AddItem(qint64 code, const QString& name) {
    ui::ComboList::AddItem(codeNameText(code, name), QVariant::fromValue(code));
}

qint64 AreaCombo::ItemData(int index) const { return itemData(index).toLongLong(); }

void AreaCombo::SetListIndex(int index) { setListIndex(index >= 0 && index < count() ? index : -1); }

void AreaCombo::Clear() {
    // Read before the list is emptied, since no item is current afterwards and Click would then
    // never run.
    const bool had = currentIndex() >= 0;
    ClearSilently();
    if (had && Click) Click();
}

std::optional<qint64> AreaCombo::ChosenCode() const {
    if (currentIndex() < 0) return std::nullopt;
    return ItemData(currentIndex());
}

int AreaCombo::IndexOfCode(qint64 code) const { return findData(QVariant::fromValue(code)); }

}  // namespace selection
