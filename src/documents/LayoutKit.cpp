/*
 * Turns drawing calls into controls of one report section, with separate running numbers for
 * labels, lines and shapes. The compound helpers are built from the simple ones. Era texts are
 * also registered with EraLabels, which DatedLayout stamps again at each report start.
 */
#include "documents/LayoutKit.h"

#include "services/Era.h"

namespace documents {

// Keeps the label's address, so the control must stay alive and in place for as long as stamp may
// run.
void EraLabels::add(report::Control& label, const QString& tail) {
    labels_.append({&label, tail});
    label.text = EraName(DocumentDay()) + tail;
}

void EraLabels::stamp(const QDate& day) const {
    const QString era = EraName(day);
    for (const auto& [label, tail] : labels_) label->text = era + tail;
}

void DatedLayout::ReportStart() { eras.stamp(DocumentDay()); }

report::Control& Kit::eraText(const QString& tail, int left, int top, int width, int height) {
    // Checked before the label is created, so a failure uses up no number.
    if (!eras_) throw report::ReportError(QStringLiteral("an era label needs the layout's EraLabels"));
    report::Control& c = text(QString(), left, top, width, height);
    eras_->add(c, tail);
    return c;
}

report::Control& Kit::text(const QString& t, int left, int top, int width, int height) {
    return s_.label(QStringLiteral("Label%1").arg(++labels_), left, top, width, height, t).middle();
}

report::Control& Kit::boxedText(const QString& t, int left, int top, int width, int height) {
    box(left, top, width, height);
    return text(t, left, top, width, height);
}

void Kit::spreadVertical(const QString& t, int left, int top, int width, int height, double points) {
    QString chars = t;
    chars.remove(QLatin1Char(' '));
    chars.remove(QChar(0x3000));
    const int n = chars.size();
    if (n == 0) return;
    const int slot = height / n;
    // A box may be taller than its slot: height 600 with four characters at 10 points gives slot
    // 150 and h 300. Each box then starts 75 above its slot, so neighbours overlap but their
    // centres stay 150 apart.
    const int h = qMax(slot, int(points * 20 * 1.5));
    for (int i = 0; i < n; ++i)
        text(chars.mid(i, 1), left, top + slot * i + (slot - h) / 2, width, h).size(points).align(report::HAlign::Center);
}

report::Control& Kit::hline(int x1, int x2, int y) {
    return s_.line(QStringLiteral("Line%1").arg(++lines_), x1, y, x2, y);
}

report::Control& Kit::vline(int x, int y1, int y2) {
    return s_.line(QStringLiteral("Line%1").arg(++lines_), x, y1, x, y2);
}

report::Control& Kit::box(int left, int top, int width, int height) {
    return s_.box(QStringLiteral("Shape%1").arg(++shapes_), left, top, width, height);
}

report::Control& Kit::field(const QString& name, const QString& column, int left, int top, int width,
                            int height) {
    return s_.field(name, left, top, width, height, column).middle();
}

void Kit::seal(int left, int top, int side) {
    boxedText(QStringLiteral("印"), left, top, side, side).align(report::HAlign::Center).wrap(false);
}

void Kit::tickBox(const QString& t, int left, int top, int gap, int width) {
    // The 170 square sits 40 down, which centres it on the 250 high text.
    box(left, top + 40, 170, 170);
    text(t, left + 170 + gap, top, width, 250).wrap(false);
}

// Each piece advances x by its own width, so the calls must follow the printed order. With unit
// 200 and no tail the line is 2400 wide; a tail widens the last piece from 220 to 660.
int Kit::dateLine(int left, int top, int height, int unit, const QString& year, const QString& month,
                  const QString& day, const QString& tail, report::HAlign partAlign, report::HAlign dayAlign) {
    int x = left;
    const auto fixed = [&](const QString& t, int w) {
        text(t, x, top, w, height).wrap(false);
        x += w;
    };
    const auto part = [&](const QString& column, int w, report::HAlign a) {
        // The column also serves as the control's name.
        field(column, column, x, top, w, height).align(a).wrap(false);
        x += w;
    };
    eraText(QString(), x, top, 2 * unit + 40, height).wrap(false);
    x += 2 * unit + 40;
    part(year, unit * 5 / 2, partAlign);
    fixed(QStringLiteral("年"), unit + 20);
    part(month, 2 * unit, partAlign);
    fixed(QStringLiteral("月"), unit + 20);
    part(day, 2 * unit, dayAlign);
    fixed(QStringLiteral("日") + tail, tail.isEmpty() ? unit + 20 : 3 * unit + 60);
    return x;
}

}  // namespace documents
