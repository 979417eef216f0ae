#pragma once
// The cover of a volume of the cadastral register: the area down to the 大字
// and 15 texts, kept in 地籍簿表紙 and printed on one landscape A4 page.
//
// Controls: those of the cover window (documents/CoverWindow.h).

#include "documents/CoverWindow.h"
#include "documents/LayoutKit.h"
#include "platform/ui/Form.h"

class CE地籍簿表紙 : public documents::CoverWindow {
public:
    CE地籍簿表紙();
    KOLVANE_FORM_INSTANCE(CE地籍簿表紙)
};

class CF地籍簿表紙 : public documents::DatedLayout {
public:
    CF地籍簿表紙();
    static CF地籍簿表紙& instance();
};
