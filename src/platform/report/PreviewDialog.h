#pragma once
// The modal print preview: one page at a time, drawn when it is shown, with
// page navigation, zoom, printing through the print dialog and saving as PDF.

#include "platform/report/Report.h"

#include <QDialog>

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

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void applyZoom();
    void updateControls();

    const Document& doc_;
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
