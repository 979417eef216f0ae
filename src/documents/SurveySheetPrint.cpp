#include "documents/SurveySheetPrint.h"
#include "platform/db/Values.h"

#include "documents/SurveySheetLayouts.h"
#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"

#include <QHash>
#include <functional>
#include <numeric>
#include <sqlite3.h>
#include <vector>

namespace documents {

QHash<qint64, QString> LocationIndex;
QHash<qint64, QVector<std::pair<QVariant, QVariant>>> CoOwnerShares;
QHash<qint64, QVariant> FirstRights;

namespace {

const QString SheetTitle = QStringLiteral("地籍調査票印刷");

// The default pointer again at every way out of a print, errors included.
struct PointerBack {
    ~PointerBack() { ui::setMousePointer(ui::Pointer::Default); }
};

void warn(const QString& text) {
    ui::setMousePointer(ui::Pointer::Default);
    ui::MsgBox(text, ui::Exclamation, SheetTitle);
}

using db::textOf;

bool isBlank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// The rows of a whole table read once, grouped by their CODE in table order:
// the per-parcel look-ups of a fill narrow this instead of querying per row.
struct RowsByCode {
    RowsByCode(const QString& sql) {
        QStringList cols;
        rows = MainConnection.query(sql, {}, &cols);
        columns = cols;
        const int code = cols.indexOf(QStringLiteral("CODE"));
        for (int i = 0; i < rows.size(); ++i) byCode[rows[i][code].toLongLong()].append(i);
    }
    // The places in `rows` of a CODE's rows; null when it has none.
    const QVector<int>* of(qint64 code) const {
        const auto it = byCode.constFind(code);
        return it == byCode.constEnd() ? nullptr : &*it;
    }
    int col(const char* name) const { return columns.indexOf(QString::fromUtf8(name)); }
    QVector<db::Row> rows;
    QStringList columns;
    QHash<qint64, QVector<int>> byCode;
};

// The 16-bit shares of the sheets are summed in a wider type, so that shares
// whose common denominator leaves the 16-bit range still print exactly.
qint64 checkedMul(qint64 a, qint64 b) {
    qint64 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw db::DbError(6, QStringLiteral("共有持分の計算が桁あふれしました"));
    return r;
}

// Trial division as far as n: the same as dividing by the greatest common
// divisor, which does it without counting up to n.
void reduce(qint64& n, qint64& d) {
    if (n < 2) return;
    const qint64 g = std::gcd(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
}

// A parcel row of 筆属性調査前 listed in 印刷選択List (all six columns
// equal). Each chosen parcel is read once, so that two parcels of one 小字
// that share a 地番 give a sheet each and not two each. The list drives the
// look-up, parcel by parcel of its 小字, as a join of the two would.
const QString IsSelected = QStringLiteral(
    "筆属性調査前.CODE IN (SELECT p.CODE FROM 印刷選択List s INNER JOIN 筆属性調査前 p "
    "ON p.都道府県 = s.都道府県 AND p.市・郡 = s.市・郡 AND p.町・村 = s.町・村 AND p.大字 = s.大字 "
    "AND p.小字 = s.小字 AND p.地番 = s.地番) ");

}  // namespace

QString LocationTextSql(const QString& parcel, const QString& oaza, const QString& koaza) {
    return QStringLiteral("IFNULL(%2.大字名, '') || ' 字 ' || IFNULL(%3.小字名, '') || ' ' || IFNULL(%1.地番, '')")
        .arg(parcel, oaza, koaza);
}

QString OazaKoazaJoinSql(const QString& parcel, const QString& oaza, const QString& koaza) {
    return QStringLiteral(
               "LEFT JOIN 大字マスタ %2 ON %2.TCD = %1.都道府県 AND %2.SCD = %1.市・郡 AND %2.CCD = %1.町・村 "
               "AND %2.CODE = %1.大字 "
               "LEFT JOIN 小字マスタ %3 ON %3.TCD = %1.都道府県 AND %3.SCD = %1.市・郡 AND %3.CCD = %1.町・村 "
               "AND %3.OCD = %1.大字 AND %3.CODE = %1.小字 ")
        .arg(parcel, oaza, koaza);
}

QVector<KoazaChoice> SelectedKoaza(const selection::EntryTable<selection::KoazaEntry>& printEntries) {
    QVector<KoazaChoice> out;
    const int end = printEntries.runEnd();
    for (int i = 1; i < end; ++i)
        if (printEntries[i].Selected == -1) out.append({printEntries[i].OazaCode, printEntries[i].KoazaCode});
    return out;
}

void FillPrintSelectionList(const AreaCodes& area, const QVector<KoazaChoice>& chosen) {
    // The whole list in one transaction: a failure leaves the list of the
    // print before, never a part of this one.
    GuardedTransaction([&] {
        MainConnection.execute(QStringLiteral("DELETE * FROM 印刷選択List"));
        for (const KoazaChoice& k : chosen)
            MainConnection.execute(
                QStringLiteral("INSERT INTO 印刷選択List (都道府県, 市・郡, 町・村, 大字, 小字, 地番) "
                               "SELECT 都道府県, 市・郡, 町・村, 大字, 小字, 地番 FROM 筆属性調査前 "
                               "WHERE 都道府県 = ? AND 市・郡 = ? AND 町・村 = ? AND 大字 = ? AND 小字 = ? "
                               "AND 地番 <> '*' ORDER BY 大字, 小字, 所有者, LotMain(地番), LotBranch(地番)"),
                {area.T, area.S, area.C, k.oaza, k.koaza});
    });
}

QString RemainingShare(const QVector<std::pair<QVariant, QVariant>>& shares) {
    qint64 n = 0, d = 0;
    bool started = false;
    for (const auto& [num, den] : shares) {
        // A row without a denominator is no share at all; an empty numerator counts as 0.
        if (isBlank(den)) continue;
        const qint64 a = isBlank(num) ? 0 : num.toLongLong();
        const qint64 b = den.toLongLong();
        if (!started) {
            n = a;
            d = b;
            started = true;
        } else if (b == d) {
            n += a;
        } else {
            n = checkedMul(b, n) + checkedMul(a, d);
            d = checkedMul(b, d);
            reduce(n, d);
        }
    }
    if (!started) return QString();
    reduce(n, d);
    return QStringLiteral("(%1/%2)").arg(d - n).arg(d);
}

bool FillSurveySheetTable() {
    GuardedTransaction([] {
        MainConnection.execute(QStringLiteral("DELETE * FROM 印刷用地籍調査票"));
        MainConnection.execute(
            QStringLiteral("INSERT INTO 印刷用地籍調査票 (所在地前, 地目前, 地積前, 住所前, 名前前, "
                           "所在地後, 地目後, 地積後, 住所後, 名前後, 共有者数前) SELECT ") +
            LocationTextSql(QStringLiteral("筆属性調査前"), QStringLiteral("o"), QStringLiteral("k")) +
            QStringLiteral(", 地目マスタ.地目名, 筆属性調査前.地積, 所有者マスタ.住所, 所有者マスタ.名前, "
                           "' ', ' ', ' ', ' ', ' ', 筆属性調査前.CODE FROM 筆属性調査前 ") +
            OazaKoazaJoinSql(QStringLiteral("筆属性調査前"), QStringLiteral("o"), QStringLiteral("k")) +
            QStringLiteral("LEFT JOIN 所有者マスタ ON 筆属性調査前.所有者 = 所有者マスタ.CODE "
                           "LEFT JOIN 地目マスタ ON 筆属性調査前.地目 = 地目マスタ.CODE WHERE ") +
            IsSelected +
            QStringLiteral("ORDER BY 筆属性調査前.大字, 筆属性調査前.小字, LotMain(筆属性調査前.地番), "
                           "LotBranch(筆属性調査前.地番)"));
    });

    // The sheets as inserted: each row's parcel CODE, carried in 共有者数前.
    struct Sheet {
        qint64 rowid, code;
    };
    std::vector<Sheet> sheets;
    MainConnection.eachRow(QStringLiteral("SELECT rowid, 共有者数前 FROM 印刷用地籍調査票 ORDER BY rowid"), {},
                           [&](sqlite3_stmt* s) {
                               qint64 code = sqlite3_column_int64(s, 1);
                               if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
                                   const std::string_view t = db::columnUtf8(s, 1).value_or(std::string_view());
                                   code = QByteArray::fromRawData(t.data(), qsizetype(t.size())).toLongLong();
                               }
                               sheets.push_back({sqlite3_column_int64(s, 0), code});
                           });
    if (sheets.empty()) {
        warn(QStringLiteral("印刷する条件が選択されていません"));
        return false;
    }
    GuardedTransaction([&] {
        const RowsByCode coOwners(QStringLiteral("SELECT * FROM 共有者調査前"));
        const RowsByCode rights(QStringLiteral("SELECT * FROM その他権利調査前"));
        const int name = coOwners.col("共有者名"), num = coOwners.col("持分分子"), den = coOwners.col("持分分母");
        const int right = rights.col("権利");
        // Most parcels have neither co-owners nor other rights: one UPDATE
        // blanks the carried codes of all, and only the others are written
        // one by one.
        MainConnection.execute(QStringLiteral("UPDATE 印刷用地籍調査票 SET 共有者数前 = '', 共有者名前 = ''"));
        for (const Sheet& sheet : sheets) {
            const qint64 code = sheet.code;
            const QVector<int>* r = rights.of(code);
            const QVector<int>* owners = coOwners.of(code);
            if (r)
                MainConnection.execute(QStringLiteral("UPDATE 印刷用地籍調査票 SET その他の権利 = ? WHERE rowid = ?"),
                                       {rights.rows[r->first()][right], sheet.rowid});
            if (!owners) continue;
            QString list;
            QVector<std::pair<QVariant, QVariant>> shares;
            for (int i : *owners) {
                const db::Row& o = coOwners.rows[i];
                list += textOf(o[name]) + QStringLiteral(" （") + textOf(o[num]) + QLatin1Char('/') + textOf(o[den]) +
                        QStringLiteral("）　　");
                shares.append({o[num], o[den]});
            }
            MainConnection.execute(
                QStringLiteral("UPDATE 印刷用地籍調査票 SET 共有者数前 = ?, 共有者名前 = ?, 共有割合 = ? WHERE rowid = ?"),
                {QStringLiteral("他 %1名").arg(owners->size()), list, RemainingShare(shares), sheet.rowid});
        }
    });
    return true;
}

qint64 LookUpLocation(const QVariant& carriedCode) {
    bool ok = false;
    const qint64 code = carriedCode.toString().toLongLong(&ok);
    return ok && LocationIndex.contains(code) ? code : 0;
}

bool PrepareDataOutputSheet() {
    const QVariant anyAfter = MainConnection.scalar(
        QStringLiteral("SELECT 筆属性調査後.地番 FROM 筆属性調査前 "
                       "INNER JOIN 筆属性調査後 ON 筆属性調査前.CODE = 筆属性調査後.CODE "
                       "WHERE 筆属性調査後.地番 IS NOT NULL AND ") +
        IsSelected + QStringLiteral("LIMIT 1"));
    if (anyAfter.isNull()) {
        warn(QStringLiteral("調査後のデータが入力されていません"));
        return false;
    }
    GuardedTransaction([] {
        MainConnection.execute(QStringLiteral("DELETE * FROM 印刷用地籍調査票2"));
        MainConnection.execute(
            QStringLiteral("INSERT INTO 印刷用地籍調査票2 (所在地前, 地目前, 地積前, 住所前, 名前前, "
                           "所在地後, 地目後, 地積後, 住所後, 名前後, 共有者数前) SELECT ") +
            LocationTextSql(QStringLiteral("筆属性調査前"), QStringLiteral("o1"), QStringLiteral("k1")) +
            QStringLiteral(", c1.地目名, 筆属性調査前.地積, w1.住所, w1.名前, ") +
            LocationTextSql(QStringLiteral("a"), QStringLiteral("o2"), QStringLiteral("k2")) +
            QStringLiteral(", c2.地目名, a.地積, w2.住所, w2.名前, CAST(筆属性調査前.CODE AS TEXT) "
                           "FROM 筆属性調査前 ") +
            OazaKoazaJoinSql(QStringLiteral("筆属性調査前"), QStringLiteral("o1"), QStringLiteral("k1")) +
            QStringLiteral("LEFT JOIN 所有者マスタ w1 ON w1.CODE = 筆属性調査前.所有者 "
                           "LEFT JOIN 地目マスタ c1 ON c1.CODE = 筆属性調査前.地目 "
                           "LEFT JOIN 筆属性調査後 a ON a.CODE = 筆属性調査前.CODE ") +
            OazaKoazaJoinSql(QStringLiteral("a"), QStringLiteral("o2"), QStringLiteral("k2")) +
            QStringLiteral("LEFT JOIN 所有者マスタ w2 ON w2.CODE = a.所有者 "
                           "LEFT JOIN 地目マスタ c2 ON c2.CODE = a.地目 "
                           "WHERE a.地積 <> '0' AND ") +
            IsSelected + QStringLiteral("ORDER BY 筆属性調査前.地番, a.地番"));
    });
    if (MainConnection.scalar(QStringLiteral("SELECT count(*) FROM 印刷用地籍調査票2")).toLongLong() == 0) {
        warn(QStringLiteral("印刷するデータがありません\n入力されたデータの状態を確認してください"));
        return false;
    }
    // The index holds every chosen parcel, however many, by its CODE.
    LocationIndex.clear();
    MainConnection.eachRow(
        QStringLiteral("SELECT 筆属性調査前.CODE, ") +
            LocationTextSql(QStringLiteral("筆属性調査前"), QStringLiteral("o"), QStringLiteral("k")) +
            QStringLiteral(" FROM 筆属性調査前 ") +
            OazaKoazaJoinSql(QStringLiteral("筆属性調査前"), QStringLiteral("o"), QStringLiteral("k")) +
            QStringLiteral("WHERE ") + IsSelected,
        {}, [](sqlite3_stmt* s) {
            const std::string_view location = db::columnUtf8(s, 1).value_or(std::string_view());
            LocationIndex.insert(sqlite3_column_int64(s, 0),
                                 QString::fromUtf8(location.data(), qsizetype(location.size())));
        });
    CoOwnerShares.clear();
    FirstRights.clear();
    const auto readWhole = [](const QString& sql, const std::function<void(qint64, const db::Row&)>& take) {
        try {
            for (const db::Row& r : MainConnection.query(sql))
                if (!r[0].isNull() && LocationIndex.contains(r[0].toLongLong())) take(r[0].toLongLong(), r);
        } catch (const std::exception&) {
        }
    };
    readWhole(QStringLiteral("SELECT CODE, 持分分子, 持分分母 FROM 共有者調査前 ORDER BY CODE, 共有者CD, rowid"),
              [](qint64 code, const db::Row& r) { CoOwnerShares[code].append({r[1], r[2]}); });
    readWhole(QStringLiteral("SELECT CODE, 権利 FROM その他権利調査前 ORDER BY rowid"),
              [](qint64 code, const db::Row& r) {
                  if (!FirstRights.contains(code)) FirstRights.insert(code, r[1]);
              });
    return true;
}

void PrintSurveySheets(SheetVariant variant, const AreaCodes& area, const QVector<KoazaChoice>& chosen,
                       QWidget* owner) {
    PointerBack pointerBack;
    ui::setMousePointer(ui::Pointer::Hourglass);
    FillPrintSelectionList(area, chosen);
    if (variant == SheetVariant::DataOutput) {
        if (!PrepareDataOutputSheet()) return;
        ui::setMousePointer(ui::Pointer::Default);
        ShowReportPreview(CF地籍調査票_出力::instance(), QStringLiteral("印刷用地籍調査票2"), owner);
        return;
    }
    // The warning of an empty table says there is nothing to print, so no
    // empty preview follows it.
    if (!FillSurveySheetTable()) return;
    ui::setMousePointer(ui::Pointer::Default);
    report::Layout& layout = variant == SheetVariant::OnSite
                                 ? static_cast<report::Layout&>(CF地籍調査票_現地::instance())
                                 : static_cast<report::Layout&>(CF地籍調査票_希望::instance());
    ShowReportPreview(layout, QStringLiteral("SELECT * FROM 印刷用地籍調査票 ORDER BY 所在地前"), owner);
}

}  // namespace documents
