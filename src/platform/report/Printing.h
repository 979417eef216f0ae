#pragma once
// Printing a document on a printer of the print system (CUPS): the pages
// are drawn into a PDF spool file first and handed to the print system only
// once they are all there, so that a キャンセル sends nothing; what became of
// the job is told in words naming the printer.

#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QPrinter;
class QWidget;

namespace report {

using JobOptions = QList<QPair<QByteArray, QByteArray>>;

// What the print dialog chose.
struct PrintChoice {
    QString printer;       // the queue; empty when printing to a file
    QString file;          // the PDF file to print to
    QVector<int> pages;    // 0-based, ascending; empty: every page
    int copies = 1;
    bool collate = false;
    QPageSize paper{QPageSize::A4};   // the paper chosen in the properties
    bool landscape = false;
    JobOptions options;    // further job options: sides, page order, the printer's own
};

// The state of a printer, or of a job just handed to it.
enum class PrinterState {
    Ready,         // takes jobs and prints them
    Stopped,       // takes jobs and keeps them until it is started again
    Refusing,      // takes no jobs
    Missing,       // the print system has no such printer
    Unreachable,   // the print system does not answer
    Failed,        // anything else; the print system says what
};

struct JobResult {
    PrinterState state = PrinterState::Ready;
    int jobId = 0;
    QString detail;   // the print system's own words, for Failed
};

struct PrintJob {
    QString printer;
    QString file;   // the complete PDF
    QString title;
    JobOptions options;
};

// What the print dialog is opened with.
struct PrintDialogCall {
    const Document* doc = nullptr;
    int currentPage = 0;    // 0-based
    QString startPrinter;   // empty: the system's default
    QWidget* owner = nullptr;
};

// The print system, as a seam: each part that a test leaves unset is the
// real one.
struct PrintSystem {
    // The printers the print system offers now.
    std::function<QStringList()> printers;
    std::function<PrinterState(const QString& printer)> state;
    // Hands a complete file to the print system.
    std::function<JobResult(const PrintJob& job)> submit;
    // The print dialog: fills `choice`, false when the user closed it.
    std::function<bool(const PrintDialogCall& call, PrintChoice& choice)> dialog;
    // The printer the last print of this run of the program went to.
    QString lastPrinter;
};
PrintSystem& printSystem();

// The pages a page list names ("2", "2-3", "2-3,5"; full-width digits,
// "－" and "、" too), 0-based and ascending, each once; for a document of
// `pageCount` pages. Empty, with `error` set to a sentence, when the list
// is no list of pages of the document.
QVector<int> parsePageList(const QString& text, int pageCount, QString* error);
// The shortest list naming 0-based ascending pages ("2-3,5").
QString pageListText(const QVector<int>& pages);

// The options the job of `doc` is sent with: its paper and orientation,
// the copies and whatever else the dialog chose.
JobOptions jobOptions(const Document& doc, const PrintChoice& choice);

// Prints the chosen pages: to the chosen file (written whole or not at
// all), or through the print system. Failed carries the sentence to show.
// A job that the printer keeps because it is stopped comes back Done with
// `waiting` set.
struct PrintOutcome {
    OutputResult result = OutputResult::Done;
    QString message;   // what to tell the user, empty when nothing
    bool waiting = false;
};
PrintOutcome printDocument(const Document& doc, const PrintChoice& choice, PageRun* run);

// What the user is told of a job sent to `printer` that ended in `state`.
QString printerMessage(const QString& printer, const JobResult& result);

// The sentence shown before the dialog when no printer can be reached.
QString noPrinterMessage();

// Sets the printer to the document's paper and orientation with no margins.
void preparePrinter(const Document& doc, QPrinter& printer);

// Asks for a print of `doc` (currentPage 0-based) in the print dialog
// and prints it, telling the user what came of it.
void askAndPrint(const Document& doc, int currentPage, QWidget* owner, PageRun*& running);

}  // namespace report
