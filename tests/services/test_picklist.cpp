// The pick list: its layout, the pick and closing without a pick.
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/PickList.h"
#include "services/Session.h"
#include "support/Fixture.h"

namespace {

// PickRow is shared by the whole program and keeps its values between openings. No valid cell
// means that nothing was picked.
bool allEmpty() {
    for (const QVariant& v : PickRow)
        if (v.isValid()) return false;
    return true;
}

// Opens the dialog and runs `inside` while it is shown; closes it if `inside` did not.
void openAndRun(const QString& sql, const QString& cap, const std::function<void(一覧フォーム&)>& inside) {
    一覧フォーム& f = 一覧フォーム::instance();
    // Queued before the dialog opens, because OpenFrm() returns only after it is closed. The timer
    // fires in the dialog's own event loop.
    QTimer::singleShot(0, [&f, inside] {
        inside(f);
        // Also reached when a check inside `inside` fails, as that leaves the lambda only. Without
        // the closing OpenFrm() would not return.
        if (f.isLoaded()) f.CmdCls_Click();
    });
    f.OpenFrm(sql, nullptr, cap);
}

void doubleClickCell(ui::DataGrid* g, int row, int col) {
    const QRect r = g->visualRect(g->model()->index(row, col));
    // visualRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // grid.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

class TestPickList : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

private slots:
    void init() {
        fixture::resetSeam();
        db = std::make_unique<fixture::StartedDb>();
        MainConnection.execute("INSERT INTO 所有者マスタ (CODE,名前,住所) VALUES (4,'山田太郎','札幌市'),(9,'佐藤花子','函館市')");
    }
    void cleanup() { db.reset(); }

    // Three columns are read and the code is hidden. The double click hits row 1, which is code 9
    // in the order of CODE, and the hidden code must still arrive in PickRow[0]. The sizes are
    // copied out while the dialog is open and compared after it has closed.
    void ownerLayoutAndPickOfTheHiddenCode() {
        int width = 0, buttonRight = 0, gridRight = 0;
        bool codeShown = true, codeLocked = false;
        QString caption;
        openAndRun("SELECT CODE,名前,住所 FROM 所有者マスタ ORDER BY CODE", "所有者", [&](一覧フォーム& f) {
            width = f.width();
            caption = f.windowTitle();
            codeShown = f.DBGrid->columns(0).visible();
            codeLocked = f.DBGrid->columns(0).locked();
            QCOMPARE(f.DBGrid->columns(1).width(), 1740);
            QCOMPARE(f.DBGrid->columns(2).width(), 4000);
            buttonRight = f.CmdCls->geometry().right();
            gridRight = f.DBGrid->geometry().right();
            doubleClickCell(f.DBGrid, 1, 1);
        });
        QCOMPARE(width, ui::tw(3 * 1740 + 4180));   // 9400 twips
        QCOMPARE(caption, QString("所有者一覧"));
        QVERIFY(!codeShown);
        QVERIFY(codeLocked);
        QCOMPARE(buttonRight, gridRight);
        QCOMPARE(PickRow[0].toInt(), 9);
        QCOMPARE(PickRow[1].toString(), QString("佐藤花子"));
        QCOMPARE(PickRow[2].toString(), QString("函館市"));
        // Cells past the three columns read stay invalid, so a caller can tell them from a picked
        // value.
        for (int i = 3; i < 11; ++i) QVERIFY(!PickRow[i].isValid());
    }

    void otherCaptionOneColumnAndCloseWithoutPick() {
        PickRow[0] = 5;   // an earlier pick
        int width = 0;
        bool shown = false;
        openAndRun("SELECT 名前 FROM 所有者マスタ", "名前", [&](一覧フォーム& f) {
            width = f.width();
            // A lone column stays visible, unlike the leading code of the three-column list.
            shown = f.DBGrid->columns(0).visible();
            QVERIFY(f.DBGrid->isReadOnly());
            // Japanese input never opens a cell of the list.
            f.DBGrid->setCurrentCell(0, 0);
            // Both halves of a composition are sent, the unfinished text and then the committed
            // one, as either could open a cell.
            QInputMethodEvent preedit("やまだ", {});
            QCoreApplication::sendEvent(f.DBGrid, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString("山田");
            QCoreApplication::sendEvent(f.DBGrid, &commit);
            QVERIFY(!f.DBGrid->isEditingCell());
            QCOMPARE(f.DBGrid->cellText(0, 0), QString("山田太郎"));
            f.CmdCls_Click();
        });
        QCOMPARE(width, ui::tw(1740 + 1920));   // 3660 twips
        QVERIFY(shown);
        // The 5 put in beforehand must be gone: opening the list and closing it without a pick
        // leaves no old value behind.
        QVERIFY(allEmpty());
    }

    void headingAndEmptyGridPickNothing() {
        openAndRun("SELECT CODE,名前 FROM 所有者マスタ", "x", [&](一覧フォーム& f) {
            QHeaderView* h = f.DBGrid->horizontalHeader();
            // Five pixels inside the second heading. The dialog staying loaded shows that the
            // double click was not taken as a pick.
            QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
            QVERIFY(f.isLoaded());
        });
        QVERIFY(allEmpty());
        bool enabled = true;
        openAndRun("SELECT CODE,名前 FROM 所有者マスタ WHERE CODE=0", "x", [&](一覧フォーム& f) {
            enabled = f.DBGrid->isEnabled();
            // Called directly, since a disabled grid gets no mouse events. With no row to copy it
            // must leave PickRow empty.
            f.DBGrid_DblClick();
        });
        QVERIFY(!enabled);
        QVERIFY(allEmpty());
    }

    void atMostElevenColumnsAreCopied() {
        QString cols;
        // Gives "0 AS c0,1 AS c1" and so on up to c12, so each value equals its column index.
        // PickRow[10] must be 10, and columns 11 and 12 are dropped.
        for (int i = 0; i < 13; ++i) cols += QString("%1%2 AS c%2").arg(i ? "," : "").arg(i);
        openAndRun("SELECT " + cols, "x", [&](一覧フォーム& f) { doubleClickCell(f.DBGrid, 0, 0); });
        QCOMPARE(PickRow.size(), 11);
        QCOMPARE(PickRow[10].toInt(), 10);
    }
};

QTEST_MAIN(TestPickList)
#include "test_picklist.moc"
