// The PDF export of the largest documents against a bare QPdfWriter that
// draws the same pages: the same texts with the same fonts at the same
// places, the same rules and boxes, drawn straight from a list made before
// the clock starts, without the report engine.
//
//   bench_pdf [--sizes 100000] [--only NAME,...] [--repeat 1] [--keep DIR] [--pdf DIR]
//   (BENCH_SIZES, BENCH_ONLY and BENCH_REPEAT in the environment do the same;
//   of several sizes only the largest is run)
//
// The survey areas are those of bench_prints (which makes them: it is run
// with --keep and no step). Each document is printed in two fresh
// processes. In one, the program's save as the user gets it: the real
// preview, shown offscreen, and once its first page is painted, its PDF
// save (drawing, the progress, the temporary file, its sync and rename),
// the first of the process ("first") and then --repeat times more
// ("warm", their median; one by default). In the other, a bare QPdfWriter, fresh as well,
// draws the same pages the same number of times. "×bare" compares the two,
// first with first and warm with warm.
//
// The PDF files go to the temporary folder (TMPDIR=/dev/shm keeps the disk
// out of the figures) and are removed after each run; --pdf DIR keeps the
// program's file of each document there, to compare pages before and
// after a change of the engine.
//
// It is a program to run, not a test: nothing here passes or fails on time.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "PreviewWatch.h"
#include "TownPicks.h"
#include "app/MainMenu.h"
#include "app/StartUp.h"
#include "documents/SurveySheetPrint.h"
#include "listings/OwnerLedger.h"
#include "listings/Register.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/Render.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/Ui.h"
#include "services/DbLock.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"
#include "witness/AreaLettersWindow.h"

namespace {

using Step = std::function<void()>;

// The prints whose documents are the largest, over the whole town.
QMap<QString, Step> steps() {
    using bench::la;
    using bench::da;
    static const listings::KoazaPicks& lp = bench::listingPicks();
    static const QVector<documents::KoazaChoice>& dp = bench::documentPicks();
    QMap<QString, Step> m;
    m["1 sheets on-site"] = [] { documents::PrintSurveySheets(documents::SheetVariant::OnSite, da, dp, nullptr); };
    m["2 witness by area"] = [] {
        auto& w = CE地域単位現地立会依頼書::instance();
        w.load();
        w.ChO->setChecked(true);
        w.ChO_Click();
        if (w.CbTeiKei->ListIndex() < 0) w.CbTeiKei->setListIndex(0);
        w.CmdPri_Click();
    };
    m["3 per-landowner"] = [] { listings::PrintOwnerLedger(la, lp, nullptr); };
    m["4 sheets data-output"] = [] {
        documents::PrintSurveySheets(documents::SheetVariant::DataOutput, da, dp, nullptr);
    };
    m["5 register"] = [] { listings::PrintRegister(la, lp, 0, nullptr); };
    return m;
}

// ---------------------------------------------------------------- the bare writer

// One thing to draw, in twips, with everything it needs made beforehand.
struct BareItem {
    enum Kind { Line, Box, Text } kind;
    QLineF line;
    QRectF rect;
    QPen pen;
    QBrush brush;
    QColor back;          // text boxes; invalid: none
    int font = -1;        // index into the font list
    QColor color;
    bool clip = false;
    QVector<QPair<QPointF, QString>> runs;
};

struct BarePages {
    QVector<QFont> fonts;
    QHash<QString, int> fontIndex;
    QVector<BareItem> items(const report::Document& doc, int page) {
        QVector<BareItem> out;
        for (const report::Primitive& p : doc.primitives(page)) {
            BareItem b{};
            QPen pen(p.lineColor.isValid() ? p.lineColor : QColor(Qt::black));
            pen.setWidthF(qMax(1, p.lineWeight) * 15.0);
            pen.setCapStyle(Qt::FlatCap);
            pen.setStyle(p.lineStyle == report::LineStyle::Dash  ? Qt::DashLine
                         : p.lineStyle == report::LineStyle::Dot ? Qt::DotLine
                                                                 : Qt::SolidLine);
            switch (p.kind) {
            case report::PrimitiveKind::Line:
                b.kind = BareItem::Line;
                b.pen = pen;
                b.line = QLineF(p.x1, p.y1, p.x2, p.y2);
                break;
            case report::PrimitiveKind::Box:
                b.kind = BareItem::Box;
                b.pen = pen;
                b.brush = p.fillColor.isValid() ? QBrush(p.fillColor) : QBrush(Qt::NoBrush);
                b.rect = QRectF(p.left, p.top, p.width, p.height);
                break;
            case report::PrimitiveKind::Text: {
                b.kind = BareItem::Text;
                b.rect = QRectF(p.left, p.top, p.width, p.height);
                if (p.style->backColor.isValid() && p.style->backColor.alpha() > 0) b.back = p.style->backColor;
                const QFont f = report::twipsFont(*p.style);
                const QString key = f.key();
                if (!fontIndex.contains(key)) {
                    fontIndex.insert(key, fonts.size());
                    fonts.append(f);
                }
                b.font = fontIndex.value(key);
                b.color = p.style->foreColor;
                b.clip = p.clipped;
                for (const report::TextLine& l : p.lines) b.runs.append({QPointF(l.x, l.baseline), l.text});
                if (b.runs.isEmpty() && !b.back.isValid()) continue;
                break;
            }
            }
            out.append(std::move(b));
        }
        return out;
    }
};

void drawBare(QPainter& painter, const QVector<BareItem>& items, const QVector<QFont>& fonts) {
    for (const BareItem& b : items) {
        switch (b.kind) {
        case BareItem::Line:
            painter.setPen(b.pen);
            painter.drawLine(b.line);
            break;
        case BareItem::Box:
            painter.setPen(b.pen);
            painter.setBrush(b.brush);
            painter.drawRect(b.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case BareItem::Text:
            if (b.back.isValid()) painter.fillRect(b.rect, b.back);
            if (b.runs.isEmpty()) break;
            painter.setFont(fonts[b.font]);
            painter.setPen(b.color);
            if (b.clip) {
                painter.save();
                painter.setClipRect(b.rect, Qt::IntersectClip);
            }
            for (const auto& r : b.runs) painter.drawText(r.first, r.second);
            if (b.clip) painter.restore();
            break;
        }
    }
}

// Milliseconds the bare writer takes for every page, only the drawing and
// the writer's own work counted (the lists are made with the clock stopped).
double bareExport(const report::Document& doc, const QString& path) {
    QElapsedTimer clock;
    qint64 spent = 0;
    clock.start();
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     doc.orientation == report::Orientation::Landscape ? QPageLayout::Landscape
                                                                                       : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    writer.setResolution(1440);
    writer.setTitle(doc.title);
    writer.setCreator(ui::appTitle());
    QPainter painter(&writer);
    spent += clock.nsecsElapsed();
    BarePages bare;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QVector<BareItem> items = bare.items(doc, i);
        clock.restart();
        if (i > 0) writer.newPage();
        drawBare(painter, items, bare.fonts);
        spent += clock.nsecsElapsed();
    }
    clock.restart();
    painter.end();
    spent += clock.nsecsElapsed();
    return spent / 1e6;
}

double median(QVector<double> v) {
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    const int n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One document on a copy of `db`, in a process of its own: its print, then
// its exports by the program's preview ("program") or by the bare writer
// ("bare"), the first and `repeat` more.
int runOne(const QString& db, const QString& name, const QString& side, int repeat, const QString& keepPdf) {
    QTemporaryDir dir;
    const QString work = dir.filePath("work.db");
    if (!QFile::copy(db, work)) return 2;
    MainF::instance();
    StartUp(work);
    const auto all = steps();
    if (!all.contains(name)) return 3;
    ui::seam().msgBox = [](const ui::MsgCall&) { return int(ui::Yes); };
    const QString path = dir.filePath(side + ".pdf");
    QVector<double> ms;
    qint64 bytes = 0;
    int pages = -1;
    if (side == "bare") {
        const report::Document* doc = nullptr;
        ui::seam().preview = [&](const ui::PreviewCall& call) { doc = &previewDocument(call); };
        all.value(name)();
        if (!doc) return 4;
        pages = doc->pageCount();
        for (int r = 0; r <= repeat; ++r) {
            ms << bareExport(*doc, path);
            bytes = QFileInfo(path).size();
            QFile::remove(path);
        }
    } else {
        ui::seam().saveFile = [&](const ui::SaveFileCall&) { return path; };
        bench::PreviewWatch watch;
        watch.then = [&](QDialog& dlg) {
            pages = bench::PreviewWatch::pages(dlg);
            auto& preview = static_cast<report::PreviewDialog&>(dlg);
            for (int r = 0; r <= repeat; ++r) {
                QElapsedTimer t;
                t.start();
                preview.savePdf();
                ms << t.nsecsElapsed() / 1e6;
                bytes = QFileInfo(path).size();
                if (!keepPdf.isEmpty() && r == 0) {
                    QFile::remove(QDir(keepPdf).filePath(name + ".pdf"));
                    QFile::copy(path, QDir(keepPdf).filePath(name + ".pdf"));
                }
                QFile::remove(path);
            }
        };
        all.value(name)();
        if (ms.isEmpty()) return 4;
    }
    MainConnection.close();
    ReleaseDbLock();
    // D|name|side|pages|first ms|warm ms|bytes
    std::printf("D|%s|%s|%d|%.1f|%.1f|%lld\n", qPrintable(name), qPrintable(side), pages, ms.first(),
                median(ms.mid(1)), bytes);
    std::fflush(stdout);
    return 0;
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
    // An option, else its variable in the environment.
    auto setting = [&](const QString& n, const char* variable) {
        const QString v = option(n);
        return v.isEmpty() ? qEnvironmentVariable(variable) : v;
    };
    const QString repeatText = setting("--repeat", "BENCH_REPEAT");
    const int repeat = std::max(1, repeatText.isEmpty() ? 1 : repeatText.toInt());
    if (!option("--db").isEmpty())
        return runOne(option("--db"), option("--doc"), option("--side"), repeat, option("--pdf"));

    int largest = 0;
    for (const QString& s : setting("--sizes", "BENCH_SIZES").split(',', Qt::SkipEmptyParts))
        largest = std::max(largest, s.toInt());
    const QList<int> sizes{largest > 0 ? largest : 100000};
    QStringList names = steps().keys();
    if (!setting("--only", "BENCH_ONLY").isEmpty()) {
        const QStringList only = setting("--only", "BENCH_ONLY").split(',');
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const QString& n) {
                                       return std::none_of(only.begin(), only.end(),
                                                           [&](const QString& o) { return n.contains(o); });
                                   }),
                    names.end());
    }
    QTemporaryDir tmp;
    const QString folder = option("--keep").isEmpty() ? tmp.path() : option("--keep");
    QDir().mkpath(folder);
    const QString maker = QFileInfo(app.applicationFilePath()).absolutePath() + "/bench_prints";

    QTextStream out(stdout);
    QStringList rows;
    for (int n : sizes) {
        const QString db = folder + QString("/bench-%1.db").arg(n);
        if (!QFileInfo::exists(db)) {
            // bench_prints makes the area; no step of its own runs.
            QProcess make;
            make.start(maker, {"--sizes", QString::number(n), "--keep", folder, "--only", "no step"});
            make.waitForFinished(-1);
            if (!QFileInfo::exists(db)) {
                std::fprintf(stderr, "%s did not make %s\n", qPrintable(maker), qPrintable(db));
                return 2;
            }
        }
        for (const QString& name : names) {
            // side → pages, first ms, warm ms, bytes
            QMap<QString, QStringList> got;
            for (const QString& side : {QStringLiteral("program"), QStringLiteral("bare")}) {
                QProcess child;
                QStringList a{"--db", db, "--doc", name, "--side", side, "--repeat", QString::number(repeat)};
                if (!option("--pdf").isEmpty() && side == "program")
                    a << "--pdf" << QFileInfo(option("--pdf")).absoluteFilePath();
                child.start(app.applicationFilePath(), a);
                child.waitForFinished(-1);
                for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
                    const QStringList f = line.split('|');
                    if (f.value(0) == "D" && f.size() >= 7) got.insert(side, f.mid(3));
                }
                if (!got.contains(side))
                    out << QString("  %1 %2 (%3): failed (exit %4) %5\n")
                               .arg(n).arg(name, side).arg(child.exitCode())
                               .arg(QString::fromUtf8(child.readAllStandardError()).left(300));
            }
            if (got.size() < 2) continue;
            const QStringList &p = got["program"], &b = got["bare"];
            auto x = [](const QString& ours, const QString& bare) {
                return bare.toDouble() > 0 ? QString::number(ours.toDouble() / bare.toDouble(), 'f', 2) : QString("-");
            };
            out << QString("  %1 %2: %3 pages; first: program %4 ms, bare writer %5 ms; warm: program %6 ms, bare %7 ms\n")
                       .arg(n, 7).arg(name, -22).arg(p[0]).arg(p[1].toDouble(), 0, 'f', 0).arg(b[1].toDouble(), 0, 'f', 0)
                       .arg(p[2].toDouble(), 0, 'f', 0).arg(b[2].toDouble(), 0, 'f', 0);
            out.flush();
            rows << QString("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 |")
                        .arg(name.mid(2)).arg(n).arg(p[0]).arg(p[1].toDouble(), 0, 'f', 0).arg(b[1].toDouble(), 0, 'f', 0)
                        .arg(x(p[1], b[1])).arg(p[2].toDouble(), 0, 'f', 0).arg(b[2].toDouble(), 0, 'f', 0)
                        .arg(x(p[2], b[2])).arg(p[3].toDouble() / 1048576, 0, 'f', 1).arg(b[3].toDouble() / 1048576, 0, 'f', 1);
        }
    }
    out << QString("\nPDF export: the first of a fresh process, and warm the median of %1 more after it (program: the save of "
                   "the real preview, shown offscreen; bare: a bare QPdfWriter drawing the same pages)\n").arg(repeat)
        << "| document | parcels | pages | first: program ms | first: bare ms | first ×bare | warm: program ms "
           "| warm: bare ms | warm ×bare | program MB | bare MB |\n"
           "|---|---|---|---|---|---|---|---|---|---|---|\n"
        << rows.join('\n') << "\n";
    return 0;
}
