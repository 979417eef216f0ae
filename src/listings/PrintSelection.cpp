/*
 * Carries the choice made in the selection panel into 印刷選択List and builds the SQL fragments with
 * which listings read it back. Insertion order matters, because SelectionOrder turns the list's
 * rowids into a sort key. RepeatedAfterCells works apart from the list: it tells the walk over a
 * work table, row by row, which after-survey cells to blank.
 */
#include "listings/PrintSelection.h"

#include "selection/AreaSelectionPanel.h"
#include "services/Session.h"

namespace listings {

AreaCodes ChosenArea(const selection::AreaSelectionPanel& panel) {
    const selection::ChosenArea a = panel.chosenArea();
    return AreaCodes{a.T, a.S, a.C};
}

KoazaPicks SelectedKoaza(const selection::AreaSelectionPanel& panel) {
    KoazaPicks picks;
    // Entries count from 1, runEnd() is exclusive and only -1 means selected; with nothing
    // selected the result is empty.
    for (int i = 1, end = panel.PrintEntries.runEnd(); i < end; ++i)
        if (panel.PrintEntries[i].Selected == -1)
            picks.append({panel.PrintEntries[i].OazaCode, panel.PrintEntries[i].KoazaCode});
    return picks;
}

void WritePrintSelectionList(const AreaCodes& area, const KoazaPicks& picks, Placeholders placeholders,
                             const QString& orderBy) {
    // One INSERT ... SELECT a 小字: the rows go in in the print's order, which
    // SelectionOrder reads back from their rowids.
    QString sql = QStringLiteral(
        "INSERT INTO 印刷選択List (都道府県, 市・郡, 町・村, 大字, 小字, 地番) "
        "SELECT 都道府県, 市・郡, 町・村, 大字, 小字, 地番 FROM 筆属性調査前"
        " WHERE 都道府県 = ? AND 市・郡 = ? AND 町・村 = ? AND 大字 = ? AND 小字 = ?");
    // IFNULL keeps parcels whose 地番 is Null: a bare Null <> '*' is not true and would drop them.
    if (placeholders == Placeholders::Exclude) sql += QStringLiteral(" AND IFNULL(地番, '') <> '*'");
    sql += QStringLiteral(" ORDER BY ") + orderBy;
    // Runs for empty picks too, which leaves the list empty.
    MainConnection.execute(QStringLiteral("DELETE * FROM 印刷選択List"));
    for (const KoazaPick& p : picks) MainConnection.execute(sql, {area.T, area.S, area.C, p.oaza, p.koaza});
}

void FillPrintSelectionList(const AreaCodes& area, const KoazaPicks& picks, Placeholders placeholders,
                            const QString& orderBy) {
    GuardedTransaction([&] { WritePrintSelectionList(area, picks, placeholders, orderBy); });
}

namespace {
// The rows of 印刷選択List naming the parcel row `a` (all six columns equal).
QString selectedRowsOf(const QString& a) {
    return QStringLiteral(
               "FROM 印刷選択List WHERE 印刷選択List.地番 = %1.地番 AND 印刷選択List.小字 = %1.小字"
               " AND 印刷選択List.大字 = %1.大字 AND 印刷選択List.町・村 = %1.町・村"
               " AND 印刷選択List.市・郡 = %1.市・郡 AND 印刷選択List.都道府県 = %1.都道府県")
        .arg(a);
}
}  // namespace

QString IsSelectedParcel(const QString& a) {
    return QStringLiteral("EXISTS (SELECT 1 ") + selectedRowsOf(a) + QLatin1Char(')');
}

QString SelectionOrder(const QString& a) {
    return QStringLiteral("(SELECT min(印刷選択List.rowid) ") + selectedRowsOf(a) + QLatin1Char(')');
}

QString NumericLotOrder(const QString& column) {
    return QStringLiteral("LotMain(%1), LotBranch(%1)").arg(column);
}

QString AreaIntSql(const QString& c) {
    // '123.45' has its point at position 4, so this yields '123' and AreaDecSql '45'. A Null area
    // stays Null here but gives '' there.
    return QStringLiteral("CASE WHEN instr(%1, '.') > 0 THEN substr(%1, 1, instr(%1, '.') - 1) ELSE %1 END")
        .arg(c);
}

QString AreaDecSql(const QString& c) {
    return QStringLiteral("CASE WHEN instr(%1, '.') > 0 THEN substr(%1, instr(%1, '.') + 1) ELSE '' END").arg(c);
}

RepeatedAfter RepeatedAfterCells(LastAfterParcel& last, const StepText& why, std::string_view location,
                                 std::string_view lot) {
    const std::string_view whyText = why.value_or(std::string_view());
    // Tested first, so a cause holding both phrases counts as merged away. Clearing the remembered
    // parcel lets a later row that names it print in full.
    if (whyText.find("に合筆") != std::string_view::npos) {
        // Merged into another parcel: the after cells are that parcel's.
        last.location.clear();
        last.lot.clear();
        last.cause = whyText;
        return {true, false};
    }
    const auto remember = [&] {
        last.location = location;
        last.lot = lot;
        last.cause = whyText;
    };
    // Such a row prints its after parcel in full even directly below the same parcel, and later
    // rows are compared with it.
    if (whyText.find("を合筆") != std::string_view::npos) {
        remember();
        return {};
    }
    // `last` is left alone here, so later causes are still compared with that of the row printed
    // in full.
    if (lot == last.lot && location == last.location) return {true, SameText(why, last.cause)};
    remember();
    return {};
}

}  // namespace listings
