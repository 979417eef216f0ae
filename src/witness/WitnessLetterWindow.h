#pragma once
#include "app/ShellForm.h"

// The one-owner witness request window.
class CE現地立会依頼書 : public ShellForm {
public:
    CE現地立会依頼書() : ShellForm(QStringLiteral("現地立会依頼書"), 7635, 8175) {}
    KOLVANE_FORM_INSTANCE(CE現地立会依頼書)
    // Opens the window modal over the main menu when before-survey parcels exist.
    void OpenL();
};
