// The after-survey entry: opening, both panes, paging, save, new parcels,
// the after-parcel count and the closing.
#include <QtTest>
#include <memory>

#include "parcels/AfterSurveyEditor.h"
#include "parcels/OwnerPickList.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
#include "support/Fixture.h"
#include "support/Readable.h"

namespace {

// The ideographic space U+3000 stands between code and name in the list entries, so an expected
// entry is built as "1" + kSp + "北辺県".
const QString kSp = QString(QChar(0x3000));

// Reads the whole list through ListCount and List, so that one comparison checks the entries,
// their order and that no extra ones are there.
QStringList items(const ui::ComboList* cb) {
    QStringList l;
    for (int i = 0; i < cb->ListCount(); ++i) l << cb->List(i);
    return l;
}

// Joins each logged message to "text|title", so one comparison covers wording, title, number and
// order of the messages. The log grows over a test: a test that wants the messages of one step
// clears the log first or looks at the last entry.
QStringList messages() {
    QStringList m;
    for (const auto& c : ui::seam().msgLog) m << c.text + "|" + c.title;
    return m;
}

// The tests rely on these fixed codes. Before parcels 1 to 3 lie in 宮前, 4 in 寺後, 5 and 6 in 川端, so
// a before parcel added by a test is found by CODE>6. Some master rows have no before parcel on
// purpose (南辺県, 西郡, [空き], 山王): they tell the before lists from the after lists.
void seed() {
    MainConnection.executeScript(
        "INSERT INTO 都道府県マスタ (CODE,都道府県名) VALUES (1,'北辺県'),(2,'南辺県'),(3,'西辺県');"
        "INSERT INTO 市・郡マスタ (TCD,CODE,市・郡名) VALUES (1,1,'東郡'),(1,2,'西郡'),(2,1,'中郡');"
        "INSERT INTO 町・村マスタ (TCD,SCD,CODE,町・村名) VALUES (1,1,1,'本町'),(1,2,1,'新町');"
        "INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES (1,1,1,1,'上野'),(1,1,1,2,'下野'),(1,1,1,3,'[空き]');"
        "INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES (1,1,1,1,1,'宮前'),(1,1,1,1,2,'寺後'),"
        "(1,1,1,2,1,'川端'),(1,1,1,1,3,'山王');"
        "INSERT INTO 地目マスタ (CODE,地目名,Nm) VALUES ('01','田',1),('03','畑',2),('12','宅地',3);"
        "INSERT INTO 所有形態マスタ (CODE,所有形態) VALUES (1,'単独'),(2,'共有');"
        "INSERT INTO 変更理由マスタ (CODE,変更理由) VALUES (1,'分筆'),(2,'地目変更');"
        "INSERT INTO 所有者マスタ (CODE,名前) VALUES (1,'山田太郎'),(2,'鈴木花子');"
        // 宮前: three parcels, the first co-owned.
        "INSERT INTO 筆属性調査前 (CODE,都道府県,市・郡,町・村,大字,小字,地番,地目,地積,所有者,所有形態,予備１,予備２)"
        " VALUES (1,1,1,1,1,1,'1','01','100.5',1,2,'有り',NULL),(2,1,1,1,1,1,'2','03',NULL,2,1,NULL,'有り'),"
        "(3,1,1,1,1,1,'3',NULL,'30',NULL,NULL,NULL,NULL);"
        // 寺後: one parcel. 川端: a placeholder, then an ordinary parcel.
        "INSERT INTO 筆属性調査前 (CODE,都道府県,市・郡,町・村,大字,小字,地番,地目,地積,所有者) VALUES"
        " (4,1,1,1,1,2,'10','12','5',1),(5,1,1,1,2,1,'*',NULL,NULL,NULL),(6,1,1,1,2,1,'20','01','7',2);"
        "INSERT INTO 共有者調査前 (CODE,共有者CD,共有者名) VALUES (1,1,'山田太郎'),(1,2,'鈴木花子');");
}

// The five values go from the prefecture in A down to the 小字 in E. The tests call this ahead of
// open(), because the area is taken up when the window opens.
void remember(const QVariantList& abcde) {
    MainConnection.execute("UPDATE 初期設定 SET A=?,B=?,C=?,D=?,E=? WHERE Name='調査後筆属性'", abcde);
}

// Copies the row into a QVariantList so that it compares directly with the lists in the test data.
// The settings row has to exist, since r[0] is read without a check.
QVariantList remembered() {
    const auto r = MainConnection.query("SELECT A,B,C,D,E FROM 初期設定 WHERE Name='調査後筆属性'");
    return QVariantList(r[0].begin(), r[0].end());
}

// Three after parcels of parcel 2, with 後筆数 3.
void splitParcel2() {
    // CODE2 is given outright as 10, 11 and 12, so the tests can name the rows. Each row lies in
    // another 小字, which shows whether the address lists are refilled on paging. Only 11 and 12
    // have a co-owner, one each, which lets a test count what a deletion took along. It has to run
    // before parcel 2 is shown, because showing a parcel without after parcels creates one.
    MainConnection.executeScript(
        "INSERT INTO 筆属性調査後 (CODE,CODE2,都道府県,市・郡,町・村,大字,小字,地番,地目,地積,所有者,後筆数,変更理由) VALUES"
        " (2,10,1,1,1,1,1,'2-1','03','10',2,3,NULL),(2,11,1,1,1,1,2,'2-2','01','20',1,3,NULL),"
        "(2,12,1,1,1,2,1,'2-3',NULL,NULL,NULL,3,NULL);"
        "INSERT INTO 共有者調査後 (CODE,共有者CD,共有者名) VALUES (11,1,'山田太郎'),(12,2,'鈴木花子');");
}

// Already in the "text|title" form of messages(), while kRetry below is the bare text and gets its
// title where it is compared.
const QString kCountRefused = QStringLiteral("調査後の筆数は 1 から 32767 までの整数で入力して下さい。|調査後筆属性入力");
const QString kRetry = QStringLiteral("データベースが他のプログラムで使用中です。\n再試行しますか？");

// The column list is pasted into the statement, the code is bound. Ordering by CODE2 gives the
// order of paging, so row index 1 is the parcel at after position 2. Callers read the values by
// their place in the column list.
QVector<db::Row> afterRows(qint64 code, const QString& columns = "CODE2,地番,後筆数") {
    return MainConnection.query("SELECT " + columns + " FROM 筆属性調査後 WHERE CODE=? ORDER BY CODE2", {code});
}

}  // namespace

// One window instance serves all tests, while each test gets a database of its own. What a test
// leaves in the window would therefore reach the next one, which is why cleanup() closes it and
// the tests open it themselves, after preparing their data.
class TestMstEdit5 : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    // Points to the shared instance and does not own it. It is set once in initTestCase() and
    // stays valid over all tests.
    MstEdit5* w = nullptr;

    void open() { w->OpenL(); }
    // Shows parcel 2 of 宮前 (split in three) at after position 1.
    void openOnSplitParcel() {
        // The split has to be stored before the window pages to parcel 2. Opening shows parcel 1,
        // and one step forward reaches the split parcel.
        splitParcel2();
        open();
        w->CmdNext_Click();
        QCOMPARE(w->TbChiN->text(), QString("2"));
    }
    // Calls the key handler directly, so no focus or visible window is needed. Key code 13 is
    // Enter. The handler takes it by reference and sets it to 0 to swallow the key, which is
    // expected for accepted and refused counts alike.
    void enterCount(const QString& n) {
        w->TbGcnt->setText(n);
        int k = 13;
        w->TbGcnt_KeyPress(k);
        QCOMPARE(k, 0);
    }

private slots:
    void initTestCase() { w = &MstEdit5::instance(); }
    // The message answers are set up first, so that a message box during the test is answered with
    // OK instead of waiting for a user. The window stays closed here because many tests change the
    // data before opening it.
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        seed();
    }
    // The window is closed before the database goes, because closing writes the chosen area back
    // to it. Tests that have closed the window themselves are passed over by the isLoaded() check.
    void cleanup() {
        if (w->isLoaded()) w->CmdEnd_Click();
        db.reset();
    }

    void openingWithNothingRememberedShowsTheFirstParcelAndCreatesItsAfterParcel() {
        open();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString("調査後筆属性入力"));
        // Before side: only places with before parcels; after side: every master row.
        QCOMPARE(items(w->CbT), QStringList{"1" + kSp + "北辺県"});
        QCOMPARE(items(w->CbS), QStringList{"1" + kSp + "東郡"});
        QCOMPARE(items(w->CbO), QStringList({"1" + kSp + "上野", "2" + kSp + "下野"}));
        QCOMPARE(items(w->CbK), QStringList({"1" + kSp + "宮前", "2" + kSp + "寺後"}));
        QCOMPARE(w->CbK->ListIndex(), 0);
        QCOMPARE(items(w->CbT2).size(), 3);
        // [空き] here and 山王 in the next list have no before parcel, so they are missing from CbO
        // and CbK but offered on the after side.
        QCOMPARE(items(w->CbO2), QStringList({"1" + kSp + "上野", "2" + kSp + "下野", "3" + kSp + "[空き]"}));
        QCOMPARE(items(w->CbK2), QStringList({"1" + kSp + "宮前", "2" + kSp + "寺後", "3" + kSp + "山王"}));
        QCOMPARE(items(w->CbHen), QStringList({"1" + kSp + "分筆", "2" + kSp + "地目変更"}));

        QCOMPARE(w->TbChiN->text(), QString("1"));
        QCOMPARE(w->TbChim->text(), QString("田"));
        QCOMPARE(w->TbChiS->text(), QString("100.5"));
        QCOMPARE(w->TbSyoU->text(), QString("山田太郎"));
        QCOMPARE(w->TbSyoK->text(), QString("共有"));
        QCOMPARE(w->TbKyoU->text(), QString("有り"));
        QVERIFY(w->CmdMKyoU->isEnabled());
        QVERIFY(!w->CmdPre->isEnabled());
        QVERIFY(w->CmdNext->isEnabled());
        QCOMPARE(w->BeforeCount, 3);

        // The first after parcel is a copy of the before parcel, stored at once.
        const auto rows = afterRows(1, "CODE,都道府県,市・郡,町・村,大字,小字,地番,地目,地積,所有者,所有形態,予備１,予備２,後筆数");
        QCOMPARE(rows.size(), 1);
        // Not every value is taken over: the area starts at "0" although the before parcel has
        // 100.5, and 後筆数 is 1 because this is the single after parcel. The empty 予備２ stays null.
        QCOMPARE(rows[0], db::Row({1, 1, 1, 1, 1, 1, "1", "01", "0", 1, 2, "有り", QVariant(), 1}));
        QVERIFY(w->FrG->isEnabled());
        QCOMPARE(w->TbGcnt->text(), QString("1"));
        QCOMPARE(w->TbGrp->text(), QString("1"));
        QVERIFY(!w->CmdPre2->isEnabled());
        QVERIFY(!w->CmdNext2->isEnabled());
        QCOMPARE(w->CbK2->Text(), "1" + kSp + "宮前");
        QCOMPARE(w->CbChiM->Text(), "01" + kSp + "田");
        QCOMPARE(w->CbSyoK->Text(), "2" + kSp + "共有");
        QCOMPARE(w->CbHen->ListIndex(), -1);
        QCOMPARE(w->TbChiS2->text(), QString("0"));
        QCOMPARE(w->TbSyoU2->text(), QString("山田太郎"));
        // The Tag holds the owner's code as text and the box shows the name. Saving stores the
        // Tag, so both have to change together.
        QCOMPARE(w->TbSyoU2->Tag, QString("1"));
        QVERIFY(!w->ChMNo->isChecked());
        QVERIFY(w->PicCh->isEnabled());
        QVERIFY(ui::seam().msgLog.isEmpty());
    }

    // Each row gives the stored area, the lot expected on opening and the area expected after
    // closing. A code missing from its list leaves that level and those below it unchosen: 大字 7 is
    // gone, so the stored 小字 1 is dropped too and -1 is saved for both. A null is treated
    // differently: the first entry is chosen, and the window opens on parcel 1.
    void rememberedAreaIsRestoredAndWrittenBackOnClosing_data() {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QString>("lot");   // before parcel shown, empty for none
        QTest::addColumn<QVariantList>("saved");
        QTest::newRow("寺後") << QVariantList{1, 1, 1, 1, 2} << "10" << QVariantList{1, 1, 1, 1, 2};
        QTest::newRow("gone 小字") << QVariantList{1, 1, 1, 1, 9} << "" << QVariantList{1, 1, 1, 1, -1};
        QTest::newRow("gone 大字") << QVariantList{1, 1, 1, 7, 1} << "" << QVariantList{1, 1, 1, -1, -1};
        QTest::newRow("null 大字") << QVariantList{1, 1, 1, QVariant(), 1} << "1" << QVariantList{1, 1, 1, 1, 1};
    }
    void rememberedAreaIsRestoredAndWrittenBackOnClosing() {
        QFETCH(QVariantList, stored);
        QFETCH(QString, lot);
        QFETCH(QVariantList, saved);
        remember(stored);
        open();
        QCOMPARE(w->TbChiN->text(), lot);
        QCOMPARE(w->FrG->isEnabled(), !lot.isEmpty());
        // With no before parcel shown, opening must not create an after parcel either.
        if (lot.isEmpty()) QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 筆属性調査後").toInt(), 0);
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QCOMPARE(remembered(), saved);
    }

    void openingAgainStartsAfreshAndOpeningWhileOpenChangesNothing() {
        open();
        w->ChMNo->setChecked(true);
        // A second OpenL on the loaded window must not run the opening again. The tick would be
        // lost and the lists could be filled twice, which the count of one prefecture guards
        // against.
        w->OpenL();   // already open: brought to the front only
        QVERIFY(w->ChMNo->isChecked());
        QCOMPARE(w->CbT->ListCount(), 1);
        w->CmdEnd_Click();
        open();
        // The instance outlives closing, so its lists have to be emptied before they are filled
        // again. Otherwise there would be two prefectures and four reasons here.
        QCOMPARE(w->CbT->ListCount(), 1);
        QCOMPARE(w->CbHen->ListCount(), 2);
        QVERIFY(!w->ChMNo->isChecked());
        QVERIFY(!w->CbK->locked());
        QCOMPARE(w->TbChim->text(), QString("田"));
    }

    void pagingBeforeParcels() {
        open();
        w->CmdNext_Click();
        QCOMPARE(w->TbChiN->text(), QString("2"));
        QCOMPARE(w->TbChiS->text(), QString("0"));   // empty 地積
        QCOMPARE(w->TbKyoU->text(), QString("無し"));
        QVERIFY(!w->CmdMKyoU->isEnabled());
        QVERIFY(w->CmdPre->isEnabled());
        QVERIFY(w->CmdNext->isEnabled());
        w->CmdNext_Click();
        QCOMPARE(w->TbChiN->text(), QString("3"));
        QCOMPARE(w->TbChim->text(), QString());
        QCOMPARE(w->TbSyoU->text(), QString());
        // No land category and no owner: code 0 finds no item, the owner box stays empty.
        QCOMPARE(w->CbChiM->ListIndex(), -1);
        // An empty Tag means no owner, and saving then stores null.
        QCOMPARE(w->TbSyoU2->Tag, QString());
        QVERIFY(!w->CmdNext->isEnabled());
        w->CmdPre_Click();
        w->CmdPre_Click();
        QCOMPARE(w->TbChiN->text(), QString("1"));
        QVERIFY(!w->CmdPre->isEnabled());
        QCOMPARE(w->BeforePosition, 1);
        // Every parcel shown got its first after parcel.
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 筆属性調査後").toInt(), 3);

        // A 小字 with one parcel: both arrows off.
        w->CbK->setListIndex(1);
        QCOMPARE(w->TbChiN->text(), QString("10"));
        QVERIFY(!w->CmdPre->isEnabled());
        QVERIFY(!w->CmdNext->isEnabled());
    }

    void choosingAnUpperLevelEmptiesBothPanes() {
        open();
        w->TbChiS2->setText("55");
        // Entry 0 is already chosen after open(). The test therefore also needs a choice of the
        // same entry to take effect: 大字 is filled again without a choice, 小字 is emptied, and both
        // panes are cleared along with the typed area.
        w->CbC->setListIndex(0);
        QCOMPARE(w->CbO->ListCount(), 2);
        QCOMPARE(w->CbO->ListIndex(), -1);
        QCOMPARE(w->CbK->ListCount(), 0);
        QCOMPARE(w->TbChiN->text(), QString());
        QCOMPARE(w->TbKyoU->text(), QString());
        QVERIFY(!w->CmdNext->isEnabled());
        QVERIFY(!w->CmdMKyoU->isEnabled());
        QVERIFY(!w->FrG->isEnabled());
        QCOMPARE(w->TbChiS2->text(), QString());
        QCOMPARE(w->CbT2->ListIndex(), -1);
        QCOMPARE(w->CbS2->ListCount(), 0);
        QCOMPARE(w->CbK2->ListCount(), 0);
    }

    // A before parcel whose 地番 is "*" is a placeholder. Showing one ticks the box from code, and
    // this must not start the new-parcel mode that a tick by the user starts. The two differ in
    // the combos, which stay free here, and in TbChiN, which stays enabled and shows the "*".
    void placeholderParcelsTickTheBoxAndGreyTheBeforePane() {
        remember({1, 1, 1, 2, 1});
        open();
        QCOMPARE(w->TbChiN->text(), QString("*"));
        QVERIFY(w->ChMNo->isChecked());
        QVERIFY(!w->PicCh->isEnabled());
        QVERIFY(!w->CmdKyoU->isEnabled());
        QVERIFY(w->TbChiN->isEnabled());
        for (auto* t : {w->TbChim, w->TbChiS, w->TbKyoU, w->TbSyoU, w->TbSyoK}) {
            QVERIFY(!t->isEnabled());
            QCOMPARE(t->text(), QString());
        }
        // The locked box's caption stays readable on its grey back.
        QVERIFY(!w->PicCh->isEnabled());
        // The check box is painted into an image and the pixels that differ clearly from the grey
        // C0C0C0 are counted. This checks the drawn caption itself, which no property of the
        // disabled widget would tell.
        const QImage caption = w->PicCh->grab().toImage();
        QVERIFY2(fixture::pixelsStandingOut(caption, QColor(0xC0, 0xC0, 0xC0), 2.5) > 20,
                 "the caption of the disabled check box fades into its back");
        // The combos stay free: this is no new-parcel mode.
        QVERIFY(!w->CbK->locked());
        QVERIFY(!w->isNewParcelMode());
        w->CmdNext_Click();
        QCOMPARE(w->TbChiN->text(), QString("20"));
        QVERIFY(!w->ChMNo->isChecked());
        QVERIFY(w->PicCh->isEnabled());
        QVERIFY(w->CmdKyoU->isEnabled());
        QCOMPARE(w->TbChiS->text(), QString("7"));
        QVERIFY(w->TbChiS->isEnabled());
        w->CmdPre_Click();
        QVERIFY(w->ChMNo->isChecked());

        // Saved through the normal path: its after parcel, no new row.
        w->TbChiN2->setText("99");
        w->CmdUd_Click();
        // Still the six seeded before parcels. In new-parcel mode the same "更新" would have added a
        // seventh.
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 筆属性調査前").toInt(), 6);
        const auto rows = afterRows(5);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][1].toString(), QString("99"));
    }

    void afterParcelsInCreationOrderAndPagingDiscardsEdits() {
        openOnSplitParcel();
        QCOMPARE(w->TbGcnt->text(), QString("3"));
        QCOMPARE(w->TbGrp->text(), QString("1"));
        QVERIFY(!w->CmdPre2->isEnabled());
        QVERIFY(w->CmdNext2->isEnabled());
        QCOMPARE(w->TbChiN2->text(), QString("2-1"));
        // Text typed but not saved is dropped by paging. Coming back to position 1 at the end
        // shows "2-1" again.
        w->TbChiN2->setText("typed");
        w->CmdNext2_Click();
        QCOMPARE(w->TbChiN2->text(), QString("2-2"));
        // Its own address, 小字 寺後, in freshly filled lists.
        QCOMPARE(w->CbK2->Text(), "2" + kSp + "寺後");
        QCOMPARE(w->TbSyoU2->text(), QString("山田太郎"));
        w->CmdNext2_Click();
        QCOMPARE(w->TbGrp->text(), QString("3"));
        QCOMPARE(w->CbO2->Text(), "2" + kSp + "下野");
        QCOMPARE(w->CbK2->Text(), "1" + kSp + "川端");
        // Parcel 2-3 has a null area, which is shown as 0, and a null land category, which leaves
        // the list without a choice.
        QCOMPARE(w->TbChiS2->text(), QString("0"));
        QCOMPARE(w->CbChiM->ListIndex(), -1);
        QVERIFY(!w->CmdNext2->isEnabled());
        QVERIFY(w->CmdPre2->isEnabled());
        // The slot is called directly and so runs although the button is disabled. The handler
        // itself has to stop at the last after parcel.
        w->CmdNext2_Click();   // no further row: nothing moves
        QCOMPARE(w->AfterPosition, 3);
        w->CmdPre2_Click();
        w->CmdPre2_Click();
        QCOMPARE(w->TbChiN2->text(), QString("2-1"));
        QVERIFY(!w->CmdPre2->isEnabled());
    }

    void anAfterAddressMissingFromTheMastersLeavesItsLevelsEmpty() {
        splitParcel2();
        // 市・郡 9 is not in the master table. The prefecture is still found, but the levels below
        // cannot be, and their lists must be emptied so that the entries of parcel 2-1 do not
        // remain.
        MainConnection.execute("UPDATE 筆属性調査後 SET 市・郡=9 WHERE CODE2=11");
        open();
        w->CmdNext_Click();
        w->CmdNext2_Click();
        QCOMPARE(w->CbT2->ListIndex(), 0);
        QCOMPARE(w->CbS2->ListIndex(), -1);
        // Not the lists of the after parcel shown before.
        QCOMPARE(w->CbC2->ListCount(), 0);
        QCOMPARE(w->CbK2->ListCount(), 0);
        ui::seam().msgLog.clear();
        w->CmdUd_Click();
        // An address that is incomplete because of missing master rows is refused just like one
        // the user left open.
        QCOMPARE(messages(), QStringList{"調査後の所在地が入力されていません|調査後筆属性"});
    }

    void saveWritesThePaneIntoTheShownAfterParcel() {
        openOnSplitParcel();
        w->CmdNext2_Click();   // 2-2, CODE2 11
        w->CbHen->setListIndex(1);    // stored at once on all three (count 3), the pane read again
        // The values are typed after the reason was chosen, because that choice reads the pane
        // again and would discard them.
        w->TbChiN2->setText("2-2甲");
        w->CbChiM->setListIndex(1);   // 03 畑
        // An empty area is no error on saving. It is stored as "0", as the row below shows.
        w->TbChiS2->setText("");
        w->CbSyoK->setListIndex(0);
        w->TbGenin->setText("令和5年4月1日分筆");
        w->TbZNo->setText("A-12");
        // The Tag decides which owner is stored, the text is for display. With Tag "2" the row
        // gets owner 2.
        w->TbSyoU2->Tag = "2";
        w->TbSyoU2->setText("鈴木花子");
        w->CmdUd_Click();
        QVERIFY(ui::seam().msgLog.isEmpty());
        const auto rows = afterRows(2, "CODE2,地番,地目,地積,所有者,所有形態,変更理由,原因,地図番号,後筆数,小字");
        // Row index 1 is CODE2 11. Saving takes in the whole pane but leaves 後筆数 at 3, and the
        // checks below make sure the neighbours 10 and 12 keep their lots.
        QCOMPARE(rows[1], db::Row({11, "2-2甲", "03", "0", 2, 1, 2, "令和5年4月1日分筆", "A-12", 3, 2}));
        QCOMPARE(rows[0][1].toString(), QString("2-1"));
        QCOMPARE(rows[2][1].toString(), QString("2-3"));
        for (const auto& r : rows) QCOMPARE(r[9].toInt(), 3);

        // No land category chosen: the stored one stays. An owner box without a tag stores no owner.
        w->CbChiM->setListIndex(-1);
        w->TbSyoU2->Tag.clear();
        w->CmdUd_Click();
        QCOMPARE(afterRows(2, "地目,所有者")[1], db::Row({"03", QVariant()}));
    }

    void saveRefusesAMissingAfterAddressAndAnAreaThatIsNoNumber() {
        open();
        w->TbChiN2->setText("5");
        w->CbO2->setListIndex(2);   // [空き]: no 小字 under it is chosen
        w->CmdUd_Click();
        // Choosing the 大字 again fills the 小字 list anew without a choice, so the 小字 has to be set
        // after it. Only then does the save get past the address check to the area check.
        w->CbO2->setListIndex(0);
        w->CbK2->setListIndex(0);
        w->TbChiS2->setText("12a");
        w->CmdUd_Click();
        QCOMPARE(messages(), QStringList({"調査後の所在地が入力されていません|調査後筆属性",
                                          "数値を入力して下さい|調査後地積"}));
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Exclamation));
        QCOMPARE(w->TbChiS2->text(), QString("12a"));   // kept for the user to correct
        // A refused save stores nothing of the pane: the lot "5" typed at the start has not
        // reached the row.
        QCOMPARE(afterRows(1, "地番")[0][0].toString(), QString("1"));
        // An area has no sign: the prints cannot split a negative one.
        w->TbChiS2->setText("-5");
        w->CmdUd_Click();
        QCOMPARE(messages().last(), QString("数値を入力して下さい|調査後地積"));
        QCOMPARE(ui::seam().msgLog.size(), 3);
        QCOMPARE(afterRows(1, "地番")[0][0].toString(), QString("1"));
        w->TbChiS2->setText("12.50");
        w->CmdUd_Click();
        // The area is kept as the text typed, so "12.50" does not become 12.5.
        QCOMPARE(afterRows(1, "地番,地積")[0], db::Row({"5", "12.50"}));
    }

    void reasonOfChangeIsStoredAtOnceOnlyOnSplitParcels() {
        splitParcel2();
        open();   // parcel 1, one after parcel
        // With one after parcel the choice only stands in the pane and waits for "更新". With
        // several it is written to all of them at once, since they share the reason.
        w->CbHen->setListIndex(0);
        QVERIFY(afterRows(1, "変更理由")[0][0].isNull());
        w->CmdUd_Click();
        QCOMPARE(afterRows(1, "変更理由")[0][0].toInt(), 1);

        w->CmdNext_Click();   // parcel 2 of three after parcels
        QCOMPARE(w->AfterCount, 3);
        w->CmdNext2_Click();
        w->TbChiN2->setText("not stored");
        w->CbHen->setListIndex(1);
        for (const auto& r : afterRows(2, "変更理由")) QCOMPARE(r[0].toInt(), 2);
        // The pane is read again: the typed lot is gone, the position kept.
        QCOMPARE(w->TbChiN2->text(), QString("2-2"));
        QCOMPARE(w->TbGrp->text(), QString("2"));
        QCOMPARE(w->CbHen->Text(), "2" + kSp + "地目変更");
        // Showing a sibling with another reason stores nothing on the others.
        MainConnection.execute("UPDATE 筆属性調査後 SET 変更理由=1 WHERE CODE2=12");
        w->CmdPre_Click();
        w->CmdNext_Click();
        w->CmdNext2_Click();
        w->CmdNext2_Click();
        QCOMPARE(w->CbHen->Text(), "1" + kSp + "分筆");
        // Paging sets the reason list from code to show the stored value. If that counted as a
        // choice by the user, all three rows would now hold reason 1.
        QCOMPARE(afterRows(2, "変更理由"), QVector<db::Row>({{2}, {2}, {1}}));
    }

    void newParcelModeStoresPlaceholderParcels() {
        open();
        w->CmdNext_Click();   // parcel 2: "<" and ">" on, "確認" off
        // Ticked by hand, the box locks the address combos and empties the before pane. Parcel 2
        // stays the current record behind it, the anchor to which unticking returns.
        w->ChMNo->setChecked(true);
        QVERIFY(w->isNewParcelMode());
        for (auto* cb : {w->CbT, w->CbS, w->CbC, w->CbO, w->CbK}) QVERIFY(cb->locked());
        for (auto* t : {w->TbChiN, w->TbChim, w->TbChiS, w->TbKyoU, w->TbSyoU, w->TbSyoK}) {
            QCOMPARE(t->text(), QString());
            QVERIFY(!t->isEnabled());
        }
        QVERIFY(!w->CmdPre->isEnabled());
        QVERIFY(!w->CmdNext->isEnabled());
        // The count and the reason update are off in this mode.
        enterCount("4");
        // The typed 4 is put back to 1 and no after parcels are added.
        QCOMPARE(w->TbGcnt->text(), QString("1"));
        // Not written to the anchor's after parcel at this point. The choice stays in the pane and
        // is stored with the new parcel below, whose reason is 1.
        w->CbHen->setListIndex(0);

        w->TbChiN2->setText("100");
        w->TbChiS2->setText("33.3");
        w->CbChiM->setListIndex(2);
        w->CmdUd_Click();
        auto placeholders = MainConnection.query(
            "SELECT CODE,都道府県,市・郡,町・村,大字,小字,地目,地積,所有者 FROM 筆属性調査前 WHERE 地番='*' AND CODE>6");
        QCOMPARE(placeholders.size(), 1);
        const qint64 first = placeholders[0][0].toLongLong();
        // The placeholder carries the address and the lot "*" only. Land category, area and owner
        // stay null, because the values typed belong to its after parcel.
        QCOMPARE(placeholders[0].mid(1), db::Row({1, 1, 1, 1, 1, QVariant(), QVariant(), QVariant()}));
        QCOMPARE(afterRows(first, "地番,地積,地目,変更理由,後筆数"), QVector<db::Row>({{"100", "33.3", "12", 1, 1}}));
        // The window still shows the ticked box and the typed values; the anchor is untouched.
        QVERIFY(w->ChMNo->isChecked());
        QCOMPARE(w->TbChiN2->text(), QString("100"));
        QCOMPARE(w->BeforeParcels.value("CODE").toInt(), 2);
        QCOMPARE(w->BeforeCount, 3);
        QCOMPARE(afterRows(2, "地番,変更理由"), QVector<db::Row>({{"2", QVariant()}}));
        QVERIFY(!w->CmdNext2->isEnabled());

        w->TbChiN2->setText("101");
        w->CmdUd_Click();
        // The three are the seeded placeholder 5 and one for each of the two saves. Each "更新" in
        // this mode adds a new parcel and does not change the one stored before.
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 筆属性調査前 WHERE 地番='*'").toInt(), 3);
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 筆属性調査後 WHERE 地番='101' AND 後筆数=1").toInt(), 1);

        w->ChMNo->setChecked(false);
        QCOMPARE(w->TbChiN->text(), QString("2"));
        QCOMPARE(w->TbKyoU->text(), QString("無し"));
        QVERIFY(w->TbChiN->isEnabled());
        QVERIFY(w->CmdPre->isEnabled());
        QVERIFY(w->CmdNext->isEnabled());
        QVERIFY(!w->CmdMKyoU->isEnabled());
        QVERIFY(!w->CbK->locked());
        // The pane shows the anchor's own after parcel again, not the new
        // parcel's values: picking an owner from the list and "更新" store
        // only that owner into it.
        QCOMPARE(w->TbChiN2->text(), QString("2"));
        QCOMPARE(w->TbChiS2->text(), QString("0"));
        QCOMPARE(w->CbChiM->Text(), "03" + kSp + "畑");
        QCOMPARE(w->TbSyoU2->text(), QString("鈴木花子"));
        // The owner list hands its choice over to the editor: row 0 is owner 1, and the double
        // click puts the name into TbSyoU2. The save below shows that the code arrives with it.
        SyoUL::instance().OpenL();
        SyoUL::instance().List->setCurrentRow(0);
        SyoUL::instance().List_DblClick();
        QCOMPARE(w->TbSyoU2->text(), QString("山田太郎"));
        w->CmdUd_Click();
        QCOMPARE(afterRows(2, "地番,地積,地目,所有者,後筆数"), QVector<db::Row>({{"2", "0", "03", 1, 1}}));
        // The new parcel has owner 2, which was still in the owner box from parcel 2 when it was
        // saved. The later choice of owner 1 must not reach it.
        QCOMPARE(afterRows(first, "地番,所有者"), QVector<db::Row>({{"100", 2}}));
        // Four rows: one each for parcels 1 and 2, created when they were shown, and the new
        // parcels 100 and 101.
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 筆属性調査後").toInt(), 4);
        // The placeholders are reached by paging once the 小字 is chosen again.
        w->CbK->setListIndex(0);
        QCOMPARE(w->BeforeCount, 5);
    }

    void aNewParcelThatCannotBeStoredLeavesNoPlaceholder() {
        // Lets the placeholder go into the before table and refuses its after parcel. Both have to
        // be one transaction, or a placeholder without an after parcel would stay behind.
        MainConnection.execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON 筆属性調査後 WHEN NEW.地番='x' BEGIN SELECT RAISE(ABORT,'refused'); END");
        open();
        w->ChMNo->setChecked(true);
        w->TbChiN2->setText("x");
        w->CmdUd_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Critical));
        QCOMPARE(ui::seam().msgLog[0].title, QString("調査後筆属性入力"));
        // The failed save has to end its transaction. With one left open, the next save could not
        // begin its own.
        QVERIFY(!InTrans);
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 筆属性調査前").toInt(), 6);
        // The window goes on: the next try stores, and unticking works on the anchor again.
        w->TbChiN2->setText("y");
        w->CmdUd_Click();
        // The seeded placeholder and the one for "y". The failed try with "x" has left none.
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 筆属性調査前 WHERE 地番='*'").toInt(), 2);
        w->ChMNo->setChecked(false);
        QCOMPARE(w->TbChiN2->text(), QString("1"));
        w->TbChiN2->setText("1-1");
        w->CmdUd_Click();
        QCOMPARE(afterRows(1, "地番,後筆数"), QVector<db::Row>({{"1-1", 1}}));
        QCOMPARE(ui::seam().msgLog.size(), 1);
    }

    void tickAndUntickRestoresTheFirstParcelsArrowsAndTexts() {
        open();
        w->ChMNo->setChecked(true);
        // Values typed for a new parcel that was never stored do not stay
        // in the pane for the parcel shown.
        w->TbChiN2->setText("500");
        w->TbSyoU2->Tag = "2";
        w->TbSyoU2->setText("鈴木花子");
        // Unticking reads the anchor's after parcel again, so the Tag returns to owner 1 together
        // with the name. A Tag left at "2" would give parcel 1 the wrong owner on the next save.
        w->ChMNo->setChecked(false);
        QCOMPARE(w->TbChiN2->text(), QString("1"));
        QCOMPARE(w->TbSyoU2->Tag, QString("1"));
        QCOMPARE(w->TbSyoU2->text(), QString("山田太郎"));
        QVERIFY(!w->CmdPre->isEnabled());
        QVERIFY(w->CmdNext->isEnabled());
        QVERIFY(w->CmdMKyoU->isEnabled());
        QCOMPARE(w->TbChim->text(), QString("田"));
        QCOMPARE(w->TbSyoK->text(), QString("共有"));
        QCOMPARE(w->TbChiN->text(), QString("1"));
    }

    // shownLot tells whether the pane was read again: "typed" means that the unsaved text
    // survived. It survives a refused count, an unchanged one, and a cut at position 1 that leaves
    // the shown parcel in place. Parcels are removed from the end, so a position beyond the new
    // count moves to the last one left: from 3 to 2, or from 2 to 1.
    void countChanges_data() {
        QTest::addColumn<int>("position");   // after position before the Enter
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("lots");   // after parcels left, in CODE2 order
        QTest::addColumn<int>("shown");          // position afterwards
        QTest::addColumn<QString>("shownLot");
        QTest::addColumn<bool>("pre");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("refused");   // the count is refused with its reason
        const QStringList three{"2-1", "2-2", "2-3"};
        QTest::newRow("3 to 2 at 3") << 3 << "2" << QStringList{"2-1", "2-2"} << 2 << "2-2" << true << false << false;
        QTest::newRow("3 to 2 at 1") << 1 << "2" << QStringList{"2-1", "2-2"} << 1 << "typed" << false << true << false;
        QTest::newRow("3 to 1 at 2") << 2 << "1" << QStringList{"2-1"} << 1 << "2-1" << false << false << false;
        // The two added parcels come after the existing ones and carry the before parcel's lot
        // "2".
        QTest::newRow("3 to 5 at 2") << 2 << "5" << QStringList{"2-1", "2-2", "2-3", "2", "2"} << 2 << "2-2"
                                     << true << true << false;
        QTest::newRow("full-width 5") << 2 << "５" << QStringList{"2-1", "2-2", "2-3", "2", "2"} << 2 << "2-2"
                                      << true << true << false;
        QTest::newRow("same count") << 2 << "3" << three << 2 << "typed" << true << true << false;
        QTest::newRow("empty") << 2 << "" << three << 2 << "typed" << true << true << true;
        QTest::newRow("abc") << 2 << "abc" << three << 2 << "typed" << true << true << true;
        QTest::newRow("zero") << 2 << "0" << three << 2 << "typed" << true << true << true;
        QTest::newRow("negative") << 2 << "-1" << three << 2 << "typed" << true << true << true;
        QTest::newRow("fraction") << 2 << "2.5" << three << 2 << "typed" << true << true << true;
        // The first value above the limit of 32767 named in the message.
        QTest::newRow("32768") << 2 << "32768" << three << 2 << "typed" << true << true << true;
        QTest::newRow("too many") << 2 << "40000" << three << 2 << "typed" << true << true << true;
    }
    void countChanges() {
        QFETCH(int, position);
        QFETCH(QString, typed);
        QFETCH(QStringList, lots);
        QFETCH(int, shown);
        QFETCH(QString, shownLot);
        QFETCH(bool, pre);
        QFETCH(bool, next);
        QFETCH(bool, refused);
        openOnSplitParcel();
        for (int i = 1; i < position; ++i) w->CmdNext2_Click();
        w->TbChiN2->setText("typed");   // not stored: kept only where the pane is not read again
        enterCount(typed);
        QCOMPARE(messages(), refused ? QStringList{kCountRefused} : QStringList{});
        if (refused) QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Exclamation));
        const auto rows = afterRows(2, "地番,後筆数,地積");
        QStringList left;
        for (const auto& r : rows) {
            left << r[0].toString();
            // Each after parcel repeats the total in 後筆数, so all rows left have to carry the new
            // count.
            QCOMPARE(r[1].toInt(), lots.size());
        }
        QCOMPARE(left, lots);
        if (lots.size() == 5) QCOMPARE(rows[4][2].toString(), QString("0"));   // copies of the before parcel
        QCOMPARE(w->AfterCount, lots.size());
        QCOMPARE(w->TbGcnt->text(), QString::number(lots.size()));
        QCOMPARE(w->AfterPosition, shown);
        QCOMPARE(w->TbGrp->text(), QString::number(shown));
        QCOMPARE(w->TbChiN2->text(), shownLot);
        QCOMPARE(w->CmdPre2->isEnabled(), pre);
        QCOMPARE(w->CmdNext2->isEnabled(), next);
        // The co-owners of deleted after parcels go with them.
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 共有者調査後").toInt(),
                 int(lots.contains("2-2")) + int(lots.contains("2-3")));
        // The record set stands on the parcel shown: "更新" stores there.
        w->TbChiN2->setText("saved");
        w->CmdUd_Click();
        // Position counts from 1 and the rows from 0. After "3 to 2 at 3" the window stands on
        // position 2, so "saved" has to be in row index 1.
        QCOMPARE(afterRows(2, "地番")[shown - 1][0].toString(), QString("saved"));
    }

    // The count change is one transaction: whichever of its rows fails,
    // or when the busy database is given up, the after parcels and their
    // counts stay as they were, the window shows them, and "更新" then
    // stores into the parcel shown only.
    void aCountChangeThatFailsHalfWayChangesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");   // a trigger, or "busy"
        // Going from 3 to 5, the first insert finds three rows and passes, the second finds four
        // and is refused. The first one then has to be taken back.
        QTest::newRow("second new parcel refused")
            << "5"
            << "CREATE TRIGGER refuse BEFORE INSERT ON 筆属性調査後 WHEN (SELECT count(*) FROM 筆属性調査後 "
               "WHERE CODE=NEW.CODE)>=4 BEGIN SELECT RAISE(ABORT,'disk full'); END";
        // Going from 3 to 1, rows 11 and 12 have to go. The trigger refuses 11, so 12 and its
        // co-owner must still be there afterwards.
        QTest::newRow("second removal refused")
            << "1" << "CREATE TRIGGER refuse BEFORE DELETE ON 筆属性調査後 WHEN OLD.CODE2=11 BEGIN SELECT RAISE(ABORT,'disk full'); END";
        // Here the removal of row 12 is allowed, but writing the new count into the rows that stay
        // is not.
        QTest::newRow("sibling count refused")
            << "2" << "CREATE TRIGGER refuse BEFORE UPDATE OF 後筆数 ON 筆属性調査後 BEGIN SELECT RAISE(ABORT,'disk full'); END";
        QTest::newRow("busy, cancelled") << "1" << "busy";
    }
    void aCountChangeThatFailsHalfWayChangesNothing() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        // Opens the same database file again with a shorter wait, so that the busy case does not
        // hold up the test. It comes before the window is opened, which then works on this
        // connection.
        MainConnection.open(db->path, 200);   // a short busy wait
        openOnSplitParcel();
        w->CmdNext2_Click();   // after parcel 2 of 3
        const auto stored = afterRows(2, "CODE2,地番,地積,後筆数");
        std::unique_ptr<fixture::OtherProgramLock> other;
        if (refusal == "busy") {
            // The lock is taken after the window is open on parcel 2. Opening itself writes, since
            // it creates the after parcel of parcel 1, and would run into the lock.
            other = std::make_unique<fixture::OtherProgramLock>(db->path);
            QVERIFY(other->held);
            fixture::answerBusyQuestion(ui::Cancel);
        } else {
            MainConnection.execute(refusal);
        }
        enterCount(typed);
        QVERIFY(!InTrans);
        if (other) {
            // The title of the first message is taken from the log itself, so this line checks its
            // text and not its title.
            QCOMPARE(messages(), QStringList({kRetry + "|" + ui::seam().msgLog.value(0).title,
                                              "調査後の筆数の変更を中止しました。|調査後筆属性入力"}));
            // The lock has to go before the save further down, which writes to the same database.
            other.reset();
        } else {
            QCOMPARE(ui::seam().msgLog.size(), 1);
            QVERIFY(messages()[0].startsWith("調査後の筆数を変更できませんでした。調査後の筆は変更前のままです。"));
            QCOMPARE(ui::seam().msgLog[0].title, QString("調査後筆属性入力"));
            QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Critical));
            MainConnection.execute("DROP TRIGGER refuse");
        }
        // SQLite reports a busy database as "locked". The user is to get the window's own wording
        // and not that text.
        for (const QString& m : messages()) QVERIFY2(!m.contains("locked"), qPrintable(m));
        QCOMPARE(afterRows(2, "CODE2,地番,地積,後筆数"), stored);
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 共有者調査後").toInt(), 2);
        // The window shows what is stored, standing on the parcel it showed.
        QCOMPARE(w->AfterCount, 3);
        QCOMPARE(w->TbGcnt->text(), QString("3"));
        QCOMPARE(w->AfterPosition, 2);
        QCOMPARE(w->TbGrp->text(), QString("2"));
        QCOMPARE(w->TbChiN2->text(), QString("2-2"));
        QVERIFY(w->CmdPre2->isEnabled());
        QVERIFY(w->CmdNext2->isEnabled());
        // After a failure the record set must stand on row 11 again. If it stood elsewhere,
        // "saved" would end up in a sibling.
        w->TbChiN2->setText("saved");
        w->CmdUd_Click();
        QCOMPARE(afterRows(2, "CODE2,地番,後筆数"), QVector<db::Row>({{10, "2-1", 3}, {11, "saved", 3}, {12, "2-3", 3}}));
    }

    void aBusyCountChangeIsRetriedOnceTheOtherProgramLetsGo() {
        MainConnection.open(db->path, 200);
        openOnSplitParcel();
        fixture::OtherProgramLock other(db->path);
        QVERIFY(other.held);
        // Replaces the answer set in init(). The other program lets go at the moment the question
        // is asked, and the answer is Retry, so the second try finds the database free.
        ui::seam().msgBox = [&](const ui::MsgCall& m) {
            if (m.text == kRetry) other.letGo();
            return m.text == kRetry ? int(ui::Retry) : int(ui::OK);
        };
        enterCount("1");
        // One question and nothing else: the retry goes through without a further message.
        QCOMPARE(messages(), QStringList{kRetry + "|調査後筆属性入力"});
        QCOMPARE(afterRows(2), QVector<db::Row>({{10, "2-1", 1}}));
        QCOMPARE(w->TbGcnt->text(), QString("1"));
        QVERIFY(!w->CmdNext2->isEnabled());
    }

    // What a Japanese input method commits into the number boxes is read as
    // the number it shows; a 地番 and a map number are stored half-width.
    void fullWidthInputInTheNumberBoxesAndTheLot() {
        open();
        w->TbChiS2->setText("１２．５");
        int k = 13;
        w->TbChiS2_KeyPress(k);
        QCOMPARE(w->TbChiS2->text(), QString("12.5"));
        QVERIFY(ui::seam().msgLog.isEmpty());
        // This area is saved without pressing Enter first, so the save has to convert full-width
        // digits on its own.
        w->TbChiS2->setText("３３");
        w->TbChiN2->setText("１－２");
        // Digits and the hyphen become half-width, but the Roman numeral sign stays one character.
        // A general compatibility normalization would turn it into "IV".
        w->TbZNo->setText("Ⅳ－１２");
        w->CmdUd_Click();
        QVERIFY(ui::seam().msgLog.isEmpty());
        QCOMPARE(afterRows(1, "地番,地積,地図番号"), QVector<db::Row>({{"1-2", "33", "Ⅳ-12"}}));
        QCOMPARE(w->TbChiN2->text(), QString("1-2"));   // the box shows what is stored
        QCOMPARE(w->TbZNo->text(), QString("Ⅳ-12"));
        // Full-width or not, an area has no sign.
        w->TbChiS2->setText("－５");
        k = 13;
        w->TbChiS2_KeyPress(k);
        QCOMPARE(messages(), QStringList{"数値を入力して下さい|調査後地積"});
        // Enter replaces an invalid area by 0 after the message, whereas "更新" leaves the typed
        // text in the box for correction.
        QCOMPARE(w->TbChiS2->text(), QString("0"));
        // The count box: "２" and Enter makes two after parcels.
        enterCount("２");
        QCOMPARE(afterRows(1).size(), 2);
        QCOMPARE(w->TbGcnt->text(), QString("2"));
    }

    void enterKeysOnTheCountAndAreaBoxes() {
        open();
        w->show();
        // Count box: typed keys, then Enter, through the real text box.
        w->TbGcnt->setFocus();
        w->TbGcnt->clear();
        QTest::keyClicks(w->TbGcnt, "2");
        QTest::keyClick(w->TbGcnt, Qt::Key_Return);
        QCOMPARE(afterRows(1).size(), 2);
        QCOMPARE(w->TbGcnt->text(), QString("2"));
        QVERIFY(w->CmdNext2->isEnabled());
        // Area box: empty becomes 0, a text that is no number is reported and becomes 0.
        w->TbChiS2->clear();
        QTest::keyClick(w->TbChiS2, Qt::Key_Return);
        QCOMPARE(w->TbChiS2->text(), QString("0"));
        w->TbChiS2->clear();
        QTest::keyClicks(w->TbChiS2, "12a");
        // Key_Enter is the key on the number pad and Key_Return the one on the main keyboard. Both
        // have to trigger the check.
        QTest::keyClick(w->TbChiS2, Qt::Key_Enter);
        QCOMPARE(w->TbChiS2->text(), QString("0"));
        QCOMPARE(messages(), QStringList{"数値を入力して下さい|調査後地積"});
        QTest::keyClicks(w->TbChiS2, "5");
        QTest::keyClick(w->TbChiS2, Qt::Key_Return);
        // The 5 is typed behind the 0 left by the previous step. "05" is a valid number, so it is
        // accepted without a message and not rewritten as 5.
        QCOMPARE(w->TbChiS2->text(), QString("05"));
        QCOMPARE(ui::seam().msgLog.size(), 1);
    }

    void countBoxSelectsItsTextOnFocus() {
        open();
        w->show();
        w->activateWindow();
        w->TbGcnt_GotFocus();
        // Lets a selection that is still queued take place before it is checked.
        QCoreApplication::processEvents();
        QCOMPARE(w->TbGcnt->selectedText(), QString("1"));
    }

    void closingWithoutASmallAreaStoresMinusOne() {
        open();
        // 下野 is chosen and its 小字 list is filled, but no 小字 is chosen yet. That open level is
        // stored as -1.
        w->CbO->setListIndex(1);
        w->CmdEnd_Click();
        QCOMPARE(remembered(), QVariantList({1, 1, 1, 2, -1}));
        open();
        // A stored -1 leads to the first 小字 on the next opening. This differs from a code that is
        // no longer in the list, such as 9 in the test of the remembered area, which leaves the
        // level empty.
        QCOMPARE(w->CbK->Text(), "1" + kSp + "川端");
    }
};

// Supplies main() with the application object the widgets need. The class with Q_OBJECT is
// declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestMstEdit5)
#include "test_aftersurveyeditor.moc"
