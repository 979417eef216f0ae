#pragma once
// The binding cover of the survey sheets: the area of the volume down to the
// 小字 and its 37 texts, kept in 地籍調査票綴 and printed on one A4 page.
//
// Controls: those of the cover window (documents/CoverWindow.h).

#include "documents/CoverWindow.h"
#include "documents/LayoutKit.h"
#include "platform/ui/Form.h"

class CE地籍調査票綴 : public documents::CoverWindow {
public:
    CE地籍調査票綴();
    KOLVANE_FORM_INSTANCE(CE地籍調査票綴)
};

class CF地籍調査票綴AR : public documents::DatedLayout {
public:
    CF地籍調査票綴AR();
    static CF地籍調査票綴AR& instance();
};
