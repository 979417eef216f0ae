#pragma once
#include "app/ShellForm.h"

#include <QLabel>
#include <QRadioButton>

// The survey-sheet print window: its entry method sets the variant.
class CE地籍調査票 : public ShellForm {
public:
    CE地籍調査票();
    KOLVANE_FORM_INSTANCE(CE地籍調査票)
    // "G" on-site, "S" data output, "SK" owner's wish; other values change nothing.
    void OpenF(const QString& GS);
    QRadioButton* Op[3] = {};
    QLabel* Lbt = nullptr;
};
