#include "platform/ui/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/ui/Ui.h"

namespace ui {

Form::Form(QWidget* parent) : QDialog(parent) {
    // A fixed single border with a title and no context help button; windows
    // keep their own system buttons off unless they say otherwise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

Form::~Form() { registry().removeAll(this); }

QList<Form*>& Form::registry() {
    static QList<Form*> r;
    return r;
}

QList<Form*> Form::loadedForms() { return registry(); }

void Form::load() {
    if (loaded_) return;
    loaded_ = true;
    registry().append(this);
    Form_Load();
}

void Form::adoptOwner(QWidget* owner) {
    if (owner && parentWidget() != owner) setParent(owner, windowFlags());
}

int Form::modalDepth_ = 0;

int Form::modalDepth() { return modalDepth_; }

void Form::showModal(QWidget* owner) {
    struct Deeper {
        Deeper() { ++modalDepth_; }
        ~Deeper() { --modalDepth_; }
    } deeper;
    load();
    if (!loaded_) return;  // the Load handler unloaded the window again
    adoptOwner(owner);
    modal_ = true;
    setWindowModality(Qt::ApplicationModal);
    exec();
    modal_ = false;
    // A modal window that ended another way (done(), say) is unloaded too.
    if (loaded_) unload();
}

void Form::showModeless(QWidget* owner) {
    load();
    if (!loaded_) return;
    adoptOwner(owner);
    setWindowModality(Qt::NonModal);
    show();
    raise();
    activateWindow();
}

bool Form::unload() {
    if (!loaded_) return true;
    if (unloading_) return false;
    unloading_ = true;
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) {
        closingAbandoned_ = true;
        unloading_ = false;
        return false;
    }
    Form_Unload();
    loaded_ = false;
    registry().removeAll(this);
    unloading_ = false;
    if (modal_)
        QDialog::done(QDialog::Accepted);
    else
        hide();
    return true;
}

bool Form::closeThroughOwnPath() {
    if (!loaded_) return true;
    closingAbandoned_ = false;
    closeRequested();
    if (loaded_ && closingAbandoned_) return false;
    return unload();
}

void Form::closeEvent(QCloseEvent* e) {
    // Hiding after unload() arrives here too: let it through.
    if (!loaded_) {
        e->accept();
        return;
    }
    e->ignore();
    closeRequested();
}

void Form::reject() {
    if (!controlBox) return;  // Esc does nothing on a window without a control box
    closeRequested();
}

void Form::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    // Some window managers (openbox among them) keep minimise and maximise
    // buttons on a title bar that asks for neither. A window without a
    // minimise button has no way back from the task bar it may not have,
    // and a fixed window is not to be maximised: such a state is undone as
    // soon as the window manager has set it.
    Qt::WindowStates unwanted;
    if (!(windowFlags() & Qt::WindowMinimizeButtonHint)) unwanted |= Qt::WindowMinimized;
    if (!(windowFlags() & Qt::WindowMaximizeButtonHint)) unwanted |= Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(windowState() & unwanted)) return;
    QTimer::singleShot(0, this, [this, unwanted] {
        if (!(windowState() & unwanted) || !isVisible()) return;
        setWindowState(windowState() & ~unwanted);
        show();
        raise();
        activateWindow();
    });
}

void Form::setTwipsGeometry(int left, int top, int width, int height) {
    setFixedSize(tw(width), tw(height));
    move(tw(left), tw(top));
}

void Form::setTwipsSize(int width, int height) { setFixedSize(tw(width), tw(height)); }

void Form::centreOnScreen() {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect r = s->availableGeometry();
    move(r.center() - QPoint(width() / 2, height() / 2));
}

}  // namespace ui
