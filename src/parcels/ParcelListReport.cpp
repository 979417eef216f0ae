/*
 * Builds the layout of a ruled table: a group header with title and headings, one detail row per
 * record, and footers. Headings, fields and vertical rules take their positions from ColumnX and
 * their texts from Columns, so changing an edge moves all three together. The constructor does all
 * the work once, and instance() hands out that one layout.
 */
#include "parcels/ParcelListReport.h"

using report::HAlign;
using report::Section;

// Twelve edges bound eleven columns: column i is ColumnX[i + 1] - ColumnX[i] wide, so the first is
// 2268 - 1134 = 1134 and the last 15732 - 12472 = 3260.
const int 筆情報一覧表::ColumnX[12] = {1134, 2268, 3402, 4535, 5669, 6803,
                                       7937, 9071, 10205, 11339, 12472, 15732};

namespace {

// The member column has to match a field name or alias of HituMAll::buildParcelListSql, whose
// statement is printed through this layout.
struct Column {
    const char* label;
    const char* caption;
    const char* field;
    const char* column;
};

// Heading label, its caption, the field below it and the column it prints.
// 都道府県名 is read but not printed.
const Column Columns[11] = {
    {"Label2", "市・郡名", "Field1", "市・郡名"},
    {"Label4", "町・村名", "Field2", "町・村名"},
    {"Label5", "大字名", "Field3", "大字名"},
    {"Label6", "小字名", "Field4", "小字名"},
    {"Label7", "地番", "Field5", "地番"},
    {"Label8", "地目", "Field6", "地目"},
    {"Label9", "地積", "Field7", "地積"},
    {"Label10", "所有者名", "Field8", "所有者名"},
    {"Label11", "所有形態", "Field9", "所有形態"},
    {"Label12", "共有者", "Field10", "予備１"},
    {"Label13", "その他の権利", "Field11", "権利"},
};

}  // namespace

筆情報一覧表::筆情報一覧表() : report::Layout(QStringLiteral("筆情報一覧表")) {
    orientation = report::Orientation::Landscape;
    printWidth = 16125;
    defaultStyle.fontName = QStringLiteral("ＭＳ Ｐ明朝");
    addDataControl();

    const int Left = ColumnX[0], Right = ColumnX[11];
    pageHeader(0);
    Group g = addGroup(QStringLiteral("GroupHeader1"), 1290, QStringLiteral("GroupFooter1"), 0);
    Section& gh = *g.header;
    gh.newPageBefore = true;
    // The headings sit in the group header, not in the empty page header, so this flag is what
    // brings them back on later pages.
    gh.repeatOnEveryPage = true;
    Section& d = detail(570);
    Section& gf = *g.footer;
    Section& pf = pageFooter(705);

    gh.label(QStringLiteral("Label1"), 1134, 567, 1842, 283, QStringLiteral("筆情報一覧表"))
        .size(11.5);
    for (int i = 0; i < 11; ++i) {
        const Column& c = Columns[i];
        const int x = ColumnX[i], w = ColumnX[i + 1] - x;
        gh.label(QString::fromUtf8(c.label), x, 850, w, 426, QString::fromUtf8(c.caption))
            .size(10)
            .bold()
            .back(QColor(224, 224, 224))
            .middle();
        d.field(QString::fromUtf8(c.field), x, 0, w, 567, QString::fromUtf8(c.column))
            .size(i == 10 ? 8 : 9)
            .middle();
    }
    // The rules go after the grey headings so that the headings' background
    // does not cover them.
    gh.line(QStringLiteral("Line2"), Left, 850, Right, 850);
    gh.line(QStringLiteral("Line15"), Left, 1276, Right, 1276);
    const QStringList headerRules = {"Line1", "Line3", "Line4", "Line5", "Line6", "Line7",
                                     "Line8", "Line9", "Line10", "Line11", "Line12", "Line13"};
    // The detail rules are named Line16 to Line27, which leaves Line28 and Line29 for the
    // horizontal ones. The heading names skip Line2, the top rule.
    for (int i = 0; i < 12; ++i) {
        gh.line(headerRules[i], ColumnX[i], 850, ColumnX[i], 1276);
        d.line(QStringLiteral("Line%1").arg(16 + i), ColumnX[i], 0, ColumnX[i], 567);
    }
    // Each row draws just its lower rule; its upper one is the rule of the row above or the
    // heading's Line15.
    d.line(QStringLiteral("Line28"), Left, 567, Right, 567);
    gf.line(QStringLiteral("Line29"), Left, 0, Right, 0);

    makerImprint(pf, QStringLiteral("Label3"), 14457, 0, 1417, 283).middle();
}

筆情報一覧表& 筆情報一覧表::instance() {
    static 筆情報一覧表* layout = new 筆情報一覧表;
    return *layout;
}
