/*
 * Lists one owner's before-survey parcels by area and adds the selected ones to the work table of
 * the letter. Control runs down the levels: OpenL fills the 都道府県, CbT_Click the 市・郡 under the
 * chosen one, and CbS_Click the parcels of both. CmdPri_Click writes the selection and closes the
 * window. SettingsRow is opened in OpenL and stays open until Form_Unload has stored the area in
 * it.
 */
#include "witness/TargetParcelPicker.h"
#include "platform/db/Values.h"

#include <QSet>

#include "platform/ui/Ui.h"
#include "selection/ErrorReport.h"
#include "services/Session.h"
#include "witness/Controls.h"
#include "witness/LetterData.h"
#include "witness/WitnessLetterWindow.h"

using witness::textOf;

namespace {

// The registered 地番 is at most 25 characters, without the half-width
// spaces at its ends.
QString registeredLot(const QString& lot) {
    // Cutting comes before trimming, so a space left at the cut goes too: when the 25th character
    // is a space, at most 24 remain.
    return db::trimHalfWidthSpaces(lot.left(25));
}

}  // namespace

一覧表示用フォーム2::一覧表示用フォーム2() {
    using namespace witness;
    setWindowTitle(QStringLiteral("対象地番一覧"));
    setTwipsSize(6240, 5280);
    Label1 = addLabel(this, QStringLiteral("都道府県名"), 120, 150, 1215, 315, Qt::AlignRight);
    Label2 = addLabel(this, QStringLiteral("市・郡名"), 120, 525, 1215, 315, Qt::AlignRight);
    CbT = new selection::AreaCombo(this);
    CbS = new selection::AreaCombo(this);
    CbT->setGeometry(ui::tw(1455), ui::tw(150), ui::tw(3000), ui::tw(315));
    CbS->setGeometry(ui::tw(1455), ui::tw(525), ui::tw(3000), ui::tw(315));
    for (auto* c : {CbT, CbS}) c->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true));
    List = new QListWidget(this);
    List->setGeometry(ui::tw(120), ui::tw(960), ui::tw(6000), ui::tw(3660));
    List->setSelectionMode(QAbstractItemView::MultiSelection);
    List->setFont(ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 9.75));
    // Only the location and the 地番 are in view: the rest of the text runs
    // off the right edge unmarked.
    List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List->setTextElideMode(Qt::ElideNone);
    CmdPri = addButton(this, QStringLiteral("登録"), 3570, 4770, 1215, 360);
    CmdEnd = addButton(this, QStringLiteral("閉じる"), 4905, 4770, 1215, 360);

    // Wraps a handler so that it runs as an armed step with its own cancel message. The returned
    // lambda outlives the constructor, so it holds copies of the member pointer and the message.
    auto armed = [this](void (一覧表示用フォーム2::*h)(), const QString& cancelled) {
        return [this, h, cancelled] { selection::runArmed(this, {true, true, cancelled}, [&] { (this->*h)(); }); };
    };
    CbT->Click = armed(&一覧表示用フォーム2::CbT_Click, selection::ListCancelled);
    CbS->Click = armed(&一覧表示用フォーム2::CbS_Click, selection::ListCancelled);
    connect(CmdPri, &QPushButton::clicked, this,
            armed(&一覧表示用フォーム2::CmdPri_Click, QStringLiteral("地番を登録しませんでした。")));
    // Not armed here, because closing does its database work in Form_Unload, which arms that step
    // itself.
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });
}

void 一覧表示用フォーム2::OpenL(qint64 owner) {
    ui::setMousePointer(ui::Pointer::Hourglass);
    // Set before the combos are restored, since CbS_Click filters the parcels by it.
    SyoCD = owner;
    const bool ok = selection::runArmed(this, {true, true, selection::LoadCancelled}, [this] {
        // The step begins by emptying all three lists, so running it again cannot list a 都道府県
        // twice.
        CbT->ClearSilently();
        CbS->ClearSilently();
        List->clear();
        // The join keeps only the 都道府県 in which this owner has parcels, and the grouping turns
        // many parcels in one of them into a single entry.
        const auto rows = MainConnection.query(
            QStringLiteral("SELECT 都道府県マスタ.CODE, 都道府県マスタ.都道府県名 FROM 都道府県マスタ "
                           "INNER JOIN 筆属性調査前 ON 筆属性調査前.都道府県 = 都道府県マスタ.CODE "
                           "WHERE 筆属性調査前.所有者 = ? "
                           "GROUP BY 都道府県マスタ.CODE, 都道府県マスタ.都道府県名 ORDER BY 都道府県マスタ.CODE"),
            {SyoCD});
        for (const auto& r : rows) CbT->AddItem(r[0].toLongLong(), textOf(r[1]));
        witness::OpenSettingsRow(SettingsRow);
        SettingsRow.moveFirst();
        // The order matters: CbS gets its entries from CbT_Click, so B can be found only after A
        // has been chosen.
        witness::RestoreCombo(CbT, SettingsRow.value(QStringLiteral("A")));
        witness::RestoreCombo(CbS, SettingsRow.value(QStringLiteral("B")));
    });
    // Outside the step, so the pointer goes back to normal after a cancel as well.
    ui::setMousePointer(ui::Pointer::Default);
    if (!ok) {
        // A cancel can come after the settings row was opened, and this path returns before
        // load(), so the row is closed here.
        SettingsRow.close();
        return;
    }
    load();
    centreOnScreen();
    showModal(&CE現地立会依頼書::instance());
}

void 一覧表示用フォーム2::CbT_Click() {
    if (CbT->Text().isEmpty()) return;
    // The 市・郡 and the parcels both depend on the 都道府県; those of the previous choice must go before
    // the new ones are read.
    CbS->ClearSilently();
    List->clear();
    // Every 市・郡 in use under the 都道府県, whether or not the owner has
    // parcels there.
    const auto rows = MainConnection.query(
        QStringLiteral("SELECT 市・郡マスタ.TCD, 市・郡マスタ.CODE, 市・郡マスタ.市・郡名 FROM 筆属性調査前 "
                       "INNER JOIN 市・郡マスタ ON 筆属性調査前.都道府県 = 市・郡マスタ.TCD "
                       "AND 筆属性調査前.市・郡 = 市・郡マスタ.CODE WHERE 市・郡マスタ.TCD = ? "
                       "GROUP BY 市・郡マスタ.TCD, 市・郡マスタ.CODE, 市・郡マスタ.市・郡名"),
        {*CbT->ChosenCode()});
    // Only the 市・郡 code is kept as item data. It identifies a 市・郡 only together with its 都道府県, so
    // CbS_Click passes both codes to its query.
    for (const auto& r : rows) CbS->AddItem(r[1].toLongLong(), textOf(r[2]));
}

void 一覧表示用フォーム2::CbS_Click() {
    // Both codes are dereferenced in the query below, so both combos need a choice first.
    if (CbS->Text().isEmpty() || !CbT->ChosenCode()) return;
    List->clear();
    // A place code counts only within the levels above it, so each join repeats their codes;
    // joining 小字 on its own CODE alone would list a parcel once for every 小字 with that number. The
    // joins are inner, so a parcel lacking a row in one of the masters is not listed.
    const auto rows = MainConnection.query(
        QStringLiteral(
            "SELECT 筆属性調査前.CODE, 町・村マスタ.町・村名, 大字マスタ.大字名, 小字マスタ.小字名, 筆属性調査前.地番, "
            "所有者マスタ.名前 FROM 筆属性調査前 "
            "INNER JOIN 町・村マスタ ON 筆属性調査前.町・村 = 町・村マスタ.CODE AND 筆属性調査前.市・郡 = 町・村マスタ.SCD "
            "AND 筆属性調査前.都道府県 = 町・村マスタ.TCD "
            "INNER JOIN 大字マスタ ON 筆属性調査前.大字 = 大字マスタ.CODE AND 筆属性調査前.町・村 = 大字マスタ.CCD "
            "AND 筆属性調査前.市・郡 = 大字マスタ.SCD AND 筆属性調査前.都道府県 = 大字マスタ.TCD "
            "INNER JOIN 小字マスタ ON 筆属性調査前.小字 = 小字マスタ.CODE AND 筆属性調査前.大字 = 小字マスタ.OCD "
            "AND 筆属性調査前.町・村 = 小字マスタ.CCD AND 筆属性調査前.市・郡 = 小字マスタ.SCD "
            "AND 筆属性調査前.都道府県 = 小字マスタ.TCD "
            "INNER JOIN 所有者マスタ ON 筆属性調査前.所有者 = 所有者マスタ.CODE "
            "WHERE 筆属性調査前.所有者 = ? AND 筆属性調査前.都道府県 = ? AND 筆属性調査前.市・郡 = ? "
            "ORDER BY 筆属性調査前.町・村, 筆属性調査前.大字, 筆属性調査前.小字, 筆属性調査前.地番"),
        {SyoCD, *CbT->ChosenCode(), *CbS->ChosenCode()});
    for (const auto& r : rows) {
        const QString location = textOf(r[1]) + QLatin1Char(' ') + textOf(r[2]) + QLatin1Char(' ') + textOf(r[3]);
        const QString lot = textOf(r[4]);
        const QString name = textOf(r[5]);
        // For 地番 12-3 and CODE 45 the text is the location, a full-width space, "12-3", 52 spaces,
        // then "*", the name and "%45". It serves the display; CmdPri_Click reads the same parts
        // from the item's roles.
        auto* item = new QListWidgetItem(location + QChar(0x3000) + lot + QString(52, QLatin1Char(' ')) +
                                         QLatin1Char('*') + name + QLatin1Char('%') + textOf(r[0]));
        item->setData(CodeRole, r[0]);
        item->setData(LocationRole, location);
        item->setData(LotRole, lot);
        item->setData(NameRole, name);
        List->addItem(item);
    }
}

void 一覧表示用フォーム2::CmdPri_Click() {
    db::Recordset work(MainConnection, QStringLiteral("現地立会地番List"));
    // The codes listed already, read once rather than searched per item.
    QSet<qint64> registered;
    const int codeColumn = work.fieldIndex(QStringLiteral("CODE"));
    // Rows without a CODE are passed over, as their null would count as code 0.
    for (const db::Row& r : work.rows())
        if (!r.value(codeColumn).isNull()) registered.insert(r.value(codeColumn).toLongLong());
    // Every pick in one transaction: a busy database registers none of them.
    GuardedTransaction([&] {
        for (int i = 0; i < List->count(); ++i) {
            const QListWidgetItem* item = List->item(i);
            if (!item->isSelected()) continue;
            const qint64 code = item->data(CodeRole).toLongLong();
            // A parcel already in the table is skipped silently: with 10 registered and 10 and 11
            // selected, only 11 is added. Adding each code to the set also stops a repeat within
            // this list.
            if (registered.contains(code)) continue;
            registered.insert(code);
            // The parts come from the item itself, not from cutting its text,
            // so names holding a full-width space register whole.
            work.addNew();
            work.setValue(QStringLiteral("CODE"), code);
            work.setValue(QStringLiteral("対象土地の所在"), item->data(LocationRole).toString());
            work.setValue(QStringLiteral("地番"), registeredLot(item->data(LotRole).toString()));
            work.setValue(QStringLiteral("登記名義人"), item->data(NameRole).toString());
            work.update();
        }
    });
    // An exception from the transaction skips these two lines, so the window stays open with its
    // selection intact.
    work.close();
    unload();
}

// Nothing is registered on this way out, but the chosen area is still stored by Form_Unload.
void 一覧表示用フォーム2::CmdEnd_Click() { unload(); }

void 一覧表示用フォーム2::Form_Unload() {
    // The window closes whatever comes: only the area chosen is not kept.
    selection::runArmed(this, {true, true, QStringLiteral("選んだ地域を記録しませんでした。")}, [this] {
        // Without an open settings row there is nowhere to store the area, and the step ends
        // quietly.
        if (!SettingsRow.isOpen() || SettingsRow.eof()) return;
        GuardedTransaction([this] {
            // With 都道府県 13 chosen and no 市・郡, A becomes 13 and B -1. The other columns of the row
            // keep their values.
            SettingsRow.setValue(QStringLiteral("A"), CbT->ChosenCode().value_or(-1));
            SettingsRow.setValue(QStringLiteral("B"), CbS->ChosenCode().value_or(-1));
            SettingsRow.update();
        });
    });
    // Outside the step, so the row is released even when storing was cancelled, and the next OpenL
    // can open it anew.
    SettingsRow.close();
}
