#pragma once
// The real preview dialog of a print, shown offscreen, watched for the first
// paint of its page: what the user waits for ends there.

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <functional>

#include "platform/report/PreviewDialog.h"

namespace bench {

// Installed on the application while a print runs. At the first paint of a
// preview's page (the widget its scroll area shows) it paints the page and
// calls `painted` with the dialog; then, from the event loop, `then` (the
// save of a PDF, say), and closes the dialog as a user would.
class PreviewWatch : public QObject {
public:
    std::function<void(QDialog&)> painted;
    std::function<void(QDialog&)> then;

    PreviewWatch() { qApp->installEventFilter(this); }
    ~PreviewWatch() override { qApp->removeEventFilter(this); }

    // The pages the preview offers.
    static int pages(QDialog& dlg) {
        auto* box = dlg.findChild<QSpinBox*>();
        return box ? box->maximum() : -1;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (done_ || e->type() != QEvent::Paint || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        auto* dlg = qobject_cast<report::PreviewDialog*>(w->window());
        auto* area = w->parentWidget() ? qobject_cast<QScrollArea*>(w->parentWidget()->parentWidget()) : nullptr;
        if (!dlg || !area || area->widget() != w) return false;
        done_ = true;
        static_cast<QObject*>(w)->event(e);   // the page, painted now
        if (painted) painted(*dlg);
        QMetaObject::invokeMethod(
            dlg,
            [this, dlg] {
                if (then) then(*dlg);
                dlg->reject();
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    bool done_ = false;
};

}  // namespace bench
