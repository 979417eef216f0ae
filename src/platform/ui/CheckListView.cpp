/*
 * Shows a flat QTreeWidget as a checkable list, each row being a top-level item whose column 0
 * holds both the tick box and the first text. Tick changes reach itemCheck through the base
 * class's itemChanged signal, and code that alters items raises silent_ around the change to keep
 * that handler quiet. Clicks take another path: the press notes whether it hit a tick box, and the
 * release then decides whether to select the row and emit itemClick.
 */
#include "platform/ui/CheckListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "platform/ui/Ui.h"

namespace ui {

CheckListView::CheckListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    setBackColor(QColor(192, 192, 192));
    // Nothing here tells a tick from another change in column 0, so code that alters that column
    // without raising silent_ also emits itemCheck.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (silent_ || column != 0) return;
        int i = indexOfTopLevelItem(item);
        if (i >= 0) emit itemCheck(i);
    });
}

void CheckListView::setColumns(const QStringList& captions, const QList<int>& widthsTwips) {
    setColumnCount(captions.size());
    setHeaderLabels(captions);
    // The shorter list sets the limit: with three captions and two widths, the third column keeps
    // the width it had.
    for (int i = 0; i < widthsTwips.size() && i < captions.size(); ++i) setColumnWidth(i, tw(widthsTwips[i]));
}

int CheckListView::addItem(const QString& text, const QStringList& subTexts) {
    // A counter rather than a flag, so silenced sections can nest and signals resume only when the
    // outermost one ends.
    ++silent_;
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    // Column 0 is taken by the text, so subTexts[0] lands in column 1, the default column of
    // subText().
    for (int i = 0; i < subTexts.size(); ++i) item->setText(i + 1, subTexts[i]);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The tick box is drawn only once a check state has been stored, so even an unticked row needs
    // one.
    item->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(item);
    --silent_;
    return topLevelItemCount() - 1;
}

void CheckListView::clearItems() {
    ++silent_;
    clear();
    --silent_;
}

QString CheckListView::text(int index) const {
    auto* it = topLevelItem(index);
    return it ? it->text(0) : QString();
}

QString CheckListView::subText(int index, int sub) const {
    auto* it = topLevelItem(index);
    return it ? it->text(sub) : QString();
}

bool CheckListView::isChecked(int index) const {
    auto* it = topLevelItem(index);
    return it && it->checkState(0) == Qt::Checked;
}

void CheckListView::setChecked(int index, bool checked) {
    auto* it = topLevelItem(index);
    if (!it) return;
    ++silent_;
    it->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    --silent_;
}

int CheckListView::selectedIndex() const {
    const auto sel = selectedItems();
    return sel.isEmpty() ? -1 : indexOfTopLevelItem(sel.first());
}

void CheckListView::setSelectedIndex(int index) {
    auto* it = topLevelItem(index);
    if (!it) {
        // An index out of range, such as -1, removes the highlight but leaves the current item as
        // it was.
        clearSelection();
        return;
    }
    setCurrentItem(it);
    it->setSelected(true);
}

void CheckListView::setBackColor(const QColor& c) {
    back_ = c;
    QPalette p = palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, c);
        p.setColor(g, QPalette::Window, c);
    }
    // The style's disabled text is about the grey a print switch gives the
    // list, which would hide the codes and names; keep them in grey text.
    // The highlighted row of a greyed list keeps white text on a band of
    // that grey, dark enough to read it on.
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText());
    p.setColor(QPalette::Disabled, QPalette::Highlight, disabledText());
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::white);
    setPalette(p);
    viewport()->setAutoFillBackground(true);
}

void CheckListView::userToggle(int index) {
    auto* it = topLevelItem(index);
    if (!it || !isEnabled()) return;
    // Goes through itemChanged, as a click on the tick box does.
    it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CheckListView::userClick(int index) {
    if (!topLevelItem(index) || !isEnabled()) return;
    setSelectedIndex(index);
    emit itemClick(index);
}

bool CheckListView::onCheckIndicator(const QPoint& pos) const {
    QModelIndex idx = indexAt(pos);
    if (!idx.isValid() || idx.column() != 0) return false;
    QStyleOptionViewItem opt;
    // This fills in settings of the view, not of the cell; the rectangle and the check feature are
    // added by hand so the style can work out where this cell's box lies.
    initViewItemOption(&opt);
    opt.rect = visualRect(idx);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    QRect r = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
    return r.contains(pos);
}

void CheckListView::mousePressEvent(QMouseEvent* e) {
    pressOnIndicator_ = onCheckIndicator(e->position().toPoint());
    QTreeWidget::mousePressEvent(e);
}

void CheckListView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // Either end of the click on a tick box rules out itemClick, so a press on the box released
    // over the text raises none.
    const bool onIndicator = pressOnIndicator_ || onCheckIndicator(pos);
    QTreeWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || onIndicator) return;
    // Looked up after the base class has run, since handlers of its signals may have changed the
    // rows. The row under the release counts, even if the press was on another.
    QTreeWidgetItem* it = itemAt(pos);
    if (!it) return;
    int i = indexOfTopLevelItem(it);
    setSelectedIndex(i);
    emit itemClick(i);
}

}  // namespace ui
