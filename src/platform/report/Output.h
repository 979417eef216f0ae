#pragma once
// Long outputs of a document (PDF file, printer) drawn a slice of pages at a
// time from the event loop, so that the windows keep repainting, with a
// progress dialog and a キャンセル button; and the PDF file written whole or
// not at all.

#include "platform/report/Report.h"

#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>

class QWidget;

namespace report {

class ProgressDialog;

enum class OutputResult { Done, Cancelled, Failed };

// One run over pages. With an owner and at least ProgressFromPages pages it
// shows a progress dialog titled with the document's name ("n / N ページ",
// キャンセル) and the wait cursor; without an owner it draws straight through.
class PageRun {
public:
    static constexpr int ProgressFromPages = 100;

    PageRun(const Document& doc, QWidget* owner, const QString& doing);
    ~PageRun();
    PageRun(const PageRun&) = delete;
    PageRun& operator=(const PageRun&) = delete;

    // Calls `page` for each of the 0-based `pages` in order; a false from
    // it ends the run as Failed. Cancelled when cancel() came in between.
    OutputResult run(const QVector<int>& pages, const std::function<bool(int)>& page);
    // Stops the run before its next page (from a click, a close, a test).
    void cancel() { cancelled_ = true; }

private:
    const Document& doc_;
    QWidget* owner_;
    QString doing_;
    bool cancelled_ = false;
    QPointer<ProgressDialog> dialog_;
};

// What a save or a print tells the user when it failed: a Japanese sentence.
struct OutputOutcome {
    OutputResult result = OutputResult::Done;
    QString reason;
};

// Writes the 0-based `pages` (empty: every page) to the PDF file `path`
// through a temporary file in the same folder, renamed over `path` only
// once it is complete: a failure or a cancel leaves `path` as it was and no
// temporary file. `run` may be null.
OutputOutcome writePdf(const Document& doc, const QString& path, PageRun* run,
                       const QVector<int>& pages = {});
// The same without progress; false when the file could not be written.
bool exportPdf(const Document& doc, const QString& path);

// Removes the temporary files that an interrupted save (a killed program)
// left in `folder`; those of a save still running in another program stay.
void removeLeftoverPdfTemps(const QString& folder);
// Whether a file name is one of those temporary files.
bool isPdfTempName(const QString& fileName);

// The document's paper: A4 in its orientation, no margins.
QPageLayout pageLayoutOf(const Document& doc);

// The sentence that says why a file could not be written, from the errno.
QString fileErrorReason(int err);

// Hooks for tests: called after each page drawn by a run; and, when not
// negative, the number of bytes after which the PDF's temporary file fails
// as a full disk does.
extern std::function<void(int page)> afterPageForTests;
extern qint64 pdfSpaceForTests;

}  // namespace report
