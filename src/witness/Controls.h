#pragma once
// The placing of labels, boxes and buttons in the witness windows.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace witness {

// Controls placed in twips, with the fonts the witness windows use: labels
// ＭＳ Ｐゴシック 9.75 pt bold, boxes ＭＳ Ｐ明朝 9.75 pt.
QLabel* addLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                 Qt::Alignment align = Qt::AlignLeft);
QLineEdit* addBox(QWidget* parent, int left, int top, int width, int height = 330);
// A button in ＭＳ Ｐ明朝 (or ＭＳ Ｐゴシック when `gothic`) 9.75 pt bold.
QPushButton* addButton(QWidget* parent, const QString& text, int left, int top, int width, int height,
                       bool gothic = false);

}  // namespace witness
