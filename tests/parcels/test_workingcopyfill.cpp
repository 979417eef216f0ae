// The before-survey editor's working-copy fill: the names come by joins, and
// the rows and values are those of a look-up per parcel and name; and the
// page cache the connection reads such copies with.
#include <QtTest>

#include "parcels/BeforeParcelQueries.h"
#include "services/Session.h"
#include "support/Fixture.h"

namespace {

// The fill as a look-up of the first master row per parcel and name: what
// the joins must give, row for row.
const char* const LookUpFill =
    "INSERT INTO 筆属性Tmp前 (CODE, 都道府県, 市・郡, 町・村, 大字, 小字, 小字名, 地番, 地目, 地目名, 地積, "
    "所有者, 所有者名, 所有形態, 所有形態名, 予備１, 予備２) "
    "SELECT p.CODE, p.都道府県, p.市・郡, p.町・村, p.大字, p.小字, "
    "(SELECT k.小字名 FROM 小字マスタ k WHERE k.TCD=p.都道府県 AND k.SCD=p.市・郡 AND k.CCD=p.町・村 "
    "AND k.OCD=p.大字 AND k.CODE=p.小字 ORDER BY k.rowid LIMIT 1), "
    "p.地番, p.地目, (SELECT c.地目名 FROM 地目マスタ c WHERE c.CODE=p.地目 ORDER BY c.rowid LIMIT 1), "
    "p.地積, p.所有者, (SELECT o.名前 FROM 所有者マスタ o WHERE o.CODE=p.所有者 ORDER BY o.rowid LIMIT 1), "
    "p.所有形態, (SELECT f.所有形態 FROM 所有形態マスタ f WHERE f.CODE=p.所有形態 ORDER BY f.rowid LIMIT 1), "
    "p.予備１, p.予備２ FROM 筆属性調査前 p";

// Every row of the working copy with the storage class of each value, so
// that a Null and an empty text or a number and its text differ.
QStringList workingCopy() {
    QStringList out;
    QStringList cols;
    const auto rows = MainConnection.query("SELECT * FROM 筆属性Tmp前 ORDER BY CODE", {}, &cols);
    for (const auto& r : rows) {
        QStringList cells;
        for (int i = 0; i < r.size(); ++i)
            cells << cols[i] + "=" + (r[i].isNull() ? QString("<null>") : r[i].typeName() + QString(":") + r[i].toString());
        out << cells.join(" ");
    }
    return out;
}

QStringList fillWith(const QString& sql) {
    MainConnection.execute("DELETE FROM 筆属性Tmp前");
    MainConnection.execute(sql);
    return workingCopy();
}

}  // namespace

class TestWorkingCopyFill : public QObject {
    Q_OBJECT
private slots:
    void joinsGiveTheRowsAndValuesOfTheLookUps() {
        fixture::StartedDb db;
        MainConnection.executeScript(
            // Masters with a code twice (the first row wins), a Null code and
            // an empty name.
            "INSERT INTO 小字マスタ (TCD,SCD,CCD,OCD,CODE,小字名) VALUES (1,1,1,5,1,'上'),(1,1,1,5,1,'上二'),"
            "(1,1,1,5,2,''),(1,1,1,6,1,'東'),(NULL,1,1,5,3,'無');"
            "INSERT INTO 地目マスタ (CODE,地目名,Nm) VALUES ('01','田',1),('02','畑',2),('02','畑二',3),(NULL,'空',4);"
            "INSERT INTO 所有者マスタ (CODE,名前) VALUES (1,'青木'),(2,NULL),(2,'加藤'),(3,'石田');"
            "INSERT INTO 所有形態マスタ (CODE,所有形態) VALUES (2,'共有'),(1,'個人'),(1,'単独');"
            // Parcels: every name found, codes without a master row, Null
            // codes, a placeholder, a 小字 of another 大字.
            "INSERT INTO 筆属性調査前 (CODE,都道府県,市・郡,町・村,大字,小字,地番,地目,地積,所有者,所有形態,予備１,予備２) VALUES "
            "(1,1,1,1,5,1,'1','01','100',1,1,NULL,NULL),"
            "(2,1,1,1,5,2,'2','02','200',2,2,'有り','有り'),"
            "(3,1,1,1,5,1,'*',NULL,NULL,NULL,NULL,NULL,NULL),"
            "(4,1,1,1,6,1,'10','09','50',7,5,NULL,NULL),"
            "(5,1,1,1,6,2,'11','01','',3,NULL,'',''),"
            "(6,NULL,1,1,5,3,'12','02','1.5',2,1,NULL,NULL),"
            "(9,1,1,1,5,1,'1-2','01','3',99,2,NULL,NULL);");
        const QStringList expected = fillWith(LookUpFill);
        QCOMPARE(expected.size(), 7);
        QVERIFY(expected[0].contains("小字名=QString:上 ") && expected[1].contains("地目名=QString:畑 "));
        QVERIFY(expected[3].contains("地目名=<null>") && expected[5].contains("小字名=<null>"));
        QCOMPARE(fillWith(parcels::調査前Tmp書込み()), expected);
    }

    void noMasterIsLookedUpOncePerParcel() {
        fixture::StartedDb db;
        QString plan;
        for (const auto& r : MainConnection.query("EXPLAIN QUERY PLAN " + parcels::調査前Tmp書込み()))
            plan += r.value(3).toString() + "\n";
        QVERIFY2(!plan.contains("CORRELATED"), qPrintable(plan));
        // Nor is the list of first rows walked per parcel as an index term.
        QVERIFY2(!plan.contains("rowid=?"), qPrintable(plan));
    }

    void theConnectionKeepsAPageCacheForAWholeSurveyArea() {
        fixture::StartedDb db;
        QCOMPARE(MainConnection.scalar("PRAGMA cache_size").toLongLong(), -64000LL);
    }
};

QTEST_GUILESS_MAIN(TestWorkingCopyFill)
#include "test_workingcopyfill.moc"
