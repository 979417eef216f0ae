#pragma once
// Controls of the witness windows: the phrase-set list, a drop-down list
// whose items carry a text and an item data, and the placing of labels,
// boxes and buttons.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace witness {

// Drop-down list without typing. Choosing an item, by the user or from code
// (setListIndex), runs Click at once; Clear empties it without a Click.
class ListCombo : public QComboBox {
public:
    explicit ListCombo(QWidget* parent = nullptr);
    void Clear();
    void AddItem(const QString& text, const QVariant& itemData = QVariant());
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int i);
    QString Text() const { return currentIndex() >= 0 ? currentText() : QString(); }
    QVariant ItemData(int i) const { return itemData(i); }
    QVariant selectedData() const { return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant(); }
    int findData(const QVariant& data) const;
    std::function<void()> Click;
};

// Controls placed in twips, with the fonts the witness windows use: labels
// ＭＳ Ｐゴシック 9.75 pt bold, boxes ＭＳ Ｐ明朝 9.75 pt.
QLabel* addLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                 Qt::Alignment align = Qt::AlignLeft);
QLineEdit* addBox(QWidget* parent, int left, int top, int width, int height = 330);
// A button in ＭＳ Ｐ明朝 (or ＭＳ Ｐゴシック when `gothic`) 9.75 pt bold.
QPushButton* addButton(QWidget* parent, const QString& text, int left, int top, int width, int height,
                       bool gothic = false);
// The light green title band across the top of a print window.
QLabel* addTitleBand(QWidget* parent, const QString& title, int widthTwips, int heightTwips = 420);

}  // namespace witness
