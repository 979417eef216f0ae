// Saving the preview's document as PDF: whole files only, the question
// before overwriting, cancel from the progress dialog, a full disk, and the
// temporary files a killed save leaves.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

#include "platform/report/Output.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/Report.h"
#include "platform/ui/Ui.h"
#include "support/Fixture.h"

using namespace report;

namespace {

// One page a row.
struct PageLayout : Layout {
    PageLayout() : Layout("一覧表") {
        addDataControl();
        Section& d = detail(15000);
        d.label("Caption", 0, 0, 3000, 400, "地番");
        d.field("No", 3000, 0, 2000, 400, "n");
        d.newPageAfter = true;
    }
};

Document pages(int n) {
    PageLayout l;
    DataSet d;
    d.columns = {"n"};
    for (int i = 1; i <= n; ++i) d.addRow({QString::number(i)});
    return layOut(l, &d);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

bool isWholePdf(const QByteArray& b) { return b.startsWith("%PDF-") && b.trimmed().endsWith("%%EOF"); }

// The files of a folder, hidden ones too.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A process id no process has.
qint64 deadPid() {
    for (qint64 p = 4000000; p > 1; --p)
        if (::kill(pid_t(p), 0) != 0 && errno == ESRCH) return p;
    return -1;
}

const QByteArray OldPdf = "%PDF-1.4 the old file\n%%EOF\n";

}  // namespace

class TestOutput : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Answers the save dialog with `typed`, in the test's folder.
    void typeName(const QString& typed) {
        ui::seam().saveFile = [this, typed](const ui::SaveFileCall&) { return dir.filePath(typed); };
    }

private slots:
    void init() {
        fixture::resetSeam();
        afterPageForTests = nullptr;
        pdfSpaceForTests = -1;
        for (const QString& f : filesIn(dir.path())) QFile::remove(dir.filePath(f));
    }

    // The question comes for the name the file gets, ".pdf" added; "いいえ"
    // goes back to the file dialog with that name, where キャンセル ends.
    void asksBeforeOverwritingTheFinalName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");   // there before the save
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("typed without .pdf, no") << "一覧表" << "一覧表.pdf" << int(ui::No) << true << false;
        QTest::newRow("typed without .pdf, yes") << "一覧表" << "一覧表.pdf" << int(ui::Yes) << true << true;
        QTest::newRow("typed with .PDF, no") << "一覧表.PDF" << "一覧表.PDF" << int(ui::No) << true << false;
        QTest::newRow("a new name") << "新しい" << "一覧表.pdf" << int(ui::No) << false << false;
    }
    void asksBeforeOverwritingTheFinalName() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        const QString existing = dir.filePath(file);
        write(existing, OldPdf);
        // Typed once; the dialog shown again is cancelled.
        ui::seam().saveFile = [this, typed](const ui::SaveFileCall&) {
            return ui::seam().saveFileLog.size() == 1 ? dir.filePath(typed) : QString();
        };
        fixture::answerMessages(answer);
        Document doc = pages(3);
        PreviewDialog dlg(doc, nullptr);
        QStringList stored;
        dlg.setPdfFolderMemory([] { return QString(); }, [&](const QString& f) { stored << f; });
        dlg.savePdf();
        const bool again = asked && answer == ui::No;
        QCOMPARE(ui::seam().saveFileLog.size(), again ? 2 : 1);
        if (again) QCOMPARE(ui::seam().saveFileLog[1].startPath, existing);
        QCOMPARE(stored, again ? QStringList() : QStringList{dir.path()});
        QCOMPARE(ui::seam().msgLog.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(ui::seam().msgLog[0].text, QFileInfo(existing).fileName() + " は既にあります。\n上書きしますか?");
            QCOMPARE(ui::seam().msgLog[0].defaultButton(), int(ui::DefaultButton2));
        }
        QCOMPARE(contents(existing) == OldPdf, !replaced);
        if (replaced) QVERIFY(isWholePdf(contents(existing)));
        if (!asked) QVERIFY(isWholePdf(contents(dir.filePath("新しい.pdf"))));
        for (const QString& f : filesIn(dir.path())) QVERIFY2(!isPdfTempName(f), qPrintable(f));
    }

    // キャンセル in the progress dialog stops the save: the old file stays
    // as it was and nothing else is left in the folder.
    void cancelLeavesTheOldFileAndNothingElse() {
        const QString path = dir.filePath("一覧表.pdf");
        write(path, OldPdf);
        typeName("一覧表");
        fixture::answerMessages(ui::Yes);
        Document doc = pages(PageRun::ProgressFromPages + 50);
        QWidget owner;
        PreviewDialog dlg(doc, &owner);
        QString title, shown;
        int drawn = 0;
        afterPageForTests = [&](int page) {
            drawn = page + 1;
            if (page != 60) return;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || w == &dlg) continue;
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (l->text().endsWith("ページ")) {
                        title = w->windowTitle();
                        shown = l->text();
                    }
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    if (b->text() == "キャンセル") b->click();
            }
            QCOMPARE(ui::mousePointer(), ui::Pointer::Hourglass);
        };
        QStringList stored;
        dlg.setPdfFolderMemory([] { return QString(); }, [&](const QString& f) { stored << f; });
        dlg.savePdf();
        QCOMPARE(stored, QStringList());
        QCOMPARE(title, QString("一覧表"));
        QVERIFY2(shown.endsWith(" / 150 ページ"), qPrintable(shown));
        QCOMPARE(drawn, 61);   // no page after the click
        QCOMPARE(contents(path), OldPdf);
        QCOMPARE(filesIn(dir.path()), QStringList{"一覧表.pdf"});
        QCOMPARE(ui::seam().msgLog.size(), 1);   // the overwrite question only
        QCOMPARE(ui::mousePointer(), ui::Pointer::Default);
    }

    // A print to a PDF file cancelled half-way leaves no file that would
    // pass for the whole document.
    void cancelledPrintToFileLeavesNoFile() {
        Document doc = pages(PageRun::ProgressFromPages);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("印刷.pdf"));
        preparePrinter(doc, printer);
        QWidget owner;
        PageRun run(doc, &owner, "印刷しています。");
        afterPageForTests = [&](int page) {
            if (page == 20) run.cancel();
        };
        QCOMPARE(printDocument(doc, printer, 0, 0, &run), OutputResult::Cancelled);
        QVERIFY(filesIn(dir.path()).isEmpty());
        afterPageForTests = nullptr;
        QCOMPARE(printDocument(doc, printer, 0, 0, &run), OutputResult::Done);
        QCOMPARE(filesIn(dir.path()), QStringList{"印刷.pdf"});
    }

    // A close of the preview while it saves stops the save, then closes.
    void closingThePreviewStopsTheSave() {
        typeName("一覧表");
        Document doc = pages(PageRun::ProgressFromPages);
        QWidget owner;
        PreviewDialog dlg(doc, &owner);
        dlg.show();
        int drawn = 0;
        afterPageForTests = [&](int page) {
            drawn = page + 1;
            if (page == 10) dlg.reject();
        };
        dlg.savePdf();
        QCOMPARE(drawn, 11);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(filesIn(dir.path()).isEmpty());
    }

    // A full disk or a missing folder: the message says why; the chosen
    // path is as it was, no temporary file is left.
    void failedSaveSaysWhyAndKeepsTheOldFile_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<double>("space");   // the share of the whole file the disk takes; -1: all
        QTest::addColumn<QString>("why");
        const QString full = "ディスクの空き容量が足りません。";
        QTest::newRow("disk full half-way, over an old file")
            << "一覧表" << true << 0.5 << full + "\n元のファイルは変更されていません。";
        QTest::newRow("disk full at the end, new file") << "一覧表" << false << 0.99 << full;
        QTest::newRow("disk full at once, new file") << "一覧表" << false << 0.0 << full;
        QTest::newRow("no such folder") << "なし/一覧表" << false << -1.0 << "保存先のフォルダーが見つかりません。";
    }
    void failedSaveSaysWhyAndKeepsTheOldFile() {
        QFETCH(QString, typed);
        QFETCH(bool, oldFile);
        QFETCH(double, space);
        QFETCH(QString, why);
        Document doc = pages(20);
        QTemporaryDir scratch;
        QVERIFY(exportPdf(doc, scratch.filePath("whole.pdf")));
        const qint64 whole = QFileInfo(scratch.filePath("whole.pdf")).size();
        const QString path = dir.filePath(typed + ".pdf");
        if (oldFile) write(path, OldPdf);
        typeName(typed);
        fixture::answerMessages(ui::Yes);
        pdfSpaceForTests = space < 0 ? -1 : qint64(whole * space);
        PreviewDialog dlg(doc, nullptr);
        QStringList stored;
        dlg.setPdfFolderMemory([] { return QString(); }, [&](const QString& f) { stored << f; });
        dlg.savePdf();
        QCOMPARE(stored, QStringList());   // the next save starts where it did
        QVERIFY(!ui::seam().msgLog.isEmpty());
        const ui::MsgCall& said = ui::seam().msgLog.last();
        QCOMPARE(said.text, "PDFファイルを保存できませんでした。\n" + path + "\n" + why);
        QCOMPARE(said.icon(), int(ui::Critical));
        QCOMPARE(said.title, QString("一覧表"));
        QCOMPARE(filesIn(dir.path()), oldFile ? QStringList{"一覧表.pdf"} : QStringList{});
        if (oldFile) QCOMPARE(contents(path), OldPdf);
    }

    // What a killed save left goes at the next save into that folder; the
    // file another running program is writing and other files stay.
    void nextSaveRemovesWhatAKilledSaveLeft() {
        const QString dead = QString(".kolvane-%1-aB3dE9.part").arg(deadPid());
        const QString running = QString(".kolvane-%1-Zx81Qa.part").arg(qint64(::getppid()));
        for (const QString& f : {dead, running, QString("一覧表.pdf.backup"), QString(".kolvane-notes.txt")})
            write(dir.filePath(f), "x");
        QVERIFY(isPdfTempName(dead));
        QVERIFY(exportPdf(pages(2), dir.filePath("一覧表.pdf")));
        QCOMPARE(filesIn(dir.path()),
                 (QStringList{running, ".kolvane-notes.txt", "一覧表.pdf", "一覧表.pdf.backup"}));
    }

    // The dialog starts in the folder kept, else the documents folder,
    // never the process's current folder; each save keeps its folder.
    void startsInTheFolderKept() {
        QString kept;
        QStringList stored;
        Document doc = pages(1);
        PreviewDialog dlg(doc, nullptr);
        dlg.setPdfFolderMemory([&] { return kept; }, [&](const QString& f) { stored << f; });
        fixture::answerMessages(ui::Yes);
        QDir().mkpath(dir.filePath("写し"));
        typeName("写し/一覧表");
        QDir::setCurrent(dir.path());
        dlg.savePdf();
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        QCOMPARE(ui::seam().saveFileLog.last().startPath, QDir(fallback).filePath("一覧表.pdf"));
        QCOMPARE(stored, QStringList{dir.filePath("写し")});
        kept = stored.last();
        dlg.savePdf();
        QCOMPARE(ui::seam().saveFileLog.last().startPath, dir.filePath("写し/一覧表.pdf"));
        kept = dir.filePath("消えた");   // a folder no longer there
        QCOMPARE(dlg.pdfStartFolder(), fallback);
        QDir::setCurrent("/");
    }
};

QTEST_MAIN(TestOutput)
#include "test_output.moc"
