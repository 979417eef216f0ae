#pragma once
// A drop-down list (no typing) whose items carry a text and an item data.
// Selecting an item, by the user or by the program (setListIndex), runs
// Click at once; so does clearing the selection from code (-1). Clear()
// empties the list without a Click. A Locked list looks as usual but
// refuses the user.

#include <QComboBox>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class Connection;
}

namespace ui {

class ComboList : public QComboBox {
    Q_OBJECT
public:
    explicit ComboList(QWidget* parent = nullptr);

    void Clear();
    void AddItem(const QString& text, const QVariant& itemData = QVariant());
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int i);
    QString Text() const { return currentIndex() >= 0 ? currentText() : QString(); }
    QString List(int i) const { return itemText(i); }
    QVariant ItemData(int i) const { return itemData(i); }
    // Item data of the chosen item; an invalid QVariant when none is chosen.
    QVariant selectedData() const { return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant(); }
    // Lowest index whose item data equals `data` (compared as numbers when
    // both are numbers), -1 when none.
    int findData(const QVariant& data) const;

    bool locked() const { return locked_; }
    void setLocked(bool v) { locked_ = v; }

    std::function<void()> Click;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void showPopup() override;

private:
    bool locked_ = false;
};

// Adds a CodeNameItem for every row of `sql` (its CODE and `nameColumn`),
// read on `conn`. Rows still waiting for their code are no place to choose
// yet and are left out, unless `withNullCodes`.
void fillCodeNames(db::Connection& conn, ComboList* cb, const QString& sql, const QVariantList& params,
                   const QString& nameColumn, bool withNullCodes = false);

// The code list item of every master combo: the code, one full-width space
// and the name.
QString codeNameItem(const QVariant& code, const QVariant& name);

}  // namespace ui
