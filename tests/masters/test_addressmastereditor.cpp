// The address master editor: parents, restore, adding, code check, closing.
#include <QtTest>
#include <memory>

#include "masters/AddressMasterEditor.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
#include "support/Fixture.h"

namespace {

using fixture::messages;

// Gathers the entries in list order, so comparing the result with a QStringList fails on a
// missing, extra or reordered entry alike.
QStringList items(const ui::ComboList* cb) {
    QStringList l;
    for (int i = 0; i < cb->ListCount(); ++i) l << cb->List(i);
    return l;
}

// The values bind in placeholder order, A to D and then Name, so abcd must hold exactly four. It
// is a plain UPDATE: a name without a row in 初期設定 changes nothing.
void setSettings(const QString& name, const QVariantList& abcd) {
    MainConnection.execute("UPDATE 初期設定 SET A=?,B=?,C=?,D=? WHERE Name=?", QVariantList(abcd) << name);
}

// Gives an empty list when the name has no row, which can never equal the four values a test
// expects.
QVariantList settings(const QString& name) {
    auto r = MainConnection.query("SELECT A,B,C,D FROM 初期設定 WHERE Name=?", {name});
    return r.isEmpty() ? QVariantList() : QVariantList(r[0].begin(), r[0].end());
}

const QString kSp = QString(QChar(0x3000));

}  // namespace

// Each test opens the one shared MstEdit4 window on a master, drives its lists, buttons and grid,
// then checks the window, the message log and the tables. Because the window outlives a test while
// the database does not, every test has to end with the window closed.
class TestMstEdit4 : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    MstEdit4* w = nullptr;
    ui::DataGrid* grid() { return w->DBGrid; }

    // Two prefectures, each with 市・郡, 町・村 and 大字 rows.
    void seedAreas() {
        // The only 大字 rows lie under 1/2/1 (北海道, 函館市, 元町), so tests that need a filled 大字 grid
        // store {1, 2, 1, -1}. The rows with a NULL code are there to show that the parent lists
        // skip them.
        MainConnection.executeScript(
            "INSERT INTO 都道府県マスタ (CODE,都道府県名) VALUES (1,'北海道'),(2,'青森県'),(NULL,'');"
            "INSERT INTO 市・郡マスタ (TCD,CODE,市・郡名) VALUES (1,1,'札幌市'),(1,2,'函館市'),(2,1,'青森市'),(1,NULL,'');"
            "INSERT INTO 町・村マスタ (TCD,SCD,CODE,町・村名) VALUES (1,1,1,'中央区'),(1,2,1,'元町'),(2,1,1,'本町');"
            "INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES (1,2,1,5,'大森'),(1,2,1,6,'谷地頭');");
    }
    // True only when the cell takes the text and the row is then written. A refused cell ends the
    // expression before saveRow, so the save adds no further message.
    bool typeCodeAndSave(const QString& code) {
        const int c = grid()->columnIndex("CODE");
        grid()->setCol(c);
        return grid()->typeCell(c, code) && grid()->saveRow();
    }

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        w = &MstEdit4::instance();
        // Seeding writes through MainConnection, so it has to follow the creation of the
        // StartedDb.
        seedAreas();
    }
    void cleanup() {
        // A row a failed test left refused would keep the window open.
        if (w->isLoaded()) w->DBGrid->cancelRowEdit();
        // Closing stores the chosen parents and deletes rows without a code, so it must come
        // before the database goes away.
        if (w->isLoaded()) w->CmdEnd_Click();
        db.reset();
    }

    void minusOneSelectsTheFirstItemAtEveryLevel() {
        w->OpenL("大字マスタ");
        // Only places that have rows in the direct parent's master; no code-less rows.
        QCOMPARE(items(w->CbT), QStringList({"1" + kSp + "北海道", "2" + kSp + "青森県"}));
        QCOMPARE(w->CbT->ListIndex(), 0);
        QCOMPARE(items(w->CbS), QStringList({"1" + kSp + "札幌市", "2" + kSp + "函館市"}));
        QCOMPARE(w->CbS->ListIndex(), 0);
        QCOMPARE(w->CbC->ListIndex(), 0);
        // Bound and enabled are separate states: all three parents are chosen, which binds the
        // grid, but 1/1/1 has no rows, which leaves it disabled.
        QVERIFY(w->IsGridBound);
        QCOMPARE(grid()->rowCount(), 0);   // no 大字 under 札幌市中央区
        QVERIFY(!grid()->isEnabled());
        QVERIFY(!w->CbO->isVisible());
        QCOMPARE(w->windowTitle(), QString("大字マスタ"));
    }

    // Stored codes are looked up in the lists: 2 is 函館市, the second entry, hence ListIndex 1. A
    // NULL level takes the first entry. Code 9 matches nothing, and there the level stays unchosen
    // instead of falling back to the first entry, so the list below is empty and the grid unbound.
    void restoreRememberedParents_data() {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<int>("cbs");   // ListIndex of CbS, -1 none
        QTest::addColumn<int>("cbc");
        QTest::addColumn<bool>("bound");
        QTest::newRow("remembered") << QVariantList{1, 2, 1, -1} << 1 << 0 << true;
        QTest::newRow("null") << QVariantList{QVariant(), 2, QVariant(), -1} << 1 << 0 << true;
        QTest::newRow("gone 市・郡") << QVariantList{1, 9, 1, -1} << -1 << -1 << false;
    }
    void restoreRememberedParents() {
        QFETCH(QVariantList, stored);
        QFETCH(int, cbs);
        QFETCH(int, cbc);
        QFETCH(bool, bound);
        setSettings("大字マスタ", stored);
        w->OpenL("大字マスタ");
        QCOMPARE(w->CbS->ListIndex(), cbs);
        QCOMPARE(w->CbC->ListIndex(), cbc);
        // 函館市 has 元町 as its single 町・村, so the list holds one entry, or none when no 市・郡 is
        // chosen.
        QCOMPARE(w->CbC->ListCount(), cbs < 0 ? 0 : 1);
        QCOMPARE(w->IsGridBound, bound);
        QCOMPARE(grid()->rowCount(), bound ? 2 : 0);
        if (bound) {
            // Only CODE and the name show; the keys can be neither widened nor typed in.
            for (const char* key : {"TCD", "SCD", "CCD"}) {
                QVERIFY(!grid()->columns(key).visible());
                QVERIFY(grid()->columns(key).locked());
                QVERIFY(!grid()->columns(key).allowSizing());
            }
            QCOMPARE(grid()->columns("大字名").width(), 2200);
        }
    }

    // Unlike on opening, a pick by hand selects nothing further down: 青森県 does have 青森市, yet CbS
    // stays at -1 until the user chooses.
    void pickingAnUpperParentEmptiesTheGridAndTheLowerLists() {
        setSettings("大字マスタ", {1, 2, 1, -1});
        w->OpenL("大字マスタ");
        QCOMPARE(grid()->rowCount(), 2);
        w->CbT->setListIndex(1);
        QVERIFY(!w->IsGridBound);
        QVERIFY(!grid()->isEnabled());
        QCOMPARE(grid()->rowCount(), 0);
        QCOMPARE(w->CbS->ListIndex(), -1);
        QCOMPARE(w->CbC->ListCount(), 0);
    }

    void codesAreUniqueUnderTheSameParentsOnly() {
        setSettings("町・村マスタ", {1, 1, -1, -1});
        w->OpenL("町・村マスタ");
        w->CmdAdd_Click();
        QVERIFY(!typeCodeAndSave("1"));   // 中央区 has 1 under 札幌市
        QCOMPARE(messages(), QStringList{" CODE が重複しています\nもう一度入力をして下さい"});
        QCOMPARE(ui::seam().msgLog[0].title, QString("町・村マスタ"));
        // A refused code is also wiped from its cell, so the next attempt starts empty.
        QCOMPARE(grid()->columns("CODE").text(), QString());
        // Codes compare as numbers, so "001" collides with the stored 1.
        QVERIFY(!typeCodeAndSave("001"));
        // A name typed into a row without a code: the save is refused and the name stays.
        grid()->typeCell(grid()->columnIndex("町・村名"), "北区");
        QVERIFY(!grid()->saveRow());
        QCOMPARE(messages().last(), QString(" CODE には数値を入力して下さい"));
        QCOMPARE(grid()->columns("町・村名").text(), QString("北区"));
        // 元町 has code 1 under 函館市, which is no obstacle under 札幌市.
        QVERIFY(typeCodeAndSave("2"));
        // The name typed before the refusal is stored together with the later code, under the
        // parents selected in the lists.
        QCOMPARE(MainConnection
                     .scalar("SELECT count(*) FROM 町・村マスタ WHERE TCD=1 AND SCD=1 AND CODE=2 AND 町・村名='北区'")
                     .toInt(),
                 1);
        // Empties the log, so the final check sees only what the second parent causes.
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        w->CbS->setListIndex(1);   // 函館市, which already has a 1
        w->CmdAdd_Click();
        // Code 2 was stored under 札幌市 a moment ago, and 函館市 can still take it.
        QVERIFY(typeCodeAndSave("2"));
        QVERIFY(ui::seam().msgLog.isEmpty());
    }

    // After 追加 the keys go into the new row's code; what a Japanese
    // keyboard gives there is read as the number, and letters get the
    // master's own warning rather than the grid's.
    void addPutsTheKeysIntoTheNewCode() {
        setSettings("町・村マスタ", {1, 1, -1, -1});
        w->OpenL("町・村マスタ");
        QTest::mouseClick(w->CmdAdd, Qt::LeftButton);
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(grid()));
        QCOMPARE(grid()->col(), grid()->columnIndex("CODE"));
        QVERIFY(grid()->allowUpdate());
        QVERIFY(!typeCodeAndSave("2a"));
        QCOMPARE(messages(), QStringList{" CODE には数値を入力して下さい"});
        QCOMPARE(ui::seam().msgLog[0].title, QString("町・村マスタ"));
        // A full-width blank, full-width digits and a trailing half-width blank: the cell is read
        // as 12. The log keeps its single entry, the one from "2a".
        QVERIFY(typeCodeAndSave("　１２ "));
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 町・村マスタ WHERE TCD=1 AND SCD=1 AND CODE=12").toInt(), 1);
    }

    void addTwiceWarnsUnderAnyParentsUntilEnd() {
        w->OpenL("市・郡マスタ");
        // Clears the seeded row without a code, so that the one made by CmdAdd_Click is the only
        // such row in the table.
        MainConnection.execute("DELETE FROM 市・郡マスタ WHERE CODE IS NULL");
        w->CmdAdd_Click();
        QCOMPARE(grid()->columns("TCD").value().toInt(), 1);
        QVERIFY(grid()->columns("CODE").value().isNull());
        QCOMPARE(grid()->row(), grid()->rowCount() - 1);
        // The waiting row belongs to 北海道. Adding under 青森県 is refused all the same, since one new
        // row without a code blocks the whole master.
        w->CbT->setListIndex(1);
        w->CmdAdd_Click();
        QCOMPARE(messages(), QStringList{"すでに新規レコードが追加されています\n新規レコードのデータを入力して下さい"});
        QCOMPARE(ui::seam().msgLog[0].title, QString("市・郡マスタ"));
        w->CmdEnd_Click();
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 市・郡マスタ WHERE CODE IS NULL").toInt(), 0);
        fixture::resetSeam();
        w->OpenL("市・郡マスタ");
        // Closing removed the waiting row, so the same click now adds one without a warning.
        w->CmdAdd_Click();
        QVERIFY(ui::seam().msgLog.isEmpty());
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 市・郡マスタ WHERE CODE IS NULL").toInt(), 1);
    }

    void addDoesNothingWithoutTheLastParent() {
        // No 市・郡 has code 9, so that level and the one below stay unchosen. The add then ends
        // silently, leaving the two seeded rows.
        setSettings("大字マスタ", {1, 9, -1, -1});
        w->OpenL("大字マスタ");
        w->CmdAdd_Click();
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 大字マスタ").toInt(), 2);
        QVERIFY(ui::seam().msgLog.isEmpty());
    }

    void vacantOnDeleteAndOnAnEmptiedName() {
        setSettings("大字マスタ", {1, 2, 1, -1});
        w->OpenL("大字マスタ");
        bool cancel = false;
        grid()->setCurrentCell(0, grid()->columnIndex("大字名"));
        // The handler cancels the deletion and puts [空き] in the name instead, so the code stays
        // taken.
        w->DBGrid_BeforeDelete(cancel);
        QVERIFY(cancel);
        grid()->setCurrentCell(1, grid()->columnIndex("大字名"));   // leaving the row writes it
        grid()->typeCell(grid()->columnIndex("大字名"), "");
        // The replacement happens as the emptied cell is taken, before the row is saved.
        QCOMPARE(grid()->columns("大字名").text(), QString("[空き]"));
        QVERIFY(grid()->saveRow());
        const auto rows = MainConnection.query("SELECT CODE,大字名 FROM 大字マスタ ORDER BY CODE");
        QCOMPARE(rows[0][0].toInt(), 5);
        QCOMPARE(rows[0][1].toString(), QString("[空き]"));
        QCOMPARE(rows[1][0].toInt(), 6);
        QCOMPARE(rows[1][1].toString(), QString("[空き]"));
        QVERIFY(ui::seam().msgLog.isEmpty());
    }

    void endWritesOnlyItsOwnLevelsColumns() {
        // The 7s are markers. This level has one parent and owns only A, so closing turns {2, 7,
        // 7, 7} into {1, 7, 7, 7}.
        setSettings("市・郡マスタ", {2, 7, 7, 7});
        w->OpenL("市・郡マスタ");
        w->CbT->setListIndex(0);
        w->CmdEnd_Click();
        QCOMPARE(settings("市・郡マスタ"), QVariantList({1, 7, 7, 7}));
        QVERIFY(!w->isLoaded());
    }

    void endStoresMinusOneForAnUnchosenLevel() {
        setSettings("町・村マスタ", {1, 1, 7, 7});
        w->OpenL("町・村マスタ");
        w->CbT->setListIndex(0);   // empties the 市・郡 choice
        w->CmdEnd_Click();
        // This level owns A and B. The emptied choice is stored as -1, which the next opening
        // reads as "take the first entry", here 札幌市.
        QCOMPARE(settings("町・村マスタ"), QVariantList({1, -1, 7, 7}));
        w->OpenL("町・村マスタ");
        QCOMPARE(w->CbS->ListIndex(), 0);
    }

    void openingAnotherLevelTurnsTheWindow() {
        setSettings("町・村マスタ", {1, 1, -1, -1});
        w->OpenL("町・村マスタ");
        QCOMPARE(grid()->rowCount(), 1);
        // Opened without closing first: the same window has to swap its title, lists and
        // recordset.
        w->OpenL("小字マスタ");
        QCOMPARE(w->windowTitle(), QString("小字マスタ"));
        // Only places with 大字 rows are offered above the 大字 list.
        QCOMPARE(items(w->CbT), QStringList({"1" + kSp + "北海道"}));
        QCOMPARE(items(w->CbS), QStringList({"2" + kSp + "函館市"}));
        QCOMPARE(items(w->CbO), QStringList({"5" + kSp + "大森", "6" + kSp + "谷地頭"}));
        QCOMPARE(grid()->rowCount(), 0);
        QCOMPARE(grid()->recordset()->tableName(), QString("小字マスタ"));
    }
};

QTEST_MAIN(TestMstEdit4)
#include "test_addressmastereditor.moc"
