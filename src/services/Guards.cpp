/*
 * Checks that run before a window opens, with their database reads wrapped in RunUserStep so that
 * a busy database leads to a question.
 */
#include "services/Guards.h"

#include "platform/ui/Ui.h"
#include "services/Session.h"

bool TableHasRows(const QString& table) {
    return MainConnection.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(db::quoteIdent(table))).size() > 0;
}

bool CheckBeforeOpening(const QString& caption, const std::function<void()>& reads) {
    return RunUserStep(caption, QStringLiteral("画面の表示を中止しました。"), reads);
}

bool RequireBeforeParcels(const QString& caption) {
    bool has = false;
    // A cancelled read returns here without the missing-data warning, because has then says
    // nothing about the table.
    if (!CheckBeforeOpening(caption, [&] { has = TableHasRows(QStringLiteral("筆属性調査前")); })) return false;
    if (has) return true;
    ui::MsgBox(QStringLiteral("筆属性が入力されていません"), ui::Exclamation, QStringLiteral("データ未登録"));
    return false;
}
