#pragma once
// The co-owner names of one before-survey parcel, a small list floating over
// the after-survey entry window.
//
// Controls: List1 the co-owners' names.

#include "platform/ui/Form.h"

#include <QListWidget>

class ChkKyoU : public ui::Form {
public:
    KOLVANE_FORM_INSTANCE(ChkKyoU)

    // Lists the co-owners of the before-survey parcel CODE and shows the
    // window modeless, owned by the after-survey window; an open window is
    // refilled and brought to the front.
    void OpenL(qint64 CODE);

    QListWidget* List1 = nullptr;

protected:
    void Form_QueryUnload(bool& cancel) override;

private:
    ChkKyoU();
};
