// The grid as the editors use it, driven by real clicks and keys: what the
// user types after 追加 lands in the new row whatever came before, and every
// other row stays as it was stored.
#include <QApplication>
#include <QtTest>
#include <memory>

#include "masters/MstEdit1.h"
#include "masters/MstEdit4.h"
#include "parcels/EditKyoU.h"
#include "parcels/Mstedit2.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Module1.h"
#include "support/Fixture.h"
#include "../../parcels/test_mstedit2_fixture.h"

namespace {

using fixture::messages;

// Every row of `table` by its key, as text.
QMap<qint64, QString> snapshot(const QString& table) {
    QMap<qint64, QString> rows;
    for (const auto& r : MainConnection.query("SELECT rowid, * FROM " + table)) {
        QStringList cells;
        for (int i = 1; i < r.size(); ++i) cells << (r[i].isNull() ? QString("<null>") : r[i].toString());
        rows.insert(r[0].toLongLong(), cells.join('|'));
    }
    return rows;
}

// The keys of the rows added or changed between two snapshots.
QList<qint64> changedRows(const QMap<qint64, QString>& before, const QMap<qint64, QString>& after) {
    QList<qint64> changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value()) changed << it.key();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key())) changed << it.key();
    return changed;
}

void clickCell(ui::DataGrid* g, int row, int col) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, col)).center());
}

// Keys go where the focus is, as a user's do.
void type(const QString& text) {
    for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void waitActive(QWidget* w) {
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

}  // namespace

class TestGridWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    void seedMasters() {
        MainConnection.executeScript(
            "INSERT INTO 所有者マスタ (CODE,名前,カナ) VALUES (4,'山田太郎','ﾔﾏﾀﾞ'),(5,'山根','ﾔﾏﾈ');"
            "INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES (1,1,1,7,'桑園');"
            "INSERT INTO 市・郡マスタ (TCD,CODE,市・郡名) VALUES (1,2,'函館市');"
            "INSERT INTO 町・村マスタ (TCD,SCD,CODE,町・村名) VALUES (1,2,1,'元町');"
            "INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES (1,2,1,3,'大町');");
    }

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        beforefix::seedArea();
        seedMasters();
        // As the working copy marks a parcel with co-owners.
        MainConnection.execute("UPDATE 筆属性調査前 SET 予備１='有り' WHERE CODE=2");
    }
    void cleanup() {
        for (ui::Form* f : {static_cast<ui::Form*>(&EditKyoU::instance()), static_cast<ui::Form*>(&Mstedit2::instance()),
                            static_cast<ui::Form*>(&MstEdit1::instance()), static_cast<ui::Form*>(&MstEdit4::instance())})
            if (f->isLoaded()) {
                // A row a failed case left refused would keep the window open.
                for (ui::DataGrid* g : f->findChildren<ui::DataGrid*>()) g->cancelRowEdit();
                f->closeThroughOwnPath();
            }
        db.reset();
    }

    // 追加, then the user types and leaves the row: by a click on another
    // row or by 終了.
    void typedTextAfterAddLandsInTheNewRow_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("leave");
        for (const char* editor : {"before", "owners", "oaza", "coowners"}) {
            QStringList openings{"first", "second", "touched"};
            if (QString(editor) == "before" || QString(editor) == "oaza") openings << "combo";
            if (QString(editor) == "owners" || QString(editor) == "oaza") openings << "other master";
            for (const QString& opening : openings)
                for (const char* leave : {"row", "end"}) {
                    // A co-owner row without its owner goes at 終了.
                    if (QString(editor) == "coowners" && QString(leave) == "end") continue;
                    QTest::addRow("%s, %s, %s", editor, qPrintable(opening), leave) << editor << opening << leave;
                }
        }
    }
    void typedTextAfterAddLandsInTheNewRow() {
        QFETCH(QString, editor);
        QFETCH(QString, opening);
        QFETCH(QString, leave);

        QString table, column, typed;
        QMap<qint64, QString> before;
        QList<qint64> changed;
        QMap<qint64, QString> after;
        QString stored;
        qint64 newKey = -1;

        if (editor == "before") {
            table = "筆属性調査前";
            column = "地番";
            typed = "987";
            before = snapshot(table);
            Mstedit2& w = Mstedit2::instance();
            if (opening == "second") {
                w.OpenL("Z");
                w.CmdEnd_Click();
                before = snapshot(table);
            }
            w.OpenL("Z");
            waitActive(&w);
            if (opening == "combo") {
                w.CbO->setListIndex(1);
                w.CbO->setListIndex(0);
            }
            if (opening == "touched") clickCell(w.DBGrid, 1, w.DBGrid->columnIndex("地目名"));
            QTest::mouseClick(w.CmdAdd, Qt::LeftButton);
            if (leave == "row") {
                table = "筆属性Tmp前";
                before = snapshot(table);
            }
            type(typed);
            if (leave == "row") {
                clickCell(w.DBGrid, 1, w.DBGrid->columnIndex("地目名"));
            } else {
                QTest::mouseClick(w.CmdEnd, Qt::LeftButton);
                QVERIFY(!w.isLoaded());
            }
            after = snapshot(table);
            changed = changedRows(before, after);
            newKey = MainConnection.scalar("SELECT MAX(CODE) FROM " + table).toLongLong();
        } else if (editor == "owners") {
            table = "所有者マスタ";
            column = "名前";
            typed = "Tanaka";
            MstEdit1& w = MstEdit1::instance();
            if (opening == "second") {
                w.OpenL(table);
                w.CmdEnd_Click();
            }
            if (opening == "other master") {
                w.OpenL("地目マスタ");
                w.CmdEnd_Click();
                MstEdit4::instance().OpenL("大字マスタ");
                MstEdit4::instance().CmdEnd_Click();
            }
            w.OpenL(table);
            waitActive(&w);
            if (opening == "touched") clickCell(w.DBGrid, 1, w.DBGrid->columnIndex("住所"));
            QTest::mouseClick(w.CmdAdd, Qt::LeftButton);
            before = snapshot(table);
            type(typed);
            if (leave == "row")
                clickCell(w.DBGrid, 1, w.DBGrid->columnIndex("住所"));
            else
                QTest::mouseClick(w.CmdEnd, Qt::LeftButton);
            QCOMPARE(w.isLoaded(), leave == "row");
            after = snapshot(table);
                changed = changedRows(before, after);
            newKey = MainConnection.scalar("SELECT rowid FROM 所有者マスタ WHERE CODE=6").toLongLong();
        } else if (editor == "oaza") {
            table = "大字マスタ";
            column = "CODE";
            typed = "9";
            MstEdit4& w = MstEdit4::instance();
            if (opening == "second") {
                w.OpenL(table);
                w.CmdEnd_Click();
            }
            if (opening == "other master") {
                w.OpenL("市・郡マスタ");
                MstEdit1::instance().OpenL("都道府県マスタ");
                MstEdit1::instance().CmdEnd_Click();
            }
            w.OpenL(table);
            waitActive(&w);
            if (opening == "combo") {
                w.CbS->setListIndex(1);
                w.CbS->setListIndex(0);
                w.CbC->setListIndex(0);
            }
            // 北海道 札幌市 中央区: 大森, 谷地頭 and 桑園.
            QCOMPARE(w.DBGrid->rowCount(), 3);
            if (opening == "touched") clickCell(w.DBGrid, 1, w.DBGrid->columnIndex("大字名"));
            QTest::mouseClick(w.CmdAdd, Qt::LeftButton);
            before = snapshot(table);
            type(typed);
            if (leave == "row")
                clickCell(w.DBGrid, 1, w.DBGrid->columnIndex("大字名"));
            else
                QTest::mouseClick(w.CmdEnd, Qt::LeftButton);
            QCOMPARE(w.isLoaded(), leave == "row");
            after = snapshot(table);
                changed = changedRows(before, after);
            newKey = MainConnection.scalar("SELECT MAX(rowid) FROM 大字マスタ").toLongLong();
        } else {
            table = "共有者調査前";
            column = "持分分子";
            typed = "3";
            Mstedit2& b = Mstedit2::instance();
            b.OpenL("Z");
            b.DBGrid->setCurrentCell(1, b.DBGrid->columnIndex("地番"));   // parcel 2, one co-owner
            EditKyoU& e = EditKyoU::instance();
            auto run = [&](const std::function<void(EditKyoU&)>& inside) {
                beforefix::whileModal<EditKyoU>(e, [&] { b.CmdKyoU_Click(); }, inside);
            };
            if (opening == "second") run([](EditKyoU&) {});
            run([&](EditKyoU& k) {
                waitActive(&k);
                if (opening == "touched") clickCell(k.DBGrid, 0, k.DBGrid->columnIndex("備考"));
                QTest::mouseClick(k.CmdAdd, Qt::LeftButton);
                before = snapshot(table);
                type(typed);
                clickCell(k.DBGrid, 0, k.DBGrid->columnIndex("備考"));
                QVERIFY(k.isLoaded());
                after = snapshot(table);
                changed = changedRows(before, after);
                newKey = MainConnection.scalar("SELECT MAX(rowid) FROM 共有者調査前").toLongLong();
                stored = MainConnection.scalar("SELECT 持分分子 FROM 共有者調査前 WHERE rowid=?", {newKey}).toString();
            });
        }
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join(" | ")));
        if (changed != QList<qint64>{newKey}) {
            QStringList d;
            for (qint64 k : changed) d << QString("%1: %2 -> %3").arg(k).arg(before.value(k), after.value(k));
            QFAIL(qPrintable("rows changed besides the new one " + QString::number(newKey) + ": " + d.join("; ")));
        }
        if (editor != "coowners")
            stored = MainConnection.scalar("SELECT " + column + " FROM " + table + " WHERE rowid=?", {newKey}).toString();
        QCOMPARE(stored, typed);
    }
};

QTEST_MAIN(TestGridWindows)
#include "test_gridwindows.moc"
