#pragma once
// The texts of a list box's items, top to bottom.

#include <QListWidget>
#include <QStringList>

inline QStringList itemTexts(const QListWidget* l) {
    QStringList s;
    for (int i = 0; i < l->count(); ++i) s << l->item(i)->text();
    return s;
}
