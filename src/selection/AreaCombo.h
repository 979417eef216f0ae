#pragma once
// A drop-down list of code list items ("code　name", the code as item data).
// Choosing an item in code runs the Click handler at once, exactly as the
// user's pick does; so does emptying a combo that had a chosen item.

#include <QComboBox>
#include <functional>
#include <optional>

namespace selection {

class AreaCombo : public QComboBox {
public:
    explicit AreaCombo(QWidget* parent = nullptr);

    std::function<void()> Click;

    // Adds "code　name" with the code as its item data.
    void AddItem(qint64 code, const QString& name);
    qint64 ItemData(int index) const;
    int ListIndex() const { return currentIndex(); }
    // Chooses an item (-1: none) and runs Click.
    void SetListIndex(int index);
    // Empties the list; runs Click when an item was chosen.
    void Clear();
    // Empties the list without running Click (a window's unloading).
    void ClearSilently();
    // The code of the chosen item, none when nothing is chosen.
    std::optional<qint64> ChosenCode() const;
    // Index of the first item with this code, -1 when none.
    int IndexOfCode(qint64 code) const;
    // The text shown: empty while nothing is chosen.
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }

private:
    void runClick() {
        if (Click) Click();
    }
};

// The code list item text: the code, one full-width space and the name.
QString codeNameText(qint64 code, const QString& name);

}  // namespace selection
