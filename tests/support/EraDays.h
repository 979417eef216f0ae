#pragma once
// The last day of 平成 and the first of 令和 as the data rows of a test:
// columns "day" (QDate), "era" (the era a document made that day prints) and
// "other" (the era it must not print).
#include <QDate>
#include <QtTest>

namespace fixture {

inline void eraChangeDays() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("other");
    QTest::newRow("平成の終わり") << QDate(2019, 4, 30) << "平成" << "令和";
    QTest::newRow("令和元年") << QDate(2019, 5, 1) << "令和" << "平成";
}

}  // namespace fixture
