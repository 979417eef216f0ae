#pragma once
// The launch step every print handler ends with: bind the layout to the
// database and its record source, set the texts the document needs, lay the
// report out and show it as a modal preview owned by the calling window.

#include "platform/report/Report.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QWidget;
namespace ui { struct PreviewCall; }

// The text a bound layout reads its rows from: a print work table's name, a
// stored query's (view's) name, or a complete SELECT.
using ReportRecordSource = QString;

// The imprint printed in the small label at the foot of the layouts that
// carry one. One setting for the whole program; empty, so that by default
// nothing prints there.
extern QString MakerImprint;

// Named labels or fields of the layout and the text each gets before showing.
using ReportTexts = QList<QPair<QString, QString>>;

// Called when a print step hands its record source to the layout, before
// the rows are read; unset in the program. The benchmark times the fill and
// the layout apart with it.
extern std::function<void()> ReportLayoutStarts;
// Called when the pages have been laid out, before the preview is built;
// unset in the program. The benchmark times the layout and the preview
// apart with it.
extern std::function<void()> ReportLaidOut;

// Returns when the preview has been closed. An unbound layout ignores `source`.
// A record source the database cannot read is reported in a message box and
// nothing is shown; a database held by another program is thrown on
// (db::DbError) for the print step's busy question; errors of the layout's own event code reach the caller.
void ShowReportPreview(report::Layout& layout, const ReportRecordSource& source, QWidget* owner,
                       const ReportTexts& texts = {});

// The laid-out document a preview request carries.
const report::Document& previewDocument(const ui::PreviewCall& call);

// The folder of the last PDF save, kept in the settings row "PDF保存" (F),
// so that the save dialog starts there in the next run too; "" when none.
QString RememberedPdfFolder();
void RememberPdfFolder(const QString& folder);
