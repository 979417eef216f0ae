#pragma once
// The owner pick list of the after-survey entry: every landowner; a
// double-click hands the owner to the after-survey window's owner box.
//
// Controls: List the owners, Label1 "[ダブルクリックで決定]".

#include "platform/ui/Form.h"

#include <QLabel>
#include <QListWidget>

namespace parcels {
// An owner list entry: the code right-aligned in seven characters (a longer
// code whole), one full-width space, the name.
QString ownerListEntry(const QVariant& code, const QVariant& name);
}  // namespace parcels

class SyoUL : public ui::Form {
public:
    KOLVANE_FORM_INSTANCE(SyoUL)

    // Lists every owner and shows the window modeless just below the
    // after-survey window's owner box, owned by that window.
    void OpenL();

    QListWidget* List = nullptr;
    QLabel* Label1 = nullptr;

    void List_DblClick();

private:
    SyoUL();
};
