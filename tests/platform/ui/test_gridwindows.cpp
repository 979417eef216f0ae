// The grid as the editors use it, driven by real clicks and keys: what the
// user types after 追加 lands in the new row whatever came before, and every
// other row stays as it was stored.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "masters/FlatMasterEditor.h"
#include "masters/AddressMasterEditor.h"
#include "masters/GridRules.h"
#include "parcels/CoOwnerEditor.h"
#include "parcels/BeforeSurveyEditor.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
#include "support/Fixture.h"
#include "../../parcels/test_beforesurveyeditor_fixture.h"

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

// The editor a case drives, opened the first time.
struct Editor {
    ui::Form* form = nullptr;
    ui::DataGrid* grid = nullptr;
    QPushButton* add = nullptr;
    QPushButton* end = nullptr;
    QString table;
    int col(const char* name) const { return grid->columnIndex(QString::fromUtf8(name)); }
};

Editor openEditor(const QString& name) {
    Editor e;
    if (name == "before") {
        Mstedit2& w = Mstedit2::instance();
        w.OpenL("Z");
        e = {&w, w.DBGrid, w.CmdAdd, w.CmdEnd, "筆属性調査前"};
    } else if (name == "oaza" || name == "choson") {
        MstEdit4& w = MstEdit4::instance();
        const QString table = name == "oaza" ? "大字マスタ" : "町・村マスタ";
        w.OpenL(table);
        e = {&w, w.DBGrid, w.CmdAdd, w.CmdEnd, table};
    } else {
        MstEdit1& w = MstEdit1::instance();
        const QString table = name == "owners" ? "所有者マスタ" : "都道府県マスタ";
        w.OpenL(table);
        e = {&w, w.DBGrid, w.CmdAdd, w.CmdEnd, table};
    }
    e.form->activateWindow();
    if (!QTest::qWaitForWindowActive(e.form)) qWarning("the editor is not active");
    // The offscreen platform may leave a window shown again inactive.
    if (QApplication::activeWindow() != e.form) QApplication::setActiveWindow(e.form);
    return e;
}

// Runs `inside` on the editor `name` as the user opens it; the co-owner
// editor opens modal from the before-survey editor, on parcel 2.
void withEditor(const QString& name, const std::function<void(Editor&)>& inside) {
    if (name != "coowners") {
        Editor e = openEditor(name);
        inside(e);
        return;
    }
    Mstedit2& b = Mstedit2::instance();
    b.OpenL("Z");
    b.DBGrid->setCurrentCell(1, b.DBGrid->columnIndex("地番"));
    beforefix::whileModal<EditKyoU>(EditKyoU::instance(), [&] { b.CmdKyoU_Click(); }, [&](EditKyoU& k) {
        k.activateWindow();
        if (!QTest::qWaitForWindowActive(&k)) qWarning("the co-owner editor is not active");
        // The offscreen platform may leave the window inactive after another maximised one.
        if (QApplication::activeWindow() != &k) QApplication::setActiveWindow(&k);
        Editor e{&k, k.DBGrid, k.CmdAdd, k.CmdEnd, k.coOwnerTable()};
        inside(e);
    });
}

// The text of the cell editor open in the grid, "" when none is.
QString openEditorText(ui::DataGrid* g) {
    auto* ed = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    return g->isEditingCell() && ed ? ed->text() : QString();
}

void compose(const QString& preedit, const QString& commit = {}) {
    QInputMethodEvent e(preedit, {});
    if (!commit.isEmpty()) e.setCommitString(commit);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &e);
    QCoreApplication::processEvents();
}

// Replays what an input method sends: each event "commit" (the
// composition's `text`) or "cleared" (the preedit goes, nothing committed),
// to the focus object; while the window is not active the input method
// still writes to the object it last had, `last`.
void imSends(const QStringList& events, const QString& text, QObject* last) {
    for (const QString& ev : events) {
        QInputMethodEvent e;
        if (ev == "commit") e.setCommitString(text);
        QObject* to = QGuiApplication::focusObject();
        QCoreApplication::sendEvent(to ? to : last, &e);
        QCoreApplication::processEvents();
    }
}

// What the input method sends as the grid resets it, for one case.
struct OnImReset {
    explicit OnImReset(std::function<void()> f) { ui::seam().inputMethodReset = std::move(f); }
    ~OnImReset() { ui::seam().inputMethodReset = nullptr; }
};

const QString kBadArea = QStringLiteral("数値を入力して下さい");
const QString kBadValue = QStringLiteral("入力データの値が不正です");
const QString kPending = QStringLiteral("すでに新規レコードが追加されています\n新規レコードのデータを入力して下さい");
const QString kCodeNotNumber = QStringLiteral(" CODE には数値を入力して下さい");
const QString kCodeTaken = QStringLiteral(" CODE が重複しています\nもう一度入力をして下さい");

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
            "INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES (1,2,1,3,'大町');"
            "INSERT INTO 町・村マスタ (TCD,SCD,CODE,町・村名) VALUES (1,1,2,'北区');"
            "INSERT INTO 共有者調査前 (CODE,共有者CD,共有者名,持分分子,持分分母) VALUES (2,3,'石田',1,2);");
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

    // A refused cell: the message, then only that cell changes. A refused
    // CODE is emptied (a not-a-number stays selected, to be typed over),
    // every other cell of the row keeps what was typed, and the next key
    // goes into the refused cell, whichever way the user tried to leave the
    // row: a click on another row, 終了, or the close box.
    void onlyTheRefusedCellChanges_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("add");          // a row of 追加, else the first row
        QTest::addColumn<QString>("keepCol");
        QTest::addColumn<QString>("keep");
        QTest::addColumn<QString>("badCol");
        QTest::addColumn<QString>("bad");       // "" for a cell left blank
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("shown");     // the refused cell afterwards
        QTest::addColumn<QString>("fix");
        QTest::addColumn<QString>("stored");    // what is read back after 終了
        QTest::addColumn<QString>("leave");
        struct Case {
            const char *name, *editor;
            bool add;
            const char *keepCol, *keep, *badCol, *bad;
            QString said;
            const char *shown, *fix;
            QString stored;
        };
        const Case cases[] = {
            {"prefecture, duplicate", "prefectures", true, "都道府県名", "Dup", "CODE", "2", kCodeTaken, "", "8",
             "SELECT 都道府県名 FROM 都道府県マスタ WHERE CODE=8"},
            {"prefecture, not a number", "prefectures", true, "都道府県名", "Abc", "CODE", "a1", kCodeNotNumber, "a1", "8",
             "SELECT 都道府県名 FROM 都道府県マスタ WHERE CODE=8"},
            {"town, duplicate", "choson", true, "町・村名", "DupC", "CODE", "1", kCodeTaken, "", "3",
             "SELECT 町・村名 FROM 町・村マスタ WHERE TCD=1 AND SCD=1 AND CODE=3"},
            {"town, blank", "choson", true, "町・村名", "BlankC", "CODE", "", kCodeNotNumber, "", "3",
             "SELECT 町・村名 FROM 町・村マスタ WHERE TCD=1 AND SCD=1 AND CODE=3"},
            {"town, not a number", "choson", true, "町・村名", "AbcC", "CODE", "x1", kCodeNotNumber, "x1", "3",
             "SELECT 町・村名 FROM 町・村マスタ WHERE TCD=1 AND SCD=1 AND CODE=3"},
            {"parcel, blank lot", "before", false, "地積", "55", "地番", " ", " 地番 が入力されていません", " ", "77",
             "SELECT 地積 || '/' || 地番 FROM 筆属性調査前 WHERE CODE=1"},
            {"parcel, bad area", "before", false, "地番", "100-9", "地積", "abc", kBadArea, "abc", "60",
             "SELECT 地番 || '/' || 地積 FROM 筆属性調査前 WHERE CODE=1"},
            {"owner, bad number", "owners", false, "名前", "Keep", "性別", "x", kBadValue, "x", "2",
             "SELECT 名前 || '/' || 性別 FROM 所有者マスタ WHERE CODE=1"},
            {"co-owner, bad share", "coowners", false, "備考", "Keep", "持分分子", "x", kBadValue, "x", "3",
             "SELECT 備考 || '/' || 持分分子 FROM 共有者調査前 WHERE CODE=2 AND 共有者CD=1"},
        };
        for (const Case& c : cases)
            for (const char* leave : {"row", "end", "close"})
                QTest::addRow("%s, %s", c.name, leave)
                    << c.editor << c.add << c.keepCol << c.keep << c.badCol << c.bad << c.said << c.shown << c.fix
                    << c.stored << QString(leave);
    }
    void onlyTheRefusedCellChanges() {
        QFETCH(QString, editor);
        QFETCH(bool, add);
        QFETCH(QString, keepCol);
        QFETCH(QString, keep);
        QFETCH(QString, badCol);
        QFETCH(QString, bad);
        QFETCH(QString, said);
        QFETCH(QString, shown);
        QFETCH(QString, fix);
        QFETCH(QString, stored);
        QFETCH(QString, leave);
        withEditor(editor, [&](Editor& e) {
            if (add) QTest::mouseClick(e.add, Qt::LeftButton);
            const int row = add ? e.grid->rowCount() - 1 : 0;
            const int keepAt = e.grid->columnIndex(keepCol), badAt = e.grid->columnIndex(badCol);
            clickCell(e.grid, row, keepAt);
            type(keep);
            clickCell(e.grid, row, badAt);
            type(bad);
            fixture::resetSeam();
            fixture::answerMessages(ui::OK);
            if (leave == "row")
                clickCell(e.grid, row == 0 ? 1 : 0, keepAt);
            else if (leave == "end")
                QTest::mouseClick(e.end, Qt::LeftButton);
            else
                e.form->close();
            QVERIFY(e.form->isLoaded());
            QCOMPARE(messages(), QStringList{said});
            if (said != kBadValue) QCOMPARE(ui::seam().msgLog[0].title, e.form->windowTitle());
            QCOMPARE(e.grid->row(), row);
            QCOMPARE(e.grid->cellText(row, keepAt), keep);
            QCOMPARE(e.grid->columns(badAt).text(), shown);
            // The next keys go into the refused cell, over what it shows.
            type(fix);
            QTest::mouseClick(e.end, Qt::LeftButton);
            QVERIFY2(!e.form->isLoaded(), qPrintable(messages().join(" | ")));
        });
        QCOMPARE(messages(), QStringList{said});
        const bool twoCells = stored.contains("||");
        QCOMPARE(MainConnection.scalar(stored).toString(), twoCells ? keep + "/" + fix : keep);
    }

    // 追加 while another program holds the database asks the busy question;
    // キャンセル says that nothing was added, nothing is, and the grid takes
    // edits afterwards as it did before.
    void aBusyAddLeavesTheGridAsItWas_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("before");   // the cell the user stands on: one that is not typed into
        QTest::addColumn<QString>("column");   // the cell edited afterwards, of the second row
        QTest::addColumn<QString>("stored");
        QTest::newRow("prefectures") << "prefectures" << "CODE" << "都道府県名" << "SELECT 都道府県名 FROM 都道府県マスタ WHERE CODE=2";
        QTest::newRow("owners") << "owners" << "CODE" << "名前" << "SELECT 名前 FROM 所有者マスタ WHERE CODE=2";
        QTest::newRow("towns") << "choson" << "CODE" << "町・村名"
                               << "SELECT 町・村名 FROM 町・村マスタ WHERE TCD=1 AND SCD=1 AND CODE=2";
        QTest::newRow("parcels") << "before" << "地目名" << "地番" << "SELECT 地番 FROM 筆属性調査前 WHERE CODE=2";
        QTest::newRow("co-owners") << "coowners" << "共有者名" << "持分分子"
                                   << "SELECT 持分分子 FROM 共有者調査前 WHERE CODE=2 AND 共有者CD=3";
    }
    void aBusyAddLeavesTheGridAsItWas() {
        QFETCH(QString, editor);
        QFETCH(QString, before);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        MainConnection.open(db->path, 200);   // a short wait keeps the test quick
        withEditor(editor, [&](Editor& e) {
            clickCell(e.grid, 0, e.grid->columnIndex(before));
            const QStringList rows = fixture::everyTable();
            {
                fixture::OtherProgramLock other(db->path);
                QVERIFY(other.held);
                fixture::resetSeam();
                fixture::answerBusyQuestion(ui::Cancel);
                QTest::mouseClick(e.add, Qt::LeftButton);
                QCOMPARE(messages(), QStringList({fixture::kBusyQuestion, masters::AddCancelled}));
                for (const ui::MsgCall& m : ui::seam().msgLog) QCOMPARE(m.title, e.form->windowTitle());
            }
            QCOMPARE(fixture::everyTable(), rows);
            fixture::resetSeam();
            fixture::answerMessages(ui::OK);
            clickCell(e.grid, 1, e.grid->columnIndex(column));
            type("4");
            QTest::mouseClick(e.end, Qt::LeftButton);
            QVERIFY2(!e.form->isLoaded(), qPrintable(messages().join(" | ")));
            QVERIFY2(messages().isEmpty(), qPrintable(messages().join(" | ")));
        });
        QCOMPARE(MainConnection.scalar(stored).toString(), QString("4"));
    }

    // After the second 追加's warning the keys go to the row that waits.
    void keysAfterTheSecondAddGoToTheWaitingRow_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("stored");   // the waiting row's cell the keys go to
        QTest::newRow("prefectures") << "prefectures" << "SELECT count(*) FROM 都道府県マスタ WHERE CODE=9";
        QTest::newRow("towns") << "choson" << "SELECT count(*) FROM 町・村マスタ WHERE TCD=1 AND SCD=1 AND CODE=9";
        QTest::newRow("parcels") << "before" << "SELECT count(*) FROM 筆属性調査前 WHERE 地番='9'";
    }
    void keysAfterTheSecondAddGoToTheWaitingRow() {
        QFETCH(QString, editor);
        QFETCH(QString, stored);
        withEditor(editor, [&](Editor& e) {
            QTest::mouseClick(e.add, Qt::LeftButton);
            clickCell(e.grid, 0, e.grid->col());   // left for another row, still waiting
            QTest::mouseClick(e.add, Qt::LeftButton);
            QCOMPARE(messages(), QStringList{kPending});
            type("9");
            QTest::mouseClick(e.end, Qt::LeftButton);
            QVERIFY(!e.form->isLoaded());
        });
        QCOMPARE(messages(), QStringList{kPending});
        QCOMPARE(MainConnection.scalar(stored).toInt(), 1);
    }

    // Esc Esc on a row 追加 made, before the user left it, takes it back with
    // all that 追加 wrote; a row left once stays.
    void escEscTakesBackANewRow_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");   // typed into the new row first, then given up
        QTest::addColumn<bool>("leftFirst");
        for (const char* editor : {"before", "owners", "prefectures", "choson", "coowners"}) {
            QTest::addRow("%s", editor) << editor << "" << false;
            QTest::addRow("%s, typed", editor) << editor << "987" << false;
            QTest::addRow("%s, left", editor) << editor << "" << true;
        }
    }
    void escEscTakesBackANewRow() {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(bool, leftFirst);
        QStringList rows, counters;
        auto keyCounters = [] {
            QStringList c;
            for (const auto& r : MainConnection.query("SELECT name, seq FROM sqlite_sequence ORDER BY name"))
                c << r[0].toString() + "=" + r[1].toString();
            return c;
        };
        int added = 0;
        withEditor(editor, [&](Editor& e) {
            rows = fixture::everyTable();
            counters = keyCounters();
            QTest::mouseClick(e.add, Qt::LeftButton);
            added = e.grid->rowCount() - 1;
            if (leftFirst) {
                clickCell(e.grid, 0, e.grid->col());
                clickCell(e.grid, added, e.grid->col());
            }
            type(typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(e.grid->rowCount(), leftFirst ? added + 1 : added);
            QTest::mouseClick(e.end, Qt::LeftButton);
            QVERIFY(!e.form->isLoaded());
        });
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join(" | ")));
        if (leftFirst) {
            // Stored and left: it stays, as far as its window keeps such rows.
            if (editor == "before")
                QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 筆属性調査前 WHERE 地番='未入力'").toInt(), 1);
            if (editor == "owners")
                QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 所有者マスタ WHERE 名前=''").toInt(), 1);
            return;
        }
        if (editor == "before") {
            // What the closing writes back besides: the parcels as they were.
            QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 筆属性調査前 WHERE 地番='未入力'").toInt(), 0);
            QCOMPARE(keyCounters(), counters);
            return;
        }
        // Every row as it was but the parents the address editor remembers.
        auto unlessSettings = [](QStringList r) {
            r.removeIf([](const QString& l) { return l.startsWith("初期設定:"); });
            return r;
        };
        QCOMPARE(unlessSettings(fixture::everyTable()), unlessSettings(rows));
        QCOMPARE(keyCounters(), counters);
    }

    // 終了 clicked on a row holding a valid edit and a cell the window
    // refuses: the window stays with the row in edit and says why, nothing
    // is stored; once the fault is gone (Esc on the bad cell, room on the
    // disk, the other program done) one click closes and stores the edit.
    void closingStopsOnARefusedRow_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("fault");
        for (const char* editor : {"before", "owners"})
            for (const char* fault : {"bad value", "full disk", "busy"})
                QTest::addRow("%s, %s", editor, fault) << editor << fault;
    }
    void closingStopsOnARefusedRow() {
        QFETCH(QString, editor);
        QFETCH(QString, fault);
        if (fault == "busy") MainConnection.open(db->path, 200);   // a short wait keeps the test quick
        Editor e = openEditor(editor);
        const bool before = editor == "before";
        // The valid edit: a parcel's 地番, or a new owner's 名前.
        const int valid = before ? e.col("地番") : e.col("名前");
        if (before) {
            clickCell(e.grid, 0, valid);
            type("100-2");
        } else {
            QTest::mouseClick(e.add, Qt::LeftButton);
            type("Tanaka");
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const auto stored = snapshot(e.table);
        const int bad = before ? e.col("地積") : e.col(fault == "bad value" ? "性別" : "住所");
        clickCell(e.grid, e.grid->row(), bad);
        fixture::OtherProgramLock other(db->path);
        if (fault != "busy") other.letGo();
        if (fault == "full disk") {
            MainConnection.execute("VACUUM");   // no free page left inside the file either
            const int pages = MainConnection.scalar("PRAGMA page_count").toInt();
            MainConnection.execute(QString("PRAGMA max_page_count=%1").arg(pages));
        }
        // Longer than the free pages a full disk has left.
        const QString text = fault == "bad value" ? (before ? "abc" : "x") : QString(30000, before ? '1' : 'z');
        type(text.left(1));
        if (auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget())) ed->setText(text);
        fixture::resetSeam();
        fixture::answerBusyQuestion(ui::Cancel);
        if (fault == "bad value") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);   // refused at once
            QCOMPARE(messages(), QStringList{before ? kBadArea : kBadValue});
        }

        QTest::mouseClick(e.end, Qt::LeftButton);
        QVERIFY(e.form->isLoaded());
        QVERIFY(!messages().isEmpty());
        const QString said = messages().last();
        if (fault == "bad value") QCOMPARE(said, before ? kBadArea : kBadValue);
        if (fault == "full disk") QVERIFY2(said.startsWith("データを書き込めません。"), qPrintable(said));
        if (fault == "busy") {
            QCOMPARE(messages().mid(messages().size() - 2), QStringList({fixture::kBusyQuestion, masters::RowKeptUnsaved}));
            QCOMPARE(ui::seam().msgLog.last().title, e.form->windowTitle());
        }
        QCOMPARE(e.grid->cellText(e.grid->row(), valid), before ? QString("100-2") : QString("Tanaka"));
        QCOMPARE(e.grid->columns(bad).text(), text);
        if (fault != "busy") QCOMPARE(snapshot(e.table), stored);   // the other program holds every table
        // Leaving the row by a click on another says it again and stays.
        const int at = e.grid->row();
        const int told = messages().size();
        clickCell(e.grid, at == 0 ? 1 : 0, valid);
        QCOMPARE(e.grid->row(), at);
        QCOMPARE(messages().size(), told + (fault == "busy" ? 2 : 1));
        QCOMPARE(e.grid->columns(bad).text(), text);

        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        if (fault == "bad value") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (fault == "full disk") MainConnection.execute("PRAGMA max_page_count=1073741823");
        if (fault == "busy") {
            // The other program lets go while the question waits: 再試行.
            ui::seam().msgBox = [&other](const ui::MsgCall&) {
                other.letGo();
                return int(ui::Retry);
            };
        }
        QTest::mouseClick(e.end, Qt::LeftButton);
        QVERIFY2(!e.form->isLoaded(), qPrintable(messages().join(" | ")));
        if (before)
            QCOMPARE(MainConnection.scalar("SELECT 地番 FROM 筆属性調査前 WHERE CODE=1").toString(), QString("100-2"));
        else
            QCOMPARE(MainConnection.scalar("SELECT 名前 FROM 所有者マスタ WHERE CODE=6").toString(), QString("Tanaka"));
        const QString badStored = MainConnection
                                      .scalar(before ? "SELECT 地積 FROM 筆属性調査前 WHERE CODE=1"
                                                     : QString("SELECT %1 FROM 所有者マスタ WHERE CODE=6")
                                                           .arg(fault == "bad value" ? "性別" : "住所"))
                                      .toString();
        QCOMPARE(badStored, fault == "bad value" ? (before ? QString("100") : QString()) : text);
    }

    // A second 追加 on the new row says at once that it waits; 終了 closes
    // with one click and takes the row without a code away.
    void aSecondAddSaysTheRowWaitsAndEndClosesAtOnce() {
        Editor e = openEditor("prefectures");
        QTest::mouseClick(e.add, Qt::LeftButton);
        QTest::mouseClick(e.add, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{kPending});
        QCOMPARE(ui::seam().msgLog[0].title, QString("都道府県マスタ"));
        QTest::mouseClick(e.end, Qt::LeftButton);
        QVERIFY(!e.form->isLoaded());
        QCOMPARE(messages(), QStringList{kPending});
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 都道府県マスタ WHERE CODE IS NULL").toInt(), 0);
    }

    // Esc ends the cell edit with the cell as before it; a second Esc gives
    // the row back as stored; nothing of it is written on leaving.
    void escGivesBackTheCellThenTheRow_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("other");   // a cell of the same row
        QTest::newRow("before") << "before" << "地番" << "地目名";
        QTest::newRow("owners") << "owners" << "名前" << "住所";
        QTest::newRow("oaza") << "oaza" << "大字名" << "CODE";
    }
    void escGivesBackTheCellThenTheRow() {
        QFETCH(QString, editor);
        QFETCH(QString, column);
        QFETCH(QString, other);
        Editor e = openEditor(editor);
        const int c = e.grid->columnIndex(column);
        const QString was = e.grid->cellText(0, c);
        const auto stored = snapshot(e.table == "筆属性調査前" ? "筆属性Tmp前" : e.table);
        clickCell(e.grid, 0, c);
        type("first");
        clickCell(e.grid, 0, e.grid->columnIndex(other));
        clickCell(e.grid, 0, c);
        type("second");
        QCOMPARE(openEditorText(e.grid), QString("second"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!e.grid->isEditingCell());
        QCOMPARE(e.grid->cellText(0, c), QString("first"));
        QVERIFY(e.form->isLoaded());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(e.grid->cellText(0, c), was);
        QVERIFY(e.form->isLoaded());
        clickCell(e.grid, 1, c);
        QCOMPARE(e.grid->row(), 1);
        QCOMPARE(snapshot(e.table == "筆属性調査前" ? "筆属性Tmp前" : e.table), stored);
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join(" | ")));
    }

    // A composition the user gives up (Esc, or BackSpace down to nothing)
    // leaves the cell as it was before it began, whether the input method
    // hands its text back as a late commit (as ibus does when the focus or
    // the cell moves) or not (fcitx5).
    void aCancelledCompositionLeavesTheCell_data() {
        QTest::addColumn<QStringList>("preedits");   // ends with "" for a cancel
        QTest::addColumn<QString>("lateCommit");
        QTest::addColumn<QString>("typedFirst");     // keys typed before the composition
        QTest::addColumn<QString>("stands");         // the owner's 名前 afterwards
        const QStringList esc{"y", "や", "やm", "やま", "やまd", "やまだ", ""};
        const QStringList backspace{"や", "やま", "やまだ", "やま", "や", ""};
        QTest::newRow("Esc, late commit") << esc << "やまだ" << "" << "青木一郎";
        QTest::newRow("Esc, no commit") << esc << "" << "" << "青木一郎";
        QTest::newRow("BackSpace, late commit") << backspace << "や" << "" << "青木一郎";
        QTest::newRow("BackSpace, no commit") << backspace << "" << "" << "青木一郎";
        QTest::newRow("after typed keys") << QStringList{"か", ""} << "か" << "ab" << "ab";
    }
    void aCancelledCompositionLeavesTheCell() {
        QFETCH(QStringList, preedits);
        QFETCH(QString, lateCommit);
        QFETCH(QString, typedFirst);
        QFETCH(QString, stands);
        Editor e = openEditor("owners");
        const int c = e.col("名前");
        const auto stored = snapshot(e.table);
        clickCell(e.grid, 0, c);
        if (!typedFirst.isEmpty()) type(typedFirst);
        for (const QString& p : preedits) compose(p);
        QCOMPARE(e.grid->columns(c).text(), typedFirst.isEmpty() ? QString("青木一郎") : typedFirst);
        clickCell(e.grid, 1, c);
        if (!lateCommit.isEmpty()) compose(QString(), lateCommit);
        QCOMPARE(e.grid->row(), 1);
        clickCell(e.grid, 0, e.col("住所"));
        QCOMPARE(MainConnection.scalar("SELECT 名前 FROM 所有者マスタ WHERE CODE=1").toString(), stands);
        QCOMPARE(MainConnection.scalar("SELECT 名前 FROM 所有者マスタ WHERE CODE=2").toString(), QString("加藤花子"));
        if (typedFirst.isEmpty()) QCOMPARE(snapshot(e.table), stored);
        // A composition after the given-up one lands as usual.
        clickCell(e.grid, 1, c);
        for (const QString& p : {QString("か"), QString("かとう")}) compose(p);
        compose(QString(), "加藤二郎");
        clickCell(e.grid, 0, c);
        QCOMPARE(MainConnection.scalar("SELECT 名前 FROM 所有者マスタ WHERE CODE=2").toString(), QString("加藤二郎"));
    }

    // A composition still open (たなか shown in owner 1's 名前, nothing
    // committed) when the user clicks another row, another cell, a button,
    // the candidate window or outside the window. Each input method's events
    // are replayed as a real session showed them: fcitx5 5.0 with mozc
    // commits the text as the focus moves to a button, as it is reset, or
    // once the window has lost the focus; ibus with mozc commits it a moment
    // after the reset, into whatever then has the focus (the button, the
    // grid on the row 追加 made), and clears the preedit without a commit
    // when the window comes back; a click on the candidate window reaches
    // the program under neither. Whatever comes, the text is stored once, in
    // owner 1, and what is typed next lands in the cell clicked.
    void anOpenCompositionEndsOnceInItsCell_data() {
        QTest::addColumn<QString>("target");
        // Each event is "commit" (the composition's text) or "cleared" (the
        // preedit goes, nothing committed).
        QTest::addColumn<QStringList>("asFocusMoves");   // before the click takes effect
        QTest::addColumn<QStringList>("onReset");        // as the grid resets the input method
        QTest::addColumn<QStringList>("afterwards");     // a moment later
        const QStringList none, commit{"commit"};
        for (const char* target : {"row", "cell", "add", "end", "outside", "candidate"})
            QTest::addRow("no input method, %s", target) << target << none << none << none;
        QTest::newRow("fcitx5, row") << "row" << none << commit << none;
        QTest::newRow("fcitx5, cell") << "cell" << none << commit << none;
        QTest::newRow("fcitx5, 追加") << "add" << commit << none << none;
        QTest::newRow("fcitx5, 終了") << "end" << commit << none << none;
        QTest::newRow("fcitx5, outside") << "outside" << commit << none << none;
        QTest::newRow("fcitx5, candidate window") << "candidate" << none << commit << none;
        QTest::newRow("ibus, row") << "row" << none << none << commit;
        QTest::newRow("ibus, cell") << "cell" << none << none << commit;
        QTest::newRow("ibus, 追加") << "add" << none << none << commit;
        QTest::newRow("ibus, 終了") << "end" << none << none << commit;
        QTest::newRow("ibus, outside") << "outside" << none << none << QStringList{"cleared"};
        QTest::newRow("ibus, candidate window") << "candidate" << none << none << commit;
        QTest::newRow("the same text committed three times") << "row" << none << commit << QStringList{"commit", "commit"};
    }
    void anOpenCompositionEndsOnceInItsCell() {
        QFETCH(QString, target);
        QFETCH(QStringList, asFocusMoves);
        QFETCH(QStringList, onReset);
        QFETCH(QStringList, afterwards);
        Editor e = openEditor("owners");
        const int name = e.col("名前"), address = e.col("住所");
        const auto stored = snapshot(e.table);
        clickCell(e.grid, 0, name);
        QString open;
        for (const QString& p : {QString("た"), QString("たな"), QString("たなか")}) compose(open = p);
        if (target == "candidate") {
            // The click went to the input method's window: the user types on.
            for (const QString& p : {QString("たなかさ"), QString("たなかさと"), QString("たなかさとう")}) compose(open = p);
        }
        auto send = [&](const QStringList& events) { imSends(events, open, e.grid); };
        const OnImReset replay([&] { send(onReset); });
        QWidget elsewhere;
        if (target == "row" || target == "candidate") {
            clickCell(e.grid, 2, address);
            send(afterwards);
        } else if (target == "cell") {
            clickCell(e.grid, 0, address);
            send(afterwards);
        } else if (target == "add" || target == "end") {
            send(asFocusMoves);
            QTest::mouseClick(target == "add" ? e.add : e.end, Qt::LeftButton);
            send(afterwards);
        } else {
            elsewhere.show();
            elsewhere.activateWindow();
            QApplication::setActiveWindow(&elsewhere);
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
            send(asFocusMoves);
            waitActive(e.form);
            QApplication::setActiveWindow(e.form);
            send(afterwards);
            clickCell(e.grid, 2, address);
        }
        // The next composition, in the cell the user went to.
        if (target != "end") {
            for (const QString& p : {QString("さ"), QString("さとう")}) compose(p);
            compose(QString(), "佐藤");
            if (target == "add")
                QTest::mouseClick(e.end, Qt::LeftButton);
            else
                clickCell(e.grid, 1, name);
        }
        QVERIFY(!e.grid->isEditingCell());
        QCOMPARE(MainConnection.scalar("SELECT 名前 FROM 所有者マスタ WHERE CODE=1").toString(),
                 target == "candidate" ? QString("たなかさとう") : QString("たなか"));
        auto expected = stored;
        const QString ownerOne = expected.value(1);
        QStringList cells = ownerOne.split('|');
        cells[name] = target == "candidate" ? "たなかさとう" : "たなか";
        if (target == "cell") cells[address] = "佐藤";
        expected[1] = cells.join('|');
        auto now = snapshot(e.table);
        if (target == "add") {
            // The new row holds what was typed next, nothing of the composition.
            const qint64 added = now.lastKey();
            QVERIFY(!stored.contains(added));
            QVERIFY2(now.value(added).contains("|佐藤|"), qPrintable(now.value(added)));
            now.remove(added);
        } else if (target != "cell" && target != "end") {
            QStringList third = expected.value(3).split('|');
            third[address] = "佐藤";
            expected[3] = third.join('|');
        }
        QCOMPARE(now, expected);
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join(" | ")));
    }

    // The same in every grid editor: a composition open in the first row,
    // then a click on the next row or on the window's list of owners, with
    // what each input method sends (ibus, besides, commits what it shows as
    // the focus moves to a control that takes text, and mozc's own commit
    // then follows into that control).
    void anOpenCompositionEndsOnceInEveryEditor_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("asFocusMoves");
        QTest::addColumn<QStringList>("onReset");
        QTest::addColumn<QStringList>("afterwards");
        const QStringList none, commit{"commit"};
        for (const char* editor : {"before", "prefectures", "oaza", "coowners"}) {
            QTest::addRow("%s, row, fcitx5", editor) << editor << "row" << none << commit << none;
            QTest::addRow("%s, row, ibus", editor) << editor << "row" << none << none << commit;
        }
        for (const char* editor : {"before", "coowners"}) {
            QTest::addRow("%s, list, fcitx5", editor) << editor << "list" << commit << none << none;
            QTest::addRow("%s, list, ibus", editor) << editor << "list" << commit << none << commit;
        }
    }
    void anOpenCompositionEndsOnceInEveryEditor() {
        QFETCH(QString, editor);
        QFETCH(QString, target);
        QFETCH(QStringList, asFocusMoves);
        QFETCH(QStringList, onReset);
        QFETCH(QStringList, afterwards);
        // 地番 is composed in full-width digits and stored half-width.
        const QString open = editor == "before" ? QString("１２３") : QString("たなか");
        const QString kept = editor == "before" ? QString("123") : open;
        auto body = [&](ui::DataGrid* g, const QString& table, const QString& column, QListWidget* list) {
            auto send = [&](const QStringList& events) { imSends(events, open, g); };
            const OnImReset replay([&] { send(onReset); });
            const int c = g->columnIndex(column);
            const auto stored = snapshot(table);
            clickCell(g, 0, c);
            compose(open.left(1));
            compose(open);
            send(asFocusMoves);
            if (target == "row")
                clickCell(g, 1, c);
            else
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            send(afterwards);
            const auto now = snapshot(table);
            const QList<qint64> changed = changedRows(stored, now);
            QCOMPARE(changed.size(), 1);
            QCOMPARE(MainConnection.scalar("SELECT " + column + " FROM " + table + " WHERE rowid=?", {changed[0]}).toString(), kept);
            QVERIFY(!g->isEditingCell());
            QVERIFY2(messages().isEmpty(), qPrintable(messages().join(" | ")));
        };
        if (editor == "coowners") {
            Mstedit2& b = Mstedit2::instance();
            b.OpenL("Z");
            b.DBGrid->setCurrentCell(1, b.DBGrid->columnIndex("地番"));   // parcel 2
            beforefix::whileModal<EditKyoU>(EditKyoU::instance(), [&] { b.CmdKyoU_Click(); }, [&](EditKyoU& k) {
                waitActive(&k);
                QCOMPARE(k.DBGrid->rowCount(), 2);
                body(k.DBGrid, "共有者調査前", "備考", k.SList);
            });
        } else {
            Editor e = openEditor(editor);
            const QString column = editor == "before" ? "地番" : editor == "oaza" ? "大字名" : "都道府県名";
            body(e.grid, e.table == "筆属性調査前" ? "筆属性Tmp前" : e.table, column,
                 editor == "before" ? static_cast<Mstedit2*>(e.form)->List : nullptr);
        }
    }
};

QTEST_MAIN(TestGridWindows)
#include "test_gridwindows.moc"
