#include "masters/GridRules.h"

#include <QRegularExpression>

#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

namespace masters {

std::optional<qint32> parseCode(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n > 2147483647LL) return std::nullopt;
    return static_cast<qint32>(n);
}

std::optional<qint32> storedCode(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QString) return parseCode(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d < 0 || d > 2147483647.0 || d != static_cast<double>(static_cast<qint64>(d))) return std::nullopt;
    return static_cast<qint32>(d);
}

bool codeTakenElsewhere(const QString& source, const QVariantList& params, qint64 ownRowId, qint32 code) {
    db::Recordset rs(MainConnection, source, db::LockType::ReadOnly, params);
    const int c = rs.fieldIndex(QStringLiteral("CODE"));
    if (c < 0) return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.currentRowId() == ownRowId) continue;
        const auto other = storedCode(rs.value(c));
        if (other && *other == code) return true;
    }
    return false;
}

void warnCodeNotNumeric(const QString& caption) {
    ui::MsgBox(QStringLiteral(" CODE には数値を入力して下さい"), ui::Exclamation, caption);
}

void warnCodeDuplicate(const QString& caption) {
    ui::MsgBox(QStringLiteral(" CODE が重複しています\nもう一度入力をして下さい"), ui::Exclamation, caption);
}

void warnPendingNewRow(const QString& caption) {
    ui::MsgBox(QStringLiteral("すでに新規レコードが追加されています\n新規レコードのデータを入力して下さい"),
               ui::Exclamation, caption);
}

void gridErrorFilter(int dataError, int& response, std::initializer_list<int> extraSilenced, const QString& caption) {
    if (dataError == 7007) {
        ui::MsgBox(QStringLiteral("入力データの値が不正です"), ui::Exclamation, QString());
        response = 0;
        return;
    }
    if (dataError == 7011 || dataError == 16389) {
        response = 0;
        return;
    }
    if (db::isBusyError(dataError)) {
        // The row waited once for the other program; the user says whether
        // to wait again. Not written, it stays in edit with what was typed.
        response = AskRetryBusy(caption) ? ui::DataGrid::RetryWrite : 0;
        return;
    }
    for (int n : extraSilenced)
        if (n == dataError) response = 0;
}

bool settlePendingRowForClosing(ui::DataGrid& grid) {
    // The question shows the arrow and a retry the hourglass: the window's
    // own pointer comes back afterwards.
    const ui::Pointer pointer = ui::mousePointer();
    const bool saved = grid.saveRow();
    ui::setMousePointer(pointer);
    return saved;
}

void codeCellRule(ui::DataGrid& grid, int col, QString& text, bool& cancel, const QString& caption) {
    if (grid.columns(col).dataField() != QStringLiteral("CODE")) return;
    // trimmed() cuts the full-width blank an input method types as well.
    text = text.trimmed();
    if (!text.isEmpty() && !isCodeText(text)) {
        warnCodeNotNumeric(caption);
        cancel = true;
    }
}

void applyCodeColumn(ui::DataGrid& grid) { grid.columns(QStringLiteral("CODE")).setNumberEntry(true); }

bool pendingNewRowWarned(const QString& table, const QString& caption) {
    db::Recordset pending(MainConnection, QStringLiteral("SELECT * FROM %1 WHERE CODE Is NULL").arg(table),
                          db::LockType::ReadOnly);
    if (pending.recordCount() == 0) return false;
    warnPendingNewRow(caption);
    return true;
}

void dropRowsWithoutCode(const QString& table) {
    try {
        GuardedTransaction([&table] {
            MainConnection.execute(QStringLiteral("DELETE FROM %1 WHERE CODE Is Null").arg(db::quoteIdent(table)));
        });
    } catch (...) {
        RollbackIfInTrans();
    }
}

bool onFilledLastRow(ui::DataGrid& grid) {
    return grid.row() >= 0 && grid.row() == grid.rowCount() - 1 &&
           !grid.columns(QStringLiteral("CODE")).text().isEmpty();
}

void lockFilledCode(ui::DataGrid& grid) {
    const QString code = QStringLiteral("CODE");
    grid.setAllowUpdate(grid.columns(code).text().isEmpty() || grid.columns(grid.col()).caption() != code);
}

QVariant storedValue(const ui::DataGrid& grid, const QString& column) {
    const db::Recordset* rs = grid.recordset();
    const int r = grid.row();
    if (!rs || r < 0) return {};
    const int c = rs->fieldIndex(column);
    if (c < 0) return {};
    return rs->rows().at(rs->view().at(r)).value(c);
}

}  // namespace masters
