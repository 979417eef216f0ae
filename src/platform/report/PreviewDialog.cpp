/*
 * Shows a laid-out document one page at a time in a modal window, and from there sends it to a
 * printer or a PDF file. Buttons, keys and the page box all lead to showPage, which clamps the
 * number, hands it to the page widget and brings the controls into line. Zoom choices and resizes
 * lead to applyZoom, which turns them into pixels per twip for that widget. A save or print in
 * progress is known by run_: while it is set no second one starts, and done() cancels it and puts
 * off closing until it has returned. The document is held by reference throughout, so it must
 * outlive the dialog.
 */
#include "platform/report/PreviewDialog.h"

#include "platform/report/Printing.h"
#include "platform/report/Render.h"
#include "platform/ui/Ui.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

// The drawn page. Only the page shown is laid out and drawn, and only when
// the widget paints.
class PageView : public QWidget {
public:
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover every pixel
    // itself.
    explicit PageView(const Document& doc) : doc_(doc) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setPage(int page) {
        // Starting at -1 lets the first call for page 0 through; later calls for the page already
        // shown cost no new layout.
        if (page == page_) return;
        page_ = page;
        items_ = doc_.primitives(page);
        update();
    }

    // Screen pixels per twip.
    void setScale(double s) {
        scale_ = s;
        // The fraction is cut off and one pixel added, so the page's last column and row are not
        // lost: 11906 twips at 0.1 is 1190.6, which gives 1191 pixels.
        setFixedSize(int(doc_.paperWidth * scale_) + 1, int(doc_.paperHeight * scale_) + 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Filled before scaling, because rect() is in widget pixels while the primitives drawn
        // afterwards are in twips.
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale_, scale_);
        renderPrimitives(p, items_, fonts_);
    }

private:
    const Document& doc_;
    int page_ = -1;   // none laid out yet
    QVector<Primitive> items_;
    PageFonts fonts_;
    double scale_ = 0.05;
};

namespace {

QToolButton* toolButton(QWidget* parent, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

// Builds the bar, the scrolled page and the connections, then sizes the window before the first
// page and zoom are applied. The zoom needs scroll_ and view_ to exist, so applyZoom comes last.
PreviewDialog::PreviewDialog(const Document& doc, QWidget* owner)
    : QDialog(owner), doc_(doc) {
    setWindowTitle(doc.title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);

    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 2, 4, 2);
    auto* printBtn = toolButton(bar, QStringLiteral("印刷..."), QStringLiteral("印刷"));
    auto* pdfBtn = toolButton(bar, QStringLiteral("PDF保存..."), QStringLiteral("PDFファイルに保存"));
    first_ = toolButton(bar, QStringLiteral("|◀"), QStringLiteral("最初のページ"));
    prev_ = toolButton(bar, QStringLiteral("◀"), QStringLiteral("前のページ"));
    pageBox_ = new QSpinBox(bar);
    // A document without pages still gets the range 1 to 1; the count label beside it then says 0.
    pageBox_->setRange(1, qMax(1, doc.pageCount()));
    countLabel_ = new QLabel(QStringLiteral("/ %1").arg(doc.pageCount()), bar);
    next_ = toolButton(bar, QStringLiteral("▶"), QStringLiteral("次のページ"));
    last_ = toolButton(bar, QStringLiteral("▶|"), QStringLiteral("最後のページ"));
    zoomBox_ = new QComboBox(bar);
    // Each entry carries the value setZoom takes. The first one, 0, is also what zoom_ starts
    // with, so the box and the view agree without a call.
    const QList<QPair<QString, int>> zooms = {
        {QStringLiteral("ページ全体"), 0}, {QStringLiteral("ページ幅"), -1},
        {QStringLiteral("50%"), 50},      {QStringLiteral("75%"), 75},
        {QStringLiteral("100%"), 100},    {QStringLiteral("150%"), 150},
        {QStringLiteral("200%"), 200}};
    for (const auto& z : zooms) zoomBox_->addItem(z.first, z.second);
    auto* closeBtn = toolButton(bar, QStringLiteral("閉じる"), QStringLiteral("プレビューを閉じる"));
    h->addWidget(printBtn);
    h->addWidget(pdfBtn);
    h->addSpacing(12);
    h->addWidget(first_);
    h->addWidget(prev_);
    h->addWidget(pageBox_);
    h->addWidget(countLabel_);
    h->addWidget(next_);
    h->addWidget(last_);
    h->addSpacing(12);
    h->addWidget(zoomBox_);
    h->addStretch(1);
    h->addWidget(closeBtn);

    // No parent is given here: setWidget below makes the scroll area its owner.
    view_ = new PageView(doc);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Resizes are watched on the viewport, not on the dialog, because the viewport's size is what
    // the fitting zooms are computed from.
    scroll_->viewport()->installEventFilter(this);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(bar);
    v->addWidget(scroll_, 1);

    connect(printBtn, &QToolButton::clicked, this, &PreviewDialog::printPages);
    connect(pdfBtn, &QToolButton::clicked, this, &PreviewDialog::savePdf);
    connect(closeBtn, &QToolButton::clicked, this, &QDialog::accept);
    connect(first_, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(prev_, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(last_, &QToolButton::clicked, this, [this] { showPage(doc_.pageCount() - 1); });
    // The box counts from 1, showPage from 0. updateControls blocks this signal when it writes the
    // box itself.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int n) { showPage(n - 1); });
    // Connected after the box was filled, since adding the first entry changes the current index
    // and would call setZoom during construction.
    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(zoomBox_->itemData(i).toInt()); });

    fitToScreen();
    showPage(0);
    applyZoom();
}

void PreviewDialog::showPage(int page) {
    if (doc_.pageCount() == 0) return;
    // Callers may pass a page one too low or too high: PageDown on the last of 5 pages asks for 5
    // and gets 4. The empty document has returned above, as there is no page to clamp to.
    page = qBound(0, page, doc_.pageCount() - 1);
    page_ = page;
    view_->setPage(page);
    updateControls();
}

void PreviewDialog::updateControls() {
    // Without the block, setting the box would emit valueChanged and enter showPage again from
    // inside showPage.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page_ + 1);
    first_->setEnabled(page_ > 0);
    prev_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < doc_.pageCount());
    last_->setEnabled(page_ + 1 < doc_.pageCount());
}

void PreviewDialog::setZoom(int percent) {
    zoom_ = percent;
    applyZoom();
}

void PreviewDialog::applyZoom() {
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // A twip is 1/1440 inch. At 96 dpi this is 0.0667 pixels per twip, so a zoom of 150 gives a
    // scale of 0.1.
    const double actual = dpi / 1440.0;   // pixels per twip at 100%
    double s = actual * zoom_ / 100.0;
    if (zoom_ <= 0) {
        // The 8 pixels held back keep a fitted page, with the extra pixel setScale adds, smaller
        // than the viewport, so that fitting does not itself call up scroll bars.
        const QSize vp = scroll_->viewport()->size() - QSize(8, 8);
        const double sw = double(vp.width()) / doc_.paperWidth;
        const double sh = double(vp.height()) / doc_.paperHeight;
        // The smaller ratio shows the whole page; the width ratio alone may leave the page taller
        // than the viewport.
        s = zoom_ == 0 ? qMin(sw, sh) : sw;
        if (zoom_ < 0 && doc_.paperHeight * s > vp.height())   // room for the scroll bar
            s = double(vp.width() - scroll_->verticalScrollBar()->sizeHint().width()) /
                doc_.paperWidth;
    }
    // A viewport of 8 pixels or less would give a zero or negative scale; the floor keeps it
    // positive.
    view_->setScale(qMax(0.005, s));
}

// The fitting zooms follow the size of the visible area.
bool PreviewDialog::eventFilter(QObject* o, QEvent* e) {
    // Fixed percentages do not depend on the window's size, so only zooms of 0 and -1 are computed
    // again. The event itself is passed on.
    if (o == scroll_->viewport() && e->type() == QEvent::Resize && zoom_ <= 0) applyZoom();
    return QDialog::eventFilter(o, e);
}

void PreviewDialog::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_PageDown: showPage(page_ + 1); return;
    case Qt::Key_PageUp: showPage(page_ - 1); return;
    case Qt::Key_Home:
        // Home and End move between pages only with Ctrl; without it they go on to QDialog, as
        // does Escape, which closes by way of done().
        if (e->modifiers() & Qt::ControlModifier) { showPage(0); return; }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) { showPage(doc_.pageCount() - 1); return; }
        break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

namespace {

// The wished size of the window's inside.
constexpr int WishedWidth = 1100, WishedHeight = 820;

}  // namespace

void PreviewDialog::fitToScreen() {
    // The owner's screen is used so that the preview opens where the user is working.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(WishedWidth, WishedHeight);
        return;
    }
    const QRect avail = screen->availableGeometry();
    // Until the window manager has framed the window, a title bar and thin
    // borders are assumed; showEvent measures again.
    const QRect outer = frameGeometry(), inner = geometry();
    // Left, top, right and bottom thickness of the frame. All four are zero while the window has
    // no frame yet.
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    if (frame.isNull()) {
        const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        frame = QMargins(4, qMax(title, 24) + 4, 4, 4);
    }
    // The frame is taken off the available area first. On 1366 x 768 with an assumed frame of 4,
    // 28, 4, 4 the inside becomes 1100 x 736, and the outside fills the height exactly.
    const int w = qMin(WishedWidth, avail.width() - frame.left() - frame.right());
    const int h = qMin(WishedHeight, avail.height() - frame.top() - frame.bottom());
    resize(w, h);
    const int outerW = w + frame.left() + frame.right(), outerH = h + frame.top() + frame.bottom();
    // move() places the outer frame, so the centring uses the outer size.
    move(avail.left() + (avail.width() - outerW) / 2, avail.top() + (avail.height() - outerH) / 2);
}

void PreviewDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first showing starts the check; a window the user has moved since is not pulled
    // back when it is shown again.
    if (framesChecked_) return;
    framesChecked_ = true;
    // Once the frame is known: when it does not fit after all, fit again.
    QTimer::singleShot(100, this, [this] {
        QScreen* screen = this->screen();
        if (!screen || isMaximized()) return;
        if (!screen->availableGeometry().contains(frameGeometry())) fitToScreen();
    });
}

void PreviewDialog::printPages() {
    if (run_) return;
    // askAndPrint sets run_ through the reference while pages are being output, which is how
    // done() can reach the run.
    askAndPrint(doc_, page_, this, run_);
    // Carries out the close that done() put off. The same is done at the end of savePdf.
    if (closeWhenDone_) QDialog::done(QDialog::Accepted);
}

void PreviewDialog::setPdfFolderMemory(std::function<QString()> load,
                                       std::function<void(const QString&)> store) {
    loadFolder_ = std::move(load);
    storeFolder_ = std::move(store);
}

QString PreviewDialog::pdfStartFolder() const {
    const QString kept = loadFolder_ ? loadFolder_() : QString();
    // A remembered folder may have been deleted or be on a drive no longer mounted, so each
    // candidate must exist now.
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void PreviewDialog::savePdf() {
    if (run_) return;
    const QString caption = QStringLiteral("PDFファイルに保存");
    QString proposed = doc_.title;
    // A slash in the title would be read as a folder: "4/1 list" is proposed as "4_1 list.pdf".
    proposed.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString start = QDir(pdfStartFolder()).filePath(proposed + QStringLiteral(".pdf"));
    QString path;
    for (;;) {
        path = ui::SaveFileName(this, caption, start, QStringLiteral("PDF (*.pdf)"));
        if (path.isEmpty()) return;
        // "plan" becomes "plan.pdf", while "PLAN.PDF" stays as it is. This may turn the name into
        // that of another file, so it has to come before the check for an existing one.
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
        path = QFileInfo(path).absoluteFilePath();
        // Asked here, for the name the file will really have. "いいえ" is
        // not the end of the save: the user picks another name, starting
        // from this one.
        if (!QFileInfo::exists(path) ||
            ui::MsgBox(QStringLiteral("%1 は既にあります。\n上書きしますか?").arg(QFileInfo(path).fileName()),
                       ui::YesNo | ui::Question | ui::DefaultButton2, caption) == ui::Yes)
            break;
        start = path;
    }

    PageRun run(doc_, this, QStringLiteral("PDFファイルに保存しています。"));
    // run is a local object, so the pointer must be cleared as soon as writePdf returns and before
    // a message box can let a close through to done().
    run_ = &run;
    const OutputOutcome outcome = writePdf(doc_, path, &run);
    run_ = nullptr;
    // Only a folder a file was saved in is the next save's start.
    if (outcome.result == OutputResult::Done && storeFolder_) storeFolder_(QFileInfo(path).absolutePath());
    if (outcome.result == OutputResult::Failed) {
        QString text = QStringLiteral("PDFファイルを保存できませんでした。\n") + path + QStringLiteral("\n") +
                       outcome.reason;
        if (QFileInfo::exists(path)) text += QStringLiteral("\n元のファイルは変更されていません。");
        ui::MsgBox(text, ui::Critical, doc_.title);
    }
    if (closeWhenDone_) QDialog::done(QDialog::Accepted);
}

// The accept and reject of QDialog both end here, so every usual way of closing meets this check.
// Cancelling only asks the run to stop; its stack frame is still below, so the dialog must stay
// until savePdf or printPages gets back.
void PreviewDialog::done(int r) {
    if (run_) {
        run_->cancel();
        closeWhenDone_ = true;
        return;
    }
    QDialog::done(r);
}

}  // namespace report
