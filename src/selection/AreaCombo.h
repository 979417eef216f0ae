#pragma once
// The area drop-down lists of the selection panels: the shared code-name
// drop-down list, with code-typed access and a Clear that, unlike the plain
// list's, runs Click when an item was chosen (the panels rely on it to empty
// the levels below).

#include "platform/ui/ComboList.h"

#include <optional>

namespace selection {

class AreaCombo : public ui::ComboList {
public:
    explicit AreaCombo(QWidget* parent = nullptr);

    // Adds "code　name" with the code as its item data.
    void AddItem(qint64 code, const QString& name);
    qint64 ItemData(int index) const;
    // Chooses an item (-1 or out of range: none) and runs Click.
    void SetListIndex(int index);
    // Empties the list; runs Click when an item was chosen.
    void Clear();
    // Empties the list without running Click (a window's unloading).
    void ClearSilently() { ui::ComboList::Clear(); }
    // The code of the chosen item, none when nothing is chosen.
    std::optional<qint64> ChosenCode() const;
    // Index of the first item with this code, -1 when none.
    int IndexOfCode(qint64 code) const;
};

// The code list item text: the code, one full-width space and the name.
inline QString codeNameText(qint64 code, const QString& name) { return ui::codeNameItem(code, name); }

}  // namespace selection
