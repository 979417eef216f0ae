// The sign and survey-sheet windows: their panel's selection reaches the
// print, and the survey-sheet window's entry method picks the variant.
#include <QTimer>
#include <QtTest>

#include "app/MainMenu.h"
#include "documents/DocFixture.h"
#include "documents/SurveySheetWindow.h"
#include "documents/SurveySignWindow.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "support/Fixture.h"

using report::Document;

class TestPrintWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    // The area 1/2/3 remembered, so both windows open on 東町.
    void openOnArea(selection::SelectionWindow& w) {
        MainConnection.execute("UPDATE 初期設定 SET A = 1, B = 2, C = 3 WHERE Name = '一筆地調査票札'");
        w.load();
        QCOMPARE(w.CbC->Text(), QString("3　東"));
        QCOMPARE(w.Lv->count(), 2);  // 上野, 下野
    }

private slots:
    void initTestCase() { MainF::instance(); }
    void init() {
        db = docfix::startWithArea();
        docfix::addParcel("1");
        docfix::addParcel("2", "5", 8, 4, 7);
        docfix::addParcel("3", "7", 7, 6, 1);
    }
    void cleanup() {
        for (ui::Form* f : ui::Form::loadedForms()) f->unload();
        db.reset();
    }

    // A 小字 ticked under a 大字 whose tick is then taken off is not printed:
    // with nothing else chosen, the sheet's warning and no preview.
    void sheetPrintsTheTickedKoazaOnly() {
        auto& w = CE地籍調査票::instance();
        openOnArea(w);
        w.Op[0]->setChecked(true);
        w.Lv->userClick(0);
        w.Lv->userToggle(0);
        w.Lv2->userToggle(1);  // 川端
        const Document* doc = docfix::previewOf([&] { w.CmdPri_Click(); });
        QVERIFY(doc);
        QCOMPARE(ui::seam().previewLog.last().owner, static_cast<QWidget*>(&w));
        QCOMPARE(doc->pageCount(), 1);
        QCOMPARE(doc->text(0, "所在地前"), QString("上野 字 川端 2"));

        w.Lv->userToggle(0);  // the 大字 off, its 小字 still ticked
        QVERIFY(!docfix::previewOf([&] { w.CmdPri_Click(); }));
        QCOMPARE(ui::seam().msgLog.last().text, QString("印刷する条件が選択されていません"));
        QCOMPARE(ui::seam().msgLog.last().title, QString("地籍調査票印刷"));
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 印刷選択List").toInt(), 0);
    }

    void entryMethodSetsVariantAndCaption_data() {
        QTest::addColumn<QString>("gs");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("caption");
        QTest::newRow("G") << "G" << 0 << "地籍調査票　現地調査用";
        QTest::newRow("S") << "S" << 1 << "地籍調査票";
        QTest::newRow("SK") << "SK" << 2 << "地籍調査票　所有者希望調査用";
        QTest::newRow("other") << "X" << 1 << "地籍調査票";
    }
    void entryMethodSetsVariantAndCaption() {
        QFETCH(QString, gs);
        QFETCH(int, option);
        QFETCH(QString, caption);
        auto& w = CE地籍調査票::instance();
        QString seenCaption, seenTitle;
        int seenOption = -1;
        QTimer::singleShot(0, &w, [&] {
            seenCaption = w.windowTitle();
            seenTitle = w.Lbt->text();
            for (int i = 0; i < 3; ++i)
                if (w.Op[i]->isChecked()) seenOption = i;
            w.CmdEnd_Click();
        });
        w.OpenF(gs, &MainF::instance());
        QCOMPARE(seenCaption, caption);
        QCOMPARE(seenTitle, caption);
        QCOMPARE(seenOption, option);
    }

    // "全大字を印刷": every 小字 of the 町・村, two signs a page.
    void signsOfTheWholeTown() {
        auto& w = CE一筆地調査標札::instance();
        openOnArea(w);
        w.ChO->click();
        const Document* doc = docfix::previewOf([&] { w.CmdPri_Click(); });
        QVERIFY(doc);
        QCOMPARE(ui::seam().previewLog.last().title, QString("一筆地調査標札"));
        QCOMPARE(doc->pageCount(), 2);
        QCOMPARE(doc->text(0, "字1"), QString("上野 字 宮前"));
        QCOMPARE(doc->text(0, "字2"), QString("上野 字 川端"));
        QCOMPARE(doc->text(1, "字1"), QString("下野 字 森下"));
    }

    // A parcel whose area is no number stops the print with a warning that
    // names it; a database failure shows the error box naming the window;
    // both roll back.
    void signFailures() {
        MainConnection.execute("UPDATE 筆属性調査前 SET 地積 = '不明' WHERE 地番 = '1'");
        auto& w = CE一筆地調査標札::instance();
        openOnArea(w);
        w.ChO->click();
        QVERIFY(!docfix::previewOf([&] { w.CmdPri_Click(); }));
        QCOMPARE(ui::seam().msgLog.last().title, QString("一筆地調査標札印刷"));
        QVERIFY(ui::seam().msgLog.last().text.contains("地番：1"));
        QVERIFY(!InTrans);
        QVERIFY(!MainConnection.inTransaction());

        MainConnection.execute("UPDATE 筆属性調査前 SET 地積 = '1'");
        MainConnection.execute("DROP TABLE 印刷用一筆地調査標札");
        QVERIFY(!docfix::previewOf([&] { w.CmdPri_Click(); }));
        QCOMPARE(ui::seam().msgLog.last().title, QString("エラー発生"));
        QVERIFY(ui::seam().msgLog.last().text.contains("一筆地調査標礼"));
        QVERIFY(!InTrans);
        QVERIFY(!MainConnection.inTransaction());
    }
};

QTEST_MAIN(TestPrintWindows)
#include "test_printwindows.moc"
