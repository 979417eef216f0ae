// Lays out the before-survey parcel list for synthetic parcels and writes it
// to PDF; prints time and peak memory per size.
//
//   bench_parcel_list                     1,000, 2,000, 10,000 and 100,000 parcels
//   bench_parcel_list --size N [--pdf F]  one size (keeps the PDF in F)
//   --schema FILE                         the schema script (found next to
//                                         the build by default)
//
// Each size runs in a process of its own so that its peak memory is its own.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

#include "PeakMemory.h"
#include "app/StartUp.h"
#include "parcels/ParcelListReport.h"
#include "parcels/ParcelListWindow.h"
#include "platform/report/Render.h"
#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"

namespace {

// Without --size, main prints the header and starts this same program once per size; with --size
// it goes to runOne, which prints one row. There makeDatabase builds a temporary database from the
// script that findSchema located, StartUp opens it as MainConnection, and fill inserts through
// that connection, so these three must run in this order. The report is then opened through a
// replaced preview hook, which hands back the laid-out document for the PDF export. A non-zero
// exit code tells which stage failed and ends the whole series.
QString findSchema(const QString& given) {
    // A given path is returned unchecked; a wrong one shows only when makeDatabase cannot open it.
    if (!given.isEmpty()) return given;
    const QString exe = QCoreApplication::applicationDirPath();
    for (const QString& p : {exe + "/../data/kolvane.sql", exe + "/data/kolvane.sql",
                             QDir::currentPath() + "/data/kolvane.sql"})
        if (QFileInfo::exists(p)) return QFileInfo(p).canonicalFilePath();
    return QString();
}

bool makeDatabase(const QString& path, const QString& schema) {
    QFile f(schema);
    if (!f.open(QIODevice::ReadOnly)) return false;
    sqlite3* h = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &h) != SQLITE_OK) return false;
    char* err = nullptr;
    bool ok = sqlite3_exec(h, f.readAll().constData(), nullptr, nullptr, &err) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "schema: %s\n", err);
    // err is still null after a success, and sqlite3_free accepts null.
    sqlite3_free(err);
    sqlite3_close(h);
    return ok;
}

// Masters of one town with ten 大字 of ten 小字 each, and n parcels: a few
// placeholders, a few with codes no master has, some with rights texts.
void fill(int n) {
    const QStringList oaza = {"上野", "下野", "宮前", "川原", "北山", "南原", "東台", "西谷", "中島", "新田"};
    const QStringList koaza = {"一丁田", "大門", "堂ノ前", "寺下", "柳原", "松ノ木", "池尻", "沢口", "石原", "高畑"};
    const QStringList families = {"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村", "小林", "加藤"};
    const QStringList given = {"太郎", "花子", "一郎", "和子", "健二", "幸子", "正雄", "美智子"};
    const QStringList kinds = {"田", "畑", "宅地", "山林", "原野", "雑種地", "公衆用道路"};
    GuardedTransaction([&] {
        MainConnection.execute("INSERT INTO 都道府県マスタ VALUES (1, '北辺県')");
        MainConnection.execute("INSERT INTO 市・郡マスタ (TCD, CODE, 市・郡名) VALUES (1, 1, '南郡')");
        MainConnection.execute("INSERT INTO 町・村マスタ (TCD, SCD, CODE, 町・村名) VALUES (1, 1, 1, '東町')");
        for (int o = 0; o < 10; ++o) {
            MainConnection.execute("INSERT INTO 大字マスタ (TCD, SCD, CCD, CODE, 大字名) VALUES (1, 1, 1, ?, ?)",
                                   {o + 1, oaza[o]});
            for (int k = 0; k < 10; ++k)
                MainConnection.execute(
                    "INSERT INTO 小字マスタ (TCD, SCD, CCD, OCD, CODE, 小字名) VALUES (1, 1, 1, ?, ?, ?)",
                    {o + 1, k + 1, koaza[k]});
        }
        // The codes are two-digit texts, "01" to "07", and the parcels below must write them the
        // same way to match.
        for (int i = 0; i < kinds.size(); ++i)
            MainConnection.execute("INSERT INTO 地目マスタ (CODE, 地目名, Nm) VALUES (?, ?, ?)",
                                   {QString("%1").arg(i + 1, 2, 10, QChar('0')), kinds[i], i + 1});
        // The names repeat after 40 owners, so codes 1 and 41 are different owners with the same
        // name.
        for (int i = 1; i <= 80; ++i)
            MainConnection.execute("INSERT INTO 所有者マスタ (CODE, 名前) VALUES (?, ?)",
                                   {i, families[i % 10] + given[i % 8]});
        MainConnection.execute("INSERT INTO 所有形態マスタ (CODE, 所有形態) VALUES (1, '個人')");
        MainConnection.execute("INSERT INTO 所有形態マスタ (CODE, 所有形態) VALUES (2, '共有')");
        auto* rnd = QRandomGenerator::global();
        for (int i = 1; i <= n; ++i) {
            // Parcels fill the places in blocks, in row order. With n = 1000, parcel 101 gives 100
            // * 10 / 1000 + 1 = 2, the second 大字.
            const int o = (i - 1) * 10 / n + 1;
            // The hundredth of the town, wrapped to ten per 大字. With n = 1000, parcel 11 gives 1 %
            // 10 + 1 = 2, and parcel 101 gives 10 % 10 + 1 = 1, the first 小字 of the next 大字.
            const int k = ((i - 1) * 100 / n) % 10 + 1;
            const bool placeholder = i % 37 == 0;
            // Such a row gets 大字 99 and owner 999, beyond the 10 and 80 codes inserted above.
            const bool orphan = i % 53 == 0;
            const bool shared = i % 7 == 0;
            const QString lot = placeholder ? QStringLiteral("*")
                                            : QString("%1-%2").arg(i % 900 + 1).arg(i % 5 ? i % 5 : 1);
            // Land kind, area and owner come from the global random generator, so the rows differ
            // from run to run; the other columns depend only on i and n.
            MainConnection.execute(
                "INSERT INTO 筆属性調査前 (都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地目, 地積, 所有者, "
                "所有形態, 予備１) VALUES (1, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
                {orphan ? 99 : o, k, lot, QString("%1").arg(rnd->bounded(7) + 1, 2, 10, QChar('0')),
                 placeholder ? QString() : QString("%1.%2").arg(rnd->bounded(3000) + 10).arg(rnd->bounded(100), 2, 10, QChar('0')),
                 orphan ? 999 : rnd->bounded(80) + 1, shared ? 2 : 1,
                 shared ? QVariant(QStringLiteral("有り")) : QVariant()});
            // The row id must be read before another insert changes it: it ties the rights text to
            // the parcel just written. Parcel 11 gets the short text, parcel 22 the long one.
            if (i % 11 == 0)
                MainConnection.execute(
                    "INSERT INTO その他権利調査前 (CODE, 権利) VALUES (?, ?)",
                    {MainConnection.lastInsertRowId(),
                     i % 22 == 0 ? QStringLiteral("抵当権設定 平成十二年四月一日受付第%1号 債権額金五百万円 "
                                                  "債務者 %2 抵当権者 株式会社北辺銀行 共同担保目録（あ）第%3号")
                                       .arg(i).arg(families[i % 10] + given[i % 8]).arg(i % 700)
                                 : QStringLiteral("地上権設定")});
        }
    });
}

// Returns the exit code of the process: 2 for the database, 3 when no preview was asked for, 4 for
// the PDF.
int runOne(int n, const QString& schema, const QString& pdfPath) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.db");
    if (!makeDatabase(path, schema)) return 2;
    StartUp(path);   // opens it and adds the table of other rights, as the program does
    fill(n);

    // Opening the preview: read the rows, lay them out, draw the first page.
    const report::Document* doc = nullptr;
    // The page is drawn inside the preview hook while the opening is being timed, so "page ms" is
    // already part of "open ms" and must not be added to it.
    double drawMs = 0;
    // The hook keeps only a pointer, so the document has to stay alive until the PDF export below
    // has read it.
    ui::seam().preview = [&](const ui::PreviewCall& call) {
        doc = &previewDocument(call);
        QElapsedTimer t;
        t.start();
        QImage img(1100, 780, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // One factor for both axes keeps the proportions: a paper width of 16500 units would give
        // 1/15 pixel per unit.
        p.scale(1100.0 / doc->paperWidth, 1100.0 / doc->paperWidth);
        report::renderPage(p, *doc, 0);
        drawMs = t.nsecsElapsed() / 1e6;
    };
    QElapsedTimer t;
    t.start();
    ShowReportPreview(筆情報一覧表::instance(), HituMAll::buildParcelListSql(), nullptr);
    const double openMs = t.nsecsElapsed() / 1e6;
    if (!doc) return 3;

    // The default file lies in the temporary folder and disappears with it on return.
    const QString pdf = pdfPath.isEmpty() ? dir.filePath("list.pdf") : pdfPath;
    t.restart();
    if (!report::exportPdf(*doc, pdf)) return 4;
    const double pdfMs = t.nsecsElapsed() / 1e6;
    // The peak is read after the export, so it covers making the data, the preview and the PDF
    // together.
    std::printf("%8d %6d %12.1f %10.1f %10.1f %10.1f\n", n, doc->pageCount(), openMs, drawMs,
                pdfMs, peakKb() / 1024.0);
    std::fflush(stdout);
    MainConnection.close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when QApplication is constructed, so it is set before that; a value
    // already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    auto option = [&](const QString& name) {
        int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const QString schema = findSchema(option("--schema"));
    if (schema.isEmpty()) {
        std::fprintf(stderr, "kolvane.sql not found: pass --schema FILE\n");
        return 2;
    }
    const QString size = option("--size");
    // A size that is not a number becomes 0; the parcel loop in fill then never runs, so its
    // divisions by n are not reached.
    if (!size.isEmpty()) return runOne(size.toInt(), schema, option("--pdf"));

    std::printf("%8s %6s %12s %10s %10s %10s\n", "parcels", "pages", "open ms", "page ms",
                "pdf ms", "peak MB");
    // The children write straight to the same output, so a header still in this process's buffer
    // would appear after their rows.
    std::fflush(stdout);
    for (int n : {1000, 2000, 10000, 100000}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(), {"--size", QString::number(n), "--schema", schema});
        // -1 lifts the default limit of 30 seconds, which a large size could exceed.
        child.waitForFinished(-1);
        if (child.exitCode() != 0) return child.exitCode();
    }
    return 0;
}
