#include "services/ReportLaunch.h"

#include "platform/report/DbSource.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

#include <QGuiApplication>
#include <memory>

QString MakerImprint;
std::function<void()> ReportLayoutStarts;
std::function<void()> ReportLaidOut;

namespace {

// Documents handed to a preview handler stay readable for the rest of the
// run, so that the requests kept in the log can still be inspected.
QList<std::shared_ptr<const report::Document>>& handedOut() {
    static QList<std::shared_ptr<const report::Document>> docs;
    return docs;
}

struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

void ShowReportPreview(report::Layout& layout, const ReportRecordSource& source, QWidget* owner,
                       const ReportTexts& texts) {
    if (ReportLayoutStarts) ReportLayoutStarts();
    if (layout.isBound()) {
        layout.dataControl.recordSource = source;
        layout.dataControl.databaseName = DbPath;
    }
    for (const auto& t : texts) layout.control(t.first).text = t.second;
    if (report::Control* imprint = layout.imprintControl()) imprint->text = MakerImprint;

    auto doc = std::make_shared<report::Document>();
    QString readError;
    {
        BusyCursor busy;
        report::DataSet rows;   // released before the preview shows
        if (layout.isBound()) {
            try {
                rows = report::readRecordSource(MainConnection, layout.dataControl.recordSource);
            } catch (const db::DbError& e) {
                // Held by another program: the print step around this asks
                // whether to try again.
                if (db::isBusyError(e.number)) throw;
                readError = e.description.isEmpty() ? QString::number(e.number) : e.description;
            }
        }
        if (readError.isEmpty())
            *doc = report::layOut(layout, layout.isBound() ? &rows : nullptr);
    }
    if (ReportLaidOut) ReportLaidOut();
    if (!readError.isEmpty()) {
        ui::MsgBox(QStringLiteral("帳票のデータを読み込めません。\n") + readError, ui::Critical,
                   layout.name);
        return;
    }

    ui::Seam& seam = ui::seam();
    if (seam.preview) {
        handedOut().append(doc);
        ui::PreviewCall call{owner, layout.name, doc.get()};
        seam.previewLog.append(call);
        seam.preview(call);
        return;
    }
    report::PreviewDialog dlg(*doc, owner);
    dlg.setPdfFolderMemory(RememberedPdfFolder, RememberPdfFolder);
    dlg.exec();
}

namespace {

const QString PdfSettingsRow = QStringLiteral("PDF保存");

}  // namespace

QString RememberedPdfFolder() {
    try {
        return MainConnection.scalar(QStringLiteral("SELECT F FROM 初期設定 WHERE Name=?"), {PdfSettingsRow})
            .toString();
    } catch (const db::DbError&) {
        return QString();   // a convenience: the dialog then starts in the documents folder
    }
}

void RememberPdfFolder(const QString& folder) {
    try {
        // The row is added the first time, as the start-up adds what is missing.
        GuardedTransaction(
            [&] {
                if (MainConnection.execute(QStringLiteral("UPDATE 初期設定 SET F=? WHERE Name=?"),
                                           {folder, PdfSettingsRow}) == 0)
                    MainConnection.execute(QStringLiteral("INSERT INTO 初期設定 (Name, F) VALUES (?, ?)"),
                                           {PdfSettingsRow, folder});
            },
            BusyRetry::No);
    } catch (const db::DbError&) {
        RollbackIfInTrans();   // the save goes on; only the folder is not kept
    }
}

const report::Document& previewDocument(const ui::PreviewCall& call) {
    return *static_cast<const report::Document*>(call.document);
}
