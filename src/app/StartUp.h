#pragma once
// The start-up that runs before the main menu shows: open the database,
// seed the two settings rows that may be missing, bring the schema up to date
// (tables, columns and the indexes of the look-ups).

#include <QString>

// Runs the whole start-up on `path` (DbPath when empty). Throws db::DbError
// on any failure; what was committed before it stays.
void StartUp(const QString& path = QString());

// The seeding of 初期設定: adds "土地所有者別" and "その他の権利" when missing.
void SeedSettings();

// The upgrade steps, in the order the start-up runs them.
void UpgradeOwnerLedgerPrintTable();
void UpgradeSurveySheetPrintTables();
void UpgradeWitnessParcelList();
void CreateOtherRightsTable();
// Creates, in one transaction, each index of the prints' and editors'
// per-row look-ups that no index of its table already serves (one whose
// leading columns are the same); a file that has them all is left alone.
void AddMissingIndexes();
