#pragma once
// How a laid-out text of a printed page sits in its box.

#include <QString>

#include "platform/report/Report.h"

namespace fixture {

// Where `control` prints `text` on any page of `doc`: as one line holding
// the whole text, inside its box. Empty when it does; else what is wrong.
inline QString oneLineProblem(const report::Document& doc, const QString& control, const QString& text) {
    bool seen = false;
    for (int page = 0; page < doc.pageCount(); ++page)
        for (const report::Primitive& p : doc.primitives(page)) {
            if (p.name != control || p.text != text) continue;
            seen = true;
            if (p.lines.size() != 1) return QStringLiteral("%1 \"%2\": %3 lines").arg(control, text).arg(p.lines.size());
            const report::TextLine& l = p.lines[0];
            if (l.text != text) return QStringLiteral("%1 \"%2\": prints \"%3\"").arg(control, text, l.text);
            if (p.clipped || l.x < p.left || l.x + l.width > p.left + p.width + 0.5)
                return QStringLiteral("%1 \"%2\": wider than its box").arg(control, text);
        }
    return seen ? QString() : QStringLiteral("%1 never prints \"%2\"").arg(control, text);
}

}  // namespace fixture
