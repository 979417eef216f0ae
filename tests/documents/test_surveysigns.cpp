// The parcel survey signs: the area split, the two-a-page fill and the page.
#include <QtTest>

#include "app/Module1.h"
#include "documents/DocFixture.h"
#include "documents/SurveySignPrint.h"
#include "parcels/ReportLaunch.h"
#include "support/Fixture.h"

using namespace documents;
using report::Document;

namespace {
const AreaCodes Area{1, 2, 3};
const KoazaChoice Miyamae{4, 5}, Kawabata{4, 7}, Morishita{6, 1};
}  // namespace

class TestSurveySigns : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    QWidget owner;

    const Document& print(const QVector<KoazaChoice>& chosen) {
        const Document* doc = docfix::previewOf([&] { PrintSurveySigns(Area, chosen, &owner); });
        if (!doc) throw std::runtime_error("no preview");
        return *doc;
    }

private slots:
    void init() {
        db = docfix::startWithArea();
    }
    void cleanup() { db.reset(); }

    void areaSplit_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("integer");
        QTest::addColumn<QString>("decimals");
        QTest::newRow("two decimals") << "123.45" << "123" << "45";
        QTest::newRow("no point") << "123" << "123" << " ";
        QTest::newRow("one decimal") << "123.5" << "123" << "50";
        QTest::newRow("full-width") << "１２３．４５" << "123" << "45";
        QTest::newRow("point and nothing after") << "123." << "123" << "00";
        QTest::newRow("fraction rounding up") << "7.996" << "7" << "00";
    }
    void areaSplit() {
        QFETCH(QString, area);
        QFETCH(QString, integer);
        QFETCH(QString, decimals);
        const AreaParts p = AreaIntDecSplit(area);
        QCOMPARE(p.integer, integer);
        QCOMPARE(p.decimals, decimals);
    }
    void areaThatIsNoNumberFails() {
        QVERIFY_THROWS_EXCEPTION(db::DbError, AreaIntDecSplit(QString("不明")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, AreaIntDecSplit(QVariant()));
    }

    // Three parcels of one 小字: two pages, the second's right sign empty; the
    // side runs on into the next 小字; names lose their outer blanks.
    void twoSignsAPage() {
        docfix::addParcel("1", "10.5");
        docfix::addParcel("2", "20", 8);
        docfix::addParcel("*");
        docfix::addParcel("3", "30");
        const Document& doc = print({Miyamae});
        QCOMPARE(ui::seam().previewLog.last().title, QString("一筆地調査標札"));
        QCOMPARE(ui::seam().previewLog.last().owner, &owner);
        QCOMPARE(doc.orientation, report::Orientation::Landscape);
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.text(0, "字1"), QString("上野 字 宮前"));
        QCOMPARE(doc.text(0, "地番1"), QString("1"));
        QCOMPARE(doc.text(0, "地目1"), QString("田"));
        QCOMPARE(doc.text(0, "地積i1"), QString("10"));
        QCOMPARE(doc.text(0, "地積s1"), QString("50"));
        QCOMPARE(doc.text(0, "地番2"), QString("2"));
        QCOMPARE(doc.text(0, "名前2"), QString("川口花子"));
        QCOMPARE(doc.text(0, "住所2"), QString("東町下野二番地"));
        QCOMPARE(doc.text(0, "地積s2"), QString(" "));
        QCOMPARE(doc.text(1, "地番1"), QString("3"));
        QCOMPARE(doc.text(1, "地番2"), QString());
        QCOMPARE(doc.text(1, "字2"), QString());
        QCOMPARE(doc.texts(1, "Label1"), QStringList({"一筆地調査標札"}));  // fixed texts still print
        docfix::exportForLook(doc, "survey_signs");

        const Document& next = print({Kawabata, Miyamae, Morishita});
        QCOMPARE(next.pageCount(), 2);  // the earlier print's rows are gone
        docfix::addParcel("9", "1", 7, 6, 1);
        const Document& runOn = print({Morishita, Kawabata});
        QCOMPARE(runOn.pageCount(), 1);
        QCOMPARE(runOn.text(0, "字1"), QString("下野 字 森下"));
    }

    void placeholdersOnlyGiveAnEmptyPreview() {
        docfix::addParcel("*");
        const Document& doc = print({Miyamae});
        QVERIFY(doc.pageCount() <= 1);
        for (int p = 0; p < doc.pageCount(); ++p) QVERIFY(!doc.sectionNames(p).contains("Detail"));
        QCOMPARE(MainConnection.scalar("SELECT count(*) FROM 印刷用一筆地調査標札").toInt(), 0);
    }

    // An area that is no number stops the fill inside its 小字's transaction;
    // the caller's error step rolls that back, and the 小字 before it stays.
    void badAreaLeavesTheOpenTransactionToTheCaller() {
        docfix::addParcel("1", "10", 7, 6, 1);
        docfix::addParcel("2", "x");
        QVERIFY_THROWS_EXCEPTION(db::DbError, FillSurveySignTable(Area, {Morishita, Miyamae}));
        QVERIFY(InTrans);
        RollbackIfInTrans();
        QCOMPARE(MainConnection.scalar("SELECT group_concat(地番1) FROM 印刷用一筆地調査標札").toString(), QString("1"));
    }
};

QTEST_MAIN(TestSurveySigns)
#include "test_surveysigns.moc"
