#pragma once
// The start-up that runs before the main menu shows: open the database,
// seed the two settings rows that may be missing, bring the schema up to date.

#include <QString>

// Runs the whole start-up on `path` (DbPath when empty). Throws db::DbError
// on any failure; what was committed before it stays.
void StartUp(const QString& path = QString());

// The seeding of 初期設定: adds "土地所有者別" and "その他の権利" when missing.
void SeedSettings();

// The four upgrade steps, in the order the start-up runs them.
void UpgradeOwnerLedgerPrintTable();
void UpgradeSurveySheetPrintTables();
void UpgradeWitnessParcelList();
void CreateOtherRightsTable();
