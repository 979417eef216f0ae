// Every listing document for a small area: its texts fit their boxes and it
// can be written to PDF. KOLVANE_PDF_DIR keeps the files for a look.
#include <QtTest>

#include "listings/CoOwnerList.h"
#include "listings/ListingData.h"
#include "listings/OtherRights.h"
#include "listings/OwnerAddressWindow.h"
#include "listings/OwnerLedger.h"
#include "listings/Register.h"
#include "platform/report/Render.h"
#include "support/Fixture.h"
#include "support/PageText.h"

using namespace data;

// Prints each listing for one small area and checks that no text is clipped and that the PDF can
// be written. The database is filled once and shared by all tests, so rows added by a test stay
// for those after it. Each print leaves its document in the preview log, and check() reads the
// last entry, so it must follow its print before another one is made. Further tests read font
// settings straight from the layouts and check that long numbers keep to one line.
class TestListingPages : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    // Removed with its contents when the test object is destroyed, so files written here do not
    // outlast the run.
    QTemporaryDir tmp;

    // A variable that is set but empty counts as unset and also leads to the temporary folder.
    QString outDir() const {
        const QString d = qEnvironmentVariable("KOLVANE_PDF_DIR");
        return d.isEmpty() ? tmp.path() : d;
    }

    // Stops at the first clipped text, so the PDF is written only when all texts fit. A failure
    // returns from this helper alone: the test is marked as failed, but its caller runs on.
    void check(const QString& file) {
        const report::Document& doc = lastDocument();
        for (int page = 0; page < doc.pageCount(); ++page)
            for (const report::Primitive& p : doc.primitives(page))
                if (p.kind == report::PrimitiveKind::Text)
                    QVERIFY2(!p.clipped, qPrintable(QString("%1 page %2: %3 \"%4\"").arg(file).arg(page + 1).arg(p.name, p.text)));
        QVERIFY(report::exportPdf(doc, outDir() + "/" + file));
    }

private slots:
    // Runs once before all tests. freshArea() has to come first, because the helpers below write
    // through MainConnection into the database it starts.
    void initTestCase() {
        db = freshArea();
        MakerImprint = QStringLiteral("北辺測量");
        owner(1, "山田太郎", "ﾔﾏﾀﾞﾀﾛｳ", "北辺県南郡東町大字上野123番地の4", 1);
        owner(2, "佐藤花子", "ｻﾄｳﾊﾅｺ", "北辺県南郡東町大字下野45番地", 2);
        owner(3, "鈴木一郎", "ｽｽﾞｷｲﾁﾛｳ", "東京都千代田区丸の内一丁目1番1号");
        // A parcel split in two: 300.5 becomes 10-1 and 10-2 with 150.25 each, the second going to
        // another owner. Both rows after the survey carry the key of this one parcel.
        const qint64 a = before({Miyamae, "10", 1, "300.5", "有り"});
        after(a, {Miyamae, "10-1", 1, "150.25"}, "①10番から分筆 令和2年4月1日", 1, "12");
        after(a, {Miyamae, "10-2", 2, "150.25"}, "①10番から分筆 令和2年4月1日", 1, "12");
        // A merger: lot 11 with 55 goes into lot 12 with 120.33, which has 175.33 afterwards. The
        // row after the survey for lot 11 therefore bears the lot number 12.
        const qint64 b = before({Miyamae, "11", 1, "55", "1", "02"});
        after(b, {Miyamae, "12"}, "③12番に合筆 令和2年4月1日", 2, "12");
        const qint64 c = before({Miyamae, "12", 1, "120.33", {}, "02"});
        after(c, {Miyamae, "12", 1, "175.33", {}, "02"}, "③11番を合筆 令和2年4月1日", 2, "13");
        // A newly registered lot has no predecessor, so its row after the survey hangs on a
        // placeholder parcel with an empty area, and its reason stays NULL.
        const qint64 star = before({Miyamae, "*", 1, ""});
        after(star, {Miyamae, "20", 3, "33.3"}, "新規登録", QVariant(), "13");
        coOwner(a, 1, "山田太郎", 1, 2, "持分登記済");
        coOwner(a, 2, "佐藤花子", 1, 2);
        coOwner(c, 3, "鈴木一郎", 2, 3);
        // The line breaks make this a text of three lines, so the box for rights is tried with
        // more than one line.
        MainConnection.execute("INSERT INTO その他権利調査前 (CODE, 権利) VALUES (?, ?)",
                               {a, "抵当権設定 平成12年4月1日受付第1234号\n債権額 金500万円\n抵当権者 株式会社北辺銀行"});
    }
    void cleanupTestCase() { db.reset(); }

    void coOwnerList() {
        listings::PrintCoOwnerList(Area, {Miyamae}, nullptr);
        check("coowners.pdf");
    }
    void ownerLedger() {
        listings::PrintOwnerLedger(Area, {Miyamae}, nullptr);
        check("ownerledger.pdf");
    }
    void otherRights() {
        listings::PrintOtherRights(Area, {Miyamae}, nullptr);
        check("otherrights.pdf");
    }
    void registerByLot() {
        listings::PrintRegister(Area, {Miyamae}, 0, nullptr);
        check("register.pdf");
    }
    // Differs from the print before only in the third argument, and writes to a file of its own so
    // that both can be looked at.
    void registerByReason() {
        listings::PrintRegister(Area, {Miyamae}, 1, nullptr);
        check("register2.pdf");
    }
    // Fonts the documents are printed in, where a size or face differs
    // from the text around it.
    void fonts_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("font");
        QTest::addColumn<double>("size");
        QTest::newRow("名寄簿: consent line") << "名寄簿" << "Label21" << "ＭＳ Ｐゴシック" << 9.0;
        // Five controls in a row share one font; the number in the row name tells which one
        // failed.
        for (int k = 22; k <= 26; ++k)
            QTest::newRow(qPrintable(QString("名寄簿: date and seal %1").arg(k)))
                << "名寄簿" << QString("Label%1").arg(k) << "ＭＳ Ｐゴシック" << 9.0;
        QTest::newRow("名寄簿: detail cell") << "名寄簿" << "ZF4" << "ＭＳ Ｐ明朝" << 10.0;
        QTest::newRow("地籍簿: decimal before") << "地籍簿" << "Field5" << "ＭＳ Ｐ明朝" << 10.0;
        QTest::newRow("地籍簿: decimal after") << "地籍簿" << "Field12" << "ＭＳ Ｐ明朝" << 10.0;
        QTest::newRow("地籍簿: address") << "地籍簿" << "Field6" << "ＭＳ Ｐ明朝" << 9.0;
        QTest::newRow("地籍簿2: decimal after") << "地籍簿2" << "Field12" << "ＭＳ Ｐ明朝" << 10.0;
    }
    // Looks at the style of the control in the layout itself, so nothing needs to be printed
    // first.
    void fonts() {
        QFETCH(QString, layout);
        QFETCH(QString, control);
        QFETCH(QString, font);
        QFETCH(double, size);
        // The casts give the branches one common type, which the conditional operator needs. Any
        // name other than the first two ends at 地籍簿2, so a further layout needs a branch of its
        // own.
        const report::Layout& l = layout == "名寄簿"    ? static_cast<report::Layout&>(CF土地所有者別調書::instance())
                                  : layout == "地籍簿" ? static_cast<report::Layout&>(CF地籍簿::instance())
                                                       : static_cast<report::Layout&>(CF地籍簿2::instance());
        const report::TextStyle& st = l.control(control).style;
        QCOMPARE(st.fontName, font);
        QCOMPARE(st.fontSize, size);
    }
    // Numbers and codes print on one line, smaller when wider than their
    // cell: a six-digit area and its total, a 地番 of seven characters, three
    // decimals, a phone number of twelve characters.
    void numbersStayOnOneLine() {
        owner(4, "高橋次郎", "ﾀｶﾊｼｼﾞﾛｳ", "北辺県南郡東町大字上野1番地");
        // owner() builds short numbers such as 01-4, so the twelve-character one has to be written
        // afterwards.
        MainConnection.execute("UPDATE 所有者マスタ SET TEL = '0123-45-6789' WHERE CODE = 4");
        // These parcels lie in 川端, which the other listing tests do not select, so their pages
        // stay as they were.
        const qint64 big = before({Kawabata, "1234-12", 4, "200005.05"});
        after(big, {Kawabata, "1234-12", 4, "200005.05"}, "錯誤", 1, "1234-5678");
        const qint64 fine = before({Kawabata, "1234-13", 4, "12.345"});
        after(fine, {Kawabata, "1234-13", 4, "12.345"}, "錯誤", 1, "12");
        // Looks up the last document on each call, so the same lambda serves the register, the
        // ledger and the address book in turn. A failure leaves only the lambda, and the remaining
        // controls are still checked.
        const auto oneLine = [](const QString& control, const QString& text) {
            const QString problem = fixture::oneLineProblem(lastDocument(), control, text);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        };

        listings::PrintRegister(Area, {Kawabata}, 0, nullptr);
        check("register_numbers.pdf");
        for (const char* c : {"Field2", "Field9"}) oneLine(QString::fromUtf8(c), "1234-12");
        for (const char* c : {"Field4", "Field11"}) oneLine(QString::fromUtf8(c), "200005");
        oneLine("Field16", "1234-5678");

        listings::PrintOwnerLedger(Area, {Kawabata}, nullptr);
        check("ownerledger_numbers.pdf");
        for (const char* c : {"ZF2", "GF2"}) oneLine(QString::fromUtf8(c), "1234-12");
        for (const char* c : {"ZF3", "GF3"}) oneLine(QString::fromUtf8(c), "200005");
        // The total of both parcels: 200005.05 + 12.345 = 200017.395, whose integer part is
        // 200017.
        for (const char* c : {"ZFCi", "GFCi"}) oneLine(QString::fromUtf8(c), "200017");
        const report::Document& ledger = lastDocument();
        for (const char* c : {"ZF4", "GF4"}) {
            // The decimal cell holds whatever digits the statement splits off.
            const QString digits = ledger.texts(0, QString::fromUtf8(c)).value(1);
            QVERIFY(digits.startsWith("3"));
            oneLine(QString::fromUtf8(c), digits);
        }

        CE土地所有者一覧& w = CE土地所有者一覧::instance();
        w.load();
        w.CmdPri_Click();
        // The window can be unloaded before the check, because the document is read from the
        // preview log and not from the window.
        w.unload();
        check("addressbook_numbers.pdf");
        oneLine("Field7", "0123-45-6789");
    }
    void addressBook() {
        CE土地所有者一覧& w = CE土地所有者一覧::instance();
        w.load();
        // Set after load() and before the click, so that the print runs with this entry.
        w.TbChik->setText("16");
        w.CmdPri_Click();
        check("addressbook.pdf");
        w.unload();
    }
};

// Builds the application object that the window and the fonts need, then runs the tests in the
// order of their declaration, which matters here as they share one database.
QTEST_MAIN(TestListingPages)
#include "test_listingpages.moc"
