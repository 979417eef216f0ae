#include "documents/SurveySignPrint.h"

#include "documents/LayoutKit.h"
#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"

#include <sqlite3.h>

using report::HAlign;

namespace documents {

namespace {

using db::textOf;

const QString SignTitle = QStringLiteral("一筆地調査標札印刷");

}  // namespace

namespace {

// The message names this many parcels; the rest are counted.
constexpr int NamedBadAreas = 20;

QString badAreaText(const QVector<AreaNotANumber::Parcel>& parcels) {
    QStringList lines{QStringLiteral("地積が数値ではない筆があるため、印刷を中止しました。")};
    for (int i = 0; i < parcels.size() && i < NamedBadAreas; ++i)
        lines << QStringLiteral("小字：%1　地番：%2　地積：「%3」").arg(parcels[i].koaza, parcels[i].lot, parcels[i].area);
    if (parcels.size() > NamedBadAreas) lines << QStringLiteral("ほか %1 筆").arg(parcels.size() - NamedBadAreas);
    lines << QStringLiteral("調査前筆属性入力で地積を直してから印刷してください。");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

AreaNotANumber::AreaNotANumber(const QVector<Parcel>& parcels) : db::DbError(13, badAreaText(parcels)) {}

int FillSurveySignTable(const AreaCodes& area, const QVector<KoazaChoice>& chosen) {
    int count = 0;
    // One transaction for the whole print: a parcel that stops it leaves the
    // signs of the print before as they were, never a part of this one.
    GuardedTransaction([&] {
        MainConnection.execute(QStringLiteral("DELETE * FROM 印刷用一筆地調査標札"));
        // Two signs a page: a left sign waits for its right one, and the
        // pages go in fifty to an INSERT (the last alone when the count is odd).
        constexpr int PagesPerInsert = 50;
        const auto insertPages = [](const QVariantList& values) {
            static const QString one = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            QStringList rows;
            for (int i = 0; i < values.size() / 14; ++i) rows << one;
            MainConnection.execute(QStringLiteral("INSERT INTO 印刷用一筆地調査標札 (字1, 地番1, 地目1, 地積i1, 地積s1, 住所1,"
                                                  " 名前1, 字2, 地番2, 地目2, 地積i2, 地積s2, 住所2, 名前2) VALUES ") +
                                       rows.join(QStringLiteral(", ")),
                                   values);
        };
        static const QString side1 = QStringLiteral(
            "INSERT INTO 印刷用一筆地調査標札 (字1, 地番1, 地目1, 地積i1, 地積s1, 住所1, 名前1) VALUES (?, ?, ?, ?, ?, ?, ?)");
        QVariantList pages;
        QVector<AreaNotANumber::Parcel> badAreas;
        for (const KoazaChoice& k : chosen) {
            // Each sign as printed comes from the query: the place, the area's
            // two parts (the decimals empty for an area that is no number),
            // the address and name without their ASCII blanks (only those: a
            // typed name may rightly hold others); then the
            // area as stored, for the message.
            // The values go back into the INSERT as they were read.
            MainConnection.eachRow(
                QStringLiteral("SELECT IFNULL(大字名, '') || ' 字 ' || IFNULL(小字名, ''), 地番, 地目, AreaInt(地積),"
                               " IFNULL(AreaDec(地積), ''), trim(IFNULL(住所, ''), ' '), trim(IFNULL(所有者名, ''), ' '), 地積"
                               " FROM 一筆地調査標札 WHERE 都道府県 = ? AND 市・郡 = ? AND 町・村 = ? "
                               "AND 大字 = ? AND 小字 = ? AND 地番 <> '*'"),
                {area.T, area.S, area.C, k.oaza, k.koaza}, [&](sqlite3_stmt* s) {
                    // Every parcel to correct is named, so the signs stop filling
                    // at the first but the reading goes on.
                    if (sqlite3_column_bytes(s, 4) == 0) {
                        const auto text = [s](int i) { return QString::fromUtf8(db::columnUtf8(s, i).value_or("")); };
                        badAreas.append({text(0), text(1), text(7)});
                    }
                    if (!badAreas.isEmpty()) return;
                    for (int i = 0; i < 7; ++i) {
                        // The area's whole part prints as a text even when empty.
                        if (i == 3 && sqlite3_column_type(s, 3) == SQLITE_NULL) pages << QVariant(QString());
                        else pages << db::columnToBind(s, i);
                    }
                    if (pages.size() == 14 * PagesPerInsert) {
                        insertPages(pages);
                        pages.clear();
                    }
                    ++count;
                });
        }
        if (!badAreas.isEmpty()) throw AreaNotANumber(badAreas);
        const int whole = int(pages.size()) / 14 * 14;
        if (whole > 0) insertPages(pages.mid(0, whole));
        if (whole < pages.size()) MainConnection.execute(side1, pages.mid(whole));
    });
    return count;
}

void PrintSurveySigns(const AreaCodes& area, const QVector<KoazaChoice>& chosen, QWidget* owner) {
    int signs = 0;
    try {
        signs = FillSurveySignTable(area, chosen);
    } catch (const AreaNotANumber& e) {
        // The user can mend this one: say which parcels, not an error number.
        RollbackIfInTrans();
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(e.description, ui::Exclamation, SignTitle);
        return;
    }
    if (signs == 0) {
        // Only placeholder parcels, or none at all: no blank page to print.
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("印刷するデータがありません\n入力されたデータの状態を確認してください"), ui::Exclamation,
                   SignTitle);
        return;
    }
    ShowReportPreview(CE一筆地調査標札AR::instance(), QStringLiteral("印刷用一筆地調査標札"), owner);
}

}  // namespace documents

namespace {

constexpr int SignWidth = 8265;

// One sign, its left edge at `x0`, its fields ending in `side`.
void drawSign(documents::Kit& k, int x0, const QString& side) {
    constexpr int Top = 250, Bottom = 11300;
    // the outer frame of thick rules; the two signs share the middle one
    k.hline(x0, x0 + SignWidth, Top).weight(3);
    k.hline(x0, x0 + SignWidth, Bottom).weight(3);
    k.vline(x0, Top, Bottom).weight(3);
    k.vline(x0 + SignWidth, Top, Bottom).weight(3);
    k.text(QStringLiteral("一筆地調査標札"), x0, 450, SignWidth, 600).size(18).align(HAlign::Center);

    // the inner frame of broken rules
    const int L = x0 + 500, R = x0 + SignWidth - 500;
    const int C1 = L + 500, C2 = C1 + 1300;  // vertical caption | row caption | field
    constexpr int RowH = 700, T = 1250;
    const auto dashedH = [&](int xa, int xb, int y) { k.hline(xa, xb, y).dashed(); };
    const auto dashedV = [&](int x, int ya, int yb) { k.vline(x, ya, yb).dashed(); };
    const int B = T + 8 * RowH + 1900;
    dashedH(L, R, T);
    dashedH(L, R, B);
    dashedV(L, T, B);
    dashedV(R, T, B);
    const char* captions[8] = {"所　在", "地　番", "地　目", "地　積", "住　所", "氏　名", "現況地目", "地目変更日"};
    const char* fields[6] = {"字", "地番", "地目", "", "住所", "名前"};
    for (int i = 0; i < 8; ++i) {
        const int y = T + i * RowH;
        if (i > 0) dashedH(i == 4 || i >= 6 ? L : C1, R, y);
        const int cx = i < 6 ? C1 : L;
        k.text(QString::fromUtf8(captions[i]), cx, y, C2 - cx, RowH).size(11.5).align(HAlign::Center);
        const QString fname = QString::fromUtf8(fields[i < 6 ? i : 0]) + side;
        if (i == 3) {  // the area: whole number, a short rule for the point, the decimals
            const int dot = C2 + 3000;
            k.field(QStringLiteral("地積i") + side, QStringLiteral("地積i") + side, C2 + 100, y, dot - C2 - 160, RowH)
                .size(11.5)
                .align(HAlign::Right);
            k.vline(dot, y + RowH - 260, y + RowH - 120);
            k.field(QStringLiteral("地積s") + side, QStringLiteral("地積s") + side, dot + 60, y, 800, RowH).size(11.5);
        } else if (i < 6) {
            k.field(fname, fname, C2 + 100, y, R - C2 - 200, RowH).size(11.5);
        } else {  // left for handwriting
            k.section().field(QStringLiteral("Field手書") + QString::number(i) + side, C2 + 100, y, R - C2 - 200, RowH);
        }
    }
    dashedV(C1, T, T + 6 * RowH);
    dashedV(C2, T, T + 8 * RowH);
    k.spreadVertical(QStringLiteral("土  地  の  表  示"), L, T, C1 - L, 4 * RowH, 11.5);
    k.spreadVertical(QStringLiteral("所有者"), L, T + 4 * RowH + 150, C1 - L, 2 * RowH - 300, 11.5);
    const int wy = T + 8 * RowH;
    dashedH(L, R, wy);
    k.spreadVertical(QStringLiteral("希望・連絡事項"), L, wy + 50, C1 - L, B - wy - 100, 11.5);
    dashedV(C1, wy, B);

    const char* notes[6] = {"注）",
                            "１　鉛筆でハッキリと記入してください。",
                            "２　土地の表示及び所有者欄は、登記簿に記載されている",
                            "とおりに記入して下さい。",
                            "３　雨露を防ぐためにビニール袋に入れて、裏面には、分合筆等",
                            "所有者の希望事項あるいは連絡事項を記入して下さい。"};
    for (int i = 0; i < 6; ++i) {
        const int indent = i == 0 ? 0 : (i == 3 || i == 5) ? 600 : 400;
        k.text(QString::fromUtf8(notes[i]), L + indent, B + 150 + i * 280, R - L - indent, 280).size(10).wrap(false);
    }
}

}  // namespace

CE一筆地調査標札AR::CE一筆地調査標札AR() : report::Layout(QStringLiteral("一筆地調査標札")) {
    orientation = report::Orientation::Landscape;
    printWidth = 16530;
    defaultStyle.fontName = QStringLiteral("ＭＳ Ｐ明朝");
    defaultStyle.fontSize = 11.5;
    addDataControl();
    pageHeader(0);
    report::Section& d = detail(11610);
    pageFooter(0);
    documents::Kit k(d);
    drawSign(k, 0, QStringLiteral("1"));
    drawSign(k, SignWidth, QStringLiteral("2"));
    makerImprint(d, QStringLiteral("LabelImprint"), 16530 - 2400, 11320, 2400, 283).align(HAlign::Right);
}

CE一筆地調査標札AR& CE一筆地調査標札AR::instance() {
    static auto* l = new CE一筆地調査標札AR;
    return *l;
}
