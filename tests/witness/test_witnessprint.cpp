// The one-owner letter print: the work table, one page per letter, the texts
// of the letter, and the ways the step ends without a preview.
#include <QtTest>

#include "platform/report/Render.h"
#include "services/Era.h"
#include "support/EraDays.h"
#include "support/Fixture.h"
#include "witness/LetterReport.h"
#include "witness/WitnessFixture.h"
#include "witness/WitnessLetterWindow.h"

namespace wf = witnessfixture;

class TestWitnessPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    CE現地立会依頼書* w = nullptr;

    // Opens the window on 東町 with 山田太郎 chosen.
    void openOnYamada() {
        wf::fill();
        wf::setArea(1, 1, 1);
        wf::setInputs(7, "北辺県南郡東町一丁目1番地", "山田太郎", 1, "東町長　東太郎", "東町", "東町測量");
        w->load();
    }
    int previews() const { return ui::seam().previewLog.size(); }

private slots:
    void initTestCase() { w = &CE現地立会依頼書::instance(); }
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        ui::seam().preview = [](const ui::PreviewCall&) {};
        db = std::make_unique<fixture::StartedDb>();
    }
    void cleanup() {
        if (w->isLoaded()) w->unload();
        db.reset();
        SetDocumentDay(QDate());
    }

    void parcelWithoutCoOwners() {
        openOnYamada();
        w->LV->setChecked(1, true);   // parcel 2, 上野 宮前 2
        w->CmdPri_Click();
        QCOMPARE(wf::workRows(),
                 QStringList({"2|上野 字 宮前|2|山田太郎|∅|北辺県南郡東町一丁目1番地|2|山田太郎  様"}));
        QCOMPARE(previews(), 1);
        QCOMPARE(ui::seam().previewLog[0].owner, static_cast<QWidget*>(w));
        const report::Document& doc = wf::lastDocument();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.text(0, "SIMEI"), QString("山田太郎  様"));
        QCOMPARE(doc.text(0, "JUSYO"), QString("北辺県南郡東町一丁目1番地"));
        QCOMPARE(doc.text(0, "BIKOU"), QString());
        QVERIFY(w->isLoaded());   // the window stays open
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // Owner, then each co-owner, per ticked entry in list order; CODE is
    // the entry's position. A co-owner without a master row is left out.
    void coOwnersFollowTheirOwner() {
        openOnYamada();
        MainConnection.execute("INSERT INTO 共有者調査前 (CODE,共有者CD,共有者名) VALUES (3,55,'幽霊')");
        w->LV->setChecked(0, true);   // parcel 1 with 鈴木 and 佐藤
        w->LV->setChecked(2, true);   // placeholder parcel 3, whose co-owner has no row
        w->CmdPri_Click();
        QCOMPARE(wf::workRows(),
                 QStringList({"1|上野 字 宮前|10|山田太郎|共有者 2名|北辺県南郡東町一丁目1番地|1|山田太郎  様",
                              "1|上野 字 宮前|10|鈴木花子|共有者 2名|北辺県南郡東町二丁目2番地|1|鈴木花子  様",
                              "1|上野 字 宮前|10|佐藤一郎|共有者 2名|西県西市三丁目3番地|1|佐藤一郎  様",
                              "3|上野 字 坂下|*|山田太郎|∅|北辺県南郡東町一丁目1番地|3|山田太郎  様"}));
        const report::Document& doc = wf::lastDocument();
        QCOMPARE(doc.pageCount(), 4);
        QStringList addressees, holders;
        for (int p = 0; p < 4; ++p) {
            addressees << doc.text(p, "SIMEI");
            holders << doc.text(p, "MEIGI");
        }
        QCOMPARE(addressees, QStringList({"山田太郎  様", "鈴木花子  様", "佐藤一郎  様", "山田太郎  様"}));
        QCOMPARE(holders, QStringList({"山田太郎", "鈴木花子", "佐藤一郎", "山田太郎"}));
        QCOMPARE(doc.text(1, "BIKOU"), QString("共有者 2名"));
        QCOMPARE(doc.text(3, "TIBAN"), QString("*"));
        QVERIFY(!InTrans);
    }

    void textsOfTheLetter() {
        openOnYamada();
        MainConnection.execute("UPDATE 現地立会依頼書定形文 SET \"1C\"=NULL, \"1D\"='' WHERE Ano=1");
        w->TbIr->setText("東町長　北辺次郎");
        w->TbSyutai->setText("東町役場");
        w->TbKikan->setText("株式会社東測量");
        w->LV->setChecked(1, true);
        w->CmdPri_Click();
        const report::Document& doc = wf::lastDocument();
        QCOMPARE(doc.text(0, "HIDUKE"), EraDate(QDate::currentDate()));
        QCOMPARE(doc.text(0, "IRAI"), QString("東町長　北辺次郎"));
        QCOMPARE(doc.text(0, "A3"), QString("東町役場"));
        QCOMPARE(doc.text(0, "B3"), QString("株式会社東測量"));
        QVERIFY(doc.text(0, "AISATU").startsWith("拝啓"));
        QCOMPARE(doc.text(0, "A1"), QString("本通知書"));
        QCOMPARE(doc.text(0, "B1"), QString("印鑑（認印）"));
        QCOMPARE(doc.text(0, "C1"), QString());
        QCOMPARE(doc.text(0, "D1"), QString());
        QCOMPARE(doc.text(0, "A2"), QString("対象土地の現地"));
        // The date and time cell stays for handwriting.
        QCOMPARE(doc.text(0, "Label11"), EraName(QDate::currentDate()) + "　　年　　月　　日");
        QCOMPARE(doc.text(0, "Label12"), QString("   　　　時　　分～"));
        // The print saved the inputs as "終了" does.
        QCOMPARE(wf::inputs(), QVariantList({7, "北辺県南郡東町一丁目1番地", "山田太郎", "東町長　北辺次郎", "東町役場",
                                             "株式会社東測量", 1}));
        QCOMPARE(wf::area(), QVariantList({1, 1, 1}));
    }

    void printingTwiceReplacesTheRows() {
        openOnYamada();
        w->LV->setChecked(0, true);
        w->CmdPri_Click();
        QCOMPARE(wf::workRows().size(), 3);
        w->LV->setChecked(0, false);
        w->LV->setChecked(2, true);
        w->CmdPri_Click();
        QCOMPARE(wf::workRows("CODE,地番"), QStringList({"3|*"}));
        QCOMPARE(previews(), 2);
    }

    // The list is emptied and refilled in one transaction: as many commits
    // for three parcels as for one, and a failure part-way leaves the list
    // of the print before.
    void theListIsWrittenWhole() {
        openOnYamada();
        int commits = 0;
        MainConnection.traceHook = [&](const QString& s) { commits += s == "COMMIT"; };
        w->LV->setChecked(1, true);
        w->CmdPri_Click();
        const int forOne = commits;
        const QStringList was = wf::workRows();
        commits = 0;
        for (int i = 0; i < 3; ++i) w->LV->setChecked(i, true);
        w->CmdPri_Click();
        QCOMPARE(commits, forOne);
        QCOMPARE(wf::workRows().size(), 5);

        MainConnection.execute("DELETE FROM 現地立会地番List WHERE rowid NOT IN (SELECT min(rowid) FROM 現地立会地番List)");
        const QStringList kept = wf::workRows();
        MainConnection.execute("CREATE TRIGGER refuse BEFORE INSERT ON 現地立会地番List WHEN NEW.登記名義人 = '佐藤一郎'"
                               " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        w->CmdPri_Click();
        MainConnection.traceHook = nullptr;
        QCOMPARE(wf::workRows(), kept);
        QCOMPARE(ui::seam().msgLog.last().title, QString("エラー発生"));
        QCOMPARE(previews(), 2);
        QVERIFY(!InTrans);
        QVERIFY(!MainConnection.inTransaction());
        QVERIFY(!was.isEmpty());
    }

    void endsWithoutPreview() {
        openOnYamada();
        // Nothing ticked: the table is emptied, the inputs are not saved.
        MainConnection.execute("INSERT INTO 現地立会地番List (CODE) VALUES (99)");
        w->TbIr->setText("保存されない");
        w->CmdPri_Click();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].text, QString("印刷対象の地番を選択してください"));
        QCOMPARE(ui::seam().msgLog[0].title, QString("現地立会依頼書"));
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Exclamation));
        QVERIFY(wf::workRows().isEmpty());
        QCOMPARE(wf::inputs().value(3), QVariant("東町長　東太郎"));

        // No owner chosen: the other warning, and the table is left alone.
        MainConnection.execute("INSERT INTO 現地立会地番List (CODE) VALUES (98)");
        w->CbS->SetListIndex(0);
        w->CmdPri_Click();
        QCOMPARE(ui::seam().msgLog.size(), 2);
        QCOMPARE(ui::seam().msgLog[1].text, QString("印刷対象の土地所有者を選択してください"));
        QCOMPARE(ui::seam().msgLog[1].title, QString("現地立会依頼書"));
        QCOMPARE(wf::workRows("CODE"), QStringList({"98"}));
        QCOMPARE(previews(), 0);
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // No phrase set chosen: a plain warning titled with the window's
    // caption; the list of the print before and the stored inputs stay.
    void noPhraseSetChosenWarns() {
        openOnYamada();
        MainConnection.execute("INSERT INTO 現地立会地番List (CODE, 地番) VALUES (99, '前回')");
        w->TbIr->setText("保存されない");
        w->CbTeiKei->setListIndex(-1);
        w->LV->setChecked(1, true);
        w->CmdPri_Click();
        QCOMPARE(previews(), 0);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const ui::MsgCall& m = ui::seam().msgLog[0];
        QCOMPARE(m.text, QString("使用定形文を選択してください"));
        QCOMPARE(m.title, QString("現地立会依頼書"));
        QCOMPARE(m.icon(), int(ui::Exclamation));
        QCOMPARE(wf::workRows("CODE,地番"), QStringList({"99|前回"}));
        QCOMPARE(wf::inputs().value(3), QVariant("東町長　東太郎"));
        QCOMPARE(wf::inputs().value(6), QVariant(1));
        QVERIFY(!InTrans);
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // A chosen set that is gone from the table: the error box naming the
    // window, no preview; the print is rolled back, so the list of the print
    // before and the stored inputs stay as they were.
    void phraseSetGone() {
        openOnYamada();
        MainConnection.execute("INSERT INTO 現地立会地番List (CODE, 地番) VALUES (99, '前回')");
        w->TbIr->setText("保存されない");
        MainConnection.execute("DELETE FROM 現地立会依頼書定形文");
        w->LV->setChecked(1, true);
        w->CmdPri_Click();
        QCOMPARE(previews(), 0);
        QCOMPARE(ui::seam().msgLog.size(), 1);
        const ui::MsgCall& m = ui::seam().msgLog[0];
        QCOMPARE(m.title, QString("エラー発生"));
        QCOMPARE(m.icon(), int(ui::Critical));
        QVERIFY(m.text.startsWith("エラーが発生しました。"));
        QVERIFY(m.text.endsWith("エラー発生場所：現地立会依頼書"));
        QCOMPARE(wf::workRows("CODE,地番"), QStringList({"99|前回"}));
        QCOMPARE(wf::inputs().value(3), QVariant("東町長　東太郎"));
        QVERIFY(!InTrans);
        QVERIFY(!MainConnection.inTransaction());
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // The letter: one page per row, everything inside the A4 paper, the
    // ruled table where it belongs, no text cut off.
    void letterLayout() {
        openOnYamada();
        w->LV->setChecked(0, true);
        w->CmdPri_Click();
        const report::Document& doc = wf::lastDocument();
        QCOMPARE(doc.orientation, report::Orientation::Portrait);
        QCOMPARE(doc.pageCount(), 3);
        QCOMPARE(doc.sectionNames(0), QStringList({"PageHeader", "Detail", "PageFooter"}));
        int rules = 0;
        for (const report::Primitive& p : doc.primitives(0)) {
            if (p.kind == report::PrimitiveKind::Line) {
                ++rules;
                continue;
            }
            if (p.kind != report::PrimitiveKind::Text) continue;
            QVERIFY2(p.top + p.height <= report::A4Height, qPrintable(p.name));
            QVERIFY2(!p.clipped, qPrintable(p.name));
            if (p.name == "AISATU") QCOMPARE(p.style->fontName, QString("ＭＳ 明朝"));
            else QCOMPARE(p.style->fontName, QString("ＭＳ Ｐ明朝"));
        }
        QCOMPARE(rules, 3 + 6);
        QCOMPARE(doc.text(0, "Head3"), QString("地　番"));
        QCOMPARE(doc.text(0, "SYOZAI"), QString("上野 字 宮前"));
    }

    // The letter's date and the era of its blank date cell are those of the
    // day of printing, on either side of an era change.
    void datesFollowTheDayOfPrinting_data() { fixture::eraChangeDays(); }
    void datesFollowTheDayOfPrinting() {
        QFETCH(QDate, day);
        QFETCH(QString, era);
        SetDocumentDay(day);
        openOnYamada();
        w->LV->setChecked(1, true);
        w->CmdPri_Click();
        const report::Document& doc = wf::lastDocument();
        QCOMPARE(doc.text(0, "HIDUKE"), EraDate(day));
        QVERIFY(doc.text(0, "HIDUKE").startsWith(era));
        QCOMPARE(doc.text(0, "Label11"), era + "　　年　　月　　日");
        // With DOCUMENTS_PDF_DIR set, the letter is also written there for a look.
        const QString dir = qEnvironmentVariable("DOCUMENTS_PDF_DIR");
        if (!dir.isEmpty()) report::exportPdf(doc, dir + "/witness_letter_" + day.toString("yyyyMMdd") + ".pdf");
    }
};

QTEST_MAIN(TestWitnessPrint)
#include "test_witnessprint.moc"
