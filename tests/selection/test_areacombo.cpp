// The area combo: a choice from code runs Click at once, as a user's pick does.
#include <QtTest>

#include "selection/AreaCombo.h"

class TestAreaCombo : public QObject {
    Q_OBJECT
private slots:
    void clickRunsForCodeAndUserChoices() {
        selection::AreaCombo cb;
        QStringList seen;
        cb.Click = [&] { seen << cb.Text(); };
        cb.AddItem(10, "群馬県");
        cb.AddItem(20, "栃木県");
        QCOMPARE(cb.ListIndex(), -1);  // adding chooses nothing
        QVERIFY(seen.isEmpty());
        QCOMPARE(cb.itemText(1), QString("20　栃木県"));
        cb.SetListIndex(1);
        QCOMPARE(seen, QStringList({"20　栃木県"}));  // ran before SetListIndex returned
        QCOMPARE(*cb.ChosenCode(), 20);
        QCOMPARE(cb.IndexOfCode(10), 0);
        QCOMPARE(cb.IndexOfCode(99), -1);
        emit cb.activated(1);  // the user picks the item already chosen
        QCOMPARE(seen.size(), 2);
        cb.Clear();  // emptying a combo with a choice runs Click with no text
        QCOMPARE(seen.last(), QString());
        QVERIFY(!cb.ChosenCode());
        cb.Clear();  // nothing chosen: nothing runs
        QCOMPARE(seen.size(), 3);
    }
};

QTEST_MAIN(TestAreaCombo)
#include "test_areacombo.moc"
