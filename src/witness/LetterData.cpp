/*
 * Reads and writes the tables behind a witness letter print. The area codes live in the settings
 * row, which OpenSettingsRow must open before WriteArea or RestoreCombo can work with its values.
 * For the pages, AddLetterPages looks a parcel up in a CoOwnerIndex and inserts one row per
 * addressee. LetterTexts supplies what those pages have in common, taken from the chosen phrase
 * set and the typed inputs.
 */
#include "witness/LetterData.h"

#include "selection/AreaCombo.h"
#include "services/Era.h"
#include "services/Session.h"

#include "witness/LetterReport.h"

namespace witness {

const QString EmptyWorkTableSql = QStringLiteral("DELETE * FROM 現地立会地番List");
const QString ChoosePhraseSetText = QStringLiteral("使用定形文を選択してください");

const QString CoOwnerQuerySql = QStringLiteral(
    "SELECT 共有者調査前.CODE, 共有者調査前.共有者CD, 共有者調査前.共有者名, 所有者マスタ.住所, "
    "共有者調査前.持分分子, 共有者調査前.持分分母 "
    "FROM 共有者調査前 INNER JOIN 所有者マスタ ON 共有者調査前.共有者CD = 所有者マスタ.CODE");

namespace {
const QString SettingsSql = QStringLiteral("SELECT * FROM 初期設定 WHERE Name=?");
const QString SettingsName = QStringLiteral("現地立会");
}  // namespace

void OpenSettingsRow(db::Recordset& row) {
    row.open(MainConnection, SettingsSql, db::LockType::Optimistic, {SettingsName});
    if (row.recordCount() > 0) return;
    GuardedTransaction([&] {
        row.addNew();
        row.setValue(QStringLiteral("Name"), SettingsName);
        for (const char* c : {"A", "B", "C", "D", "E"}) row.setValue(QString::fromLatin1(c), -1);
        row.update();
    });
    // Read again after the insert, so the caller finds the new row just as it would an existing
    // one.
    row.requery();
}

void WriteArea(db::Recordset& row, const QVariant& A, const QVariant& B, const QVariant& C) {
    row.moveFirst();
    row.setValue(QStringLiteral("A"), A);
    row.setValue(QStringLiteral("B"), B);
    row.setValue(QStringLiteral("C"), C);
    row.update();
}


void RestoreCombo(selection::AreaCombo* combo, const QVariant& code) {
    // Tested before the conversion: a null turned into a number would be 0 and be looked up as a
    // code.
    if (meansNone(code)) {
        if (combo->count() > 0) combo->SetListIndex(0);
        return;
    }
    const int i = combo->IndexOfCode(code.toLongLong());
    if (i >= 0) combo->SetListIndex(i);
}

void OpenLetterInputs(db::Recordset& inputs) {
    inputs.open(MainConnection, QStringLiteral("現地立会依頼書"));
    if (inputs.recordCount() > 0) {
        inputs.moveFirst();
        return;
    }
    inputs.addNew();
    inputs.setValue(QStringLiteral("人CD"), 0);
    inputs.update();
    inputs.requery();
    inputs.moveFirst();
}

void FillPhraseList(ui::ComboList& list) {
    const auto rows =
        MainConnection.query(QStringLiteral("SELECT Ano, 名称 FROM 現地立会依頼書定形文 ORDER BY Ano"));
    for (const auto& r : rows) list.AddItem(textOf(r[1]), r[0]);
}

CoOwnerIndex::CoOwnerIndex() {
    for (const db::Row& r : MainConnection.query(CoOwnerQuerySql))
        if (!r[0].isNull()) byParcel_[r[0].toLongLong()].append({textOf(r[2]), textOf(r[3])});
}

void AddLetterPages(const CoOwnerIndex& coOwners, qint64 parcel, const OwnerPage& owner) {
    // Each page goes in with one prepared INSERT, its remark already known:
    // nothing is read back or written twice.
    static const QString insert = QStringLiteral(
        "INSERT INTO 現地立会地番List (CODE, 対象土地の所在, 地番, 登記名義人, 備考, 所有者住所, 土地CODE, 所有者氏名)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QVector<CoOwnerIndex::CoOwner> co = coOwners.of(parcel);
    // The remark counts the co-owners without the owner. With two co-owners three rows go in, all
    // reading "共有者 2名"; with none the remark stays null.
    const QVariant remark = co.isEmpty() ? QVariant() : QVariant(QStringLiteral("共有者 %1名").arg(co.size()));
    auto addRow = [&](const QString& name, const QString& address) {
        // The bare name goes to 登記名義人 for the table at the foot of the letter, and the same name
        // with 様 to 所有者氏名 for the address. A co-owner's page therefore names the co-owner in both
        // places.
        MainConnection.execute(insert, {owner.code, owner.location, owner.lot, name, remark, address, owner.landCode,
                                        name + QStringLiteral("  様")});
    };
    addRow(owner.name, owner.address);
    for (const CoOwnerIndex::CoOwner& c : co) addRow(c.name, c.address);
}

ReportTexts LetterTexts(const QVariant& ano, const LetterInputs& in, const QDate& today) {
    db::Recordset set(MainConnection, QStringLiteral("SELECT * FROM 現地立会依頼書定形文 WHERE Ano=?"),
                      db::LockType::ReadOnly, {ano});
    if (set.eof())
        throw db::DbError(db::ErrNoCurrentRow, QStringLiteral("使用定形文が登録されていません"));
    auto col = [&](const char* name) { return textOf(set.value(QString::fromUtf8(name))); };
    // The keys are the control names given in buildLetter, so renaming a field there means
    // renaming it here. Label11 replaces the text that label was built with.
    return {{QStringLiteral("HIDUKE"), EraDate(today)},
            {QStringLiteral("Label11"), BlankDateCell(today)},
            {QStringLiteral("IRAI"), in.requester},
            {QStringLiteral("AISATU"), col("定形文")},
            {QStringLiteral("A1"), col("1A")},
            {QStringLiteral("B1"), col("1B")},
            {QStringLiteral("C1"), col("1C")},
            {QStringLiteral("D1"), col("1D")},
            {QStringLiteral("A2"), col("2A")},
            {QStringLiteral("A3"), in.body},
            {QStringLiteral("B3"), in.agency}};
}

}  // namespace witness
