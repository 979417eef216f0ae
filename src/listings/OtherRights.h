#pragma once
// The list of rights other than ownership (所有権以外の権利情報): one A4 page
// per chosen before-survey parcel flagged "有り" in 予備２, with its location,
// owner, co-owners and the text of its rights.

#include "listings/PrintSelection.h"
#include "platform/report/Report.h"

class QWidget;

namespace listings {

// Fills 印刷選択List (placeholders left out) and previews the list owned by
// `owner`, or warns when no chosen parcel carries such rights. Database
// failures reach the caller.
void PrintOtherRights(const AreaCodes& area, const KoazaPicks& picks, QWidget* owner);

// The record source of the layout: one row per selected flagged parcel.
extern const QString OtherRightsSql;

}  // namespace listings

class CFその他の権利 : public report::Layout {
public:
    CFその他の権利();
    static CFその他の権利& instance();

protected:
    void ReportStart() override;
    void ReportEnd() override;

private:
    void Detail_Format();
    report::Control *coOwnersLine_, *parcelCode_;
    // Each parcel's co-owner line by its CODE, for the run of the layout.
    QHash<qint64, QString> coOwners_;
};
