// The one-owner witness letter window: opening guard, restore of the area
// and of the inputs, the area cascade, the owner pick and "終了".
#include <QtTest>

#include "app/MainMenu.h"
#include "support/Fixture.h"
#include "witness/AreaLettersWindow.h"
#include "witness/WitnessFixture.h"
#include "witness/WitnessLetterWindow.h"

namespace wf = witnessfixture;

namespace {
// Flattens the rows to "first column|place|地番" and appends "+" to a ticked one, so a single
// comparison checks order, text and ticks. An unticked parcel 1 reads "1|上野 字 宮前|10"; ticked, it
// would end in "10+".
QStringList parcelRows(const ui::CheckListView* lv) {
    QStringList out;
    for (int i = 0; i < lv->count(); ++i)
        out << lv->text(i) + "|" + lv->subText(i, 1) + "|" + lv->subText(i, 2) + (lv->isChecked(i) ? "+" : "");
    return out;
}
}  // namespace

// The tests share one window instance but get a fresh database each. Modal windows are driven by a
// zero timer queued before the call that opens them, because that call returns only once the
// window has closed.
class TestWitnessLetterWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    CE現地立会依頼書* w = nullptr;

private slots:
    void initTestCase() { w = &CE現地立会依頼書::instance(); }
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
    }
    void cleanup() {
        // Several tests end with the window still loaded; it is unloaded here while the database
        // it was filled from still exists.
        if (w->isLoaded()) w->unload();
        db.reset();
    }

    void openGuardsOnBeforeSurveyParcels() {
        // No parcel has been filled in yet, so the opening must stop at the warning and leave the
        // window unloaded.
        w->OpenL(&MainF::instance());
        QVERIFY(!w->isLoaded());
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].text, QString("筆属性が入力されていません"));
        QCOMPARE(ui::seam().msgLog[0].title, QString("データ未登録"));
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Exclamation));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);

        wf::fill();
        bool shown = false;
        // The timer fires inside the modal window's own event loop. Queued after OpenL, it would
        // come too late to press "終了".
        QTimer::singleShot(0, [&] {
            shown = w->isVisible() && w->isModal();
            QCOMPARE(w->parentWidget(), static_cast<QWidget*>(&MainF::instance()));
            w->CmdEnd->click();
        });
        w->OpenL(&MainF::instance());
        // Checked after the call, since a timer body that never met the open window would
        // otherwise go unnoticed.
        QVERIFY(shown);
        QVERIFY(!w->isLoaded());
    }

    // An empty one-row table gets its row; nothing remembered selects the
    // first 都道府県, its first 市・郡 and that one's first 町・村.
    void firstOpeningCreatesTheInputRow() {
        wf::fill();
        MainConnection.execute("DELETE FROM 現地立会依頼書");
        w->load();
        // The new row has owner code 0 and null in the six other columns, unlike the row "終了"
        // writes without an owner, which holds empty texts and -1.
        QCOMPARE(wf::inputs(), QVariantList({0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}));
        QCOMPARE(w->CbT->Text(), QString("1　北辺県"));
        QCOMPARE(w->CbT->count(), 2);   // 未使用県 has no parcel
        QCOMPARE(w->CbS->Text(), QString("1　南郡"));
        QCOMPARE(w->CbC->Text(), QString("1　東町"));
        QVERIFY(w->TbNa->text().isEmpty());
        QVERIFY(w->TbJusyo->text().isEmpty());
        QCOMPARE(w->LV->count(), 0);
        QCOMPARE(w->CbTeiKei->ListCount(), 1);
        // A missing phrase number chooses nothing, whereas a missing area code falls back to the
        // first entry.
        QCOMPARE(w->CbTeiKei->ListIndex(), -1);
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
        QVERIFY(ui::seam().msgLog.isEmpty());
    }

    void restoresAreaOwnerAndInputs() {
        wf::fill();
        wf::setArea(1, 1, 1);
        wf::setInputs(7, "北辺県南郡東町一丁目1番地", "山田太郎", 1, "東町長", "東町", "東町測量");
        w->load();
        QCOMPARE(w->TbNa->text(), QString("山田太郎"));
        QCOMPARE(w->OwnerCode, 7);
        QCOMPARE(w->TbIr->text(), QString("東町長"));
        QCOMPARE(w->TbSyutai->text(), QString("東町"));
        QCOMPARE(w->TbKikan->text(), QString("東町測量"));
        QCOMPARE(w->CbTeiKei->Text(), QString("標準"));
        // 地番 in text order within 大字 and 小字; the placeholder is listed.
        QCOMPARE(parcelRows(w->LV), QStringList({"1|上野 字 宮前|10", "2|上野 字 宮前|2", "3|上野 字 坂下|*"}));
    }

    // A code that is gone differs from no code at all: the first blanks its own level and those
    // below it, the second selects the first entry of each level.
    void rememberedCodesThatAreGone_data() {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("都道府県 gone") << QVariantList{5, 1, 1} << QStringList{"", "", ""};
        QTest::newRow("市・郡 gone") << QVariantList{1, 9, 1} << QStringList{"1　北辺県", "", ""};
        // 南郡 has the 町・村 1 and 2, so 9 finds nothing, while the two levels above are still
        // restored.
        QTest::newRow("町・村 gone") << QVariantList{1, 1, 9} << QStringList{"1　北辺県", "1　南郡", ""};
        QTest::newRow("second of each") << QVariantList{1, 1, 2} << QStringList{"1　北辺県", "1　南郡", "2　西町"};
        QTest::newRow("no value") << QVariantList{QVariant(), QVariant(), QVariant()}
                                  << QStringList{"1　北辺県", "1　南郡", "1　東町"};
    }
    void rememberedCodesThatAreGone() {
        QFETCH(QVariantList, stored);
        QFETCH(QStringList, shown);
        wf::fill();
        wf::setArea(stored[0], stored[1], stored[2]);
        w->load();
        QCOMPARE(QStringList({w->CbT->Text(), w->CbS->Text(), w->CbC->Text()}), shown);
        QVERIFY(ui::seam().msgLog.isEmpty());
    }

    // The loading does not check the owner against the restored 町・村.
    void storedOwnerOutsideTheAreaStaysShown() {
        wf::fill();
        // This is 北村 in 北郡, whose one parcel belongs to owner 9, so 山田 stays in the name box
        // beside an empty list.
        wf::setArea(1, 2, 1);
        wf::setInputs(7, "住所", "山田太郎");
        w->load();
        QCOMPARE(w->TbNa->text(), QString("山田太郎"));
        QCOMPARE(w->LV->count(), 0);
    }

    void areaChoicesDropTheOwner() {
        wf::fill();
        wf::setArea(1, 1, 1);
        wf::setInputs(7, "住所", "山田太郎");
        w->load();
        // 西町 holds a parcel of 山田: the owner stays, the list follows.
        w->CbC->SetListIndex(1);
        // Parcel 6 lies in 西町 and belongs to 山田, which is what keeps the owner and the requester
        // in place here.
        QCOMPARE(w->TbNa->text(), QString("山田太郎"));
        QCOMPARE(w->TbIr->text(), QString("東町長"));
        QCOMPARE(parcelRows(w->LV), QStringList({"6|川口 字 中島|7"}));
        w->CbC->SetListIndex(0);
        QCOMPARE(w->LV->count(), 3);

        // 鈴木 has no parcel in 西町: owner, requester, contacts and list go.
        wf::setInputs(8, "住所2", "鈴木花子");
        // Unloading does not write the boxes back, so the row just stored for 鈴木 survives it and
        // the next loading reads it.
        w->unload();
        w->load();
        // Parcels 4 and 5 are the ones 鈴木 owns in 東町.
        QCOMPARE(w->LV->count(), 2);
        w->CbC->SetListIndex(1);
        for (QLineEdit* b : {w->TbNa, w->TbJusyo, w->TbIr, w->TbSyutai, w->TbKikan}) QVERIFY(b->text().isEmpty());
        QCOMPARE(w->LV->count(), 0);

        // Another 市・郡 always drops the owner.
        w->unload();
        w->load();
        w->CbS->SetListIndex(1);
        QVERIFY(w->TbNa->text().isEmpty());
        QVERIFY(w->TbIr->text().isEmpty());
        QCOMPARE(w->CbC->count(), 1);
        // 北村 is offered but not chosen: a 市・郡 picked by hand does not select its first 町・村, as the
        // loading does when nothing is remembered.
        QCOMPARE(w->CbC->ListIndex(), -1);
        QCOMPARE(w->LV->count(), 0);
    }

    void ownerPick() {
        wf::fill();
        wf::setArea(1, 1, 1);
        wf::setInputs(0, "", "", 1, "依頼人A", "主体A", "機関A");
        w->load();
        // Queued before the click, because the pick list is modal. The three values go into
        // PickRow as code, name and address before the list is unloaded.
        wf::answerPickList({8, "鈴木花子", "北辺県南郡東町二丁目2番地"});
        w->CmdSyoUL_Click();
        QCOMPARE(一覧フォーム::instance().windowTitle(), QString("所有者一覧"));
        QCOMPARE(w->OwnerCode, 8);
        QCOMPARE(w->TbNa->text(), QString("鈴木花子"));
        QCOMPARE(w->TbJusyo->text(), QString("北辺県南郡東町二丁目2番地"));
        // Parcel 5 comes before parcel 4 because the rows follow 大字 first (上野 1, 本郷 2), not the
        // parcel number.
        QCOMPARE(parcelRows(w->LV), QStringList({"5|上野 字 坂下|3", "4|本郷 字 池田|5"}));
        // Picking an owner leaves the requester alone, unlike an area change that drops the owner.
        QCOMPARE(w->TbIr->text(), QString("依頼人A"));

        // Closed without a pick: nothing changes.
        w->LV->setChecked(0, true);
        wf::answerPickList({});
        w->CmdSyoUL_Click();
        QCOMPARE(w->TbNa->text(), QString("鈴木花子"));
        // The tick serves as a marker: refilling the list would have cleared it.
        QVERIFY(w->LV->isChecked(0));

        // No 町・村 chosen: no pick list at all.
        w->CbS->SetListIndex(1);
        bool opened = false;
        // If the list did open, this closes it, so that the test fails on the flag instead of
        // waiting for ever.
        QTimer::singleShot(0, [&] {
            opened = 一覧フォーム::instance().isVisible();
            一覧フォーム::instance().unload();
        });
        w->CmdSyoUL_Click();
        QVERIFY(!opened);
        // With no list opened, the timer is still pending. It has to run before the test returns,
        // since it writes to the local flag by reference.
        QCoreApplication::processEvents();
    }

    void ownerQueryListsEachOwnerOfTheAreaOnce() {
        wf::fill();
        // This gives 山田 a fourth parcel in 東町, in another 大字, so a query listing parcels instead
        // of owners would repeat him. Owner 99 of parcel 9 has no master row and is not expected.
        MainConnection.execute("INSERT INTO 筆属性調査前 (都道府県,市・郡,町・村,大字,小字,地番,所有者) VALUES (1,1,1,2,1,'9',7)");
        wf::setArea(1, 1, 1);
        w->load();
        QStringList owners;
        for (const auto& r : MainConnection.query(w->OwnerPickSql(), w->OwnerPickParams()))
            owners << QStringList{r[0].toString(), r[1].toString(), r[2].toString()}.join('|');
        QCOMPARE(owners, QStringList({"7|山田太郎|北辺県南郡東町一丁目1番地", "8|鈴木花子|北辺県南郡東町二丁目2番地"}));
    }

    void endSavesInputsAndArea() {
        wf::fill();
        wf::setArea(1, 1, 1);
        wf::setInputs(7, "住所", "山田太郎", 1);
        w->load();
        w->TbIr->setText("新しい依頼人");
        w->TbKikan->setText("機関");
        // 西町 is a choice that keeps 山田, so the owner is still there to be saved.
        w->CbC->SetListIndex(1);
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QCOMPARE(wf::inputs(), QVariantList({7, "住所", "山田太郎", "新しい依頼人", "東町", "機関", 1}));
        QCOMPARE(wf::area(), QVariantList({1, 1, 2}));
        QVERIFY(!InTrans);

        // No owner, no 町・村, no phrase set: 0, empty texts and -1.
        w->load();
        w->CbS->SetListIndex(1);
        w->CbC->SetListIndex(-1);
        w->CbTeiKei->setListIndex(-1);
        w->CmdEnd_Click();
        // The cleared boxes are stored as empty texts, not null, and the missing owner as 0.
        QCOMPARE(wf::inputs(), QVariantList({0, "", "", "", "", "", -1}));
        // The area is stored by code, not by list position: 北郡 sits at index 1 and is saved as 2.
        QCOMPARE(wf::area(), QVariantList({1, 2, -1}));
        w->load();
        QCOMPARE(w->CbTeiKei->ListIndex(), -1);
    }

    // The area window opened from here stores 依頼人, 実施主体, 実施機関 and
    // the phrase set when it prints; this window takes every one of them,
    // whatever was typed here, and closing it afterwards keeps them. When
    // the area window stored nothing, what was typed here stays.
    void areaWindowsStoredInputsOutliveThisWindow() {
        wf::fill();
        wf::setArea(1, 1, 1);
        wf::setInputs(7, "北辺県南郡東町一丁目1番地", "山田太郎", 1, "東町長", "東町", "東町測量");
        // The added set becomes number 2, which gives the area window a choice different from the
        // stored 1.
        MainConnection.execute("INSERT INTO 現地立会依頼書定形文 (名称,定形文) VALUES ('短文','本文')");
        // The empty handler lets the print run on without a preview window; the call is still
        // logged and counted below.
        ui::seam().preview = [](const ui::PreviewCall&) {};
        w->load();
        w->TbKikan->setText("ここで打った機関");
        CE地域単位現地立会依頼書* area = &CE地域単位現地立会依頼書::instance();
        QTimer::singleShot(0, [&] {
            area->TbIr->setText("西町長");
            area->TbSyutai->setText("西町");
            area->CbTeiKei->setListIndex(1);
            // Ticking a 大字 fills Lv2, so this must come before a 小字 can be ticked.
            area->Lv->userToggle(0);
            area->Lv2->setChecked(0, true);
            area->CmdPri->click();
            area->CmdEnd->click();
        });
        w->CmdTiikiTanni->click();
        QCOMPARE(ui::seam().previewLog.size(), 1);
        // mid(3) skips owner code, address and name. The 実施機関 was not edited in the area window,
        // so the value stored earlier is printed and beats the text typed here.
        QCOMPARE(wf::inputs().mid(3), QVariantList({"西町長", "西町", "東町測量", 2}));
        // "終了" writes this window's boxes to the same row, so it would undo the area window's
        // values had they not been taken over.
        w->CmdEnd->click();
        QVERIFY(!w->isLoaded());
        QCOMPARE(wf::inputs(), QVariantList({7, "北辺県南郡東町一丁目1番地", "山田太郎", "西町長", "西町", "東町測量", 2}));

        // Closed without a print, the area window stores nothing: what was
        // typed here is what this window stores.
        w->load();
        w->TbIr->setText("ここで打った依頼人");
        QTimer::singleShot(0, [&] {
            area->TbIr->setText("保存されない");
            area->CmdEnd->click();
        });
        w->CmdTiikiTanni->click();
        QCOMPARE(w->TbIr->text(), QString("ここで打った依頼人"));
        w->CmdEnd->click();
        QCOMPARE(wf::inputs().mid(3), QVariantList({"ここで打った依頼人", "西町", "東町測量", 2}));
        QVERIFY(ui::seam().msgLog.isEmpty());
    }

    // The value the area window printed last is taken even when it is the
    // value stored before it opened.
    void areaWindowsLastPrintIsTakenWhateverItIs() {
        wf::fill();
        wf::setArea(1, 1, 1);
        wf::setInputs(7, "北辺県南郡東町一丁目1番地", "山田太郎", 1, "前回依頼人");
        ui::seam().preview = [](const ui::PreviewCall&) {};
        w->load();
        // This differs from both printed values, so whichever text remains shows where it came
        // from.
        w->TbIr->setText("O依頼人");
        CE地域単位現地立会依頼書* area = &CE地域単位現地立会依頼書::instance();
        QTimer::singleShot(0, [&] {
            area->Lv->userToggle(0);
            area->Lv2->setChecked(0, true);
            area->TbIr->setText("A1");
            area->CmdPri->click();
            // The second print brings the row back to its starting value. Comparing the row before
            // and after would find no change and wrongly keep the text typed here.
            area->TbIr->setText("前回依頼人");
            area->CmdPri->click();
            area->CmdEnd->click();
        });
        w->CmdTiikiTanni->click();
        QCOMPARE(ui::seam().previewLog.size(), 2);
        QCOMPARE(w->TbIr->text(), QString("前回依頼人"));
        w->CmdEnd->click();
        QCOMPARE(wf::inputs().value(3), QVariant("前回依頼人"));
    }

    void frame() {
        wf::fill();
        w->load();
        QCOMPARE(w->windowTitle(), QString("現地立会依頼書"));
        QCOMPARE(w->Picture1->text(), QString("現地立会依頼書"));
        // The window is loaded but not shown, so isVisible() would be false for every child;
        // isVisibleTo() tells whether the button itself is hidden.
        QVERIFY(!w->CmdHi->isVisibleTo(w));
        QVERIFY(w->TbNa->isReadOnly() && w->TbJusyo->isReadOnly());
        QCOMPARE(w->TbSyutai->maxLength(), 150);
        QCOMPARE(w->TbKikan->maxLength(), 150);
        // Columns 1 and 2 are the ones parcelRows reads through subText.
        QCOMPARE(w->LV->headerItem()->text(1), QString("対象土地の所在"));
        QCOMPARE(w->LV->headerItem()->text(2), QString("地番"));
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    }
};

QTEST_MAIN(TestWitnessLetterWindow)
#include "test_witnessletterwindow.moc"
