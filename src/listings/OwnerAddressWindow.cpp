/*
 * Makes the landowner address book from a small window: the user picks the owners before or after
 * the survey and types the district's year. The print step copies the owners into a work table,
 * removes neighbouring repeats and numbers the lines, all in one transaction, then previews that
 * table. The era, year and variant are not in the table; they are handed to the layout's labels by
 * name. Window and layout are each built once and used again, so Form_Load resets the inputs at
 * each opening.
 */
#include "listings/OwnerAddressWindow.h"

#include "listings/PrintSelection.h"
#include "platform/ui/TitleBand.h"
#include "platform/ui/Ui.h"
#include "selection/ErrorReport.h"
#include "services/Era.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"

using listings::textOf;
using report::HAlign;
using report::Section;

namespace {
const QString Title = QStringLiteral("土地所有者現住所録印刷");
}

// The six columns must stay in the order of the INSERT column list in printSteps, here and in
// AfterOwnersSql, because they are matched by position. An owner code without a master row is
// dropped by the INNER JOIN, while an owner without a 性別 row stays, with that cell Null. Sorting
// by カナ also brings the rows of one owner together, on which the removal of repeats relies.
const QString CE土地所有者一覧::BeforeOwnersSql = QStringLiteral(
    "SELECT 所有者マスタ.名前, 所有者マスタ.郵便番号, 所有者マスタ.住所, 性別.性別, 所有者マスタ.生年月日, 所有者マスタ.TEL"
    " FROM (調査前所有者 INNER JOIN 所有者マスタ ON 調査前所有者.所有者 = 所有者マスタ.CODE)"
    " LEFT JOIN 性別 ON 所有者マスタ.性別 = 性別.CODE ORDER BY 所有者マスタ.カナ");

const QString CE土地所有者一覧::AfterOwnersSql = QStringLiteral(
    "SELECT 所有者マスタ.名前, 所有者マスタ.郵便番号, 所有者マスタ.住所, 性別.性別, 所有者マスタ.生年月日, 所有者マスタ.TEL"
    " FROM 調査後所有者 INNER JOIN 所有者マスタ ON 調査後所有者.所有者 = 所有者マスタ.CODE"
    " LEFT JOIN 性別 ON 所有者マスタ.性別 = 性別.CODE");

CE土地所有者一覧::CE土地所有者一覧() {
    setWindowTitle(QStringLiteral("土地所有者現住所録"));
    setTwipsSize(4935, 3030);

    Label7 = ui::addTitleBand(this, 495, QStringLiteral("土地所有者現住所録"));
    Picture1 = Label7->parentWidget();

    const QFont font = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true);
    // The texts of the year line share one top and height, so only the text, left edge and width
    // vary.
    auto label = [&](const QString& text, int left, int w) {
        auto* l = new QLabel(text, this);
        l->setFont(font);
        l->setGeometry(ui::tw(left), ui::tw(795), ui::tw(w), ui::tw(300));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    Label1 = label(QStringLiteral("地区名："), 450, 900);
    Label2 = label(QString(), 1500, 500);  // the era, set at every opening
    TbChik = new QLineEdit(this);
    TbChik->setFont(font);
    TbChik->setAlignment(Qt::AlignCenter);
    TbChik->setGeometry(ui::tw(2040), ui::tw(780), ui::tw(690), ui::tw(330));
    Label3 = label(QStringLiteral("年度"), 2850, 600);

    const char* ops[2] = {"調査前", "調査後"};
    for (int i = 0; i < 2; ++i) {
        Op[i] = new QRadioButton(QString::fromUtf8(ops[i]), this);
        Op[i]->setFont(font);
        Op[i]->setGeometry(ui::tw(900 + 1800 * i), ui::tw(1470), ui::tw(1300), ui::tw(300));
    }

    CmdPri = new QPushButton(QStringLiteral("印刷"), this);
    CmdEnd = new QPushButton(QStringLiteral("終了"), this);
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = i ? CmdEnd : CmdPri;
        b->setFont(font);
        // In a Qt dialog an auto-default button answers the Enter key; with this off, Enter in the
        // year box does not start a print.
        b->setAutoDefault(false);
        b->setGeometry(ui::tw(1170 + 1425 * i), ui::tw(2250), ui::tw(1230), ui::tw(435));
    }
    connect(CmdPri, &QPushButton::clicked, this, [this] { CmdPri_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });
}

CE土地所有者一覧& CE土地所有者一覧::instance() {
    static CE土地所有者一覧* f = new CE土地所有者一覧;
    return *f;
}

void CE土地所有者一覧::Form_Load() {
    // Nothing is remembered between openings.
    TbChik->clear();
    // Radio buttons under one parent exclude each other in Qt, so this also clears Op[1].
    Op[0]->setChecked(true);
    // The district's year counts in the era of the day the book is made.
    Label2->setText(EraName(DocumentDay()));
    centreOnScreen();
}

void CE土地所有者一覧::CmdPri_Click() {
    // A database failure gets the program's error box; an open transaction
    // is rolled back, so the book is never left half-written.
    selection::runArmed(this, selection::ErrorSteps{true, true, selection::PrintCancelled}, [this] { printSteps(); });
}

// Has no error handling of its own: a failure leaves through here to runArmed in CmdPri_Click, its
// one caller.
void CE土地所有者一覧::printSteps() {
    ui::setMousePointer(ui::Pointer::Hourglass);
    // Read once, so that the query and the variant printed in the heading come from the same
    // choice.
    const bool before = Op[0]->isChecked();
    // One line per owner: a row that repeats the name and address of the row
    // before is the same owner again. The owners go in in the query's order,
    // the repeats come out and the lines are numbered, all in SQL and in one
    // transaction.
    bool any = false;
    GuardedTransaction([&] {
        MainConnection.execute(QStringLiteral("DELETE * FROM 印刷用土地所有者現住所録"));
        // The count of inserted rows tells whether there are owners at all. The rows go into an
        // emptied table in the query's order, so their rowids rise in that order; the two
        // statements below depend on it.
        any = MainConnection.execute(QStringLiteral("INSERT INTO 印刷用土地所有者現住所録 (名前, 郵便番号, 住所, 性別, 生年月日, TEL) ") +
                                     (before ? BeforeOwnersSql : AfterOwnersSql)) > 0;
        if (!any) return;
        // lag compares each row with its direct neighbour only: of the owners A, A, B, A the
        // second A goes and the last stays. In A, A, A both later rows go, as the comparison is
        // made before anything is deleted. IFNULL lets a Null and an empty text count as equal.
        MainConnection.execute(QStringLiteral(
            "DELETE FROM 印刷用土地所有者現住所録 WHERE rowid IN (SELECT id FROM (SELECT rowid AS id,"
            " IFNULL(名前, '') = IFNULL(lag(名前) OVER w, '') AND IFNULL(住所, '') = IFNULL(lag(住所) OVER w, '') AS again"
            " FROM 印刷用土地所有者現住所録 WINDOW w AS (ORDER BY rowid)) WHERE again)"));
        // Must follow the removal, or the numbers would have gaps: rows left with the rowids 1, 3
        // and 4 get 1, 2 and 3.
        MainConnection.execute(QStringLiteral(
            "UPDATE 印刷用土地所有者現住所録 SET 番号 = k.n FROM (SELECT rowid AS id, row_number() OVER (ORDER BY rowid) AS n"
            " FROM 印刷用土地所有者現住所録) AS k WHERE 印刷用土地所有者現住所録.rowid = k.id"));
    });
    if (!any) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("所有者の情報が登録されていません"), ui::Exclamation, Title);
        return;
    }
    ui::setMousePointer(ui::Pointer::Default);
    // The keys are names of labels in the layout, where Label3 is the era; the window's own Label3
    // is a different control. The year goes over as typed, even when empty.
    ShowReportPreview(CF土地所有者現住所録::instance(), QStringLiteral("印刷用土地所有者現住所録"), this,
                      {{QStringLiteral("LBZG"), before ? QStringLiteral("調査前") : QStringLiteral("調査後")},
                       {QStringLiteral("LbC"), TbChik->text()},
                       {QStringLiteral("Label3"), Label2->text()}});
}

// ---------------------------------------------------------------- the layout

CF土地所有者現住所録::CF土地所有者現住所録() : report::Layout(QStringLiteral("土地所有者現住所録")) {
    orientation = report::Orientation::Landscape;
    printWidth = 16410;
    addDataControl();
    const QString mincho = QStringLiteral("ＭＳ Ｐ明朝");

    Section& ph = pageHeader(3555);
    Section& d = detail(570);
    Section& pf = pageFooter(870);

    // The table's outer edges; the first column must start at Left and the last must end at Right.
    constexpr int Left = 1417, Right = 15591;
    ph.label(QStringLiteral("Label1"), Left, 567, Right - Left, 454,
             QStringLiteral("土　地　所　有　者　現　住　所　録"))
        .font(mincho, 14)
        .align(HAlign::Center)
        .middle();

    int n = 1;
    // The counter is shared by the header and the detail, so no line name occurs twice in the
    // layout.
    auto rule = [&](Section& s, int x1, int y1, int x2, int y2) {
        s.line(QStringLiteral("Line%1").arg(n++), x1, y1, x2, y2);
    };
    // Takes the edges of a cell instead of a width and keeps the text 15 twips off each side: from
    // 1417 to 2835 the label starts at 1432 and is 1388 wide.
    auto text = [&](Section& s, const QString& name, int x1, int y1, int x2, int y2, const QString& t) -> report::Control& {
        return s.label(name, x1 + 15, y1, x2 - x1 - 30, y2 - y1, t).font(mincho, 10).middle();
    };
    // The district box: 地区名 with its year, 常設区 with a cell to write in.
    constexpr int B1 = 1417, B2 = 1871, B3 = 2325, BL = Left, BM = 2835, BR = 7087;
    text(ph, QStringLiteral("Label2"), BL, B1, BM, B2, QStringLiteral("地区名"));
    text(ph, QStringLiteral("Label3"), BM, B1, BM + 600, B2, QString());  // the era
    text(ph, QStringLiteral("LbC"), BM + 600, B1, BM + 1400, B2, QString()).align(HAlign::Center);
    text(ph, QStringLiteral("Label4"), BM + 1400, B1, BM + 2100, B2, QStringLiteral("年度"));
    text(ph, QStringLiteral("Label5"), BL, B2, BM, B3, QStringLiteral("常設区"));
    for (int y : {B1, B2, B3}) rule(ph, BL, y, BR, y);
    for (int x : {BL, BM, BR}) rule(ph, x, B1, x, B3);

    // The variant above the right end of the column heads.
    ph.label(QStringLiteral("LBZG"), 13606, 2551, 1985, 340).align(HAlign::Right).middle();

    struct Column {
        const char* head;
        const char* field;
        const char* column;
        int x1, x2;
        double size;
        bool number;   // a number or a code: one line, set smaller when too wide
    };
    // The columns must join without gaps, each x1 equal to the x2 before it, because only left
    // edges are ruled in the loop below. 摘要 and 備考 are not among the columns the print step fills.
    const Column columns[] = {
        {"頁", "Field1", "番号", 1417, 1984, 0, true},           {"所有者氏名", "Field2", "名前", 1984, 3969, 10, false},
        {"〒", "Field3", "郵便番号", 3969, 5102, 10, true},      {"所有者住所", "Field4", "住所", 5102, 9071, 9, false},
        {"性別", "Field5", "性別", 9071, 9638, 10, false},       {"生年月日", "Field6", "生年月日", 9638, 11339, 9, false},
        {"電話番号", "Field7", "TEL", 11339, 12756, 10, true},   {"摘要", "Field8", "摘要", 12756, 14457, 9, false},
        {"備考", "Field9", "備考", 14457, 15591, 9, false},
    };
    constexpr int H1 = 2948, H2 = 3555;
    // Goes on from Label5 of the district box: the nine heads become Label6 to Label14, and the
    // footer starts at Label15. A further column would need the footer's labels renumbered.
    int k = 6;
    for (const Column& c : columns) {
        text(ph, QStringLiteral("Label%1").arg(k++), c.x1, H1, c.x2, H2, QString::fromUtf8(c.head));
        report::Control& f =
            d.field(QString::fromUtf8(c.field), c.x1 + 60, 0, c.x2 - c.x1 - 120, 570, QString::fromUtf8(c.column))
                .shrinkToFit(c.number)
                .middle();
        // The line number keeps the layout's own font.
        if (c.size > 0) f.font(mincho, c.size);
        rule(ph, c.x1, H1, c.x1, H2);
        rule(d, c.x1, 0, c.x1, 570);
    }
    // Closes the right side, which the loop leaves open.
    rule(ph, Right, H1, Right, H2);
    rule(d, Right, 0, Right, 570);
    rule(ph, Left, H1, Right, H1);
    rule(ph, Left, H2, Right, H2);
    // A line rules only its foot; the top of the first line on a page is the header's rule at H2.
    rule(d, Left, 570, Right, 570);

    // Page number, slash and page count abut at 8200 and 8500. The number is set to the right and
    // the count to the left, so both stay close to the slash however many digits they have.
    pf.pageNumber(QStringLiteral("Field10"), 7200, 283, 1000, 300).font(mincho, 10).align(HAlign::Right).middle();
    pf.label(QStringLiteral("Label15"), 8200, 283, 300, 300, QStringLiteral("/")).font(mincho, 12).align(HAlign::Center).middle();
    pf.pageCount(QStringLiteral("Field11"), 8500, 283, 1000, 300).font(mincho, 10).middle();
    makerImprint(pf, QStringLiteral("Label16"), 14174, 283, 1417, 300).font(mincho, 9).align(HAlign::Right).middle();
}

CF土地所有者現住所録& CF土地所有者現住所録::instance() {
    static CF土地所有者現住所録* layout = new CF土地所有者現住所録;
    return *layout;
}
