/*
 * Shows the result of a query in a modal grid and hands the chosen row back through the shared
 * PickRow. OpenFrm empties PickRow, fills and sizes the window, then shows it; a double-click
 * copies the row before unloading, while the close button unloads without copying. Callers
 * therefore read PickRow after OpenFrm returns.
 */
#include "services/PickList.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/DataGrid.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

namespace {
constexpr int kGridHeight = 4800;
constexpr int kButtonTop = 4860;
}

一覧フォーム& 一覧フォーム::instance() {
    // Allocated once and not deleted, so no static destructor touches the widget after the
    // application object is gone.
    static 一覧フォーム* f = new 一覧フォーム;
    return *f;
}

一覧フォーム::一覧フォーム() {
    setWindowTitle(QStringLiteral("一覧"));
    DBGrid = new ui::DataGrid(this);
    DBGrid->setReadOnly(true);
    DBGrid->setDefaultColumnWidth(ColumnWidth);
    DBGrid->DblClick = [this] { DBGrid_DblClick(); };
    DBGrid->ColResize = [this](int c, bool& cancel) { DBGrid_ColResize(c, cancel); };
    CmdCls = new QPushButton(QStringLiteral("閉じる"), this);
    CmdCls->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true));
    CmdCls->setAutoDefault(false);
    QObject::connect(CmdCls, &QPushButton::clicked, this, [this] { CmdCls_Click(); });
}

void 一覧フォーム::Form_Load() {
    setTwipsSize(5595, 5295);
    DBGrid->setGeometry(0, 0, width(), ui::tw(kGridHeight));
    CmdCls->setGeometry(0, ui::tw(kButtonTop), ui::tw(1170), ui::tw(360));
    placeCloseButton();
}

void 一覧フォーム::placeCloseButton() {
    CmdCls->move(DBGrid->x() + DBGrid->width() - CmdCls->width(), CmdCls->y());
}

void 一覧フォーム::OpenFrm(const QString& SQRstr, QWidget* Frm, const QString& Cap, const QVariantList& params) {
    // Emptied first, so that closing without a double-click cannot leave an earlier pick looking
    // like a new one.
    for (QVariant& v : PickRow) v = QVariant();
    load();
    setWindowTitle(Cap + QStringLiteral("一覧"));
    DBGrid->setConnection(&MainConnection);
    DBGrid->setRecordSource(SQRstr, params);
    // While another program holds the database the user is asked; a
    // cancelled opening leaves the list closed and nothing picked.
    if (!RunUserStep(windowTitle(), QStringLiteral("画面の表示を中止しました。"),
                     [this] { DBGrid->refresh(db::LockType::ReadOnly); })) {
        unload();
        return;
    }
    DBGrid->setEnabled(DBGrid->rowCount() > 0);
    const int n = DBGrid->columnCount();
    for (int i = 0; i < n; ++i) DBGrid->columns(i).setWidth(ColumnWidth);
    int extra = 1800 + 120;
    if (Cap == QStringLiteral("所有者")) {
        DBGrid->columns(0).setVisible(false);
        DBGrid->columns(0).setLocked(true);
        DBGrid->columns(2).setWidth(4000);
        // The 2260 is what column 2 gains over the default width, 4000 - 1740. With three columns
        // the window becomes 3 * 1740 + 4180 = 9400 twips wide.
        extra = 2260 + 1800 + 120;
    }
    // Every column counts, the hidden one too.
    setTwipsSize(n * ColumnWidth + extra, 5295);
    DBGrid->setGeometry(0, 0, width(), ui::tw(kGridHeight));
    placeCloseButton();
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect r = s ? s->geometry() : QRect(0, 0, 1024, 768);
    move(r.x() + ui::tw(2000), r.y() + (r.height() - height()) / 2);
    showModal(Frm);
}

void 一覧フォーム::DBGrid_DblClick() {
    // Only a data row is a pick: not a heading, not an empty grid.
    if (DBGrid->clickedRow() < 0 || DBGrid->row() < 0 || DBGrid->rowCount() == 0) return;
    // Bounded by both sizes: three columns fill entries 0 to 2 and leave 3 to 10 empty, while
    // columns past the eleventh are dropped. A hidden column is copied too, so the positions match
    // the SELECT.
    const int n = std::min<int>(DBGrid->columnCount(), PickRow.size());
    for (int i = 0; i < n; ++i) PickRow[i] = DBGrid->columns(i).value();
    unload();
}

void 一覧フォーム::DBGrid_ColResize(int, bool&) { placeCloseButton(); }

void 一覧フォーム::CmdCls_Click() { unload(); }
