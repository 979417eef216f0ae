#pragma once
// The printed list of every before-survey parcel: A4 landscape, a ruled row
// per parcel under a title and eleven grey column headings repeated at the
// top of every page.

#include "platform/report/Report.h"

class 筆情報一覧表 : public report::Layout {
public:
    筆情報一覧表();
    // The one instance, made when the list is first printed.
    static 筆情報一覧表& instance();

    // Left edges of the eleven columns and the right edge of the last.
    static const int ColumnX[12];
};
