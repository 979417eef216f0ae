// The area witness letters: loading and its failures, the print over the
// ticked 大字 and 小字, the sorted letter and what is stored when.
#include <QtTest>

#include "app/MainMenu.h"
#include "support/Fixture.h"
#include "witness/AreaLettersWindow.h"
#include "services/Era.h"
#include "witness/LetterReport.h"
#include "witness/WitnessFixture.h"

namespace wf = witnessfixture;

class TestAreaLetters : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    CE地域単位現地立会依頼書* w = nullptr;

    void open() {
        wf::fill();
        wf::setArea(1, 1, 1);
        wf::setInputs(7, "住所", "山田太郎", 1, "東町長", "東町", "東町測量");
        w->load();
    }
    QStringList pages(const char* control) const {
        const report::Document& doc = wf::lastDocument();
        QStringList out;
        for (int p = 0; p < doc.pageCount(); ++p) out << doc.text(p, control);
        return out;
    }

private slots:
    void initTestCase() { w = &CE地域単位現地立会依頼書::instance(); }
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        ui::seam().preview = [](const ui::PreviewCall&) {};
        db = std::make_unique<fixture::StartedDb>();
    }
    void cleanup() {
        if (w->isLoaded()) w->unload();
        db.reset();
    }

    void openGuard() {
        w->OpenL(&MainF::instance());
        QVERIFY(!w->isLoaded());
        QCOMPARE(ui::seam().msgLog.value(0).text, QString("筆属性が入力されていません"));
        wf::fill();
        QTimer::singleShot(0, [&] {
            QVERIFY(w->isVisible());
            QCOMPARE(w->parentWidget(), static_cast<QWidget*>(&MainF::instance()));
            w->CmdEnd->click();
        });
        w->OpenL(&MainF::instance());
        QVERIFY(!w->isLoaded());
    }

    // Loaded hidden earlier, the window shows the inputs stored since when it opens.
    void openingAWindowLoadedEarlierShowsTheStoredInputs() {
        open();
        MainConnection.execute("UPDATE 現地立会依頼書 SET 依頼人=?, 実施主体=?, 実施機関=?",
                               {QStringLiteral("西町長"), QStringLiteral("西町"), QStringLiteral("西町測量")});
        QStringList seen;
        QTimer::singleShot(0, [&] {
            seen << w->TbIr->text() << w->TbSyutai->text() << w->TbKikan->text();
            w->CmdEnd->click();
        });
        w->OpenL(&MainF::instance());
        QCOMPARE(seen, QStringList({"西町長", "西町", "西町測量"}));
    }

    void loadRestoresAreaAndInputs() {
        open();
        QCOMPARE(w->windowTitle(), QString("現地立会依頼書(地域単位）"));
        QCOMPARE(w->CbC->Text(), QString("1　東町"));
        QCOMPARE(w->Lv->count(), 2);
        QCOMPARE(w->Lv->isChecked(0), false);
        QCOMPARE(w->TbIr->text(), QString("東町長"));
        QCOMPARE(w->TbKikan->text(), QString("東町測量"));
        QCOMPARE(w->CbTeiKei->Text(), QString("標準"));
        QVERIFY(ui::seam().msgLog.isEmpty());
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // One 大字 with one 小字: the owner's and the co-owners' letters of each
    // parcel whose owner has a master row, sorted by addressee and 地番 as text.
    void oneKoaza() {
        open();
        w->Lv->userToggle(0);     // 上野
        QCOMPARE(w->Lv2->count(), 2);
        w->Lv2->setChecked(0, true);   // 宮前: parcels 1 and 2; parcel 9's owner has no row
        w->CmdPri_Click();
        QCOMPARE(wf::workRows(),
                 QStringList({"1|上野 字 宮前|10|山田太郎|共有者 2名|北辺県南郡東町一丁目1番地|1|山田太郎  様",
                              "1|上野 字 宮前|10|鈴木花子|共有者 2名|北辺県南郡東町二丁目2番地|1|鈴木花子  様",
                              "1|上野 字 宮前|10|佐藤一郎|共有者 2名|西県西市三丁目3番地|1|佐藤一郎  様",
                              "1|上野 字 宮前|2|山田太郎|∅|北辺県南郡東町一丁目1番地|1|山田太郎  様"}));
        QCOMPARE(ui::seam().previewLog.size(), 1);
        QCOMPARE(ui::seam().previewLog[0].owner, static_cast<QWidget*>(w));
        QCOMPARE(pages("SIMEI"), QStringList({"佐藤一郎  様", "山田太郎  様", "山田太郎  様", "鈴木花子  様"}));
        QCOMPARE(pages("TIBAN"), QStringList({"10", "10", "2", "10"}));
        QCOMPARE(pages("HIDUKE").value(0), EraDate(QDate::currentDate()));
        QCOMPARE(pages("Label11").value(0), EraName(QDate::currentDate()) + "　　年　　月　　日");
        QCOMPARE(pages("IRAI").value(3), QString("東町長"));
        const report::Document& doc = wf::lastDocument();
        QCOMPARE(doc.sectionNames(0), QStringList({"PageHeader", "GroupHeader1", "Detail", "PageFooter"}));
        QCOMPARE(doc.sectionNames(3), QStringList({"PageHeader", "Detail", "GroupFooter1", "PageFooter"}));
        // The print stored the letter inputs and the area, never the owner.
        QCOMPARE(wf::inputs(), QVariantList({7, "住所", "山田太郎", "東町長", "東町", "東町測量", 1}));
        QVERIFY(!InTrans);
    }

    // Several 大字: each ticked 小字 under its own 大字, CODE its place in Lv
    // and 土地CODE its code; a co-owner without a master row is not counted.
    void severalOaza() {
        wf::fill();
        MainConnection.executeScript(
            "INSERT INTO 大字マスタ (TCD,SCD,CCD,CODE,大字名) VALUES (1,1,1,7,'高台');"
            "INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES (1,1,1,7,1,'丘');"
            "INSERT INTO 筆属性調査前 (都道府県,市・郡,町・村,大字,小字,地番,所有者) VALUES (1,1,1,7,1,'1',9);");
        wf::setArea(1, 1, 1);
        w->load();
        QCOMPARE(w->Lv->count(), 3);
        w->Lv->userToggle(2);   // 高台
        w->Lv->userToggle(1);   // 本郷
        QCOMPARE(w->Lv2->count(), 2);   // 池田, then 丘
        for (int i = 0; i < 2; ++i) w->Lv2->setChecked(i, true);
        w->CbTeiKei->setListIndex(0);
        w->CmdPri_Click();
        QCOMPARE(ui::seam().previewLog.size(), 1);
        QCOMPARE(wf::workRows("CODE,対象土地の所在,地番,登記名義人,備考,土地CODE"),
                 QStringList({"2|本郷 字 池田|5|鈴木花子|共有者 1名|2", "2|本郷 字 池田|5|山田太郎|共有者 1名|2",
                              "3|高台 字 丘|1|佐藤一郎|∅|7"}));
    }

    void everythingAndPlaceholders() {
        open();
        w->ChO->click();
        QCOMPARE(w->Lv2->count(), 3);
        w->CmdPri_Click();
        // Parcels 1 (3 letters), 2, 3 "*", 5 and 4 (2 letters); not 9.
        QCOMPARE(wf::workRows("地番").size(), 8);
        QVERIFY(wf::workRows("地番").contains("*"));
    }

    void nothingToPrint() {
        open();
        MainConnection.execute("INSERT INTO 現地立会地番List (CODE) VALUES (99)");
        w->TbIr->setText("保存されない");
        w->CbC->SetListIndex(-1);
        w->CmdPri_Click();   // no 大字 listed
        w->load();
        w->CbC->SetListIndex(0);
        w->Lv->userToggle(0);
        w->CmdPri_Click();   // a 大字 but no 小字 ticked
        QCOMPARE(ui::seam().msgLog.size(), 2);
        for (const auto& m : ui::seam().msgLog) {
            QCOMPARE(m.text, QString("印刷対象の地番を選択してください"));
            QCOMPARE(m.title, QString("現地立会依頼書(地域単位）"));
            QCOMPARE(m.icon(), int(ui::Exclamation));
        }
        QVERIFY(wf::workRows().isEmpty());
        QCOMPARE(wf::inputs().value(3), QVariant("東町長"));
        QCOMPARE(wf::area(), QVariantList({1, 1, 1}));
        QCOMPARE(ui::seam().previewLog.size(), 0);

        // "終了" stores nothing either.
        w->TbIr->setText("これも保存されない");
        w->CbS->SetListIndex(1);
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QCOMPARE(wf::inputs().value(3), QVariant("東町長"));
        QCOMPARE(wf::area(), QVariantList({1, 1, 1}));
    }

    // The loading ends at the first failure with the error box; the window
    // keeps what was filled before it.
    void loadFailures_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("requesterShown");
        QTest::newRow("no phrase set") << "DELETE FROM 現地立会依頼書定形文" << true;
        QTest::newRow("no 都道府県 in use") << "DELETE FROM 都道府県マスタ" << false;
    }
    void loadFailures() {
        QFETCH(QString, sql);
        QFETCH(bool, requesterShown);
        wf::fill();
        wf::setArea(1, 1, 1);
        wf::setInputs(0, "", "", 1, "東町長");
        MainConnection.execute(sql);
        w->load();
        QVERIFY(w->isLoaded());
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].title, QString("エラー発生"));
        QVERIFY(ui::seam().msgLog[0].text.endsWith("エラー発生場所：現地立会依頼書(地域単位）"));
        QCOMPARE(w->TbIr->text().isEmpty(), !requesterShown);
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // A remembered level whose item is gone stays unchosen, and the levels
    // below it with it, without a message; the user chooses again and prints.
    void goneRememberedAreaStaysUnchosen_data() {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("gone 市・郡") << QVariantList{1, 99, -1} << QStringList{"1　北辺県", "", ""};
        QTest::newRow("gone 都道府県") << QVariantList{5, -1, -1} << QStringList{"", "", ""};
    }
    void goneRememberedAreaStaysUnchosen() {
        QFETCH(QVariantList, stored);
        QFETCH(QStringList, shown);
        wf::fill();
        wf::setArea(stored[0], stored[1], stored[2]);
        wf::setInputs(7, "住所", "山田太郎", 1, "東町長");
        w->load();
        QVERIFY2(ui::seam().msgLog.isEmpty(), qPrintable(ui::seam().msgLog.value(0).text));
        QCOMPARE(QStringList({w->CbT->Text(), w->CbS->Text(), w->CbC->Text()}), shown);
        QCOMPARE(w->CbC->count(), 0);
        QCOMPARE(w->TbIr->text(), QString("東町長"));
        QCOMPARE(w->CbTeiKei->Text(), QString("標準"));

        if (w->CbT->ListIndex() < 0) w->CbT->SetListIndex(0);
        w->CbS->SetListIndex(0);
        w->CbC->SetListIndex(0);
        w->Lv->userToggle(0);
        w->Lv2->setChecked(0, true);
        w->CmdPri_Click();
        QVERIFY(ui::seam().msgLog.isEmpty());
        QCOMPARE(ui::seam().previewLog.size(), 1);
        QCOMPARE(wf::workRows("地番").size(), 4);
        QCOMPARE(wf::area(), QVariantList({1, 1, 1}));
    }

    // No phrase set chosen: a plain warning titled with the window's
    // caption; the list of the print before, the inputs and the area stay
    // as they were.
    void noPhraseSetChosen() {
        open();
        MainConnection.execute("INSERT INTO 現地立会地番List (CODE, 地番) VALUES (99, '前回')");
        w->CbTeiKei->setListIndex(-1);
        w->TbIr->setText("保存されない");
        w->Lv->userToggle(0);
        w->Lv2->setChecked(1, true);
        w->CmdPri_Click();
        QCOMPARE(ui::seam().previewLog.size(), 0);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const ui::MsgCall& m = ui::seam().msgLog[0];
        QCOMPARE(m.text, QString("使用定形文を選択してください"));
        QCOMPARE(m.title, QString("現地立会依頼書(地域単位）"));
        QCOMPARE(m.icon(), int(ui::Exclamation));
        QVERIFY(!MainConnection.inTransaction());
        QVERIFY(!InTrans);
        QCOMPARE(wf::workRows("CODE,地番"), QStringList({"99|前回"}));
        QCOMPARE(wf::inputs().value(3), QVariant("東町長"));
        QCOMPARE(wf::inputs().value(6), QVariant(1));
        QCOMPARE(wf::area(), QVariantList({1, 1, 1}));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }
};

QTEST_MAIN(TestAreaLetters)
#include "test_arealetters.moc"
