/*
 * Draws the pages of a document in a loop that lets waiting events run between slices, and writes
 * a PDF through a temporary file that takes the target's name at the end. PageRun::run drives the
 * loop and calls back a drawing function; writePdf supplies one that renders a page and says
 * whether the file is still free of errors. The first write error kept by PdfTempFile therefore
 * ends the run, and fileErrorReason turns it into the sentence shown to the user.
 */
#include "platform/report/Output.h"

#include "platform/report/Render.h"
#include "platform/ui/Ui.h"

#include <QDialog>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace report {

std::function<void(int page)> afterPageForTests;
qint64 pdfSpaceForTests = -1;

// ------------------------------------------------------------------ progress

class ProgressDialog : public QDialog {
public:
    ProgressDialog(QWidget* owner, const QString& title, const QString& doing, int total,
                   std::function<void()> onCancel)
        : QDialog(owner), total_(total), onCancel_(std::move(onCancel)) {
        setWindowTitle(title);
        setWindowModality(Qt::WindowModal);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        doing_ = new QLabel(doing, this);
        pages_ = new QLabel(this);
        bar_ = new QProgressBar(this);
        // The maximum is at least 1, since a QProgressBar with the range 0 to 0 shows a busy
        // animation instead of a position.
        bar_->setRange(0, qMax(1, total));
        bar_->setTextVisible(false);
        auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(cancel);
        auto* v = new QVBoxLayout(this);
        v->addWidget(doing_);
        v->addWidget(pages_);
        v->addWidget(bar_);
        v->addLayout(buttons);
        setMinimumWidth(360);
        setDone(0);
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    }

    void setDone(int pages) {
        pages_->setText(QStringLiteral("%1 / %2 ページ").arg(pages).arg(total_));
        bar_->setValue(pages);
    }

    // The close box and Esc cancel as the button does.
    void reject() override {
        // QDialog::reject is not called, so the dialog stays up with this notice while the current
        // page is finished. The callback only sets a flag in PageRun, and run deletes the dialog
        // after its loop.
        doing_->setText(QStringLiteral("中止しています..."));
        if (onCancel_) onCancel_();
    }

private:
    int total_;
    std::function<void()> onCancel_;
    QLabel* doing_;
    QLabel* pages_;
    QProgressBar* bar_;
};

PageRun::PageRun(const Document& doc, QWidget* owner, const QString& doing)
    : doc_(doc), owner_(owner), doing_(doing) {}

// The QPointer is null once the dialog has gone, whether run deleted it or its owner window did,
// so nothing is deleted twice.
PageRun::~PageRun() { delete dialog_.data(); }

OutputResult PageRun::run(const QVector<int>& pages, const std::function<bool(int)>& page) {
    cancelled_ = false;
    const int total = int(pages.size());
    const bool stepped = owner_ != nullptr;
    const ui::Pointer pointerBefore = ui::mousePointer();
    if (stepped) ui::setMousePointer(ui::Pointer::Hourglass);
    if (stepped && total >= ProgressFromPages) {
        dialog_ = new ProgressDialog(owner_, doc_.title, doing_, total, [this] { cancel(); });
        dialog_->show();
    }
    // Drawing in slices of this many milliseconds, the events in between.
    constexpr int SliceMs = 50;
    QElapsedTimer slice;
    slice.start();
    // Gives the new dialog and the wait cursor a chance to appear before the first page is drawn.
    if (stepped) QCoreApplication::processEvents();
    OutputResult result = OutputResult::Done;
    for (int k = 0; k < total; ++k) {
        // The clock is read only between pages, so one slow page can exceed a slice. With pages of
        // 20 ms, three are drawn, 60 ms have passed when k is 3, and the dialog then shows 3 pages
        // done.
        if (stepped && slice.elapsed() >= SliceMs) {
            if (dialog_) dialog_->setDone(k);
            QCoreApplication::processEvents();
            slice.restart();
        }
        // Tested after the events have run, because they deliver the click: a cancelled run then
        // stops before drawing another page.
        if (cancelled_) {
            result = OutputResult::Cancelled;
            break;
        }
        if (!page(pages[k])) {
            result = OutputResult::Failed;
            break;
        }
        if (afterPageForTests) afterPageForTests(pages[k]);
    }
    // A cancel while the last page was drawn still counts.
    if (result == OutputResult::Done && cancelled_) result = OutputResult::Cancelled;
    delete dialog_.data();
    if (stepped) ui::setMousePointer(pointerBefore);
    return result;
}

// ------------------------------------------------------------------ PDF

QPageLayout pageLayoutOf(const Document& doc) {
    return QPageLayout(QPageSize(QPageSize::A4),
                       doc.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

namespace {

// The temporary files carry the program's process id, so that a save can
// tell the leftovers of a killed program from the file another running
// program is still writing.
const QRegularExpression& tempNamePattern() {
    // Must stay in step with tempTemplate: the first group is the process id, and the letters and
    // digits after it are what QTemporaryFile puts in place of the XXXXXX.
    static const QRegularExpression re(QStringLiteral("^\\.kolvane-(\\d+)-[A-Za-z0-9]+\\.part$"));
    return re;
}

// The file lies in the target's own folder because a rename works only within one file system.
QString tempTemplate(const QString& folder) {
    return QDir(folder).filePath(
        QStringLiteral(".kolvane-%1-XXXXXX.part").arg(QCoreApplication::applicationPid()));
}

// The temporary file, remembering the first error of the system as it
// happened; under a test it can run out of space.
class PdfTempFile : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;
    int error = 0;   // errno of the first failed write

protected:
    qint64 writeData(const char* data, qint64 len) override {
        // A write that would pass the limit is refused whole: with a limit of 1000 and 900 bytes
        // written, a write of 200 fails and leaves the count at 900.
        if (pdfSpaceForTests >= 0 && written_ + len > pdfSpaceForTests) {
            if (!error) error = ENOSPC;
            return -1;
        }
        // Cleared first so that an old errno is not taken for the cause of this failure; EIO
        // stands in when the system names none.
        errno = 0;
        const qint64 n = QTemporaryFile::writeData(data, len);
        if (n < 0 && !error) error = errno ? errno : EIO;
        if (n > 0) written_ += n;
        return n;
    }

private:
    qint64 written_ = 0;
};

}  // namespace

QString fileErrorReason(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EACCES:
    case EPERM:
        return QStringLiteral("このフォルダーに書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("このフォルダーは読み取り専用です。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("保存先のフォルダーが見つかりません。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります。");
    default:
        // Zero means that a step failed without a known cause, so EIO gives the sentence an error
        // to name.
        return QStringLiteral("ファイルを書き込めませんでした（%1）。").arg(qt_error_string(err ? err : EIO));
    }
}

namespace {

OutputOutcome failed(int err) { return {OutputResult::Failed, fileErrorReason(err)}; }

}  // namespace

bool isPdfTempName(const QString& fileName) { return tempNamePattern().match(fileName).hasMatch(); }

void removeLeftoverPdfTemps(const QString& folder) {
    if (folder.isEmpty()) return;
    QDir dir(folder);
    const qint64 self = QCoreApplication::applicationPid();
    // The wildcard only narrows the listing, and the stricter pattern below decides. Hidden must
    // be asked for because the names begin with a dot.
    const QStringList names =
        dir.entryList({QStringLiteral(".kolvane-*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = tempNamePattern().match(name);
        if (!m.hasMatch()) continue;
        // Signal 0 sends nothing and only tests whether the process exists. A refusal for lack of
        // permission still proves that it does, so ESRCH alone counts as gone. Files with this
        // program's own id are removed as well, which is why a save must not start while another
        // one runs here.
        const qint64 pid = m.captured(1).toLongLong();
        // One save at a time in this program; another program's is left alone.
        const bool alive = pid != self && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
        if (!alive) QFile::remove(dir.filePath(name));
    }
}

OutputOutcome writePdf(const Document& doc, const QString& path, PageRun* run,
                       const QVector<int>& pages) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) return failed(ENOENT);
    if (target.isDir()) return failed(EISDIR);
    removeLeftoverPdfTemps(folder);

    PdfTempFile file(tempTemplate(folder));
    errno = 0;
    if (!file.open()) return failed(errno ? errno : EACCES);

    OutputResult result = OutputResult::Done;
    {
        // The inner block makes sure that the painter and the writer are destroyed before the file
        // is flushed, closed and renamed. A return from inside it leaves the temporary file to be
        // deleted by its destructor.
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayoutOf(doc));
        writer.setResolution(1440);   // one device unit a twip
        writer.setTitle(doc.title);
        writer.setCreator(ui::appTitle());
        QPainter painter;
        if (!painter.begin(&writer)) return failed(file.error ? file.error : EIO);
        PageFonts fonts;
        OutsideBmpText outsideBmp;
        fonts.outsideBmp = &outsideBmp;
        QVector<int> chosen = pages;
        if (chosen.isEmpty())
            for (int i = 0; i < doc.pageCount(); ++i) chosen << i;
        bool first = true;
        auto drawOne = [&](int i) {
            // The writer starts with its first page already open, so a new page is asked for only
            // from the second one on.
            if (!first) writer.newPage();
            first = false;
            renderPage(painter, doc, i, fonts);
            return file.error == 0;
        };
        if (run) {
            result = run->run(chosen, drawOne);
        } else {
            for (int i : chosen)
                if (!drawOne(i)) {
                    result = OutputResult::Failed;
                    break;
                }
        }
        // Ending the painter writes the cross-reference table and the trailer, which appendTo
        // reads back from the file, so this must come first.
        const bool ended = painter.end();
        if (result == OutputResult::Cancelled) return {OutputResult::Cancelled, QString()};
        if (result == OutputResult::Done && !ended) result = OutputResult::Failed;
        if (result == OutputResult::Done && !outsideBmp.appendTo(file) && !file.error) file.error = EIO;
    }
    errno = 0;
    if (result == OutputResult::Done && !file.flush() && !file.error) file.error = errno ? errno : EIO;
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (result == OutputResult::Done && !file.error && ::fsync(file.handle()) != 0) file.error = errno;
    if (result != OutputResult::Done || file.error) return failed(file.error);

    // A new file gets the usual permissions, one written over keeps those it had.
    file.setPermissions(target.exists() ? QFile::permissions(path)
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther);
    const QString written = file.fileName();   // names a file the system kept unnamed so far
    file.close();
    // std::rename replaces an existing target in one step, whereas QFile::rename refuses when the
    // target exists.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()) != 0)
        return failed(errno);
    // Switched off only after the rename has succeeded, so that a failure before this point still
    // removes the temporary file.
    file.setAutoRemove(false);
    return {};
}

bool exportPdf(const Document& doc, const QString& path) {
    return writePdf(doc, path, nullptr).result == OutputResult::Done;
}

}  // namespace report
