#pragma once
#include "app/ShellForm.h"

// The co-owner editor of one parcel.
class EditKyoU : public ShellForm {
public:
    EditKyoU() : ShellForm(QStringLiteral("共有者入力")) {}
    KOLVANE_FORM_INSTANCE(EditKyoU)
    // Co-owners of the before-survey parcel CODE ("Z") or of the after-survey
    // parcel whose CODE2 is CODE ("G"); modal.
    void OpenL(qint64 CODE, const QString& ZnGo) {
        (void)CODE;
        (void)ZnGo;
        showModal(nullptr);
    }
};
