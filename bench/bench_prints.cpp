// Runs every print and the before-survey editor on synthetic survey areas of
// 1,000, 10,000 and 100,000 parcels and prints, for each, what the user
// waits for: the time from the click to the preview painted (the fill, the
// laying out of the pages with the reading of their rows, and the real
// preview dialog, shown offscreen, until its first page is painted), against
// the same SQL alone on the bare C API; the pages, the memory the open
// preview holds, the peak, and the growth of each figure from the last but
// one size to the last.
//
//   make bench                 configures, builds and runs it (the one command)
//   make bench SIZES=10000     a quicker run on one size (also ONLY=, REPEAT=)
//   cmake --build build --target bench     the same in a configured build tree
//
//   bench_prints [--sizes 1000,10000,100000] [--only NAME,...] [--keep DIR] [--repeat 3]
//   (BENCH_SIZES, BENCH_ONLY and BENCH_REPEAT in the environment do the same)
//
// The copies the steps run on go to the temporary folder: with
// TMPDIR=/dev/shm the disk's syncs (and whatever else is writing to the
// disk) stay out of the figures. --keep DIR keeps the made databases and
// the traces: "bench_prints --replay DIR/trace-100000-04.bin --costs" then
// replays one print again and lists its costliest statements.
//
// Each print runs in a process of its own on a fresh copy of the size's
// database, so that its peak memory is its own; a window is loaded and set
// up before the timing starts, so that only the click is timed. A first,
// traced run records every SQL statement with its bound values; the same
// statements are then replayed on the bare sqlite3 C API on a copy of the
// state the print started from, each distinct text compiled once and kept,
// as the program's connection keeps its compiled statements, the traced
// values bound, every row stepped and every column read. The program and
// the replay each run --repeat times, in turn, and the medians are shown.
// "sql" is the replay of every statement the print ran (the fill, the
// reading of the rows, the layout's event code) and nothing of the
// program's own: "×sql" = total / sql is what the whole print costs over
// its bare SQL, and "layout %" the share of the total the laying out of
// the pages takes. Every statement the print ran, WITH … INSERT included,
// has its plan read: those that scan a whole table inside a correlated
// subquery or on the inner side of a join loop, or build an automatic
// index, are listed after the table ("plans").
//
// It is a program to run, not a test: nothing here passes or fails on time.

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sqlite3.h>

#include "PeakMemory.h"
#include "PreviewWatch.h"
#include "TownPicks.h"
#include "app/MainMenu.h"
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
#include "parcels/BeforeSurveyEditor.h"
#include "platform/db/Database.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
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

// What a step does before the timing starts (a window's loading and the
// choices the user makes in it) and what is timed (the click).
struct Step {
    std::function<void()> prepare;
    std::function<void()> run;
};

// The parts of a print: 0 the fill (the click to the layout's start), 1 the
// laying out of the pages (the reading of their rows and the layout's own
// event code, SQL included), 2 the preview, from its building to its first
// page painted.
enum Phase { Fill = 0, LayOut = 1, Preview = 2 };

// One statement as the program ran it: its text as prepared and the values
// bound to it.
struct Statement {
    int phase = Fill;
    QByteArray sql;
    QVariantList params;
};

QDataStream& operator<<(QDataStream& s, const Statement& st) { return s << st.phase << st.sql << st.params; }
QDataStream& operator>>(QDataStream& s, Statement& st) { return s >> st.phase >> st.sql >> st.params; }

struct Trace {
    int phase = Fill;
    QVector<Statement> statements;
    QSet<QByteArray> texts;
};

// The values bound to `raw`, read back from its expanded text: the engine
// writes each parameter as NULL, a number, a quoted text or x'…' in place of
// its "?". False when the two texts do not line up.
bool boundValues(const QByteArray& raw, const QByteArray& expanded, QVariantList& out) {
    int i = 0, j = 0;
    const int n = raw.size(), m = expanded.size();
    while (i < n) {
        const char c = raw[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            do {
                if (j >= m || expanded[j] != raw[i]) return false;
                ++i, ++j;
            } while (i < n && raw[i] != close);
            if (i >= n || j >= m || expanded[j] != raw[i]) return false;
            ++i, ++j;
            continue;
        }
        if (c != '?') {
            if (j >= m || expanded[j] != c) return false;
            ++i, ++j;
            continue;
        }
        ++i;
        while (i < n && raw[i] >= '0' && raw[i] <= '9') ++i;
        if (j >= m) return false;
        if (expanded.mid(j, 4) == "NULL") {
            out << QVariant();
            j += 4;
        } else if (expanded[j] == '\'') {
            QByteArray text;
            for (++j; j < m; ++j) {
                if (expanded[j] == '\'') {
                    if (j + 1 < m && expanded[j + 1] == '\'') ++j;
                    else break;
                }
                text += expanded[j];
            }
            if (j >= m) return false;
            ++j;
            out << QString::fromUtf8(text);
        } else if ((expanded[j] == 'x' || expanded[j] == 'X') && j + 1 < m && expanded[j + 1] == '\'') {
            const int end = expanded.indexOf('\'', j + 2);
            if (end < 0) return false;
            out << QByteArray::fromHex(expanded.mid(j + 2, end - j - 2));
            j = end + 1;
        } else {
            const int start = j;
            bool real = false;
            while (j < m && (std::isdigit(uchar(expanded[j])) || std::strchr("+-.eE", expanded[j]))) {
                if (std::strchr(".eE", expanded[j])) real = true;
                ++j;
            }
            const QByteArray number = expanded.mid(start, j - start);
            if (number.isEmpty()) return false;
            if (real) out << number.toDouble();
            else out << number.toLongLong();
        }
    }
    return j == m;
}

int traced(unsigned type, void* ctx, void* p, void*) {
    if (type != SQLITE_TRACE_STMT) return 0;
    auto* t = static_cast<Trace*>(ctx);
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    const char* raw = sqlite3_sql(stmt);
    if (!raw || raw[0] == '-') return 0;   // a trigger's sub-program
    char* expanded = sqlite3_expanded_sql(stmt);
    Statement s;
    s.phase = t->phase;
    s.sql = QByteArray(raw);
    if (expanded && !boundValues(s.sql, QByteArray(expanded), s.params)) {
        // Read as a text of its own (compiled once per distinct text).
        s.sql = QByteArray(expanded);
        s.params.clear();
    }
    sqlite3_free(expanded);
    t->statements.append(s);
    t->texts.insert(QByteArray(raw));
    return 0;
}

// Replays the statements of one phase on a bare connection, each distinct
// text compiled once and kept, as the program's connection keeps them, and
// every column of every row read; returns the milliseconds.
struct Replay {
    explicit Replay(sqlite3* h) : h(h) {}
    ~Replay() {
        for (sqlite3_stmt* s : compiled) sqlite3_finalize(s);
    }
    double run(const QVector<Statement>& statements, int phase) {
        QElapsedTimer t;
        t.start();
        double last = 0;
        for (const Statement& st : statements) {
            if (st.phase != phase) continue;
            auto it = compiled.find(st.sql);
            if (it == compiled.end()) {
                sqlite3_stmt* s = nullptr;
                if (sqlite3_prepare_v2(h, st.sql.constData(), st.sql.size(), &s, nullptr) != SQLITE_OK) {
                    sqlite3_finalize(s);
                    s = nullptr;
                    ++failed;
                }
                it = compiled.insert(st.sql, s);
            }
            sqlite3_stmt* s = *it;
            if (!s) continue;
            for (int i = 0; i < st.params.size(); ++i) {
                const QVariant& v = st.params[i];
                if (v.isNull()) sqlite3_bind_null(s, i + 1);
                else if (v.typeId() == QMetaType::LongLong) sqlite3_bind_int64(s, i + 1, v.toLongLong());
                else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(s, i + 1, v.toDouble());
                else if (v.typeId() == QMetaType::QByteArray) {
                    const QByteArray b = v.toByteArray();
                    sqlite3_bind_blob(s, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
                } else {
                    const QByteArray b = v.toString().toUtf8();
                    sqlite3_bind_text(s, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
                }
            }
            const int n = sqlite3_column_count(s);
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW)
                for (int i = 0; i < n; ++i) switch (sqlite3_column_type(s, i)) {
                    case SQLITE_TEXT: sqlite3_column_text(s, i); sqlite3_column_bytes(s, i); break;
                    case SQLITE_BLOB: sqlite3_column_blob(s, i); sqlite3_column_bytes(s, i); break;
                    case SQLITE_INTEGER: sqlite3_column_int64(s, i); break;
                    case SQLITE_FLOAT: sqlite3_column_double(s, i); break;
                    default: break;
                    }
            if (rc != SQLITE_DONE) ++failed;
            if (costs) (*costs)[st.sql] += t.nsecsElapsed() / 1e6 - last;
            last = t.nsecsElapsed() / 1e6;
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
        return t.nsecsElapsed() / 1e6;
    }
    sqlite3* h;
    QHash<QByteArray, sqlite3_stmt*> compiled;
    int failed = 0;
    QHash<QByteArray, double>* costs = nullptr;   // milliseconds per text, when wanted
};

// The plans of the traced statements that scan a whole table where it is
// read once per row of something else.
QStringList badPlans(sqlite3* h, const QSet<QByteArray>& texts) {
    QStringList out;
    for (const QByteArray& sql : texts) {
        // Every statement, WITH … INSERT included; those without a plan
        // (BEGIN, COMMIT) give no rows.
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

// The prints and the editor's two steps, by name. Each runs the real step
// over the whole town, every 小字 chosen; a window is loaded and set up
// before the timing starts, so that only its print is timed.
QMap<QString, Step> steps() {
    using bench::la;
    using bench::da;
    static const listings::KoazaPicks& lp = bench::listingPicks();
    static const QVector<documents::KoazaChoice>& dp = bench::documentPicks();
    const auto none = [] {};
    QMap<QString, Step> m;
    m["01 register 字順"] = {none, [] { listings::PrintRegister(la, lp, 0, nullptr); }};
    m["02 register 異動理由毎"] = {none, [] { listings::PrintRegister(la, lp, 1, nullptr); }};
    m["03 co-owner list"] = {none, [] { listings::PrintCoOwnerList(la, lp, nullptr); }};
    m["04 per-landowner"] = {none, [] { listings::PrintOwnerLedger(la, lp, nullptr); }};
    m["05 other rights"] = {none, [] { listings::PrintOtherRights(la, lp, nullptr); }};
    m["06 address book"] = {[] { CE土地所有者一覧::instance().load(); }, [] { CE土地所有者一覧::instance().CmdPri_Click(); }};
    m["07 sheets on-site"] = {
        none, [] { documents::PrintSurveySheets(documents::SheetVariant::OnSite, da, dp, nullptr); }};
    m["08 sheets data-output"] = {
        none, [] { documents::PrintSurveySheets(documents::SheetVariant::DataOutput, da, dp, nullptr); }};
    m["09 sheets owner's wish"] = {
        none, [] { documents::PrintSurveySheets(documents::SheetVariant::OwnersWish, da, dp, nullptr); }};
    m["10 signs"] = {none, [] { documents::PrintSurveySigns(da, dp, nullptr); }};
    m["11 cover of sheets"] = {[] { CE地籍調査票綴::instance().load(); }, [] { CE地籍調査票綴::instance().CmdPri_Click(); }};
    m["12 cover of register"] = {[] { CE地籍簿表紙::instance().load(); }, [] { CE地籍簿表紙::instance().CmdPri_Click(); }};
    m["13 witness by area"] = {[] {
                                   auto& w = CE地域単位現地立会依頼書::instance();
                                   w.load();
                                   w.ChO->setChecked(true);
                                   w.ChO_Click();
                                   if (w.CbTeiKei->ListIndex() < 0) w.CbTeiKei->setListIndex(0);
                               },
                               [] { CE地域単位現地立会依頼書::instance().CmdPri_Click(); }};
    m["14 editor opening"] = {none, [] { Mstedit2::instance().OpenL(QStringLiteral("Z")); }};
    // The closing writes the working copy back.
    m["15 editor closing"] = {[] { Mstedit2::instance().OpenL(QStringLiteral("Z")); },
                              [] { Mstedit2::instance().CmdEnd_Click(); }};
    return m;
}

// A copy of the size's database, started and the step prepared on it,
// then opened afresh so that no statement is compiled before the timing.
// The state the step starts from goes to `startState` when given.
bool startStep(const QString& db, const QString& work, const Step& step, const QString& startState) {
    if (!QFile::copy(db, work)) return false;
    MainF::instance();
    StartUp(work);
    step.prepare();
    MainConnection.close();
    if (!startState.isEmpty() && (QFile::remove(startState), !QFile::copy(work, startState))) return false;
    MainConnection.open(work);
    DbPath = work;
    return true;
}

// One timed run of a step on a copy of `db` ("R"); with `traceFile`, a
// traced run instead, which keeps the statements and the state the step
// started from for the replays, and lists the plans found wanting ("P").
// Tracing costs time, so a traced run gives no figures.
int runOne(const QString& db, const QString& name, const QString& traceFile) {
    const auto all = steps();
    if (!all.contains(name)) return 3;
    QTemporaryDir dir;
    const bool traceIt = !traceFile.isEmpty();
    if (!startStep(db, dir.filePath("work.db"), all.value(name), traceIt ? traceFile + ".db" : QString())) return 2;

    Trace trace;
    if (traceIt) sqlite3_trace_v2(MainConnection.handle(), SQLITE_TRACE_STMT, traced, &trace);
    QElapsedTimer t;
    double layoutAt = -1, laidOutAt = -1, paintedAt = -1;
    int pages = -1;
    long heldKb = -1;
    QStringList said;
    ReportLayoutStarts = [&] {
        layoutAt = t.nsecsElapsed() / 1e6;
        trace.phase = LayOut;
    };
    ReportLaidOut = [&] {
        laidOutAt = t.nsecsElapsed() / 1e6;
        trace.phase = Preview;
    };
    bench::PreviewWatch watch;
    watch.painted = [&](QDialog& dlg) {
        paintedAt = t.nsecsElapsed() / 1e6;
        heldKb = residentKb();
        pages = bench::PreviewWatch::pages(dlg);
    };
    ui::seam().msgBox = [&](const ui::MsgCall& m) {
        said << m.text.simplified();
        return int(ui::OK);
    };
    t.start();
    all.value(name).run();
    const double end = t.nsecsElapsed() / 1e6;
    const long peak = peakKb();
    if (heldKb < 0) heldKb = residentKb();
    if (traceIt) sqlite3_trace_v2(MainConnection.handle(), 0, nullptr, nullptr);
    MainConnection.close();

    if (!traceIt) {
        // Without a layout the whole step is fill.
        const double fill = layoutAt >= 0 ? layoutAt : end;
        const double layout = layoutAt >= 0 && laidOutAt >= 0 ? laidOutAt - layoutAt : 0;
        const double preview = laidOutAt >= 0 && paintedAt >= 0 ? paintedAt - laidOutAt : 0;
        const double total = paintedAt >= 0 ? paintedAt : end;
        // R|name|fill|layout|preview|total|pages|held MB|peak MB|messages
        std::printf("R|%s|%.1f|%.1f|%.1f|%.1f|%d|%.1f|%.1f|%s\n", qPrintable(name), fill, layout, preview, total,
                    pages, heldKb / 1024.0, peak / 1024.0, qPrintable(said.join(" / ")));
        std::fflush(stdout);
        return 0;
    }
    QFile f(traceFile);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    QDataStream out(&f);
    out << trace.statements;
    f.close();
    sqlite3* h = nullptr;
    sqlite3_open_v2((traceFile + ".db").toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    db::registerFunctions(h);
    for (const QString& b : badPlans(h, trace.texts)) std::printf("P|%s|%s\n", qPrintable(name), qPrintable(b));
    sqlite3_close(h);
    std::fflush(stdout);
    return 0;
}

// One replay of a traced run on the bare C API, on a copy of the state the
// step started from ("S"): the fill, then the rest (the reading of the
// rows and the layout's event code).
// `show` lists the costliest statement texts first.
int replayOne(const QString& traceFile, bool show) {
    QVector<Statement> statements;
    QFile f(traceFile);
    if (!f.open(QIODevice::ReadOnly)) return 2;
    QDataStream in(&f);
    in >> statements;
    QTemporaryDir dir;
    const QString work = dir.filePath("replay.db");
    if (!QFile::copy(traceFile + ".db", work)) return 2;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(work.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
    sqlite3_extended_result_codes(h, 1);
    db::registerFunctions(h);
    sqlite3_exec(h, "PRAGMA cache_size=-64000", nullptr, nullptr, nullptr);
    int failed = 0, distinct = 0;
    double fill = 0, read = 0;
    {
        Replay r(h);
        QHash<QByteArray, double> costs;
        if (show) r.costs = &costs;
        fill = r.run(statements, Fill);
        read = r.run(statements, LayOut) + r.run(statements, Preview);
        failed = r.failed;
        distinct = r.compiled.size();
        QList<std::pair<double, QByteArray>> byCost;
        for (auto it = costs.cbegin(); it != costs.cend(); ++it) byCost.append({it.value(), it.key()});
        std::sort(byCost.begin(), byCost.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [ms, sql] : byCost.mid(0, 10))
            std::printf("%9.1f ms  %s\n", ms, QString::fromUtf8(sql).simplified().left(200).toUtf8().constData());
    }
    sqlite3_close(h);
    // S|sql fill|sql read|statements|distinct texts|failed
    std::printf("S|%.1f|%.1f|%d|%d|%d\n", fill, read, int(statements.size()), distinct, failed);
    std::fflush(stdout);
    return 0;
}

// ---------------------------------------------------------------- the table

// The median of each figure over the runs of a step.
struct Samples {
    QVector<double> fill, layout, preview, total, held, peak, sqlFill, sqlRead;
    double pages = 0;
    int statements = 0, distinct = 0, failed = 0;
    QString messages;
};

double median(QVector<double> v) {
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    const int n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString growth(double small, double large) {
    if (small <= 0) return large <= 0 ? QStringLiteral("-") : QStringLiteral("∞");
    return QString::number(large / small, 'f', 1) + QStringLiteral("×");
}

QString ratio(double program, double bare) {
    if (bare < 1) return QStringLiteral("-");
    return QString::number(program / bare, 'f', 2);
}

// Runs the program itself as a child with `args`; its standard output.
QString child(const QStringList& args, QTextStream& out, const QString& what) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        out << QString("  %1: failed (exit %2) %3\n")
                   .arg(what)
                   .arg(p.exitCode())
                   .arg(QString::fromUtf8(p.readAllStandardError()).left(300));
    return QString::fromUtf8(p.readAllStandardOutput());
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
    if (!option("--replay").isEmpty()) return replayOne(option("--replay"), args.contains("--costs"));
    if (!option("--db").isEmpty()) return runOne(option("--db"), option("--step"), option("--trace"));

    const QString schema = findSchemaFolder();
    if (schema.isEmpty()) {
        std::fprintf(stderr, "data/kolvane.sql not found: run from the source tree or the build folder\n");
        return 2;
    }
    QString sizeList = option("--sizes");
    if (sizeList.isEmpty()) sizeList = qEnvironmentVariable("BENCH_SIZES");
    if (sizeList.isEmpty()) sizeList = QStringLiteral("1000,10000,100000");
    QList<int> sizes;
    for (const QString& s : sizeList.split(',', Qt::SkipEmptyParts))
        if (s.toInt() > 0) sizes << s.toInt();
    if (sizes.isEmpty()) {
        std::fprintf(stderr, "--sizes: a list of parcel counts, e.g. 10000 or 1000,10000\n");
        return 2;
    }
    QStringList names = steps().keys();
    QString only = option("--only");
    if (only.isEmpty()) only = qEnvironmentVariable("BENCH_ONLY");
    if (!only.isEmpty()) {
        const QStringList wanted = only.split(',');
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const QString& n) {
                                       return std::none_of(wanted.begin(), wanted.end(),
                                                           [&](const QString& o) { return n.contains(o); });
                                   }),
                    names.end());
    }
    QString repeatText = option("--repeat");
    if (repeatText.isEmpty()) repeatText = qEnvironmentVariable("BENCH_REPEAT");
    const int repeat = std::max(1, repeatText.isEmpty() ? 3 : repeatText.toInt());
    QTemporaryDir tmp;
    const QString folder = option("--keep").isEmpty() ? tmp.path() : option("--keep");
    QDir().mkpath(folder);

    QMap<QString, QMap<int, Samples>> table;
    QStringList planLines;
    QTextStream out(stdout);
    out << QString("each step %1 times in the program and %1 times on the bare C API; medians\n").arg(repeat);
    for (int n : sizes) {
        const QString db = folder + QString("/bench-%1.db").arg(n);
        QElapsedTimer made;
        made.start();
        if (!makeDatabase(db, n, schema)) return 2;
        out << QString("data of %1 parcels made in %2 s\n").arg(n).arg(made.elapsed() / 1000.0, 0, 'f', 1);
        out.flush();
        for (const QString& name : names) {
            Samples& g = table[name][n];
            const QString traceFile = folder + QString("/trace-%1-%2.bin").arg(n).arg(name.left(2));
            // The traced run first: it keeps the statements the replays run.
            for (const QString& line : child({"--db", db, "--step", name, "--trace", traceFile}, out, name).split('\n')) {
                const QStringList f = line.split('|');
                if (f.value(0) == "P" && n == sizes.first()) planLines << f.value(1) + ": " + f.mid(2).join('|');
            }
            // The program's runs and the replays in turn, so that both meet
            // the same of whatever else the machine is doing.
            for (int run = 0; run < repeat; ++run) {
                for (const QString& line : child({"--db", db, "--step", name}, out, name).split('\n')) {
                    const QStringList f = line.split('|');
                    if (f.value(0) != "R" || f.size() < 10) continue;
                    g.fill << f[2].toDouble();
                    g.layout << f[3].toDouble();
                    g.preview << f[4].toDouble();
                    g.total << f[5].toDouble();
                    g.pages = f[6].toDouble();
                    g.held << f[7].toDouble();
                    g.peak << f[8].toDouble();
                    g.messages = f[9];
                }
                for (const QString& line : child({"--replay", traceFile}, out, name + " (replay)").split('\n')) {
                    const QStringList f = line.split('|');
                    if (f.value(0) != "S" || f.size() < 6) continue;
                    g.sqlFill << f[1].toDouble();
                    g.sqlRead << f[2].toDouble();
                    g.statements = f[3].toInt();
                    g.distinct = f[4].toInt();
                    g.failed = f[5].toInt();
                }
            }
            if (option("--keep").isEmpty()) {
                QFile::remove(traceFile);
                QFile::remove(traceFile + ".db");
            }
            if (!g.total.isEmpty()) {
                const double sql = median(g.sqlFill) + median(g.sqlRead);
                out << QString("  %1 %2: %3 ms (fill %4, layout %5, preview %6), %7 pages, holds %8 MB (peak %9); "
                               "sql %10 ms (fill %11 + rows %12), ×sql %13; %14 statements, %15 texts%16\n")
                           .arg(n, 7).arg(name, -24).arg(median(g.total), 0, 'f', 0).arg(median(g.fill), 0, 'f', 0)
                           .arg(median(g.layout), 0, 'f', 0).arg(median(g.preview), 0, 'f', 0).arg(g.pages)
                           .arg(median(g.held), 0, 'f', 0).arg(median(g.peak), 0, 'f', 0).arg(sql, 0, 'f', 0)
                           .arg(median(g.sqlFill), 0, 'f', 0).arg(median(g.sqlRead), 0, 'f', 0)
                           .arg(ratio(median(g.total), sql)).arg(g.statements).arg(g.distinct)
                           .arg(g.failed ? QString(", %1 failed in the replay").arg(g.failed) : QString());
                out.flush();
            }
        }
    }

    // One row per step and size; the growth from the last but one size to
    // the last (10,000 to 100,000 by default).
    out << "\n\"total\" is the click to the preview's first page painted: the fill, the layout (the reading of the rows and "
           "the laying out of the pages) and the preview (the dialog built and its first page painted). \"sql\" is every "
           "statement the print ran, replayed on the bare C API (each text compiled once, the traced values bound, every "
           "row stepped, every column read), nothing of the program's own. ×sql = total / sql; layout % = layout / total. "
           "\"holds\" is the resident memory while the preview is open, \"peak\" the most the print took.\n"
           "\n| step | parcels | total ms | fill ms | layout ms | preview ms | sql ms | sql fill ms | sql rows ms "
           "| ×sql | layout % | pages | holds MB | peak MB |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const QString& name : names)
        for (int n : sizes) {
            if (!table[name].contains(n) || table[name][n].total.isEmpty()) continue;
            const Samples& g = table[name][n];
            const double sql = median(g.sqlFill) + median(g.sqlRead);
            const double total = median(g.total);
            out << QString("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 | %12 | %13 | %14 |\n")
                       .arg(name.mid(3)).arg(n).arg(total, 0, 'f', 0).arg(median(g.fill), 0, 'f', 0)
                       .arg(median(g.layout), 0, 'f', 0).arg(median(g.preview), 0, 'f', 0).arg(sql, 0, 'f', 0)
                       .arg(median(g.sqlFill), 0, 'f', 0).arg(median(g.sqlRead), 0, 'f', 0).arg(ratio(total, sql))
                       .arg(total > 0 ? QString::number(100 * median(g.layout) / total, 'f', 0) : QString("-"))
                       .arg(g.pages).arg(median(g.held), 0, 'f', 0).arg(median(g.peak), 0, 'f', 0);
        }
    if (sizes.size() >= 2) {
        const int a = sizes[sizes.size() - 2], b = sizes.last();
        out << QString("\n| step | growth %1→%2: fill | layout | total | pages | holds |\n|---|---|---|---|---|---|\n").arg(a).arg(b);
        for (const QString& name : names) {
            if (!table[name].contains(a) || !table[name].contains(b)) continue;
            const Samples &x = table[name][a], &y = table[name][b];
            if (x.total.isEmpty() || y.total.isEmpty()) continue;
            out << QString("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                       .arg(name.mid(3), growth(median(x.fill), median(y.fill)),
                            growth(median(x.layout) + median(x.preview), median(y.layout) + median(y.preview)),
                            growth(median(x.total), median(y.total)), growth(x.pages, y.pages),
                            growth(median(x.held), median(y.held)));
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
