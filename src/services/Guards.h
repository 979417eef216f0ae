#pragma once
#include <QString>
#include <functional>

// True when the table holds at least one row.
bool TableHasRows(const QString& table);

// The guard before most document windows: 筆属性調査前 must hold rows, else
// the warning "筆属性が入力されていません" and false. `caption` is the
// caption of the window to open, which titles the busy question.
bool RequireBeforeParcels(const QString& caption);

// Runs the reads that decide whether the window captioned `caption` opens as
// one step of RunUserStep, titled with that caption: while another program
// holds the database it asks; "キャンセル" shows "画面の表示を中止しました。"
// and gives false, and the window does not open.
bool CheckBeforeOpening(const QString& caption, const std::function<void()>& reads);
