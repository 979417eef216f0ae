// The binding cover and the register cover: the one-row table, the area
// restore, the keyboard in the boxes, storing, printing and closing.
#include <QTimer>
#include <QtTest>

#include "app/MainMenu.h"
#include "documents/DocFixture.h"
#include "documents/RegisterCoverWindow.h"
#include "documents/SheetCoverWindow.h"
#include "services/Era.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "support/EraDays.h"
#include "support/Fixture.h"

using report::Document;

namespace {

db::Row tableRow(const QString& table) {
    const auto rows = MainConnection.query("SELECT * FROM " + table);
    return rows.size() == 1 ? rows[0] : db::Row();
}

QStringList codes(documents::CoverWindow& w) {
    QStringList out;
    for (auto* c : {w.CbT, w.CbS, w.CbC, w.CbO, w.CbK})
        if (c) out << c->Text();
    return out;
}

}  // namespace

class TestCovers : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;

    const Document* print(documents::CoverWindow& w) {
        return docfix::previewOf([&] { w.CmdPri_Click(); });
    }

private slots:
    void initTestCase() { MainF::instance(); }
    void init() {
        db = docfix::startWithArea();
        docfix::addParcel("1", "1", 7, 4, 5);
        docfix::addParcel("2", "1", 7, 4, 7);
        docfix::addParcel("3", "1", 7, 6, 1);
    }
    void cleanup() {
        for (ui::Form* f : ui::Form::loadedForms()) f->unload();
        db.reset();
        SetDocumentDay(QDate());
    }

    // First opening on an empty table: a row with every code -1, the first
    // entry of every level chosen, the boxes empty. "印刷" stores the area
    // and the texts (an empty box as one blank) and prints them; "終了"
    // blanks the texts but keeps the printed area for the next opening.
    void bindingCoverStoresPrintsAndBlanks() {
        auto& w = CE地籍調査票綴::instance();
        w.load();
        db::Row r = tableRow("地籍調査票綴");
        QCOMPARE(r.mid(0, 5), db::Row({-1, -1, -1, -1, -1}));
        QCOMPARE(codes(w), QStringList({"1　北辺県", "2　南", "3　東", "4　上野", "5　宮前"}));
        QCOMPARE(w.CbO->count(), 2);
        QCOMPARE(w.Txt[2]->text(), QString());

        w.CbO->choose(1);  // 下野: the 小字 list follows
        QCOMPARE(w.CbK->count(), 1);
        QCOMPARE(w.CbK->currentIndex(), -1);
        w.CbK->choose(0);
        // What an input method commits into the number boxes is stored half-width.
        w.Txt[2]->setText("３");
        w.Txt[3]->setText("1");
        w.Txt[4]->setText("１２０");
        w.Txt[8]->setText("北辺県東町１２３");
        w.Txt[9]->setText("２０");
        w.Txt[10]->setText("１２");
        w.Txt[38]->setText("１２３");
        const Document* doc = print(w);
        QVERIFY(doc);
        QCOMPARE(ui::seam().previewLog.last().title, QString("地籍調査票綴"));
        QCOMPARE(ui::seam().previewLog.last().owner, static_cast<QWidget*>(&w));
        r = tableRow("地籍調査票綴");
        QCOMPARE(r.mid(0, 5), db::Row({1, 2, 3, 6, 1}));
        QCOMPARE(r[5].toString(), QString("3"));
        QCOMPARE(r[6].toString(), QString("1"));
        QCOMPARE(r[7].toString(), QString("120"));
        QCOMPARE(r[11].toString(), QString("北辺県東町１２３"));   // a name keeps its digits
        QCOMPARE(r[12].toString(), QString("20"));
        QCOMPARE(r[13].toString(), QString("12"));
        QCOMPARE(r[41].toString(), QString("123"));
        QCOMPARE(w.Txt[38]->text(), QString("123"));   // the box shows what is stored
        QCOMPARE(doc->pageCount(), 1);
        QCOMPARE(doc->text(0, "市・郡名"), QString("南"));
        QCOMPARE(doc->text(0, "町・村名"), QString("東"));
        QCOMPARE(doc->text(0, "大字名"), QString("下野"));
        QCOMPARE(doc->text(0, "小字名"), QString("森下"));
        QCOMPARE(doc->text(0, "A"), QString("3"));
        QCOMPARE(doc->text(0, "G"), QString("北辺県東町１２３"));
        QCOMPARE(doc->text(0, "H"), QString("20"));
        QCOMPARE(doc->text(0, "KK"), QString("123"));
        for (const auto& p : doc->primitives(0)) QVERIFY2(p.text != "北辺県", "no 都道府県 on the cover");
        docfix::exportForLook(*doc, "binding_cover");
        QVERIFY(print(w));  // again: stored and shown again
        QVERIFY(!InTrans && !MainConnection.inTransaction());

        w.CbO->choose(0);  // an area chosen but not printed is not remembered
        w.CmdEnd_Click();
        QVERIFY(!w.isLoaded());
        r = tableRow("地籍調査票綴");
        QCOMPARE(r.mid(0, 5), db::Row({1, 2, 3, 6, 1}));
        for (int c = 5; c <= 41; ++c) QCOMPARE(r[c].toString(), QString(" "));

        w.load();
        QCOMPARE(codes(w), QStringList({"1　北辺県", "2　南", "3　東", "6　下野", "1　森下"}));
        QCOMPARE(w.Txt[2]->text(), QString(" "));
        QCOMPARE(w.Txt[38]->text(), QString(" "));
    }

    // A stored code no parcel uses: that level and those below stay unchosen,
    // and "印刷" stores -1 for them; a level without a value opens on the first.
    void unusedStoredCodeStoresMinusOne() {
        MainConnection.execute("INSERT INTO 地籍調査票綴 (都道府県, 市・郡, 町・村, 大字, 小字) VALUES (1, NULL, 99, 4, 5)");
        auto& w = CE地籍調査票綴::instance();
        w.load();
        QCOMPARE(codes(w), QStringList({"1　北辺県", "2　南", "", "", ""}));
        QCOMPARE(w.CbO->count(), 0);
        QVERIFY(print(w));
        QCOMPARE(tableRow("地籍調査票綴").mid(0, 5), db::Row({1, 2, -1, -1, -1}));
        const Document& doc = previewDocument(ui::seam().previewLog.last());
        QCOMPARE(doc.text(0, "市・郡名"), QString("南"));
        QCOMPARE(doc.text(0, "町・村名"), QString());
    }

    // Enter moves on (from the last box back to the first) and never reaches
    // the box; a box given the focus selects its text; month and day take two
    // characters, the year any number.
    void keyboardInTheBoxes() {
        auto& w = CE地籍調査票綴::instance();
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Txt[37]->setFocus();
        QTest::keyClick(w.Txt[37], Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Txt[38]));
        QTest::keyClick(w.Txt[38], Qt::Key_Enter);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Txt[2]));
        QCOMPARE(w.Txt[10]->maxLength(), 2);
        QCOMPARE(w.Txt[11]->maxLength(), 2);
        QCOMPARE(w.Txt[9]->maxLength(), 32767);
        QTest::keyClicks(w.Txt[10], "123");
        QCOMPARE(w.Txt[10]->text(), QString("12"));
        w.Txt[5]->setText(" ");
        w.Txt[5]->setFocus();
        QTRY_VERIFY(w.Txt[5]->hasSelectedText());
        QTest::keyClicks(w.Txt[5], "7");
        QCOMPARE(w.Txt[5]->text(), QString("7"));
    }

    // The register cover: four levels, 15 texts, a box without value shows one
    // blank, and "終了" stores the area shown too.
    void registerCoverRemembersTheAreaAtClosing() {
        auto& w = CE地籍簿表紙::instance();
        w.load();
        db::Row r = tableRow("地籍簿表紙");
        QCOMPARE(r.mid(0, 4), db::Row({-1, -1, -1, -1}));
        QCOMPARE(codes(w), QStringList({"1　北辺県", "2　南", "3　東", "4　上野"}));
        QCOMPARE(w.Txt[2]->text(), QString(" "));
        QCOMPARE(w.Txt[2]->maxLength(), 255);
        QCOMPARE(w.Txt[16]->maxLength(), 255);
        QCOMPARE(w.Txt[10]->maxLength(), 32767);
        w.Txt[4]->setText("1");
        w.Txt[5]->setText("２５０－３");
        w.Txt[15]->setText("４５");
        w.Txt[16]->setText("東町");
        w.Txt[6]->clear();
        const Document* doc = print(w);
        QVERIFY(doc);
        QCOMPARE(ui::seam().previewLog.last().title, QString("地籍簿表紙"));
        QCOMPARE(doc->orientation, report::Orientation::Landscape);
        QCOMPARE(doc->text(0, "大字名"), QString("上野"));
        QCOMPARE(doc->text(0, "D"), QString("250-3"));
        QCOMPARE(doc->text(0, "N"), QString("45"));
        QCOMPARE(doc->text(0, "E"), QString(" "));
        QCOMPARE(doc->text(0, "O"), QString("東町"));
        docfix::exportForLook(*doc, "register_cover");

        w.CbO->choose(1);
        w.CmdEnd_Click();
        r = tableRow("地籍簿表紙");
        QCOMPARE(r.mid(0, 4), db::Row({1, 2, 3, 6}));
        for (int c = 4; c <= 18; ++c) QCOMPARE(r[c].toString(), QString(" "));
        w.load();
        QCOMPARE(codes(w), QStringList({"1　北辺県", "2　南", "3　東", "6　下野"}));
    }

    // Where the row cannot be saved, the binding cover skips the statement
    // and still previews; the register cover says so and shows nothing; neither
    // leaves a transaction open.
    void failedSaves() {
        auto& sheet = CE地籍調査票綴::instance();
        sheet.load();
        auto& reg = CE地籍簿表紙::instance();
        reg.load();
        MainConnection.executeScript(
            "CREATE TRIGGER no1 BEFORE UPDATE ON 地籍調査票綴 BEGIN SELECT RAISE(ABORT, 'locked'); END;"
            "CREATE TRIGGER no2 BEFORE UPDATE ON 地籍簿表紙 BEGIN SELECT RAISE(ABORT, 'locked'); END;");
        sheet.Txt[2]->setText("9");
        QVERIFY(print(sheet));
        QCOMPARE(ui::seam().msgLog.size(), 0);
        QVERIFY(tableRow("地籍調査票綴")[5].isNull());
        QVERIFY(!InTrans && !MainConnection.inTransaction());

        QVERIFY(!print(reg));
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].title, QString("地籍簿表紙"));
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Critical));
        QVERIFY(!InTrans && !MainConnection.inTransaction());
        reg.CmdEnd_Click();
        QVERIFY(!reg.isLoaded());
    }

    // The date rows of both covers, on screen and on paper, open with the era
    // of the day of printing, on either side of an era change.
    void datesFollowTheDay_data() { fixture::eraChangeDays(); }
    void datesFollowTheDay() {
        QFETCH(QDate, day);
        QFETCH(QString, era);
        QFETCH(QString, other);
        SetDocumentDay(day);
        for (documents::CoverWindow* w : {static_cast<documents::CoverWindow*>(&CE地籍調査票綴::instance()),
                                          static_cast<documents::CoverWindow*>(&CE地籍簿表紙::instance())}) {
            w->load();
            int onScreen = 0;
            for (const QLabel* l : w->findChildren<QLabel*>()) {
                QVERIFY(l->text() != other);
                onScreen += l->text() == era;
            }
            const Document* doc = print(*w);
            QVERIFY(doc);
            int onPaper = 0;
            for (const report::Primitive& p : doc->primitives(0)) {
                QVERIFY(p.text != other);
                onPaper += p.text == era;
            }
            QVERIFY2(onScreen >= 3 && onPaper == onScreen, qPrintable(QString("%1 %2").arg(onScreen).arg(onPaper)));
            w->CmdEnd_Click();
        }
    }

    void unreadableTableOpensNothing() {
        MainConnection.execute("DROP TABLE 地籍簿表紙");
        auto& w = CE地籍簿表紙::instance();
        w.load();
        QVERIFY(!w.isLoaded());
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QVERIFY(ui::seam().msgLog[0].text.startsWith("地籍簿表紙を開けませんでした。"));
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }
};

QTEST_MAIN(TestCovers)
#include "test_covers.moc"
