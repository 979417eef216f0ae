#pragma once
// The Japanese era of a day, read from one table of eras and their first
// days, and the day a document is made, which decides the era its blank date
// lines print.

#include <QDate>
#include <QString>

// The era a day falls in and the year within it, 1 in the era's first year.
// A day before the first era of the table has no era name and keeps its
// Western year.
struct EraYear {
    QString name;
    int year = 0;
};
EraYear EraOf(const QDate& day);

// The era name alone ("令和"), as a blank date line opens.
QString EraName(const QDate& day);

// A date as the witness letters print it: era name, two-digit year of the
// era, then two-digit month and day ("令和07年04月01日").
QString EraDate(const QDate& day);

// The day the documents are made: today, unless a test fixed another.
QDate DocumentDay();
// Fixes the day DocumentDay gives; an invalid date gives today again.
void SetDocumentDay(const QDate& day);
