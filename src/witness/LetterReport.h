#pragma once
// The on-site witness request letter: A4 portrait, one whole letter a page,
// one page per row of 現地立会地番List. The one-owner print binds the table
// in the order its rows were added; the area print binds it sorted by the
// addressee and the 地番 and carries an empty group around the letters.

#include "platform/report/Report.h"

#include <QDate>

class CF現地立会依頼書 : public report::Layout {
public:
    CF現地立会依頼書();
    static CF現地立会依頼書& instance();

    // Column boundaries of the ruled table at the foot of the letter.
    static const int TableX[6];

protected:
    explicit CF現地立会依頼書(const QString& name);
};

class CF地域単位現地立会依頼書 : public CF現地立会依頼書 {
public:
    CF地域単位現地立会依頼書();
    static CF地域単位現地立会依頼書& instance();
};

// The date of the ruled table's handwriting line: the era of the day the
// letter is made, then blanks for year, month and day (set at every print).
QString BlankDateCell(const QDate& day);
