#pragma once
// The base of every window. A window is one object for the whole run:
// closing it unloads it (hides it and runs its closing handlers) while its
// member values stay for the next opening. Loaded windows are listed so the
// exit sequence can close each one through its own closing path.

#include <QDialog>
#include <QList>
#include <QString>

namespace ui {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Runs Form_Load when the window is not loaded yet (its first touch).
    void load();
    bool isLoaded() const { return loaded_; }

    // Shows modal over `owner` and returns when the window has been unloaded.
    void showModal(QWidget* owner);
    // How many windows are inside showModal now, from their loading to their
    // closing: a window opened modally from another's handler is one deeper.
    static int modalDepth();
    // Shows modeless, owned by `owner` when given.
    void showModeless(QWidget* owner = nullptr);

    // Closes the window through Form_QueryUnload (which may cancel) and
    // Form_Unload. Returns true when the window is unloaded afterwards.
    bool unload();

    // Closes the window the way its user would: through its own closing
    // path (closeRequested, for most editors their "終了"), and then, when
    // that left it open, through unload(); a window whose closing was
    // called off (abandonClosing, or Form_QueryUnload cancelling) stays
    // open. The exit sequence closes every window this way. Returns true
    // when the window is unloaded afterwards.
    bool closeThroughOwnPath();

    // Windows loaded now, in the order they were loaded.
    static QList<Form*> loadedForms();

    // Fixed outer size and position in twips.
    void setTwipsGeometry(int left, int top, int width, int height);
    void setTwipsSize(int width, int height);
    void centreOnScreen();

protected:
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(bool& cancel) { (void)cancel; }
    virtual void Form_Unload() {}
    // A close request of the window manager (Alt+F4, a title-bar button).
    // By default it unloads; windows whose only way out is a button route
    // it to that button's handler.
    virtual void closeRequested() { unload(); }
    // Said by a closing path that keeps the window open on purpose (a row
    // the busy database would not take stays in edit with the user's text).
    void abandonClosing() { closingAbandoned_ = true; }

    // Windows with a control box close on Esc; the others ignore it.
    bool controlBox = false;

    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    // Undoes a minimising or maximising the window asked to be without.
    void changeEvent(QEvent* e) override;

private:
    // Makes `owner` (when given) the window's parent, keeping its flags.
    void adoptOwner(QWidget* owner);
    bool loaded_ = false;
    bool unloading_ = false;
    bool modal_ = false;
    bool closingAbandoned_ = false;
    static QList<Form*>& registry();
    static int modalDepth_;
};

}  // namespace ui

// Defines `static T& instance()` for a window class: one object for the run.
#define KOLVANE_FORM_INSTANCE(T) \
    static T& instance() {       \
        static T* f = new T;     \
        return *f;               \
    }
