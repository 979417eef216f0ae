// The era of a day from the one table of eras, and the day documents are made.
#include <QtTest>

#include "services/Era.h"

class TestEra : public QObject {
    Q_OBJECT

private slots:
    // An empty date removes the fixed day. The day is shared state, so it is reset after each
    // test, failed ones included.
    void cleanup() { SetDocumentDay(QDate()); }

    void eraDates_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("era");
        QTest::addColumn<QString>("text");
        // The first year of an era counts as 1, so 2026 is 2026 - 2019 + 1 = 8, written "08". The
        // rows around 2019 and 1989 sit on either side of a change of era.
        QTest::newRow("令和") << QDate(2026, 12, 31) << "令和" << "令和08年12月31日";
        QTest::newRow("令和元年") << QDate(2019, 5, 1) << "令和" << "令和01年05月01日";
        QTest::newRow("平成の終わり") << QDate(2019, 4, 30) << "平成" << "平成31年04月30日";
        QTest::newRow("平成元年") << QDate(1989, 1, 8) << "平成" << "平成01年01月08日";
        QTest::newRow("昭和の終わり") << QDate(1989, 1, 7) << "昭和" << "昭和64年01月07日";
        QTest::newRow("明治元年") << QDate(1868, 9, 8) << "明治" << "明治01年09月08日";
        // One day before the first era the name is empty and the Western year is printed instead.
        QTest::newRow("before every era") << QDate(1868, 9, 7) << "" << "1868年09月07日";
    }
    void eraDates() {
        QFETCH(QDate, date);
        QFETCH(QString, era);
        QFETCH(QString, text);
        QCOMPARE(EraName(date), era);
        QCOMPARE(EraDate(date), text);
    }

    void documentDayIsTodayUnlessFixed() {
        QCOMPARE(DocumentDay(), QDate::currentDate());
        SetDocumentDay(QDate(2019, 4, 30));
        QCOMPARE(DocumentDay(), QDate(2019, 4, 30));
        // Clearing the fixed day must bring back the current date.
        SetDocumentDay(QDate());
        QCOMPARE(DocumentDay(), QDate::currentDate());
    }
};

QTEST_MAIN(TestEra)
#include "test_era.moc"
