#pragma once
// A list of rows with a tick box and a few text columns, in report view.
//
// Rows are reached by index (0-based). Ticks set from code with setChecked()
// raise nothing; a user's tick (mouse on the tick box, or the space key)
// raises itemCheck; a user's click elsewhere on a row raises itemClick after
// the row has become the highlighted (selected) one. Texts cannot be edited
// in place, since the windows read them back as codes.

#include <QColor>
#include <QStringList>
#include <QTreeWidget>

namespace ui {

class CheckListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CheckListView(QWidget* parent = nullptr);

    // Column captions and widths in twips.
    void setColumns(const QStringList& captions, const QList<int>& widthsTwips);

    // Adds a row at the end, unticked; returns its index.
    int addItem(const QString& text, const QStringList& subTexts = {});
    void clearItems();
    int count() const { return topLevelItemCount(); }

    QString text(int index) const;             // first column
    QString subText(int index, int sub = 1) const;  // further columns, 1-based
    bool isChecked(int index) const;
    // Sets a tick from code: raises no itemCheck.
    void setChecked(int index, bool checked);

    // The highlighted row, -1 when none.
    int selectedIndex() const;
    void setSelectedIndex(int index);

    // Back colour of the list area (also while disabled).
    void setBackColor(const QColor& c);
    QColor backColor() const { return back_; }

    // What a user's actions do, for code that acts in the user's place
    // (tests, keyboard shortcuts): toggle a tick box / click a row.
    void userToggle(int index);
    void userClick(int index);

signals:
    void itemCheck(int index);
    void itemClick(int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool onCheckIndicator(const QPoint& pos) const;
    int silent_ = 0;
    bool pressOnIndicator_ = false;
    QColor back_;
};

}  // namespace ui
