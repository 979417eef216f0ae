// The check list: ticks from code are silent, a user's tick raises
// itemCheck, a click elsewhere on a row raises itemClick alone.
#include <QSignalSpy>
#include <QtTest>

#include "platform/ui/CheckListView.h"
#include "support/Readable.h"

// Drives the check list both through its own calls and through real mouse events, with signal
// spies counting what each action raises. Tests of state and signals build an unshown list on the
// stack. Tests that need item positions or painted pixels take a shown two-row list from makeList
// and delete it themselves. The last two grey the list, disable it, grab a name cell as an image
// and judge the text by its pixels.
class TestCheckListView : public QObject {
    Q_OBJECT

    ui::CheckListView* makeList() {
        auto* lv = new ui::CheckListView;
        lv->setColumns({"CODE", "大字名"}, {870, 1440});
        lv->addItem("1", {"本郷"});
        lv->addItem("2", {"新田"});
        lv->resize(300, 200);
        lv->show();
        // Cell rectangles and grabbed pixels are only meaningful once the window is laid out and
        // on screen.
        QTest::qWaitForWindowExposed(lv);
        return lv;
    }

private slots:
    void itemsByIndex() {
        ui::CheckListView lv;
        // addItem returns the new row's index, so the rows count from 0.
        QCOMPARE(lv.addItem("7", {"上"}), 0);
        QCOMPARE(lv.addItem("8", {""}), 1);
        QCOMPARE(lv.count(), 2);
        QCOMPARE(lv.text(1), QString("8"));
        QCOMPARE(lv.subText(0), QString("上"));
        // Adding rows selects nothing; -1 stands for no selection, and clearing the list brings it
        // back.
        QCOMPARE(lv.selectedIndex(), -1);
        lv.setSelectedIndex(1);
        QCOMPARE(lv.selectedIndex(), 1);
        lv.clearItems();
        QCOMPARE(lv.count(), 0);
        QCOMPARE(lv.selectedIndex(), -1);
        QCOMPARE(lv.editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void codeTicksAreSilentUserTicksAreNot() {
        ui::CheckListView lv;
        lv.addItem("1", {"a"});
        lv.addItem("2", {"b"});
        QSignalSpy checks(&lv, &ui::CheckListView::itemCheck);
        QSignalSpy clicks(&lv, &ui::CheckListView::itemClick);
        lv.setChecked(1, true);
        QVERIFY(lv.isChecked(1));
        lv.setChecked(1, false);
        QCOMPARE(checks.count(), 0);
        lv.userToggle(0);
        QVERIFY(lv.isChecked(0));
        QCOMPARE(checks.count(), 1);
        // The signal's first argument is the row index.
        QCOMPARE(checks.first().first().toInt(), 0);
        lv.userClick(1);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(lv.selectedIndex(), 1);
        // Still 1 from the toggle of row 0: a click moves the selection without ticking.
        QCOMPARE(checks.count(), 1);
        // A disabled list takes no user action.
        lv.setEnabled(false);
        lv.userToggle(1);
        lv.userClick(0);
        QCOMPARE(checks.count(), 1);
        QCOMPARE(clicks.count(), 1);
    }

    void mouseOnTickBoxChecksElsewhereClicks() {
        ui::CheckListView* lv = makeList();
        QSignalSpy checks(lv, &ui::CheckListView::itemCheck);
        QSignalSpy clicks(lv, &ui::CheckListView::itemClick);
        QRect row = lv->visualItemRect(lv->topLevelItem(1));
        // Far right of the row: the name column, not the tick box.
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 150, row.center().y()));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().toInt(), 1);
        QCOMPARE(checks.count(), 0);
        QCOMPARE(lv->selectedIndex(), 1);
        QVERIFY(!lv->isChecked(1));
        // The tick box at the left of the first column.
        QStyleOptionViewItem opt;
        // The style is asked where it puts the tick box, as that differs between styles; without
        // HasCheckIndicator it would reserve no place for one.
        opt.initFrom(lv);
        opt.rect = lv->visualRect(lv->model()->index(0, 0));
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        QRect box = lv->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, lv);
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(checks.count(), 1);
        QCOMPARE(checks.first().first().toInt(), 0);
        QVERIFY(lv->isChecked(0));
        // Still 1 from the first click, so the tick raised no itemClick.
        QCOMPARE(clicks.count(), 1);
        delete lv;
    }

    void backColourKeptWhileDisabled() {
        ui::CheckListView lv;
        lv.setBackColor(QColor(196, 196, 196));
        lv.setEnabled(false);
        QCOMPARE(lv.backColor(), QColor(196, 196, 196));
        // A disabled view paints from the palette's Disabled group, so the colour must be there
        // too.
        QCOMPARE(lv.palette().color(QPalette::Disabled, QPalette::Base), QColor(196, 196, 196));
    }

    // A list greyed by a print switch still shows its codes and names.
    void disabledGreyListStaysReadable() {
        ui::CheckListView* lv = makeList();
        lv->setBackColor(QColor(192, 192, 192));
        lv->setEnabled(false);
        // Column 1 holds the name and no tick box, whose outline could pass for dark text.
        const QRect cell = lv->visualRect(lv->model()->index(0, 1));
        const QImage img = lv->viewport()->grab(cell).toImage();
        // The background's grey is 192, above the limit of 150, so it adds nothing to the count.
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 150) ++dark;
        QVERIFY2(dark > 5, "the name of a disabled row is drawn in the background's grey");
        delete lv;
    }

    // The highlighted row of a greyed list reads as well as ordinary text:
    // its text stands out from the highlight band by the ratio the
    // guidelines ask of body text.
    void disabledHighlightedRowStaysReadable() {
        ui::CheckListView* lv = makeList();
        lv->setBackColor(QColor(192, 192, 192));
        lv->setSelectedIndex(0);
        lv->setEnabled(false);
        const QImage img = lv->viewport()->grab(lv->visualRect(lv->model()->index(0, 1))).toImage();
        const QColor band = fixture::backgroundOf(img);
        // Without a band the next check would only measure ordinary text on the list's grey.
        QVERIFY2(band != QColor(192, 192, 192), "the highlighted row shows no band");
        QVERIFY2(fixture::pixelsStandingOut(img, band, 4.5) > 5, "the highlighted row's text fades into its band");
        // 4.5 to 1 is the WCAG AA minimum for normal-size text.
        QVERIFY(fixture::contrastRatio(lv->palette().color(QPalette::Disabled, QPalette::Highlight),
                                       lv->palette().color(QPalette::Disabled, QPalette::HighlightedText)) >= 4.5);
        delete lv;
    }
};

// Makes the QApplication that widgets need before the tests run.
QTEST_MAIN(TestCheckListView)
#include "test_checklistview.moc"
