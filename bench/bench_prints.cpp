// Runs every print and the before-survey editor on synthetic survey areas of
// 1,000, 10,000 and 100,000 parcels and prints, for each, the time of the
// fill (button to layout) and of the layout (layout to preview), the pages,
// the peak memory and the growth of each figure from 10,000 to 100,000.
//
//   make bench                 configures, builds and runs it (the one command)
//   cmake --build build --target bench     the same in a configured build tree
//
//   bench_prints [--sizes 1000,10000,100000] [--only NAME,...] [--keep DIR] [--repeat 3]
//
// Each step is timed --repeat times (each in a process of its own) and the
// best figures are kept, then traced once.
//
// The copies the steps run on go to the temporary folder: with
// TMPDIR=/dev/shm the disk's syncs (and whatever else is writing to the
// disk) stay out of the figures. --keep DIR keeps the made databases.
//
// Each print runs in a process of its own on a fresh copy of the size's
// database, so that its peak memory is its own. A second run of it traces
// every SQL statement; the same statements, with their bound values, are
// then replayed on the bare sqlite3 C API on a copy taken before the print:
// the columns "sql" give that time and "×sql" how much longer the program
// took for the same statements. Statements whose plan
// scans a whole table inside a correlated subquery or on the inner side of a
// join loop are listed after the table ("plans").
//
// It is a program to run, not a test: nothing here passes or fails on time.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

#include "app/MainF.h"
#include "PeakMemory.h"
#include "app/StartUp.h"
#include "documents/RegisterCoverWindow.h"
#include "documents/SheetCoverWindow.h"
#include "documents/SurveySheetPrint.h"
#include "documents/SurveySignPrint.h"
#include "listings/CoOwnerList.h"
#include "listings/OtherRights.h"
#include "listings/OwnerAddressWindow.h"
#include "listings/OwnerLedger.h"
#include "listings/Register.h"
#include "parcels/Mstedit2.h"
#include "platform/db/Database.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/Ui.h"
#include "services/Module1.h"
#include "services/ReportLaunch.h"
#include "witness/AreaLettersWindow.h"

namespace {

// ---------------------------------------------------------------- data

QString findSchemaFolder() {
    const QString exe = QCoreApplication::applicationDirPath();
    for (const QString& p : {exe + "/../data", exe + "/data", QDir::currentPath() + "/data"})
        if (QFileInfo::exists(p + "/kolvane.sql")) return QFileInfo(p).canonicalFilePath();
    return QString();
}

bool runScript(sqlite3* h, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    char* err = nullptr;
    const bool ok = sqlite3_exec(h, f.readAll().constData(), nullptr, nullptr, &err) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s: %s\n", qPrintable(file), err);
    sqlite3_free(err);
    return ok;
}

// One prepared insert, bound and stepped per row.
struct Insert {
    Insert(sqlite3* h, const char* sql) : h(h) { sqlite3_prepare_v2(h, sql, -1, &s, nullptr); }
    ~Insert() { sqlite3_finalize(s); }
    void operator()(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            if (v.isNull()) sqlite3_bind_null(s, i + 1);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(s, i + 1, v.toLongLong());
            else {
                const QByteArray b = v.toString().toUtf8();
                sqlite3_bind_text(s, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(s) != SQLITE_DONE) std::fprintf(stderr, "insert: %s\n", sqlite3_errmsg(h));
        sqlite3_reset(s);
    }
    sqlite3* h;
    sqlite3_stmt* s = nullptr;
};

// The delivered database with one town of 10 大字 × 10 小字 and n parcels
// spread evenly over them, each with one after parcel; co-owners on every
// tenth parcel, other rights on every twentieth; one owner per four parcels.
bool makeDatabase(const QString& path, int n, const QString& schemaFolder) {
    QFile::remove(path);
    sqlite3* h = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &h) != SQLITE_OK) return false;
    QStringList scripts = QDir(schemaFolder).entryList({"*.sql"}, QDir::Files, QDir::Name);
    scripts.removeAll("kolvane.sql");
    scripts.prepend("kolvane.sql");
    for (const QString& s : scripts)
        if (!runScript(h, schemaFolder + "/" + s)) return false;
    // The start-up creates the rights table; the data needs it now.
    sqlite3_exec(h, "CREATE TABLE その他権利調査前 (CODE INTEGER, 権利 TEXT); BEGIN", nullptr, nullptr, nullptr);

    const QStringList oaza = {"上野", "下野", "宮前", "川原", "北山", "南原", "東台", "西谷", "中島", "新田"};
    const QStringList koaza = {"一丁田", "大門", "堂ノ前", "寺下", "柳原", "松ノ木", "池尻", "沢口", "石原", "高畑"};
    const QStringList families = {"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村", "小林", "加藤"};
    const QStringList given = {"太郎", "花子", "一郎", "和子", "健二", "幸子", "正雄", "美智子"};
    const QStringList kinds = {"田", "畑", "宅地", "山林", "原野", "雑種地", "公衆用道路"};
    {
        Insert(h, "INSERT INTO 都道府県マスタ VALUES (1, '北辺県')")({});
        Insert(h, "INSERT INTO 市・郡マスタ (TCD, CODE, 市・郡名) VALUES (1, 1, '南郡')")({});
        Insert(h, "INSERT INTO 町・村マスタ (TCD, SCD, CODE, 町・村名) VALUES (1, 1, 1, '東町')")({});
        Insert o(h, "INSERT INTO 大字マスタ (TCD, SCD, CCD, CODE, 大字名) VALUES (1, 1, 1, ?, ?)");
        Insert k(h, "INSERT INTO 小字マスタ (TCD, SCD, CCD, OCD, CODE, 小字名) VALUES (1, 1, 1, ?, ?, ?)");
        for (int a = 0; a < 10; ++a) {
            o({a + 1, oaza[a]});
            for (int b = 0; b < 10; ++b) k({a + 1, b + 1, koaza[b]});
        }
        Insert c(h, "INSERT INTO 地目マスタ (CODE, 地目名, Nm) VALUES (?, ?, ?)");
        for (int i = 0; i < kinds.size(); ++i) c({QString("%1").arg(i + 1, 2, 10, QChar('0')), kinds[i], i + 1});
        Insert(h, "INSERT INTO 所有形態マスタ (CODE, 所有形態) VALUES (1, '個人'), (2, '共有')")({});
        Insert(h, "INSERT INTO 変更理由マスタ (CODE, 変更理由) VALUES (1, '分筆'), (2, '地目変更'), (3, '地積更正')")({});
    }
    const int owners = std::max(80, n / 4);
    {
        Insert o(h, "INSERT INTO 所有者マスタ (CODE, 名前, カナ, 郵便番号, 住所, 性別, 生年月日, TEL) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 1; i <= owners; ++i)
            o({i, families[i % 10] + given[i % 8] + QString::number(i), QString("ｶﾅ%1").arg(i, 6, 10, QChar('0')),
               QString("100-%1").arg(i % 10000, 4, 10, QChar('0')),
               QString("北辺県南郡東町%1丁目%2番地").arg(i % 30 + 1).arg(i % 97 + 1), i % 2 + 1,
               QString("S%1.%2.%3").arg(i % 60 + 1).arg(i % 12 + 1).arg(i % 28 + 1), QString("01-%1").arg(i)});
    }
    Insert before(h, "INSERT INTO 筆属性調査前 (CODE, 都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地目, 地積, 所有者, "
                     "所有形態, 予備１, 予備２) VALUES (?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert after(h, "INSERT INTO 筆属性調査後 (CODE, 都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地目, 地積, 所有者, "
                    "所有形態, 後筆数, 変更理由, 原因, 地図番号) VALUES (?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)");
    Insert co(h, "INSERT INTO 共有者調査前 (CODE, 共有者CD, 共有者名, 持分分子, 持分分母, 備考) VALUES (?, ?, ?, 1, 3, ?)");
    Insert right(h, "INSERT INTO その他権利調査前 (CODE, 権利) VALUES (?, ?)");
    const int perKoaza = std::max(1, n / 100);
    for (int i = 1; i <= n; ++i) {
        const int place = std::min(99, (i - 1) / perKoaza);
        const int o = place / 10 + 1, k = place % 10 + 1;
        const int j = (i - 1) % perKoaza;
        const QString lot = QString::number(j / 2 + 1) + (j % 2 ? QStringLiteral("-1") : QString());
        const int owner = (i - 1) % owners + 1;
        const bool shared = i % 10 == 0, rights = i % 20 == 7;
        const QString kind = QString("%1").arg(i % 7 + 1, 2, 10, QChar('0'));
        const QString area = QString("%1.%2").arg(i % 3000 + 10).arg(i % 100, 2, 10, QChar('0'));
        before({i, o, k, lot, kind, area, owner, shared ? 2 : 1, shared ? QVariant("有り") : QVariant(),
                rights ? QVariant("有り") : QVariant()});
        const int reason = i % 3 + 1;
        after({i, o, k, lot, reason == 2 ? QString("%1").arg((i + 1) % 7 + 1, 2, 10, QChar('0')) : kind,
               reason == 3 ? QString("%1.50").arg(i % 3000 + 11) : area, owner, shared ? 2 : 1, reason,
               reason == 1 ? QString() : QString("令和2年4月%1日%2").arg(i % 28 + 1).arg(reason == 2 ? "地目変更" : "地積更正"),
               QString("M-%1").arg(place + 1)});
        if (shared)
            for (int c = 1; c <= 2; ++c) {
                const int cd = (owner + c * 7) % owners + 1;
                co({i, cd, families[cd % 10] + given[cd % 8] + QString::number(cd), c == 1 ? QVariant("持分登記済") : QVariant()});
            }
        if (rights)
            right({i, QString("抵当権設定 平成十二年四月一日受付第%1号 債権額金五百万円 抵当権者 株式会社北辺銀行").arg(i)});
    }
    const bool ok = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

// ---------------------------------------------------------------- one print

// The statements of a run, in order, with their bound values, and the
// distinct statement texts for the plan check.
struct Trace {
    int phase = 0;  // 0 fill, 1 layout
    QVector<QByteArray> statements[2];
    QSet<QByteArray> texts;
};

int traced(unsigned type, void* ctx, void* p, void*) {
    if (type != SQLITE_TRACE_STMT) return 0;
    auto* t = static_cast<Trace*>(ctx);
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    const char* raw = sqlite3_sql(stmt);
    if (!raw || raw[0] == '-') return 0;   // a trigger's sub-program
    char* expanded = sqlite3_expanded_sql(stmt);
    t->statements[t->phase].append(QByteArray(expanded ? expanded : raw));
    sqlite3_free(expanded);
    t->texts.insert(QByteArray(raw));
    return 0;
}

// Replays statements on a bare connection, reading every column of every
// row as the program does; returns the milliseconds.
double replay(sqlite3* h, const QVector<QByteArray>& statements) {
    QElapsedTimer t;
    t.start();
    for (const QByteArray& sql : statements) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), sql.size(), &s, nullptr) != SQLITE_OK || !s) {
            sqlite3_finalize(s);
            continue;
        }
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < n; ++i)
                if (sqlite3_column_type(s, i) == SQLITE_TEXT) sqlite3_column_text(s, i);
        sqlite3_finalize(s);
    }
    return t.nsecsElapsed() / 1e6;
}

// The plans of the traced statements that scan a whole table where it is
// read once per row of something else.
QStringList badPlans(sqlite3* h, const QSet<QByteArray>& texts) {
    QStringList out;
    for (const QByteArray& sql : texts) {
        if (!sql.trimmed().toUpper().startsWith("SELECT") && !sql.trimmed().toUpper().startsWith("INSERT") &&
            !sql.trimmed().toUpper().startsWith("UPDATE") && !sql.trimmed().toUpper().startsWith("DELETE"))
            continue;
        sqlite3_stmt* s = nullptr;
        const QByteArray eqp = "EXPLAIN QUERY PLAN " + sql;
        if (sqlite3_prepare_v2(h, eqp.constData(), eqp.size(), &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            continue;
        }
        struct Node {
            int parent;
            QString detail;
        };
        QMap<int, Node> nodes;
        while (sqlite3_step(s) == SQLITE_ROW)
            nodes.insert(sqlite3_column_int(s, 0),
                         {sqlite3_column_int(s, 1), QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)))});
        sqlite3_finalize(s);
        QStringList why;
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
            const QString& d = it->detail;
            const bool scan = d.startsWith("SCAN ") && !d.startsWith("SCAN CONSTANT");
            if (d.contains("AUTOMATIC")) why << d;
            if (!scan) continue;
            bool inner = false;
            for (auto sib = nodes.cbegin(); sib != it; ++sib)
                if (sib->parent == it->parent && (sib->detail.startsWith("SCAN ") || sib->detail.startsWith("SEARCH ")))
                    inner = true;
            for (int p = it->parent; p != 0 && nodes.contains(p); p = nodes[p].parent)
                if (nodes[p].detail.contains("CORRELATED")) inner = true;
            if (inner) why << d;
        }
        if (!why.isEmpty()) out << why.join("; ") + "  <=  " + QString::fromUtf8(sql).simplified().left(160);
    }
    return out;
}

using Step = std::function<void()>;

// The prints and the editor's two steps, by name. Each runs the real step
// over the whole town, every 小字 chosen.
QMap<QString, Step> steps() {
    static const listings::AreaCodes la{1, 1, 1};
    static const documents::AreaCodes da{1, 1, 1};
    static listings::KoazaPicks lp;
    static QVector<documents::KoazaChoice> dp;
    if (lp.isEmpty())
        for (int o = 1; o <= 10; ++o)
            for (int k = 1; k <= 10; ++k) {
                lp.append({o, k});
                dp.append({o, k});
            }
    QMap<QString, Step> m;
    m["01 register 字順"] = [] { listings::PrintRegister(la, lp, 0, nullptr); };
    m["02 register 異動理由毎"] = [] { listings::PrintRegister(la, lp, 1, nullptr); };
    m["03 co-owner list"] = [] { listings::PrintCoOwnerList(la, lp, nullptr); };
    m["04 per-landowner"] = [] { listings::PrintOwnerLedger(la, lp, nullptr); };
    m["05 other rights"] = [] { listings::PrintOtherRights(la, lp, nullptr); };
    m["06 address book"] = [] {
        auto& w = CE土地所有者一覧::instance();
        w.load();
        w.CmdPri_Click();
    };
    m["07 sheets on-site"] = [] { documents::PrintSurveySheets(documents::SheetVariant::OnSite, da, dp, nullptr); };
    m["08 sheets data-output"] = [] {
        documents::PrintSurveySheets(documents::SheetVariant::DataOutput, da, dp, nullptr);
    };
    m["09 sheets owner's wish"] = [] {
        documents::PrintSurveySheets(documents::SheetVariant::OwnersWish, da, dp, nullptr);
    };
    m["10 signs"] = [] { documents::PrintSurveySigns(da, dp, nullptr); };
    m["11 cover of sheets"] = [] {
        auto& w = CE地籍調査票綴::instance();
        w.load();
        w.CmdPri_Click();
    };
    m["12 cover of register"] = [] {
        auto& w = CE地籍簿表紙::instance();
        w.load();
        w.CmdPri_Click();
    };
    m["13 witness by area"] = [] {
        auto& w = CE地域単位現地立会依頼書::instance();
        w.load();
        w.ChO->setChecked(true);
        w.ChO_Click();
        if (w.CbTeiKei->ListIndex() < 0) w.CbTeiKei->setListIndex(0);
        w.CmdPri_Click();
    };
    m["14 editor opening"] = [] { Mstedit2::instance().OpenL(QStringLiteral("Z")); };
    // The closing writes the working copy back; the bench opens the editor
    // untimed first (see runOne).
    m["15 editor closing"] = [] { Mstedit2::instance().CmdEnd_Click(); };
    return m;
}

// One step on a copy of `db`. Timed, it prints the figures ("R"); traced,
// it records the statements, replays them on the bare C API and prints
// that time ("S") and the plans found wanting ("P"). The two are separate
// runs, so that the tracing costs nothing in the figures.
int runOne(const QString& db, const QString& name, bool traceIt) {
    QTemporaryDir dir;
    const QString work = dir.filePath("work.db"), base = dir.filePath("replay.db");
    if (!QFile::copy(db, work)) return 2;
    MainF::instance();
    StartUp(work);
    const auto all = steps();
    if (!all.contains(name)) return 3;
    if (name.contains("editor closing")) all.value("14 editor opening")();
    MainConnection.close();
    if (traceIt) QFile::copy(work, base);   // the state the step starts from
    MainConnection.open(work);
    DbPath = work;

    Trace trace;
    if (traceIt) sqlite3_trace_v2(MainConnection.handle(), SQLITE_TRACE_STMT, traced, &trace);
    QElapsedTimer t;
    double layoutAt = -1, previewAt = -1;
    int pages = -1;
    QStringList said;
    ReportLayoutStarts = [&] {
        layoutAt = t.nsecsElapsed() / 1e6;
        trace.phase = 1;
    };
    ui::seam().preview = [&](const ui::PreviewCall& call) {
        previewAt = t.nsecsElapsed() / 1e6;
        pages = previewDocument(call).pageCount();
    };
    ui::seam().msgBox = [&](const ui::MsgCall& m) {
        said << m.text.simplified();
        return int(ui::OK);
    };
    t.start();
    all.value(name)();
    const double end = t.nsecsElapsed() / 1e6;
    const long peak = peakKb();
    if (traceIt) sqlite3_trace_v2(MainConnection.handle(), 0, nullptr, nullptr);
    MainConnection.close();

    if (!traceIt) {
        const double fill = layoutAt >= 0 ? layoutAt : end;
        const double layout = layoutAt >= 0 && previewAt >= 0 ? previewAt - layoutAt : 0;
        // R|name|fill|layout|pages|peak MB|messages
        std::printf("R|%s|%.1f|%.1f|%d|%.1f|%s\n", qPrintable(name), fill, layout, pages, peak / 1024.0,
                    qPrintable(said.join(" / ")));
        std::fflush(stdout);
        return 0;
    }
    sqlite3* h = nullptr;
    sqlite3_open_v2(base.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    db::registerFunctions(h);
    sqlite3_exec(h, "PRAGMA cache_size=-64000", nullptr, nullptr, nullptr);
    const double sqlFill = replay(h, trace.statements[0]);
    const double sqlLayout = replay(h, trace.statements[1]);
    const QStringList bad = badPlans(h, trace.texts);
    sqlite3_close(h);
    // S|name|sql fill|sql layout|statements
    std::printf("S|%s|%.1f|%.1f|%d\n", qPrintable(name), sqlFill, sqlLayout,
                int(trace.statements[0].size() + trace.statements[1].size()));
    for (const QString& b : bad) std::printf("P|%s|%s\n", qPrintable(name), qPrintable(b));
    std::fflush(stdout);
    return 0;
}

// ---------------------------------------------------------------- the table

struct Figures {
    double fill = 0, layout = 0, pages = 0, peak = 0, sqlFill = 0, sqlLayout = 0;
    QString messages;
};

QString growth(double small, double large) {
    if (small <= 0) return large <= 0 ? QStringLiteral("-") : QStringLiteral("∞");
    return QString::number(large / small, 'f', 1) + QStringLiteral("×");
}

QString ratio(double program, double bare) {
    if (bare < 1) return QStringLiteral("-");
    return QString::number(program / bare, 'f', 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const QString& n) {
        const int i = args.indexOf(n);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    if (!option("--db").isEmpty())
        return runOne(option("--db"), option("--step"), args.contains("--trace"));

    const QString schema = findSchemaFolder();
    if (schema.isEmpty()) {
        std::fprintf(stderr, "data/kolvane.sql not found: run from the source tree or the build folder\n");
        return 2;
    }
    QList<int> sizes;
    for (const QString& s : (option("--sizes").isEmpty() ? QStringLiteral("1000,10000,100000") : option("--sizes"))
                                .split(',', Qt::SkipEmptyParts))
        sizes << s.toInt();
    QStringList names = steps().keys();
    if (!option("--only").isEmpty()) {
        const QStringList only = option("--only").split(',');
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const QString& n) {
                                       return std::none_of(only.begin(), only.end(),
                                                           [&](const QString& o) { return n.contains(o); });
                                   }),
                    names.end());
    }
    const int repeat = std::max(1, option("--repeat").isEmpty() ? 3 : option("--repeat").toInt());
    QTemporaryDir tmp;
    const QString folder = option("--keep").isEmpty() ? tmp.path() : option("--keep");
    QDir().mkpath(folder);

    QMap<QString, QMap<int, Figures>> table;
    QStringList planLines;
    QTextStream out(stdout);
    for (int n : sizes) {
        const QString db = folder + QString("/bench-%1.db").arg(n);
        QElapsedTimer made;
        made.start();
        if (!makeDatabase(db, n, schema)) return 2;
        out << QString("data of %1 parcels made in %2 s\n").arg(n).arg(made.elapsed() / 1000.0, 0, 'f', 1);
        out.flush();
        for (const QString& name : names) {
            bool got = false;
            for (int run = 0; run <= repeat; ++run) {
                const bool traceIt = run == repeat;   // the timed runs first, then the traced one
                QProcess child;
                QStringList a{"--db", db, "--step", name};
                if (traceIt) a << "--trace";
                child.start(app.applicationFilePath(), a);
                child.waitForFinished(-1);
                const QString text = QString::fromUtf8(child.readAllStandardOutput());
                for (const QString& line : text.split('\n')) {
                    const QStringList f = line.split('|');
                    Figures& g = table[name][n];
                    if (f.value(0) == "R" && f.size() >= 7) {
                        // The best of the timed runs: the others met more of
                        // what else the machine was doing.
                        const auto best = [&](double& kept, double now) { kept = got ? std::min(kept, now) : now; };
                        best(g.fill, f[2].toDouble());
                        best(g.layout, f[3].toDouble());
                        best(g.peak, f[5].toDouble());
                        g.pages = f[4].toDouble();
                        g.messages = f[6];
                        got = true;
                    } else if (f.value(0) == "S" && f.size() >= 5) {
                        g.sqlFill = f[2].toDouble();
                        g.sqlLayout = f[3].toDouble();
                    } else if (f.value(0) == "P" && n == sizes.first()) {
                        planLines << f.value(1) + ": " + f.mid(2).join('|');
                    }
                }
                if (child.exitCode() != 0)
                    out << QString("  %1 %2: failed (exit %3) %4\n")
                               .arg(n).arg(name).arg(child.exitCode())
                               .arg(QString::fromUtf8(child.readAllStandardError()).left(300));
            }
            if (got) {
                const Figures& g = table[name][n];
                out << QString("  %1 %2: fill %3 ms, layout %4 ms, %5 pages, %6 MB; the same SQL %7 ms + %8 ms\n")
                           .arg(n, 7).arg(name, -24).arg(g.fill, 0, 'f', 0).arg(g.layout, 0, 'f', 0)
                           .arg(g.pages).arg(g.peak, 0, 'f', 0).arg(g.sqlFill, 0, 'f', 0).arg(g.sqlLayout, 0, 'f', 0);
                out.flush();
            }
        }
    }

    // One row per step and size; the growth from the last but one size to
    // the last (10,000 to 100,000 by default).
    out << "\n| step | parcels | fill ms | layout ms | total ms | pages | peak MB | sql fill ms | ×sql fill | sql layout ms |\n"
           "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const QString& name : names)
        for (int n : sizes) {
            if (!table[name].contains(n)) continue;
            const Figures& g = table[name][n];
            out << QString("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 |\n")
                       .arg(name.mid(3)).arg(n).arg(g.fill, 0, 'f', 0).arg(g.layout, 0, 'f', 0)
                       .arg(g.fill + g.layout, 0, 'f', 0).arg(g.pages).arg(g.peak, 0, 'f', 0)
                       .arg(g.sqlFill, 0, 'f', 0).arg(ratio(g.fill, g.sqlFill)).arg(g.sqlLayout, 0, 'f', 0);
        }
    if (sizes.size() >= 2) {
        const int a = sizes[sizes.size() - 2], b = sizes.last();
        out << QString("\n| step | growth %1→%2: fill | layout | total | pages | peak |\n|---|---|---|---|---|---|\n").arg(a).arg(b);
        for (const QString& name : names) {
            if (!table[name].contains(a) || !table[name].contains(b)) continue;
            const Figures &x = table[name][a], &y = table[name][b];
            out << QString("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                       .arg(name.mid(3), growth(x.fill, y.fill), growth(x.layout, y.layout),
                            growth(x.fill + x.layout, y.fill + y.layout), growth(x.pages, y.pages),
                            growth(x.peak, y.peak));
        }
    }
    QStringList notes;
    for (const QString& name : names)
        for (int n : sizes)
            if (table[name].contains(n) && !table[name][n].messages.isEmpty())
                notes << QString("%1 at %2: %3").arg(name.mid(3)).arg(n).arg(table[name][n].messages);
    if (!notes.isEmpty()) out << "\nmessages shown:\n  " << notes.join("\n  ") << "\n";
    planLines.removeDuplicates();
    out << "\nplans (a whole-table scan per row of something else, or an automatic index):\n";
    if (planLines.isEmpty()) out << "  none\n";
    for (const QString& p : planLines) out << "  " << p << "\n";
    return 0;
}
