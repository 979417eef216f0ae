#include "app/StartUp.h"

#include "services/DbLock.h"
#include "services/Session.h"

#include <sqlite3.h>

namespace {

struct NewColumn {
    const char* name;
    const char* type;  // SQLite type of the column
};

// A group of columns added together. Each column is probed on its own and
// only the missing ones are added, all of a group in one transaction, so a
// file on which an earlier start stopped half-way is completed rather than
// left without a column the prints need.
void AddMissingColumns(const QString& table, std::initializer_list<NewColumn> group) {
    const QStringList have = MainConnection.tableColumns(table);
    if (have.isEmpty())
        throw db::DbError(1, QStringLiteral("テーブル %1 がありません").arg(table));
    QStringList statements;
    for (const NewColumn& c : group) {
        const QString name = QString::fromUtf8(c.name);
        if (have.contains(name)) continue;  // exact, case-sensitive
        statements.append(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                              .arg(db::quoteIdent(table), db::quoteIdent(name), QString::fromUtf8(c.type)));
    }
    if (statements.isEmpty()) return;
    GuardedTransaction([&] {
        for (const QString& s : statements) MainConnection.execute(s);
    });
}

// An index a per-row look-up of the prints or the editors relies on.
struct NeededIndex {
    const char* name;
    const char* table;
    QStringList columns;  // in index order
};

const NeededIndex NeededIndexes[] = {
    {"都道府県マスタ_key", "都道府県マスタ", {"CODE"}},
    {"市・郡マスタ_key", "市・郡マスタ", {"TCD", "CODE"}},
    {"町・村マスタ_key", "町・村マスタ", {"TCD", "SCD", "CODE"}},
    {"大字マスタ_key", "大字マスタ", {"TCD", "SCD", "CCD", "CODE"}},
    {"小字マスタ_key", "小字マスタ", {"TCD", "SCD", "CCD", "OCD", "CODE"}},
    {"地目マスタ_key", "地目マスタ", {"CODE"}},
    {"所有形態マスタ_key", "所有形態マスタ", {"CODE"}},
    {"変更理由マスタ_key", "変更理由マスタ", {"CODE"}},
    {"所有者マスタ_key", "所有者マスタ", {"CODE"}},
    {"性別_key", "性別", {"CODE"}},
    {"筆属性調査前_lot", "筆属性調査前", {"都道府県", "市・郡", "町・村", "大字", "小字", "地番"}},
    {"筆属性調査後_parcel", "筆属性調査後", {"CODE"}},
    {"共有者調査前_parcel", "共有者調査前", {"CODE"}},
    {"共有者調査後_parcel", "共有者調査後", {"CODE"}},
    {"印刷選択List_parcel", "印刷選択List", {"都道府県", "市・郡", "町・村", "大字", "小字", "地番"}},
    {"その他権利調査前_parcel", "その他権利調査前", {"CODE"}},
};

// True when some full index of `table` starts with `columns` in this order:
// whatever its name, it serves the look-up.
bool HasIndexOn(const QString& table, const QStringList& columns) {
    const auto indexes = MainConnection.query(
        QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE partial = 0"), {table});
    for (const db::Row& index : indexes) {
        const auto cols = MainConnection.query(
            QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {index.value(0)});
        if (cols.size() < columns.size()) continue;
        bool leads = true;
        for (int i = 0; i < columns.size() && leads; ++i) leads = cols[i].value(0).toString() == columns[i];
        if (leads) return true;
    }
    return false;
}

}  // namespace

void AddMissingIndexes() {
    QStringList statements;
    for (const NeededIndex& ix : NeededIndexes) {
        const QString table = QString::fromUtf8(ix.table);
        if (HasIndexOn(table, ix.columns)) continue;
        QStringList cols;
        for (const QString& c : ix.columns) cols.append(db::quoteIdent(c));
        statements.append(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                              .arg(db::quoteIdent(QString::fromUtf8(ix.name)), db::quoteIdent(table),
                                   cols.join(QStringLiteral(", "))));
    }
    if (statements.isEmpty()) return;
    GuardedTransaction([&] {
        for (const QString& s : statements) MainConnection.execute(s);
    });
}

void SeedSettings() {
    db::Recordset rs(MainConnection, QStringLiteral("初期設定"), db::LockType::Optimistic);
    for (const QString& name : {QStringLiteral("土地所有者別"), QStringLiteral("その他の権利")}) {
        if (rs.recordCount() > 0) rs.moveFirst();
        rs.find(QStringLiteral("Name='%1'").arg(name));
        if (rs.eof()) {
            rs.addNew();
            rs.setValue(QStringLiteral("Name"), name);
            rs.update();
        }
    }
    rs.close();
}

void UpgradeOwnerLedgerPrintTable() {
    const QString t = QStringLiteral("印刷用所有者別調書");
    AddMissingColumns(t, {{"所有権前", "TEXT"}, {"共有者前", "TEXT"}, {"Grp用", "TEXT"}});
    AddMissingColumns(t, {{"原因", "TEXT"}});
}

void UpgradeSurveySheetPrintTables() {
    const QString t1 = QStringLiteral("印刷用地籍調査票");
    AddMissingColumns(t1, {{"共有者数前", "TEXT"}, {"共有者名前", "TEXT"}});
    AddMissingColumns(t1, {{"共有割合", "TEXT"}, {"その他の権利", "TEXT"}});
    const QString t2 = QStringLiteral("印刷用地籍調査票2");
    AddMissingColumns(t2, {{"共有者数前", "TEXT"}, {"共有者名前", "TEXT"}, {"共有者数後", "TEXT"}, {"共有者名後", "TEXT"}});
    AddMissingColumns(t2, {{"共有割合", "TEXT"}, {"その他の権利", "TEXT"}});
}

void UpgradeWitnessParcelList() {
    const QString t = QStringLiteral("現地立会地番List");
    AddMissingColumns(t, {{"所有者住所", "TEXT"}, {"土地CODE", "INTEGER"}});
    AddMissingColumns(t, {{"所有者氏名", "TEXT"}});
}

void CreateOtherRightsTable() {
    const QString t = QStringLiteral("その他権利調査前");
    if (!MainConnection.tableExists(t)) {
        GuardedTransaction([&] { MainConnection.execute(QStringLiteral("CREATE TABLE その他権利調査前 (CODE INTEGER, 権利 TEXT)")); });
        return;
    }
    AddMissingColumns(t, {{"CODE", "INTEGER"}, {"権利", "TEXT"}});
}

// The before-survey editor marks the working copy it builds and writes back
// only a copy that still carries its mark.
void CreateWorkingCopyMarkTable() {
    if (MainConnection.tableExists(QStringLiteral("筆属性Tmp前情報"))) return;
    GuardedTransaction([] { MainConnection.execute(QStringLiteral("CREATE TABLE 筆属性Tmp前情報 (セッション TEXT)")); });
}

void CheckDatabaseUsable() {
    for (const char* table : {"初期設定", "筆属性調査前", "筆属性Tmp前"}) {
        const QString t = QString::fromUtf8(table);
        if (!MainConnection.tableExists(t))
            throw db::DbError(db::ErrNotKolvaneDb, QStringLiteral("no such table: %1").arg(t));
    }
    // Found now rather than at the first window that writes.
    if (MainConnection.isReadOnly())
        throw db::DbError(SQLITE_READONLY, QStringLiteral("attempt to write a readonly database"));
}

void StartUp(const QString& path) {
    DbPath = path.isEmpty() ? AppFolder() + QStringLiteral("/kolvane.db") : path;
    InTrans = false;
    // Read before anything is written: a file that is no Kolvane database,
    // or one another Kolvane holds, is left exactly as it was.
    MainConnection.open(DbPath, BusyTimeoutMs);
    try {
        CheckDatabaseUsable();
        AcquireDbLock(DbPath, MainConnection);
    } catch (...) {
        RollbackIfInTrans();
        MainConnection.close();
        throw;
    }
    try {
        SeedSettings();
        UpgradeOwnerLedgerPrintTable();
        UpgradeSurveySheetPrintTables();
        UpgradeWitnessParcelList();
        CreateOtherRightsTable();
        CreateWorkingCopyMarkTable();
        AddMissingIndexes();
    } catch (...) {
        RollbackIfInTrans();
        throw;
    }
}
