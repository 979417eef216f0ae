/*
 * Adapts QComboBox so that one callback, Click, serves two paths: the activated signal for the
 * user's choice and a direct call in setListIndex for the program's. Changes made from code block
 * the base class's signals, and the input handlers check locked_ before passing events on.
 * fillCodeNames stores each row's code as item data, which findData can later look up.
 */
#include "platform/ui/ComboList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/db/Recordset.h"
#include "platform/db/Values.h"

namespace ui {

ComboList::ComboList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(12);
    // QComboBox emits activated only for a user's choice, even of the item already chosen, so
    // setCurrentIndex does not run Click through here.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (Click) Click();
    });
}

void ComboList::Clear() {
    const QSignalBlocker b(this);
    clear();
}

void ComboList::AddItem(const QString& text, const QVariant& data) {
    const QSignalBlocker b(this);
    addItem(text, data);
    // A QComboBox chooses its first item by itself; a list starts unchosen.
    if (count() == 1) setCurrentIndex(-1);
}

void ComboList::setListIndex(int i) {
    // With three items, -1 to 2 are accepted; anything else returns without a Click.
    if (i < -1 || i >= count()) return;
    {
        // The blocker's scope ends before Click runs, so the handler finds signals working again.
        const QSignalBlocker b(this);
        setCurrentIndex(i);
    }
    if (Click) Click();
}

int ComboList::findData(const QVariant& data) const {
    // Null matches nothing, so items added without data cannot be found.
    if (!data.isValid() || data.isNull()) return -1;
    for (int i = 0; i < count(); ++i) {
        const QVariant d = itemData(i);
        if (d.isValid() && !d.isNull() && db::compareValues(d, data) == 0) return i;
    }
    return -1;
}

void ComboList::mousePressEvent(QMouseEvent* e) {
    if (locked_) {
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

void ComboList::keyPressEvent(QKeyEvent* e) {
    // Tab and Backtab still pass, so the keyboard can leave a locked list.
    if (locked_ && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void ComboList::wheelEvent(QWheelEvent* e) {
    if (locked_) {
        e->accept();
        return;
    }
    QComboBox::wheelEvent(e);
}

void ComboList::showPopup() {
    if (!locked_) QComboBox::showPopup();
}

void fillCodeNames(db::Connection& conn, ComboList* cb, const QString& sql, const QVariantList& params,
                   const QString& nameColumn, bool withNullCodes) {
    db::Recordset rs(conn, sql, db::LockType::ReadOnly, params);
    const int code = rs.fieldIndex(QStringLiteral("CODE"));
    const int name = rs.fieldIndex(nameColumn);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant c = rs.value(code);
        if (!withNullCodes && db::isNull(c)) continue;
        // Rows are appended to what the list already holds, so a caller wanting a fresh list calls
        // Clear() first.
        cb->AddItem(codeNameItem(c, rs.value(name)), c);
    }
}

QString codeNameItem(const QVariant& code, const QVariant& name) {
    return code.toString() + QChar(0x3000) + name.toString();
}

}  // namespace ui
