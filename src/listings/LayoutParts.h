#pragma once
// Pieces the listing layouts are drawn with.

#include "platform/report/Report.h"

#include <initializer_list>

namespace listings {

// What a cell of a ruled line holds.
enum class CellKind {
    Text,     // words: a long text wraps inside the cell
    Number,   // a number or a code (地番, an area, a map number): one line,
              // set smaller when it is wider than the cell
    Digits,   // the decimal digits of an area, in their narrow cell: as a
              // number, and the box reaches a little past the rules so that
              // two digits keep the size of the line; the text itself still
              // starts inside the rules
};

// A bound field of a ruled line: its name, column and the rules it sits between.
struct LineCell {
    const char* name;
    const char* column;
    int x1, x2;
    report::HAlign align = report::HAlign::Left;
    CellKind kind = CellKind::Text;
};

// The fields of one ruled line, each a little inside its rules and centred
// vertically over the line's height.
inline void addLineCells(report::Section& s, std::initializer_list<LineCell> cells, int height) {
    for (const LineCell& c : cells) {
        const int inset = c.kind == CellKind::Digits ? -15 : 45;
        s.field(QString::fromUtf8(c.name), c.x1 + inset, 0, c.x2 - c.x1 - 2 * inset, height, QString::fromUtf8(c.column))
            .align(c.align)
            .shrinkToFit(c.kind != CellKind::Text)
            .middle();
    }
}

}  // namespace listings
