#pragma once
// Pieces the listing layouts are drawn with.

#include "platform/report/Report.h"

#include <initializer_list>

namespace listings {

// A bound field of a ruled line: its name, column and the rules it sits between.
struct LineCell {
    const char* name;
    const char* column;
    int x1, x2;
    report::HAlign align = report::HAlign::Left;
};

// The fields of one ruled line, each a little inside its rules and centred
// vertically over the line's height.
inline void addLineCells(report::Section& s, std::initializer_list<LineCell> cells, int height) {
    for (const LineCell& c : cells)
        s.field(QString::fromUtf8(c.name), c.x1 + 45, 0, c.x2 - c.x1 - 90, height, QString::fromUtf8(c.column))
            .align(c.align)
            .middle();
}

}  // namespace listings
