/*
 * Empties every entry of PickRow before the modal window opens, so nothing from an earlier call is
 * still there.
 */
#pragma once
#include "app/Module1.h"
#include "app/ShellForm.h"

class 一覧フォーム : public ShellForm {
public:
    一覧フォーム() : ShellForm(QStringLiteral("")) {}
    KOLVANE_FORM_INSTANCE(一覧フォーム)
    void OpenFrm(const QString& SQRstr, QWidget* Frm, const QString& Cap) {
        (void)SQRstr;
        for (auto& v : PickRow) v = QVariant();
        setWindowTitle(Cap + QStringLiteral("一覧"));
        showModal(Frm);
    }
};
