#pragma once
// A plain window with a caption and a "終了" button, for windows whose own
// content is not there yet.

#include "platform/ui/Form.h"

#include <QPushButton>

class ShellForm : public ui::Form {
public:
    explicit ShellForm(const QString& caption, int widthTwips = 6000, int heightTwips = 3000);
    QPushButton* CmdEnd = nullptr;

protected:
    void closeRequested() override { CmdEnd_Click(); }
    virtual void CmdEnd_Click() { unload(); }
};

// Defines `static T& instance()` for a window class: one object for the run.
#define KOLVANE_FORM_INSTANCE(T) \
    static T& instance() {       \
        static T* f = new T;     \
        return *f;               \
    }
