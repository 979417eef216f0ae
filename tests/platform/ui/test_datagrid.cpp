// The bound grid and the drop-down list, driven by real keys and clicks.
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "support/Fixture.h"

class TestDataGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::TempDb> tmp;
    db::Connection conn;
    db::Recordset rs;
    std::unique_ptr<QWidget> window;
    ui::DataGrid* grid = nullptr;
    QPushButton* button = nullptr;
    QStringList log;

    void clickCell(int row, int col) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, col)).center());
    }
    // Keys go where the focus is, as a user's do: the first opens the cell editor.
    static void type(const QString& text) {
        for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // The cell editor ends on Enter through a queued call.
    static void enter() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QString stored(int code) { return conn.scalar("SELECT 名 FROM t WHERE CODE=?", {code}).toString(); }

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        tmp = std::make_unique<fixture::TempDb>();
        conn.open(tmp->path);
        conn.executeScript("CREATE TABLE t (CODE INTEGER, 名 TEXT); INSERT INTO t VALUES (1,'一'),(2,'二'),(3,'三');");
        rs.open(conn, "t");
        window = std::make_unique<QWidget>();
        auto* lay = new QVBoxLayout(window.get());
        grid = new ui::DataGrid(window.get());
        button = new QPushButton("押す", window.get());
        lay->addWidget(grid);
        lay->addWidget(button);
        log.clear();
        grid->AfterColEdit = [this](int c) { log << QString("AfterColEdit %1").arg(c); };
        grid->BeforeUpdate = [this](bool&) { log << "BeforeUpdate"; };
        grid->LostFocus = [this] { log << "LostFocus"; };
        grid->RowColChange = [this](int, int) { log << QString("RowColChange %1").arg(grid->row()); };
        connect(button, &QPushButton::clicked, this, [this] { log << "Click"; });
        grid->bind(&rs);
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
    }
    void cleanup() {
        grid->Error = nullptr;
        grid->BeforeDelete = nullptr;
        window.reset();
        rs.close();
        conn.close();
        tmp.reset();
    }

    void leavingForAButtonWritesTheRowBeforeTheClick() {
        clickCell(1, 1);
        log.clear();
        type("ni");
        QCOMPARE(grid->columns(1).text(), QString("ni"));   // the open editor's text
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(log, QStringList({"AfterColEdit 1", "BeforeUpdate", "LostFocus", "Click"}));
        QCOMPARE(stored(2), QString("ni"));
    }

    void aRefusedRowKeepsTheUserOnIt() {
        grid->BeforeUpdate = [this](bool& cancel) {
            log << "BeforeUpdate";
            cancel = true;
        };
        clickCell(0, 1);
        type("ichi");
        enter();   // ends the cell edit
        log.clear();
        clickCell(2, 1);
        QCOMPARE(log, QStringList({"BeforeUpdate"}));
        QCOMPARE(grid->row(), 0);
        QCOMPARE(stored(1), QString("一"));
        grid->BeforeUpdate = nullptr;
        clickCell(2, 1);
        QCOMPARE(grid->row(), 2);
        QCOMPARE(stored(1), QString("ichi"));
    }

    // A refused move by key leaves the highlight where the user still is.
    void aRefusedKeyMoveKeepsTheSelectionOnTheRow() {
        grid->BeforeUpdate = [](bool& cancel) { cancel = true; };
        clickCell(1, 1);
        type("ni");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCoreApplication::processEvents();
        QCOMPARE(grid->row(), 1);
        QVERIFY(!grid->selectionModel()->isSelected(grid->model()->index(0, 1)));
        QVERIFY(grid->selectionModel()->isSelected(grid->currentIndex()));
        grid->BeforeUpdate = nullptr;
    }

    void aSwallowedEnterKeepsTheCell() {
        grid->KeyPress = [](int& k) {
            if (k == 13) k = 0;
        };
        clickCell(0, 1);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->row(), 0);
        QCOMPARE(grid->col(), 1);
        QVERIFY(!grid->isEditingCell());
    }

    void aTextInANumberColumnIsADataError() {
        int number = 0;
        grid->Error = [&](int n, int& response) {
            number = n;
            response = 0;
        };
        clickCell(0, 0);
        type("x");
        enter();
        QCOMPARE(number, int(ui::DataGrid::ErrValueDoesNotFit));
        QVERIFY(ui::seam().msgLog.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(grid->columns(0).value().toInt(), 1);
        // Empty text in a number column is Null.
        grid->typeCell(0, "");
        QVERIFY(grid->saveRow());
        QVERIFY(conn.scalar("SELECT CODE FROM t WHERE 名='一'").isNull());
    }

    // What an input method sends to the widget that has the focus.
    // Whether the widget asks the input method to compose its text.
    static bool imEnabled(QObject* o) {
        QInputMethodQueryEvent q(Qt::ImEnabled);
        QCoreApplication::sendEvent(o, &q);
        return q.value(Qt::ImEnabled).toBool();
    }
    static void compose(const QString& preedit, const QString& commit = {}) {
        QInputMethodEvent e(preedit, {});
        if (!commit.isEmpty()) e.setCommitString(commit);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &e);
        QCoreApplication::processEvents();
    }

    // The first character of a composition starts the cell edit, and the
    // committed text lands in the cell whole, the first edit as every other.
    void aCompositionStartsTheCellEdit() {
        for (int r : {0, 1}) {
            clickCell(r, 1);
            QVERIFY(!grid->isEditingCell());
            QVERIFY(imEnabled(grid));
            compose("y");
            QVERIFY(grid->isEditingCell());
            compose("やまだ");
            compose("山田");
            compose(QString(), "山田");
            QCOMPARE(grid->columns(1).text(), QString("山田"));
            enter();
            QVERIFY(grid->saveRow());
            QCOMPARE(stored(r + 1), QString("山田"));
        }
        // What the input method commits with nothing composed (a full-width
        // space) is typed each time it comes, the same character again too.
        clickCell(0, 1);
        compose("やまだ");
        compose(QString(), "山田");
        compose(QString(), "　");
        compose(QString(), "　");
        compose("たろう");
        compose(QString(), "太郎");
        QCOMPARE(grid->columns(1).text(), QString("山田　　太郎"));
        enter();
        QVERIFY(grid->saveRow());
        QCOMPARE(stored(1), QString("山田　　太郎"));
        // A composition the user cancels leaves the cell as it was.
        clickCell(2, 1);
        compose("か");
        compose(QString());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &esc);
        QVERIFY(grid->saveRow());
        QCOMPARE(stored(3), QString("三"));
    }

    void aReadOnlyGridTakesNoComposition() {
        grid->setReadOnly(true);
        clickCell(0, 1);
        QVERIFY(!imEnabled(grid));
        compose("や");
        compose(QString(), "山");
        QVERIFY(!grid->isEditingCell());
        QCOMPARE(stored(1), QString("一"));
    }

    // A Japanese keyboard gives full-width digits; a number column stores
    // them as the number, and asks the input method for direct input.
    void fullWidthDigitsInANumberColumn() {
        clickCell(0, 0);
        QVERIFY(!imEnabled(grid));
        compose(QString(), QString::fromUtf8("１２"));
        enter();
        QVERIFY(grid->saveRow());
        QCOMPARE(conn.scalar("SELECT CODE FROM t WHERE 名='一'").toInt(), 12);
        clickCell(1, 0);
        QTest::keyClick(grid, Qt::Key_1);
        QVERIFY(grid->isEditingCell());
        auto* ed = QApplication::focusWidget();
        QVERIFY(!ed->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(ed->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
        grid->typeCell(0, QString::fromUtf8("－３"));
        QVERIFY(grid->saveRow());
        QCOMPARE(conn.scalar("SELECT CODE FROM t WHERE 名='二'").toInt(), -3);
        QVERIFY(ui::seam().msgLog.isEmpty());
    }

    // A value that is no number keeps the user in the cell with the text
    // typed; the row is not saved behind the user's back.
    void aRefusedValueStaysInTheEditor() {
        clickCell(0, 0);
        type("x");
        enter();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QVERIFY(grid->isEditingCell());
        QCOMPARE(grid->columns(0).text(), QString("x"));
        // Said again whenever the user tries to leave it, and the click on
        // another row does not move.
        QVERIFY(!grid->saveRow());
        QCOMPARE(ui::seam().msgLog.size(), 2);
        clickCell(1, 1);
        QCOMPARE(grid->row(), 0);
        QCOMPARE(ui::seam().msgLog.size(), 3);
        QCOMPARE(grid->columns(0).text(), QString("x"));
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        QCOMPARE(conn.scalar("SELECT CODE FROM t WHERE 名='一'").toInt(), 1);
        // A column rule runs before the type check and may refuse with its own word.
        grid->BeforeColUpdate = [](int, QString& text, bool& cancel) {
            text = text.trimmed();
            cancel = text == "7";
        };
        QLineEdit* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(ed);
        ed->setText(" 7 ");
        enter();
        QCOMPARE(ui::seam().msgLog.size(), 0);
        QVERIFY(grid->isEditingCell());
        ed->setText(" 8 ");
        enter();
        QVERIFY(!grid->isEditingCell());
        QVERIFY(grid->saveRow());
        QCOMPARE(conn.scalar("SELECT CODE FROM t WHERE 名='一'").toInt(), 8);
        grid->BeforeColUpdate = nullptr;
    }

    void deleteKeyOnASelectedRowAsksFirst() {
        bool refuse = true;
        grid->BeforeDelete = [&](bool& cancel) { cancel = refuse; };
        QHeaderView* v = grid->verticalHeader();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(v->width() / 2, v->sectionViewportPosition(1) + v->sectionSize(1) / 2));
        QCOMPARE(grid->row(), 1);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(conn.scalar("SELECT count(*) FROM t").toInt(), 3);
        refuse = false;
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(conn.scalar("SELECT count(*) FROM t").toInt(), 2);
        QCOMPARE(grid->rowCount(), 2);
    }

    void comboListClicks() {
        ui::ComboList cb;
        int clicks = 0;
        cb.Click = [&] { ++clicks; };
        cb.AddItem(ui::codeNameItem(3, "北海道"), 3);
        cb.AddItem(ui::codeNameItem(7, "青森県"), 7);
        QCOMPARE(cb.ListIndex(), -1);
        QCOMPARE(cb.Text(), QString());
        cb.setListIndex(1);
        QCOMPARE(clicks, 1);
        QCOMPARE(cb.Text(), QString("7") + QChar(0x3000) + "青森県");
        QCOMPARE(cb.findData(7LL), 1);
        cb.setListIndex(-1);
        QCOMPARE(clicks, 2);
        QVERIFY(!cb.selectedData().isValid());
        cb.setListIndex(0);
        cb.setLocked(true);
        cb.show();
        QTest::keyClick(&cb, Qt::Key_Down);
        QCOMPARE(cb.ListIndex(), 0);
        QCOMPARE(clicks, 3);
        cb.Clear();
        QCOMPARE(clicks, 3);
        QCOMPARE(cb.ListCount(), 0);
    }
};

QTEST_MAIN(TestDataGrid)
#include "test_datagrid.moc"
