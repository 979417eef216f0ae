#pragma once
// The start-up that runs before the main menu shows: open the database,
// seed the two settings rows that may be missing, bring the schema up to date
// (tables, columns and the indexes of the look-ups).

#include <QString>

// Runs the whole start-up on `path` (DbPath when empty): opens the
// database, checks it, takes it for this program (DbLock), seeds and
// upgrades. Throws DatabaseInUse when another program holds it (the
// connection is then closed), db::DbError on any other failure; what was
// committed before it stays. Run again from its start, it keeps what it
// took.
void StartUp(const QString& path = QString());

// Refuses a database the program cannot work on: a file without the
// program's tables (an empty file, another program's database) or one the
// engine opened for reading only. Throws db::DbError.
void CheckDatabaseUsable();

// The seeding of 初期設定: adds "土地所有者別" and "その他の権利" when missing.
void SeedSettings();

// The upgrade steps, in the order the start-up runs them.
void UpgradeOwnerLedgerPrintTable();
void UpgradeSurveySheetPrintTables();
void UpgradeWitnessParcelList();
void CreateOtherRightsTable();
// The table that says whose working copy 筆属性Tmp前 is, when missing.
void CreateWorkingCopyMarkTable();
// Creates, in one transaction, each index of the prints' and editors'
// per-row look-ups that no index of its table already serves (one whose
// leading columns are the same); a file that has them all is left alone.
void AddMissingIndexes();
