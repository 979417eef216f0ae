/*
 * Prints a document by drawing the chosen pages into a PDF and handing that file to CUPS, or by
 * writing the PDF where the user wants it. askAndPrint is the way in: it opens the print dialog,
 * has the result turned into a PrintChoice, checks the paper and calls printDocument, then reports
 * the outcome. Printer list, printer state, submission and dialog each go through printSystem(),
 * where a function that is set replaces the real one. Page numbers are 0-based in the code and
 * 1-based in texts the user types or reads.
 */
#include "platform/report/Printing.h"

#include "platform/ui/Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <cups/cups.h>
#include <sys/socket.h>

namespace report {

// ------------------------------------------------------------------ CUPS

namespace {

namespace cups {

// A print queue's name without the instance ("queue/instance").
QByteArray queueOf(const QString& printer) { return printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit(); }

// Asks the print server for the queue and reads its state from the options that come back.
// Connecting waits at most 5000 ms, and a failure to connect counts as Unreachable.
PrinterState stateOf(const QString& printer) {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http) return PrinterState::Unreachable;
    // "laser/draft" gives the queue "laser" and the instance "draft". Without a slash the instance
    // is empty and CUPS is given null instead.
    const QByteArray instance = printer.section(QLatin1Char('/'), 1).toLocal8Bit();
    cups_dest_t* dest =
        cupsGetNamedDest(http, queueOf(printer).constData(), instance.isEmpty() ? nullptr : instance.constData());
    PrinterState state = PrinterState::Ready;
    if (!dest) {
        // A null destination can mean an unknown queue or a failed request; only the last error
        // tells them apart.
        state = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? PrinterState::Missing : PrinterState::Unreachable;
    } else {
        const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        const char* printerState = cupsGetOption("printer-state", dest->num_options, dest->options);
        // Refusing is tested first: a queue that is both stopped and refusing takes no job,
        // whereas one that is merely stopped still queues it.
        if (accepting && qstrcmp(accepting, "false") == 0)
            state = PrinterState::Refusing;
        else if (printerState && QByteArray(printerState).toInt() == IPP_PSTATE_STOPPED)
            state = PrinterState::Stopped;
        // The option strings read above belong to dest, so they must not be used after this.
        cupsFreeDests(1, dest);
    }
    httpClose(http);
    return state;
}

// Queues the file and returns the job's number, or the reason there is none. It does not wait for
// the paper to come out.
JobResult submitTo(const PrintJob& job) {
    QVector<cups_option_t> options;
    // The entries borrow the byte arrays of job.options without copying, so job must stay
    // unchanged until cupsPrintFile has returned. The casts are needed because the CUPS struct has
    // non-const pointers.
    for (const auto& o : job.options)
        options.push_back({const_cast<char*>(o.first.constData()), const_cast<char*>(o.second.constData())});
    const int id = cupsPrintFile(queueOf(job.printer).constData(), QFile::encodeName(job.file).constData(),
                                 job.title.toUtf8().constData(), int(options.size()),
                                 options.isEmpty() ? nullptr : options.data());
    if (id > 0) return {PrinterState::Ready, id, QString()};
    // Status and text are fetched before stateOf is called, since its own CUPS requests replace
    // the last error.
    const ipp_status_t status = cupsLastError();
    const QString detail = QString::fromUtf8(cupsLastErrorString());
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) return {PrinterState::Refusing, 0, detail};
    // The same answer comes for a server gone and for a queue gone: asked again.
    const PrinterState now = stateOf(job.printer);
    // Server and queue are both there, so the cause lies in the job itself and the text from CUPS
    // is passed on as the detail.
    if (now == PrinterState::Ready || now == PrinterState::Stopped) return {PrinterState::Failed, 0, detail};
    return {now, 0, detail};
}

}  // namespace cups

// Qt's CUPS print engine keeps the job options the dialog set (page set,
// pages per sheet, banners, the options of the printer's properties) under
// this key, as name, value, name, value, ...
const QPrintEngine::PrintEnginePropertyKey CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Options the document itself settles: its paper, orientation and pages.
bool settledByDocument(const QString& name) {
    // Names are compared exactly. Page ranges belong here because the PDF already holds just the
    // chosen pages; applying them again would pick from the wrong numbering.
    static const QStringList names = {QStringLiteral("media"),       QStringLiteral("PageSize"),
                                      QStringLiteral("PageRegion"),  QStringLiteral("orientation-requested"),
                                      QStringLiteral("landscape"),   QStringLiteral("page-ranges")};
    return names.contains(name);
}

// Declared early because dialogNow calls it, while its body needs the dialog class further down.
bool runPrintDialog(const PrintDialogCall& call, PrintChoice& choice);

QPair<QByteArray, QByteArray> option(const QByteArray& name, const QByteArray& value) { return {name, value}; }

}  // namespace

// One object for the whole process. It also holds the last printer used, which is therefore
// remembered from one preview to the next.
PrintSystem& printSystem() {
    static PrintSystem s;
    return s;
}

namespace {

// The real part for each part of the seam left unset.
QStringList printersNow() {
    const PrintSystem& s = printSystem();
    return s.printers ? s.printers() : QPrinterInfo::availablePrinterNames();
}
PrinterState stateNow(const QString& printer) {
    const PrintSystem& s = printSystem();
    return s.state ? s.state(printer) : cups::stateOf(printer);
}
JobResult submitNow(const PrintJob& job) {
    const PrintSystem& s = printSystem();
    return s.submit ? s.submit(job) : cups::submitTo(job);
}
bool dialogNow(const PrintDialogCall& call, PrintChoice& choice) {
    const PrintSystem& s = printSystem();
    return s.dialog ? s.dialog(call, choice) : runPrintDialog(call, choice);
}

}  // namespace

// ------------------------------------------------------------------ page lists

QVector<int> parsePageList(const QString& text, int pageCount, QString* error) {
    // The input is first brought to plain digits, hyphens and commas, so "２－３、 ５" is read as
    // "2-3,5". Spaces vanish altogether, which makes "1 2" page 12.
    QString list;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= u'０' && u <= u'９')
            list += QChar(u'0' + (u - u'０'));
        else if (u == u'－' || u == u'ー' || u == u'−' || u == u'‐' || u == u'‑' || u == u'–' || u == u'～' ||
                 u == u'〜')
            list += QLatin1Char('-');
        else if (u == u'，' || u == u'、')
            list += QLatin1Char(',');
        else if (!ch.isSpace())
            list += ch;
    }
    const QString wrong = QStringLiteral(
        "ページの指定「%1」が正しくありません。\n"
        "ページ番号をコンマで区切り、続くページは「2-3」のように入力してください（例: 2-3,5）。")
                              .arg(text.trimmed());
    // Every failure returns an empty list. A success is never empty, because each accepted item
    // marks at least one page, so callers can test the list alone.
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return QVector<int>();
    };
    if (list.isEmpty()) return fail(wrong);
    // One flag a page puts the result in ascending order and drops duplicates: "5,2-3,3" gives the
    // indexes 1, 2, 4.
    QVector<bool> chosen(qMax(0, pageCount), false);
    for (const QString& item : list.split(QLatin1Char(','))) {
        const QStringList ends = item.split(QLatin1Char('-'));
        if (ends.size() > 2) return fail(wrong);
        bool ok1 = false, ok2 = false;
        const int from = ends[0].toInt(&ok1);
        const int to = ends.size() == 2 ? ends[1].toInt(&ok2) : from;
        // An open end such as "3-" or "-3" leaves an empty part that toInt rejects, as does a
        // doubled comma or a number too large for int. "3-2" fails on the order.
        if (!ok1 || (ends.size() == 2 && !ok2) || from < 1 || to < from) return fail(wrong);
        // Must come before the loop below, which uses the numbers as indexes. The message names
        // the first page that is out of reach as typed: of 10 pages, "12-15" names 12 and "8-15"
        // names 15.
        if (to > pageCount)
            return fail(QStringLiteral("%1 ページはありません。この帳票は %2 ページまでです。")
                            .arg(from > pageCount ? from : to)
                            .arg(pageCount));
        for (int p = from; p <= to; ++p) chosen[p - 1] = true;
    }
    QVector<int> pages;
    for (int i = 0; i < chosen.size(); ++i)
        if (chosen[i]) pages << i;
    if (error) error->clear();
    return pages;
}

// Writes 0-based pages as a 1-based list, joining neighbours into ranges: 1, 2, 4 becomes "2-3,5".
// Ranges are found only where the pages ascend by one; an empty list gives an empty text.
QString pageListText(const QVector<int>& pages) {
    QStringList parts;
    for (int k = 0; k < pages.size();) {
        int j = k;
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1) ++j;
        parts << (j == k ? QString::number(pages[k] + 1)
                         : QStringLiteral("%1-%2").arg(pages[k] + 1).arg(pages[j] + 1));
        k = j + 1;
    }
    return parts.join(QLatin1Char(','));
}

// ------------------------------------------------------------------ the job

JobOptions jobOptions(const Document& doc, const PrintChoice& choice) {
    JobOptions o;
    // Paper and orientation come from the document, not from the choice, so whatever the dialog
    // returned cannot change how the job is laid out.
    o.append(option("media", pageLayoutOf(doc).pageSize().key().toLatin1()));
    // Stated either way: a printer whose default is landscape turns a
    // portrait job that says nothing.
    o.append(option("orientation-requested", doc.orientation == Orientation::Landscape ? "4" : "3"));
    // One copy is left unsaid, and collating means nothing for it. The PDF holds a single set; the
    // print system makes the copies.
    if (choice.copies > 1) {
        o.append(option("copies", QByteArray::number(choice.copies)));
        if (choice.collate) o.append(option("Collate", "True"));
    }
    // The dialog's own media, orientation and range entries are dropped, so they cannot contradict
    // the ones stated above.
    for (const auto& opt : choice.options)
        if (!settledByDocument(QString::fromLatin1(opt.first))) o.append(opt);
    return o;
}

// Gives the text for the user, empty for Ready. Only Failed leaves the switch, to get the general
// text with the detail, if there is one, on a line of its own.
QString printerMessage(const QString& printer, const JobResult& result) {
    switch (result.state) {
    case PrinterState::Ready:
        return QString();
    case PrinterState::Stopped:
        return QStringLiteral("プリンター「%1」は停止しています。\n"
                              "印刷ジョブはプリンターの待ち行列にあり、プリンターが再開されると印刷されます。")
            .arg(printer);
    case PrinterState::Refusing:
        return QStringLiteral("プリンター「%1」は印刷ジョブを受け付けていません。\n印刷されませんでした。").arg(printer);
    case PrinterState::Missing:
        return QStringLiteral("プリンター「%1」が見つかりません。\n印刷されませんでした。").arg(printer);
    case PrinterState::Unreachable:
        return QStringLiteral("印刷サーバーに接続できません。\nプリンター「%1」に印刷されませんでした。").arg(printer);
    case PrinterState::Failed:
        break;
    }
    QString text = QStringLiteral("プリンター「%1」に印刷できませんでした。").arg(printer);
    if (!result.detail.isEmpty()) text += QLatin1Char('\n') + result.detail;
    return text;
}

QString noPrinterMessage() {
    return QStringLiteral("使えるプリンターがありません。\n"
                          "印刷サーバーに接続できないか、プリンターが登録されていません。\n"
                          "PDFファイルへの出力はできます。");
}

namespace {

const QString CancelledText = QStringLiteral("印刷を中止しました。");

// The PDF a job is drawn into before it goes to the print system.
QString spoolPath() {
    // The process number keeps two running programs apart and the counter keeps apart the jobs of
    // one program.
    static int count = 0;
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("kolvane-print-%1-%2.pdf").arg(QCoreApplication::applicationPid()).arg(++count));
}

}  // namespace

// Has two separate ways: with a file name the PDF is the result and no printer is asked; otherwise
// the PDF is a temporary step towards a job. Copies and printer options play no part in the first.
PrintOutcome printDocument(const Document& doc, const PrintChoice& choice, PageRun* run) {
    if (!choice.file.isEmpty()) {
        const OutputOutcome o = writePdf(doc, choice.file, run, choice.pages);
        switch (o.result) {
        case OutputResult::Done:
            return {OutputResult::Done, QStringLiteral("PDFファイルに出力しました。\n") + choice.file};
        case OutputResult::Cancelled:
            return {OutputResult::Cancelled, CancelledText};
        case OutputResult::Failed:
            break;
        }
        return {OutputResult::Failed,
                QStringLiteral("PDFファイルに出力できませんでした。\n") + choice.file + QLatin1Char('\n') + o.reason};
    }
    // A printer that will not take the job is told before the pages are drawn.
    const PrinterState before = stateNow(choice.printer);
    // Stopped is let through on purpose: the queue still takes the job and prints it once the
    // printer is resumed.
    if (before == PrinterState::Refusing || before == PrinterState::Missing || before == PrinterState::Unreachable)
        return {OutputResult::Failed, printerMessage(choice.printer, {before, 0, QString()})};

    // Only a whole job goes to the print system: a cancel or a failure
    // while drawing leaves nothing for it.
    const QString spool = spoolPath();
    const OutputOutcome drawn = writePdf(doc, spool, run, choice.pages);
    if (drawn.result == OutputResult::Cancelled) return {OutputResult::Cancelled, CancelledText};
    if (drawn.result == OutputResult::Failed)
        return {OutputResult::Failed,
                printerMessage(choice.printer, {PrinterState::Failed, 0,
                                                QStringLiteral("印刷データを作れませんでした。") + drawn.reason})};
    const JobResult sent = submitNow({choice.printer, spool, doc.title, jobOptions(doc, choice)});
    // Removed whether or not the job was accepted; cupsPrintFile has sent the file's contents to
    // the server by the time it returns.
    QFile::remove(spool);
    if (sent.jobId <= 0) {
        // No job number together with Ready would produce an empty message, and the user would not
        // learn of the failure, so it is turned into Failed.
        const JobResult failed{sent.state == PrinterState::Ready ? PrinterState::Failed : sent.state, 0, sent.detail};
        return {OutputResult::Failed, printerMessage(choice.printer, failed)};
    }
    // Asked again after submission, because the answer decides whether the user hears that the job
    // is waiting. The final true marks that case, and askAndPrint picks its icon by it.
    if (stateNow(choice.printer) == PrinterState::Stopped)
        return {OutputResult::Done, printerMessage(choice.printer, {PrinterState::Stopped, sent.jobId, QString()}),
                true};
    // The message stays empty here, so a job that went through normally shows no box.
    return {};
}

// ------------------------------------------------------------------ the dialog

void preparePrinter(const Document& doc, QPrinter& printer) {
    // Applied before the dialog opens, so that it starts with the document's own paper and
    // orientation; askAndPrint later compares what comes back with these.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(doc));
    printer.setDocName(doc.title);
}

namespace {

// Qt's print dialog, whose page list field takes what its label promises
// (full-width digits from an input method too) and says in Japanese what
// it cannot take.
class PrintDialog : public QPrintDialog {
public:
    PrintDialog(QPrinter* printer, QWidget* owner, int pageCount)
        : QPrintDialog(printer, owner), pageCount_(pageCount) {}

    // The pages of the page list, when the list was chosen.
    const QVector<int>& listedPages() const { return listed_; }

    // Reads the page list before Qt does. The button and field are looked up by the object names
    // of Qt's dialog; if they are not found, Qt's own accept runs alone.
    void accept() override {
        // accept can run several times for one dialog, and a list from a refused attempt must not
        // survive a switch to another range.
        listed_.clear();
        auto* pagesButton = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        auto* pagesEdit = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
        if (pagesButton && pagesEdit && pagesButton->isChecked() && pagesButton->isEnabled()) {
            QString error;
            listed_ = parsePageList(pagesEdit->text(), pageCount_, &error);
            if (listed_.isEmpty()) {
                ui::MsgBox(error, ui::Exclamation, windowTitle());
                pagesEdit->setFocus();
                // Returning without the base call keeps the dialog open for another try.
                return;
            }
            // The field shows the list as it was understood: "5,2-3,3" turns into "2-3,5".
            pagesEdit->setText(pageListText(listed_));
            // Qt's own check of the field refuses even a plain "2" and says
            // so in English: the dialog prints "all" of what it is given,
            // and the listed pages are all that is drawn.
            if (auto* allButton = findChild<QRadioButton*>(QStringLiteral("printAll"))) {
                allButton->setChecked(true);
                QPrintDialog::accept();
                // Qt may still refuse or the user may back out. The list button is then selected
                // again; otherwise the next attempt would print all pages in spite of the list in
                // the field.
                if (result() != QDialog::Accepted) pagesButton->setChecked(true);
                return;
            }
        }
        QPrintDialog::accept();
    }

private:
    int pageCount_;
    QVector<int> listed_;
};

// Gathers what the dialog left in the printer object. Either file or printer is filled, never
// both, and printDocument chooses its way by that.
PrintChoice choiceOf(QPrinter& printer, const QVector<int>& listed, int currentPage, const Document& doc) {
    const int pageCount = doc.pageCount();
    PrintChoice c;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        c.file = printer.outputFileName();
    else
        c.printer = printer.printerName();
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        // Limits the 1-based range to the document and shifts it: 2 to 12 in a document of 10
        // pages gives the indexes 1 to 9.
        for (int p = qMax(1, printer.fromPage()); p <= qMin(printer.toPage(), pageCount); ++p) c.pages << p - 1;
        break;
    case QPrinter::CurrentPage:
        c.pages << currentPage;
        break;
    default:
        // A page list arrives here as well, since the dialog switched the range to "all" after
        // reading it. Without a list, listed is empty.
        c.pages = listed;
        break;
    }
    c.copies = printer.copyCount();
    c.collate = printer.collateCopies();
    const QPageLayout layout = printer.pageLayout();
    c.paper = layout.pageSize();
    c.landscape = layout.orientation() == QPageLayout::Landscape;
    // What follows are options for a print queue and has no use when writing a file.
    if (c.printer.isEmpty()) return c;

    switch (printer.duplex()) {
    case QPrinter::DuplexNone: c.options.append(option("sides", "one-sided")); break;
    // Automatic duplex is settled by the document: landscape pages turn on the short edge,
    // portrait pages on the long one.
    case QPrinter::DuplexAuto:
        c.options.append(option("sides", doc.orientation == Orientation::Landscape ? "two-sided-short-edge"
                                                                                   : "two-sided-long-edge"));
        break;
    case QPrinter::DuplexLongSide: c.options.append(option("sides", "two-sided-long-edge")); break;
    case QPrinter::DuplexShortSide: c.options.append(option("sides", "two-sided-short-edge")); break;
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst) c.options.append(option("outputorder", "reverse"));
    const QStringList cupsOptions = printer.printEngine()->property(CupsOptionsKey).toStringList();
    // Names and values alternate; a name left over at the end without its value is skipped.
    for (int i = 0; i + 1 < cupsOptions.size(); i += 2) {
        const QString& name = cupsOptions[i];
        const QString& value = cupsOptions[i + 1];
        // Odd or even pages of a page list go by the document's page
        // numbers, as the list does: the job holds the listed pages only.
        if (name == QLatin1String("page-set") && !listed.isEmpty() && printer.printRange() == QPrinter::AllPages) {
            // 1 keeps odd page numbers, 0 even ones, and -1 means another value, which goes to the
            // print system unchanged.
            const int keep = value == QLatin1String("odd") ? 1 : value == QLatin1String("even") ? 0 : -1;
            if (keep >= 0) {
                QVector<int> kept;
                // For the listed pages 2, 3, 5 and "odd" this keeps 3 and 5. The print system
                // would count within the job, where 2 is the first page, and would print 2 and 5.
                for (int p : c.pages)
                    if ((p + 1) % 2 == keep) kept << p;
                c.pages = kept;
                // The choice has been applied to the pages, so the option must not go along and
                // thin them out a second time.
                continue;
            }
        }
        c.options.append(option(name.toLocal8Bit(), value.toLocal8Bit()));
    }
    return c;
}

// Shows the dialog and fills choice only when it is accepted; on false choice is untouched.
// call.doc must not be null.
bool runPrintDialog(const PrintDialogCall& call, PrintChoice& choice) {
    const Document& doc = *call.doc;
    QPrinter printer(QPrinter::HighResolution);
    if (!call.startPrinter.isEmpty()) printer.setPrinterName(call.startPrinter);
    preparePrinter(doc, printer);
    PrintDialog dlg(&printer, call.owner, doc.pageCount());
    dlg.setWindowTitle(QStringLiteral("印刷"));
    // Keeps the limits in order, 1 to 1, for a document without pages.
    dlg.setMinMax(1, qMax(1, doc.pageCount()));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange);
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dlg.exec() != QDialog::Accepted) return false;
    choice = choiceOf(printer, dlg.listedPages(), call.currentPage, doc);
    return true;
}

QString orientationName(bool landscape) {
    return landscape ? QStringLiteral("横向き") : QStringLiteral("縦向き");
}

}  // namespace

// running is the caller's pointer to the run in progress. It is set only while pages are output,
// not while the dialog or a message is open.
void askAndPrint(const Document& doc, int currentPage, QWidget* owner, PageRun*& running) {
    PrintSystem& system = printSystem();
    const QStringList printers = printersNow();
    // The dialog still opens after this message, because it can also print to a PDF file.
    if (printers.isEmpty()) ui::MsgBox(noPrinterMessage(), ui::Exclamation, doc.title);
    // A printer removed since the last job is not offered again; the empty name leaves the choice
    // of the starting printer to Qt.
    const QString start = printers.contains(system.lastPrinter) ? system.lastPrinter : QString();
    PrintChoice choice;
    if (!dialogNow({&doc, currentPage, start, owner}, choice)) return;
    if (choice.printer.isEmpty() && choice.file.isEmpty()) return;
    // Remembered as soon as it is chosen, so it is kept even if the job is cancelled or fails
    // afterwards.
    if (!choice.printer.isEmpty()) system.lastPrinter = choice.printer;

    // The layout is drawn for its own paper: another one is refused in words.
    const bool landscape = doc.orientation == Orientation::Landscape;
    // Sizes are compared, not names, so the same paper under another name passes. OK goes on with
    // the document's own paper, since jobOptions does not use the chosen one; this check covers
    // output to a file too.
    if (!choice.paper.isEquivalentTo(pageLayoutOf(doc).pageSize()) || choice.landscape != landscape) {
        const QString text = QStringLiteral("この帳票はA4の用紙に%1で印刷します。\n"
                                            "選ばれた用紙（%2・%3）には印刷できません。")
                                 .arg(orientationName(landscape), choice.paper.name(),
                                      orientationName(choice.landscape));
        if (ui::MsgBox(text, ui::OKCancel | ui::Exclamation, doc.title) != ui::OK) return;
    }

    PageRun run(doc, owner, QStringLiteral("印刷しています。"));
    running = &run;
    const PrintOutcome outcome = printDocument(doc, choice, &run);
    // run ends with this function, so the caller's pointer is cleared first; a close during the
    // message below then finds nothing to cancel.
    running = nullptr;
    if (outcome.message.isEmpty()) return;
    // A waiting job counts as done but gets the warning icon, because nothing is printed until the
    // printer is resumed.
    const int icon = outcome.result == OutputResult::Failed ? ui::Critical
                     : outcome.waiting                      ? ui::Exclamation
                                                            : ui::Information;
    ui::MsgBox(outcome.message, icon, doc.title);
}

}  // namespace report
