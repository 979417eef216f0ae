#include "app/StartUp.h"

#include "app/DbLock.h"
#include "app/Module1.h"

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

}  // namespace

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
    AcquireDbLock(DbPath);
    MainConnection.open(DbPath);
    try {
        CheckDatabaseUsable();
        SeedSettings();
        UpgradeOwnerLedgerPrintTable();
        UpgradeSurveySheetPrintTables();
        UpgradeWitnessParcelList();
        CreateOtherRightsTable();
    } catch (...) {
        RollbackIfInTrans();
        throw;
    }
}
