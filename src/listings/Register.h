#pragma once
// The draft cadastral register (地籍簿案): its print step, which pairs every
// chosen before-survey parcel with the after-survey parcels deriving from it
// in a work table, and its two layouts, in 字 order (CF地籍簿) and under a
// heading per reason of change (CF地籍簿2).

#include "listings/PrintSelection.h"
#include "platform/report/Report.h"

class QWidget;

namespace listings {

// 0: "字順に印刷" (印刷用地籍簿), 1: "異動理由毎に印刷" (印刷用地籍簿2).
// Fills 印刷選択List (placeholders included), runs the variant's stored
// query, blanks repeated and placeholder cells, all in one transaction, and
// previews the register owned by `owner`. Database failures reach the caller.
void PrintRegister(const AreaCodes& area, const KoazaPicks& picks, int variant, QWidget* owner);

// Runs a stored action query of the register by name ("印刷用地籍簿Q",
// "印刷用地籍簿Q2") in a transaction of its own.
void StoredQueryRun(const QString& name);

}  // namespace listings

class CF地籍簿 : public report::Layout {
public:
    CF地籍簿();
    static CF地籍簿& instance();

protected:
    // The reason-of-change variant adds its heading group.
    explicit CF地籍簿(bool byReason);
};

class CF地籍簿2 : public CF地籍簿 {
public:
    CF地籍簿2();
    static CF地籍簿2& instance();
};
