// Saving the preview's document as PDF: whole files only, the question
// before overwriting, cancel from the progress dialog, a full disk, and the
// temporary files a killed save leaves. Printing: a cancelled job never
// reaches the print system, what became of a job is told, the dialog's
// choices are taken or refused in words.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QRadioButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

#include "platform/report/Output.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/Printing.h"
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

// The progress dialog's window, while it is shown.
QWidget* progressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == "キャンセル") return w;
    return nullptr;
}

// The page count a PDF file states (Qt writes one "/Type /Page" line a page).
int pagesIn(const QByteArray& pdf) { return int(pdf.count("/Type /Page\n")); }

// A print system whose printers and jobs the test sets and reads.
struct FakePrintSystem {
    QStringList printers{"事務所", "二階"};
    PrinterState before = PrinterState::Ready;   // what the printer is when asked
    PrinterState after = PrinterState::Ready;    // and after a job went to it
    JobResult answer{PrinterState::Ready, 7, QString()};
    PrintChoice choice;                          // what the dialog chooses
    QStringList startPrinters;                   // what each dialog started on
    int messagesBeforeDialog = -1;
    struct Sent {
        PrintJob job;
        QByteArray pdf;   // the file as it was when handed over
    };
    QVector<Sent> sent;

    FakePrintSystem() {
        choice.printer = "事務所";
        fixture::answerMessages(ui::OK);
        PrintSystem& s = printSystem();
        s.printers = [this] { return printers; };
        s.state = [this](const QString&) { return sent.isEmpty() ? before : after; };
        s.submit = [this](const PrintJob& job) {
            QFile f(job.file);
            f.open(QIODevice::ReadOnly);
            sent.push_back({job, f.readAll()});
            return answer;
        };
        s.dialog = [this](const PrintDialogCall& call, PrintChoice& c) {
            startPrinters << call.startPrinter;
            messagesBeforeDialog = int(ui::seam().msgLog.size());
            c = choice;
            return true;
        };
        s.lastPrinter.clear();
    }
    ~FakePrintSystem() { printSystem() = PrintSystem(); }
};

QByteArray optionOf(const PrintJob& job, const QByteArray& name) {
    for (const auto& o : job.options)
        if (o.first == name) return o.second;
    return "(none)";
}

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

    // キャンセル, Esc or a close of the preview while the pages are drawn:
    // nothing reaches the print system and no spool file is left; the
    // user is told. The next print sends the whole document, once.
    void cancelledPrintSendsNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("キャンセル") << "button";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("closing the preview") << "close";
        QTest::newRow("on the last page") << "last";
    }
    void cancelledPrintSendsNothing() {
        QFETCH(QString, how);
        QTemporaryDir spool;
        qputenv("TMPDIR", spool.path().toLocal8Bit());
        FakePrintSystem cups;
        const int total = PageRun::ProgressFromPages + 20;
        Document doc = pages(total);
        QWidget owner;
        PreviewDialog dlg(doc, &owner);
        dlg.show();
        afterPageForTests = [&](int page) {
            if (page != (how == "last" ? total - 1 : 30)) return;
            QWidget* progress = progressWindow();
            QVERIFY(progress);
            if (how == "esc") QTest::keyClick(progress, Qt::Key_Escape);
            else if (how == "close") dlg.reject();
            else
                for (QPushButton* b : progress->findChildren<QPushButton*>())
                    if (b->text() == "キャンセル") b->click();
        };
        dlg.printPages();
        QVERIFY(cups.sent.isEmpty());
        QCOMPARE(filesIn(spool.path()), QStringList());
        QCOMPARE(fixture::messages(), QStringList{"印刷を中止しました。"});
        QCOMPARE(ui::seam().msgLog.last().icon(), int(ui::Information));
        if (how == "close") {
            QVERIFY(!dlg.isVisible());
            qunsetenv("TMPDIR");
            return;
        }
        afterPageForTests = nullptr;
        dlg.printPages();
        QCOMPARE(cups.sent.size(), 1);
        const PrintJob& job = cups.sent[0].job;
        QCOMPARE(job.printer, QString("事務所"));
        QCOMPARE(job.title, QString("一覧表"));
        QVERIFY(isWholePdf(cups.sent[0].pdf));
        QCOMPARE(pagesIn(cups.sent[0].pdf), total);
        QCOMPARE(filesIn(spool.path()), QStringList());
        QCOMPARE(ui::seam().msgLog.size(), 1);   // a print that went through says nothing
        qunsetenv("TMPDIR");
    }

    // What became of a job is said, naming the printer; a printer that
    // will not take it is found out before the pages are drawn.
    void failedJobsSaySo_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("answer");   // what the submission comes back with
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("icon");
        const int ready = int(PrinterState::Ready), stopped = int(PrinterState::Stopped),
                  refusing = int(PrinterState::Refusing), missing = int(PrinterState::Missing),
                  gone = int(PrinterState::Unreachable), failed = int(PrinterState::Failed);
        const QString refused = "プリンター「事務所」は印刷ジョブを受け付けていません。\n印刷されませんでした。";
        const QString noServer = "印刷サーバーに接続できません。\nプリンター「事務所」に印刷されませんでした。";
        QTest::newRow("printed") << ready << ready << ready << true << "" << 0;
        QTest::newRow("queue refusing") << refusing << ready << ready << false << refused << int(ui::Critical);
        QTest::newRow("refused on submission") << ready << refusing << ready << true << refused << int(ui::Critical);
        QTest::newRow("server stopped with the dialog open") << gone << ready << ready << false << noServer
                                                              << int(ui::Critical);
        QTest::newRow("server gone while drawing") << ready << gone << gone << true << noServer << int(ui::Critical);
        QTest::newRow("queue removed") << missing << ready << ready << false
                                       << "プリンター「事務所」が見つかりません。\n印刷されませんでした。"
                                       << int(ui::Critical);
        QTest::newRow("anything else") << ready << failed << ready << true
                                       << "プリンター「事務所」に印刷できませんでした。\nclient-error-bad-request"
                                       << int(ui::Critical);
        QTest::newRow("printer stopped: the job waits")
            << stopped << ready << stopped << true
            << "プリンター「事務所」は停止しています。\n"
               "印刷ジョブはプリンターの待ち行列にあり、プリンターが再開されると印刷されます。"
            << int(ui::Exclamation);
    }
    void failedJobsSaySo() {
        QFETCH(int, before);
        QFETCH(int, answer);
        QFETCH(int, after);
        QFETCH(bool, drawn);
        QFETCH(QString, said);
        QFETCH(int, icon);
        FakePrintSystem cups;
        cups.before = PrinterState(before);
        cups.after = PrinterState(after);
        const bool accepted = PrinterState(answer) == PrinterState::Ready;
        cups.answer = {PrinterState(answer), accepted ? 12 : 0,
                       PrinterState(answer) == PrinterState::Failed ? "client-error-bad-request" : ""};
        int pagesDrawn = 0;
        afterPageForTests = [&](int) { ++pagesDrawn; };
        Document doc = pages(3);
        PreviewDialog dlg(doc, nullptr);
        dlg.printPages();
        QCOMPARE(pagesDrawn, drawn ? 3 : 0);
        QCOMPARE(cups.sent.size(), drawn ? 1 : 0);
        QCOMPARE(fixture::messages(), said.isEmpty() ? QStringList() : QStringList{said});
        if (!said.isEmpty()) {
            QCOMPARE(ui::seam().msgLog.last().icon(), icon);
            QCOMPARE(ui::seam().msgLog.last().title, QString("一覧表"));
        }
    }

    // No printer to be reached: said before the dialog; a print to a file
    // then says where the file is.
    void withoutPrintersTheFileIsNamed() {
        FakePrintSystem cups;
        cups.printers.clear();
        cups.choice.printer.clear();
        cups.choice.file = dir.filePath("地籍簿案.pdf");
        Document doc = pages(4);
        PreviewDialog dlg(doc, nullptr);
        dlg.printPages();
        QCOMPARE(cups.messagesBeforeDialog, 1);
        QCOMPARE(fixture::messages(), (QStringList{noPrinterMessage(), "PDFファイルに出力しました。\n" + cups.choice.file}));
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Exclamation));
        QVERIFY(isWholePdf(contents(cups.choice.file)));
        QCOMPARE(pagesIn(contents(cups.choice.file)), 4);
        QCOMPARE(cups.startPrinters, QStringList{""});
        QVERIFY(cups.sent.isEmpty());
    }

    // A print to a PDF file cancelled half-way leaves no file that would
    // pass for the whole document.
    void cancelledPrintToFileLeavesNoFile() {
        FakePrintSystem cups;
        cups.choice.printer.clear();
        cups.choice.file = dir.filePath("印刷.pdf");
        Document doc = pages(PageRun::ProgressFromPages);
        QWidget owner;
        PreviewDialog dlg(doc, &owner);
        afterPageForTests = [&](int page) {
            if (page == 20) dlg.reject();
        };
        dlg.printPages();
        QVERIFY(filesIn(dir.path()).isEmpty());
        QCOMPARE(fixture::messages(), QStringList{"印刷を中止しました。"});
    }

    // The page list takes what its label promises, typed through an input
    // method too, and says in words what it cannot take.
    void pageLists_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pages");   // 1-based, as pageListText writes them; "" refused
        QTest::addColumn<QString>("said");
        const QString wrong = "ページの指定「%1」が正しくありません。\n"
                              "ページ番号をコンマで区切り、続くページは「2-3」のように入力してください（例: 2-3,5）。";
        QTest::newRow("one page") << "2" << "2" << "";
        QTest::newRow("a range") << "2-3" << "2-3" << "";
        QTest::newRow("a range and a page") << "2-3,5" << "2-3,5" << "";
        QTest::newRow("spaces") << " 2 - 3 , 5 " << "2-3,5" << "";
        QTest::newRow("full-width") << "２－３、５" << "2-3,5" << "";
        QTest::newRow("full-width comma, long vowel mark") << "１ー２，４" << "1-2,4" << "";
        QTest::newRow("out of order, overlapping") << "5,2-3,3" << "2-3,5" << "";
        QTest::newRow("the last page") << "8" << "8" << "";
        QTest::newRow("empty") << "" << "" << wrong.arg("");
        QTest::newRow("backwards") << "3-2" << "" << wrong.arg("3-2");
        QTest::newRow("page 0") << "0" << "" << wrong.arg("0");
        QTest::newRow("empty item") << "2,,3" << "" << wrong.arg("2,,3");
        QTest::newRow("open range") << "3-" << "" << wrong.arg("3-");
        QTest::newRow("words") << "全部" << "" << wrong.arg("全部");
        QTest::newRow("past the end") << "2,9" << "" << "9 ページはありません。この帳票は 8 ページまでです。";
        QTest::newRow("range past the end") << "7-12" << "" << "12 ページはありません。この帳票は 8 ページまでです。";
    }
    void pageLists() {
        QFETCH(QString, typed);
        QFETCH(QString, pages);
        QFETCH(QString, said);
        QString error = "not set";
        const QVector<int> got = parsePageList(typed, 8, &error);
        QCOMPARE(pageListText(got), pages);
        QCOMPARE(error, said);
    }

    // Only the chosen pages are drawn and sent; the job states the
    // document's paper and orientation, the copies, and keeps the
    // dialog's other options.
    void theJobCarriesTheChoices_data() {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }
    void theJobCarriesTheChoices() {
        QFETCH(bool, landscape);
        FakePrintSystem cups;
        cups.choice.pages = {1, 2, 4};
        cups.choice.copies = 2;
        cups.choice.collate = true;
        cups.choice.landscape = landscape;
        cups.choice.options = {{"sides", "two-sided-long-edge"}, {"page-ranges", "2-3,5"}, {"number-up", "2"}};
        Document doc = pages(6);
        doc.orientation = landscape ? Orientation::Landscape : Orientation::Portrait;
        PreviewDialog dlg(doc, nullptr);
        dlg.printPages();
        QCOMPARE(fixture::messages(), QStringList());
        QCOMPARE(cups.sent.size(), 1);
        const PrintJob& job = cups.sent[0].job;
        QCOMPARE(pagesIn(cups.sent[0].pdf), 3);
        QCOMPARE(optionOf(job, "media"), QByteArray("A4"));
        QCOMPARE(optionOf(job, "orientation-requested"), QByteArray(landscape ? "4" : "3"));
        QCOMPARE(optionOf(job, "copies"), QByteArray("2"));
        QCOMPARE(optionOf(job, "Collate"), QByteArray("True"));
        QCOMPARE(optionOf(job, "sides"), QByteArray("two-sided-long-edge"));
        QCOMPARE(optionOf(job, "number-up"), QByteArray("2"));
        QCOMPARE(optionOf(job, "page-ranges"), QByteArray("(none)"));   // the job holds those pages only
    }

    // Another paper, or the other orientation, chosen in the properties:
    // refused in words; OK prints on A4, キャンセル prints nothing.
    void anotherPaperIsRefused_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("said");
        const QString text = "この帳票はA4の用紙に縦向きで印刷します。\n選ばれた用紙（%1）には印刷できません。";
        QTest::newRow("A3, OK") << int(QPageSize::A3) << false << int(ui::OK) << text.arg("A3・縦向き");
        QTest::newRow("B4, キャンセル") << int(QPageSize::JisB4) << false << int(ui::Cancel)
                                   << text.arg(QPageSize(QPageSize::JisB4).name() + "・縦向き");
        QTest::newRow("A4 landscape, OK") << int(QPageSize::A4) << true << int(ui::OK) << text.arg("A4・横向き");
        QTest::newRow("A4") << int(QPageSize::A4) << false << int(ui::OK) << "";
    }
    void anotherPaperIsRefused() {
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        QFETCH(int, answer);
        QFETCH(QString, said);
        FakePrintSystem cups;
        cups.choice.paper = QPageSize(QPageSize::PageSizeId(paper));
        cups.choice.landscape = landscape;
        fixture::answerMessages(answer);
        Document doc = pages(2);
        PreviewDialog dlg(doc, nullptr);
        dlg.printPages();
        QCOMPARE(fixture::messages(), said.isEmpty() ? QStringList() : QStringList{said});
        if (!said.isEmpty()) QCOMPARE(ui::seam().msgLog[0].buttons(), int(ui::OKCancel));
        QCOMPARE(cups.sent.size(), answer == ui::OK ? 1 : 0);
        if (!cups.sent.isEmpty()) QCOMPARE(optionOf(cups.sent[0].job, "media"), QByteArray("A4"));
    }

    // Qt's own dialog: its page list field takes a list typed through an
    // input method, and what it cannot take is said in Japanese, not in
    // Qt's English box; only the listed pages are drawn.
    void theDialogsPageListField() {
        FakePrintSystem cups;
        printSystem().dialog = nullptr;   // Qt's print dialog itself
        Document doc = pages(6);
        PreviewDialog dlg(doc, nullptr);
        QStringList steps;
        auto fill = [&](const QString& text) {
            auto* pd = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!pd) return false;
            auto* radio = pd->findChild<QRadioButton*>("pagesRadioButton");
            auto* edit = pd->findChild<QLineEdit*>("pagesLineEdit");
            auto* file = pd->findChild<QLineEdit*>("filename");
            auto* buttons = pd->findChild<QDialogButtonBox*>();
            if (!radio || !edit || !buttons) return false;
            if (file) file->setText(dir.filePath("一覧表.pdf"));
            radio->setEnabled(true);   // a PDF file, printed here, as a printer would be
            radio->setChecked(true);
            edit->setText(text);
            buttons->button(QDialogButtonBox::Ok)->click();
            steps << (pd->isVisible() ? "open" : "closed");
            return true;
        };
        // Qt's own message boxes, closed and noted.
        QStringList qtBoxes;
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    qtBoxes << box->windowTitle();
                    box->reject();
                }
        });
        closer.start();
        QTimer::singleShot(0, [&] {
            QVERIFY(fill("5-2"));
            QVERIFY(fill("２－３、５"));
            if (auto* pd = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) pd->reject();
        });
        dlg.printPages();
        QCOMPARE(qtBoxes, QStringList());
        QCOMPARE(steps, (QStringList{"open", "closed"}));
        const QStringList said = fixture::messages();
        QVERIFY(said.contains("ページの指定「5-2」が正しくありません。\n"
                              "ページ番号をコンマで区切り、続くページは「2-3」のように入力してください（例: 2-3,5）。"));
        const QByteArray pdf = cups.sent.isEmpty() ? contents(dir.filePath("一覧表.pdf")) : cups.sent[0].pdf;
        QCOMPARE(pagesIn(pdf), 3);
    }

    // Each dialog starts on the printer the last print went to, while it
    // is still there.
    void theDialogStartsOnTheLastPrinter() {
        FakePrintSystem cups;
        Document doc = pages(1);
        PreviewDialog dlg(doc, nullptr);
        cups.choice.printer = "二階";
        dlg.printPages();
        cups.choice.printer = "事務所";
        dlg.printPages();
        PreviewDialog other(doc, nullptr);
        other.printPages();
        cups.printers = QStringList{"二階"};
        other.printPages();
        QCOMPARE(cups.startPrinters, (QStringList{"", "二階", "事務所", ""}));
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
