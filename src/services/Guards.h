#pragma once
#include <QString>

// True when the table holds at least one row.
bool TableHasRows(const QString& table);

// The guard before most document windows: 筆属性調査前 must hold rows, else
// the warning "筆属性が入力されていません" and false.
bool RequireBeforeParcels();
