// The before-survey parcel list: its grid, its resize rule and its print.
#include <QHeaderView>
#include <QtTest>

#include "parcels/ParcelListReport.h"
#include "parcels/ParcelListWindow.h"
#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "support/Fixture.h"

using report::Document;

namespace {

// Fills the parcel table, loads the list window and compares its grid with the document that its
// print button sends to the preview. The grid takes a snapshot when the window loads, while each
// print reads the table again, so the two can differ. The preview is replaced by a function that
// does nothing, and print() picks the document out of the logged call. Further tests cover page
// breaks, an empty table, resizing and closing.
const QString LongRights =
    QStringLiteral("抵当権設定 平成十二年四月一日受付第一二三四号 債権額金五百万円 "
                   "利息年三・五パーセント 損害金年十四パーセント 債務者 山田太郎 "
                   "抵当権者 株式会社北辺銀行 共同担保目録（あ）第五六七号");

// The codes match the default codes of addParcel(), and each place name is keyed by the codes of
// the places above it as well. A parcel that uses other codes finds no name.
void addMasters() {
    for (const char* sql : {
             "INSERT INTO 都道府県マスタ (CODE, 都道府県名) VALUES (1, '北辺県')",
             "INSERT INTO 市・郡マスタ (TCD, CODE, 市・郡名) VALUES (1, 2, '南郡')",
             "INSERT INTO 町・村マスタ (TCD, SCD, CODE, 町・村名) VALUES (1, 2, 3, '東町')",
             "INSERT INTO 大字マスタ (TCD, SCD, CCD, CODE, 大字名) VALUES (1, 2, 3, 4, '上野')",
             "INSERT INTO 小字マスタ (TCD, SCD, CCD, OCD, CODE, 小字名) VALUES (1, 2, 3, 4, 5, '宮前')",
             "INSERT INTO 地目マスタ (CODE, 地目名, Nm) VALUES ('01', '田', 1)",
             "INSERT INTO 所有者マスタ (CODE, 名前) VALUES (7, '山田太郎')",
             "INSERT INTO 所有形態マスタ (CODE, 所有形態) VALUES (1, '個人')",
         })
        MainConnection.execute(QString::fromUtf8(sql));
}

// The codes fill the first eight placeholders in column order, 都道府県 to 所有形態, so a caller must pass
// exactly eight; the lot and the co-owner mark follow them. The returned row id serves as the
// parcel's CODE, for example to attach other rights to it.
qint64 addParcel(const QString& lot, const QVariantList& codes = {1, 2, 3, 4, 5, "01", 7, 1},
                 const QVariant& coOwners = QVariant()) {
    MainConnection.execute(
        "INSERT INTO 筆属性調査前 (都道府県, 市・郡, 町・村, 大字, 小字, 地目, 所有者, 所有形態, "
        "地番, 地積, 予備１) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '123.45', ?)",
        codes + QVariantList{lot, coOwners});
    return MainConnection.lastInsertRowId();
}

}  // namespace

class TestHituMAll : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    HituMAll* w = nullptr;

    // Presses the print button and returns the document of the preview it caused. Exactly one new
    // preview must be logged, otherwise an older document could be taken for the new one. It
    // throws because QVERIFY cannot be used in a function that returns a value.
    const Document& print() {
        const int before = ui::seam().previewLog.size();
        w->CmdPri_Click();
        if (ui::seam().previewLog.size() != before + 1) throw std::runtime_error("no preview");
        return previewDocument(ui::seam().previewLog.last());
    }

private slots:
    void initTestCase() { w = &HituMAll::instance(); }
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        // The call is still logged, but no preview window opens to wait for a user.
        ui::seam().preview = [](const ui::PreviewCall&) {};
        db = std::make_unique<fixture::StartedDb>();
    }
    void cleanup() {
        if (w->isLoaded()) w->CmdEnd_Click();
        db.reset();
    }

    // A parcel with every master, a placeholder, a parcel whose codes have
    // no master row and one with a long text of other rights.
    void listsEveryParcelWithItsNames() {
        addMasters();
        addParcel("12-3", {1, 2, 3, 4, 5, "01", 7, 1}, "有り");
        addParcel("*");
        addParcel("99", {8, 8, 8, 8, 8, "77", 88, 9});
        qint64 rights = addParcel("100");
        MainConnection.execute("INSERT INTO その他権利調査前 (CODE, 権利) VALUES (?, ?)",
                               {rights, LongRights});
        // Loaded after the inserts, because rows added later would not show in the grid.
        w->load();
        auto* m = w->DBGrid->model();
        QCOMPARE(m->rowCount(), 4);
        QStringList heads;
        for (int c = 0; c < m->columnCount(); ++c) heads << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(heads, QStringList({"都道府県名", "市・郡名", "町・村名", "大字名", "小字名", "地番",
                                     "地目", "地積", "所有者名", "所有形態", "共有者", "その他の権利"}));
        auto cell = [m](int r, int c) { return m->data(m->index(r, c)).toString(); };
        QCOMPARE(cell(0, 1), QString("南郡"));
        QCOMPARE(cell(0, 10), QString("有り"));
        QCOMPARE(cell(1, 5), QString("*"));
        // A code without a master row must not drop the parcel from the list; the lot 99 still
        // appears, with its names empty.
        QCOMPARE(cell(2, 4), QString());      // no master row: empty name
        QCOMPARE(cell(2, 6), QString());
        QCOMPARE(cell(2, 5), QString("99"));
        QCOMPARE(cell(3, 11), LongRights);
        QCOMPARE(w->DBGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The list is read-only twice over: the view starts no editing and the model does not
        // offer its cells as editable.
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));

        const Document& doc = print();
        QCOMPARE(ui::seam().previewLog.last().owner, static_cast<QWidget*>(w));
        QCOMPARE(ui::seam().previewLog.last().title, QString("筆情報一覧表"));
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.orientation, report::Orientation::Landscape);
        // One Detail for each of the four parcels, between a single group header and footer.
        QCOMPARE(doc.sectionNames(0), QStringList({"PageHeader", "GroupHeader1", "Detail", "Detail",
                                                   "Detail", "Detail", "GroupFooter1", "PageFooter"}));
        QCOMPARE(doc.text(0, "Label1"), QString("筆情報一覧表"));
        QCOMPARE(doc.texts(0, "Field5"), QStringList({"12-3", "*", "99", "100"}));
        // The fields are counted from 0 without 都道府県名, which is not printed, so Field1 is the
        // second printed column, 市・郡名. The empty third entry is the parcel with unknown codes.
        QCOMPARE(doc.texts(0, "Field1"), QStringList({"南郡", "南郡", "", "南郡"}));
        QCOMPARE(doc.texts(0, "Field6"), QStringList({"田", "田", "", "田"}));
        QCOMPARE(doc.texts(0, "Field8"), QStringList({"山田太郎", "山田太郎", "", "山田太郎"}));
        QCOMPARE(doc.texts(0, "Field10"), QStringList({"有り", "", "", ""}));
        QCOMPARE(doc.text(0, "Label3"), QString());   // no imprint by default

        // Without these flags the checks inside the loop would pass unnoticed if the heading or
        // the long text were not printed at all.
        bool sawHeading = false, sawRights = false;
        int greyHeadings = 0;
        for (const report::Primitive& p : doc.primitives(0)) {
            QVERIFY2(p.text != "北辺県", "都道府県名 is not printed");
            if (p.kind != report::PrimitiveKind::Text) continue;
            if (p.style->backColor == QColor(224, 224, 224)) ++greyHeadings;
            if (p.name == "Label13") {
                sawHeading = true;
                QCOMPARE(p.text, QString("その他の権利"));
                QVERIFY(p.style->bold);
            }
            // The field is empty for the three parcels without other rights, so only the long text
            // is measured.
            if (p.name == "Field11" && !p.text.isEmpty()) {
                sawRights = true;
                QCOMPARE(p.style->fontSize, 8.0);
                QCOMPARE(p.width, 3260);
                QVERIFY(p.lines.size() >= 2);   // wrapped
                QVERIFY(p.clipped);             // and cut at the foot of its cell
                // Clipping may cut the text off, but no line may have its baseline at or below the
                // foot of the cell.
                for (const auto& l : p.lines) QVERIFY(l.baseline < p.top + p.height);
            }
        }
        QVERIFY(sawHeading && sawRights);
        // Twelve grid columns less the unprinted 都道府県名 leave eleven grey headings.
        QCOMPARE(greyHeadings, 11);
    }

    // Forty rows at 17 a page give 17, 17 and 6, so the second page starts with lot 18 and the
    // third ends with 40. The group header repeats on each page, while the group footer comes only
    // after the last row.
    void headingsRepeatOnEveryPage() {
        addMasters();
        for (int i = 1; i <= 40; ++i) addParcel(QString::number(i));
        w->load();
        const Document& doc = print();
        QCOMPARE(doc.pageCount(), 3);   // 17 rows a page
        for (int p = 0; p < 3; ++p) {
            QCOMPARE(doc.text(p, "Label1"), QString("筆情報一覧表"));
            QCOMPARE(doc.texts(p, "Label7"), QStringList({"地番"}));
        }
        QCOMPARE(doc.texts(0, "Field5").size(), 17);
        QCOMPARE(doc.texts(1, "Field5").first(), QString("18"));
        QCOMPARE(doc.texts(2, "Field5").last(), QString("40"));
        QVERIFY(!doc.sectionNames(1).contains("GroupFooter1"));
        QVERIFY(doc.sectionNames(2).contains("GroupFooter1"));
        // Every row lies above the page footer.
        for (const report::Primitive& p : doc.primitives(0))
            if (p.section == "Detail") QVERIFY(p.top + p.height <= doc.paperHeight - 72 - 705);
    }

    void printReadsTheRowsAgainAndShowsTheImprint() {
        addMasters();
        addParcel("1");
        w->load();
        QCOMPARE(print().texts(0, "Field5"), QStringList({"1"}));
        addParcel("2");
        MakerImprint = "北辺測量";
        const Document& second = print();
        // Reset before the comparisons, since a failing QCOMPARE leaves the test and the imprint
        // would then show up in later ones.
        MakerImprint.clear();
        QCOMPARE(second.texts(0, "Field5"), QStringList({"1", "2"}));
        QCOMPARE(second.text(0, "Label3"), QString("北辺測量"));
        QCOMPARE(w->DBGrid->model()->rowCount(), 1);   // the grid keeps its snapshot
    }

    // No rows must still give one page with its title, not a document without pages.
    void emptyTableStillOpensThePreview() {
        w->load();
        QCOMPARE(w->DBGrid->model()->rowCount(), 0);
        const Document& doc = print();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.sectionNames(0).count("Detail"), 0);
        QCOMPARE(doc.text(0, "Label1"), QString("筆情報一覧表"));
    }

    void resizeKeepsTheMinimumWidthAndAGridNeverBelowZero() {
        w->load();
        // Sizes are outer sizes in twips. The grid takes the height less 1050, here 3705, and the
        // buttons keep their distance from the right and bottom edges: CmdEnd lies at 14835 - 1745
        // = 13090, CmdPri at 11390 across and 3825 down.
        w->setOuterSizeTwips(14835, 4755);
        QCOMPARE(w->DBGrid->height(), ui::tw(4755 - 1050));
        QCOMPARE(w->DBGrid->width(), w->width());
        QCOMPARE(w->CmdEnd->x(), ui::tw(14835 - 1745));
        QCOMPARE(w->CmdPri->x(), ui::tw(14835 - 3445));
        QCOMPARE(w->CmdPri->y(), ui::tw(4755 - 930));
        // Both limits at once: the width is raised to MinWidth, and the grid height of 900 - 1050
        // = -150 becomes 0.
        w->setOuterSizeTwips(2000, 900);
        QCOMPARE(w->outerWidthTwips(), HituMAll::MinWidth);
        QCOMPARE(w->DBGrid->height(), 0);
        // The button follows the corrected width; worked out from the requested 2000 it would lie
        // at 255.
        QCOMPARE(w->CmdEnd->x(), ui::tw(HituMAll::MinWidth - 1745));
    }

    // Loading opens the source of the list and closing the window must close it too, as the window
    // object itself lives on for the next test.
    void closingReleasesTheList() {
        w->load();
        QVERIFY(w->ParcelListSource.isOpen());
        w->CmdEnd_Click();
        QVERIFY(!w->isLoaded());
        QVERIFY(!w->ParcelListSource.isOpen());
    }
};

QTEST_MAIN(TestHituMAll)
#include "test_parcellistwindow.moc"
