#pragma once
// What the two witness-letter windows share: the settings row "現地立会", the
// one-row table 現地立会依頼書 of the letter's inputs, the phrase sets, and
// the work table 現地立会地番List with one row per letter page.

#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/ui/ComboList.h"
#include "services/ReportLaunch.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

namespace selection {
class AreaCombo;
}

namespace witness {

// Emptying the work table before every print.
extern const QString EmptyWorkTableSql;
// The warning of a print while no phrase set is chosen.
extern const QString ChoosePhraseSetText;
// Co-owners with an owner row: the parcel's CODE, 共有者CD, 共有者名, the
// co-owner's 住所 and share; no order.
extern const QString CoOwnerQuerySql;

// The co-owners of CoOwnerQuerySql read once and grouped by parcel, each
// parcel's in the order the query gives them: a print looks every parcel up
// here instead of narrowing the whole list per parcel.
class CoOwnerIndex {
public:
    struct CoOwner {
        QString name;     // 共有者名
        QString address;  // the co-owner's 住所
    };
    CoOwnerIndex();
    QVector<CoOwner> of(qint64 parcel) const { return byParcel_.value(parcel); }

private:
    QHash<qint64, QVector<CoOwner>> byParcel_;
};

// Opens the settings row "現地立会" (kept open while a window is shown).
// The delivered database holds it; should it be missing it is added with
// nothing remembered, so the window can save its area.
void OpenSettingsRow(db::Recordset& row);
// Writes A, B, C (each a code, or -1 for a level without a choice) inside
// the caller's transaction.
void WriteArea(db::Recordset& row, const QVariant& A, const QVariant& B, const QVariant& C);

// Chooses a remembered code in an area combo: nothing remembered chooses
// the first item, a code no longer listed leaves the combo unchosen.
void RestoreCombo(selection::AreaCombo* combo, const QVariant& code);

// Opens 現地立会依頼書 whole; when it has no row one is added with 人CD 0
// and the table read again.
void OpenLetterInputs(db::Recordset& inputs);

using db::meansNone;
using db::textOf;

// Fills a phrase list with every set in Ano order: text 名称, data Ano.
void FillPhraseList(ui::ComboList& list);

// One letter page to the owner of a parcel and one to each co-owner.
struct OwnerPage {
    QVariant code;        // the list position the print writes into CODE
    QString location;     // 対象土地の所在
    QString lot;          // 地番
    QString name;         // 登記名義人
    QString address;      // 所有者住所
    QVariant landCode;    // 土地CODE
};
// Adds to 現地立会地番List the owner's row, then (when the parcel has
// co-owners) the co-owners' rows, each with the co-owner remark, inside the
// print's own transaction, so that a print that fails leaves no page of its
// own. `parcel` is the parcel's 筆属性調査前.CODE.
void AddLetterPages(const CoOwnerIndex& coOwners, qint64 parcel, const OwnerPage& owner);

// The texts that are the same on every page of a letter print.
struct LetterInputs {
    QString requester;    // 依頼人
    QString body;         // 実施主体
    QString agency;       // 実施機関
};
// Reads the phrase set with this Ano and returns the layout's texts; a
// number that matches no set is a failure (db::DbError).
ReportTexts LetterTexts(const QVariant& ano, const LetterInputs& in, const QDate& today);

}  // namespace witness
