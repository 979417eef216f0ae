#pragma once
#include "app/ShellForm.h"

// The editor of the rights other than ownership of one parcel.
class EditEtc : public ShellForm {
public:
    EditEtc() : ShellForm(QStringLiteral("その他の権利")) {}
    KOLVANE_FORM_INSTANCE(EditEtc)
    void OpenF(qint64 CODE, const QString& Knm, const QString& CNo, const QString& SU) {
        (void)CODE;
        (void)Knm;
        (void)CNo;
        (void)SU;
        showModal(nullptr);
    }
};
