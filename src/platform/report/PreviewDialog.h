#pragma once
// The modal print preview: one page at a time, drawn when it is shown, with
// page navigation, zoom, printing through the print dialog and saving as PDF.

#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace report {

class PageView;

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(const Document& doc, QWidget* owner);

    int currentPage() const { return page_; }   // 0-based
    void showPage(int page);
    // Zoom in percent; 0 fits the whole page, -1 fits the page width.
    void setZoom(int percent);

    void printPages();
    void savePdf();

    // Where the PDF save dialog starts: the folder `load` gives when it is
    // there, else the user's documents folder; `store` keeps the folder of
    // each save that wrote its file (not one that failed or was cancelled).
    void setPdfFolderMemory(std::function<QString()> load, std::function<void(const QString&)> store);
    // The folder the next PDF save dialog starts in.
    QString pdfStartFolder() const;

    // A close while a save or print runs stops it first, then closes.
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void applyZoom();
    void updateControls();
    // Sizes and places the window, frame included, inside the screen's
    // available area.
    void fitToScreen();

    const Document& doc_;
    std::function<QString()> loadFolder_;
    std::function<void(const QString&)> storeFolder_;
    PageRun* run_ = nullptr;   // the save or print running
    bool closeWhenDone_ = false;
    bool framesChecked_ = false;
    int page_ = 0;
    int zoom_ = 0;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QToolButton *first_ = nullptr, *prev_ = nullptr, *next_ = nullptr, *last_ = nullptr;
};

}  // namespace report
