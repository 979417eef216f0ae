#pragma once
// Drawing helpers for the documents' layouts: fixed texts, rules and boxes
// named in order of declaration (Label1, Line1, Shape1, ...), so a layout
// reads as a list of what is printed where.

#include "platform/report/Report.h"

#include <QDate>
#include <QPair>
#include <QVector>

namespace documents {

// The labels of a layout that open with an era name. The layouts live for
// the whole run, so every printing sets them again to the era of the day
// the document is made.
class EraLabels {
public:
    // `label` prints the era and then `tail`.
    void add(report::Control& label, const QString& tail);
    void stamp(const QDate& day) const;

private:
    QVector<QPair<report::Control*, QString>> labels_;
};

// A layout with blank date lines: its era labels follow the day of printing.
class DatedLayout : public report::Layout {
public:
    using report::Layout::Layout;
    EraLabels eras;

protected:
    void ReportStart() override;
};

class Kit {
public:
    // A kit that writes era labels needs the layout's EraLabels.
    explicit Kit(report::Section& s, EraLabels* eras = nullptr) : s_(s), eras_(eras) {}
    report::Section& section() { return s_; }

    // A fixed text, vertically centred in its box.
    report::Control& text(const QString& t, int left, int top, int width, int height);
    // A text in a box of its own ruled on all four sides.
    report::Control& boxedText(const QString& t, int left, int top, int width, int height);
    report::Control& hline(int x1, int x2, int y);
    report::Control& vline(int x, int y1, int y2);
    report::Control& box(int left, int top, int width, int height);
    // A vertical caption with its characters spread evenly down the box,
    // blanks left out, each character a text of its own.
    void spreadVertical(const QString& t, int left, int top, int width, int height, double points);
    // A bound field, named `name`, vertically centred.
    report::Control& field(const QString& name, const QString& column, int left, int top, int width,
                           int height);
    // The small square with "印" in it.
    void seal(int left, int top, int side = 283);
    // A small square to tick, with its text to the right (`gap` twips away).
    void tickBox(const QString& t, int left, int top, int gap, int width);

    // A fixed text that opens with the era of the day of printing.
    report::Control& eraText(const QString& tail, int left, int top, int width, int height);

    // The era, year "年" month "月" day "日" and `tail` in one line from `left`,
    // the three parts fields bound to their columns. Returns the right end.
    // `unit` is the width of one character of the line's font.
    int dateLine(int left, int top, int height, int unit, const QString& year, const QString& month,
                 const QString& day, const QString& tail, report::HAlign partAlign, report::HAlign dayAlign);

private:
    report::Section& s_;
    EraLabels* eras_;
    int labels_ = 0, lines_ = 0, shapes_ = 0;
};

}  // namespace documents
