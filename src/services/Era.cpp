#include "services/Era.h"

namespace {

struct Era {
    int y, m, d;
    const char* name;
};

// Newest first; each era starts on its first day. A new era is one line here.
const Era Eras[] = {{2019, 5, 1, "令和"},
                    {1989, 1, 8, "平成"},
                    {1926, 12, 25, "昭和"},
                    {1912, 7, 30, "大正"},
                    {1868, 9, 8, "明治"}};

QDate g_documentDay;

}  // namespace

EraYear EraOf(const QDate& day) {
    for (const Era& e : Eras)
        if (day >= QDate(e.y, e.m, e.d)) return {QString::fromUtf8(e.name), day.year() - e.y + 1};
    return {QString(), day.year()};
}

QString EraName(const QDate& day) { return EraOf(day).name; }

QString EraDate(const QDate& day) {
    const EraYear e = EraOf(day);
    return e.name + QStringLiteral("%1年%2月%3日")
                        .arg(e.year, 2, 10, QLatin1Char('0'))
                        .arg(day.month(), 2, 10, QLatin1Char('0'))
                        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QDate DocumentDay() { return g_documentDay.isValid() ? g_documentDay : QDate::currentDate(); }

void SetDocumentDay(const QDate& day) { g_documentDay = day; }
