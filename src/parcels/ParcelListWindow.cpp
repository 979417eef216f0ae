/*
 * Shows the before-survey parcels in a read-only grid and prints them from the same SQL text.
 * Form_Load builds the statement, opens the record set and points the model at it; the model keeps
 * no copy of the rows, so closeSource detaches it before closing the set. Sizes are reckoned as
 * outer sizes in twips, and Form_Resize turns them into the positions of grid and buttons.
 */
#include "parcels/ParcelListWindow.h"

#include "parcels/ParcelListReport.h"
#include "platform/ui/Ui.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QResizeEvent>

namespace {

// Title bar and borders of a sizable window, in twips: the window's rules
// speak of its outer size, Qt of its inner one.
constexpr int FrameWidth = 120;
constexpr int FrameHeight = 405;

int px(int twips) { return ui::tw(twips); }
int twips(int pixels) { return pixels * ui::TwipsPerPixel; }

}  // namespace

// The rows of the record set as they were read, one column per field, for
// reading only.
class HituMAll::Model : public QAbstractTableModel {
public:
    explicit Model(QObject* parent) : QAbstractTableModel(parent) {}

    // The model does not own the record set: it has to stay open until setSource is called again
    // with another one or with null. The captions decide the column count, so there must be no
    // more of them than fields in a row, because data() indexes the row by column. The reset makes
    // the view forget its old indexes and ask for the counts anew.
    void setSource(const db::Recordset* rs, const QStringList& captions) {
        beginResetModel();
        rs_ = rs;
        captions_ = captions;
        endResetModel();
    }

    // The table is flat, so a valid parent has no rows below it; without a record set the count is
    // 0.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !rs_ ? 0 : rs_->rows().size();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : captions_.size();
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!rs_ || role != Qt::DisplayRole) return {};
        const QVariant& v = rs_->rows().at(i.row()).at(i.column());
        // A null field is shown as an empty text.
        return v.isNull() ? QVariant(QString()) : v;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // value() gives an empty caption for a section out of range. The row headers get no text.
        if (o == Qt::Horizontal) return captions_.value(section);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    const db::Recordset* rs_ = nullptr;
    QStringList captions_;
};

HituMAll::HituMAll() {
    setWindowTitle(QStringLiteral("調査前筆情報一覧"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    controlBox = true;
    setSizeGripEnabled(true);

    DBGrid = new QTableView(this);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));
    DBGrid->horizontalHeader()->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true));
    // With fixed sections every row takes the default height set below, and the user cannot drag
    // it.
    DBGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid->verticalHeader()->setDefaultSectionSize(px(255));
    DBGrid->verticalHeader()->setMinimumWidth(px(255));
    model_ = new Model(this);
    DBGrid->setModel(model_);

    const QFont buttonFont = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true);
    CmdPri = new QPushButton(QStringLiteral("印刷"), this);
    CmdEnd = new QPushButton(QStringLiteral("終了"), this);
    for (QPushButton* b : {CmdPri, CmdEnd}) {
        b->setFont(buttonFont);
        b->resize(px(1530), px(450));
        // In a dialog an auto-default button becomes the default one when focused, and Enter would
        // then press it.
        b->setAutoDefault(false);
    }
    connect(CmdPri, &QPushButton::clicked, this, [this] { CmdPri_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });

    setMinimumWidth(px(MinWidth - FrameWidth));
    // This runs Form_Resize, which moves the grid and both buttons, so it has to come after they
    // are created.
    setOuterSizeTwips(14835, 4755);
}

// A code below 都道府県 is matched together with the codes of the levels above it: 市・郡 needs two
// equalities, 小字 five. With one left out, a code that occurs under two parents would list its
// parcel twice. The aliases 地目 and 所有者名 are the names the printed layout looks up. No order is
// asked for, so the rows come as the engine yields them.
QString HituMAll::buildParcelListSql() {
    // Every parcel once (a parcel has at most one row of other rights), the
    // names of masters it has no row in left empty.
    return QStringLiteral(
               "SELECT 都道府県マスタ.都道府県名, 市・郡マスタ.市・郡名, 町・村マスタ.町・村名, "
               "大字マスタ.大字名, 小字マスタ.小字名, 筆属性調査前.地番, 地目マスタ.地目名 AS 地目, "
               "筆属性調査前.地積, 所有者マスタ.名前 AS 所有者名, 所有形態マスタ.所有形態, "
               "筆属性調査前.予備１, その他権利調査前.権利") +
           QStringLiteral(
               " FROM 筆属性調査前"
               " LEFT JOIN 都道府県マスタ ON 筆属性調査前.都道府県 = 都道府県マスタ.CODE"
               " LEFT JOIN 市・郡マスタ ON 筆属性調査前.市・郡 = 市・郡マスタ.CODE"
               " AND 筆属性調査前.都道府県 = 市・郡マスタ.TCD"
               " LEFT JOIN 町・村マスタ ON 筆属性調査前.町・村 = 町・村マスタ.CODE"
               " AND 筆属性調査前.市・郡 = 町・村マスタ.SCD AND 筆属性調査前.都道府県 = 町・村マスタ.TCD"
               " LEFT JOIN 大字マスタ ON 筆属性調査前.大字 = 大字マスタ.CODE"
               " AND 筆属性調査前.町・村 = 大字マスタ.CCD AND 筆属性調査前.市・郡 = 大字マスタ.SCD"
               " AND 筆属性調査前.都道府県 = 大字マスタ.TCD"
               " LEFT JOIN 小字マスタ ON 筆属性調査前.小字 = 小字マスタ.CODE"
               " AND 筆属性調査前.大字 = 小字マスタ.OCD AND 筆属性調査前.町・村 = 小字マスタ.CCD"
               " AND 筆属性調査前.市・郡 = 小字マスタ.SCD AND 筆属性調査前.都道府県 = 小字マスタ.TCD"
               " LEFT JOIN 所有者マスタ ON 筆属性調査前.所有者 = 所有者マスタ.CODE"
               " LEFT JOIN 地目マスタ ON 筆属性調査前.地目 = 地目マスタ.CODE"
               " LEFT JOIN 所有形態マスタ ON 筆属性調査前.所有形態 = 所有形態マスタ.CODE") +
           QStringLiteral(" LEFT JOIN その他権利調査前 ON 筆属性調査前.CODE = その他権利調査前.CODE");
}

void HituMAll::Form_Load() {
    ParcelListSql = buildParcelListSql();
    // While another program holds the database the user is asked; a
    // cancelled opening leaves the window closed.
    if (!RunUserStep(windowTitle(), QStringLiteral("画面の表示を中止しました。"), [this] {
            ParcelListSource.open(MainConnection, ParcelListSql, db::LockType::ReadOnly);
        })) {
        unload();
        return;
    }
    // The renaming touches the grid's captions alone; the statement keeps 予備１ and 権利, which the
    // printed layout reads by those names.
    QStringList captions = ParcelListSource.fieldNames();
    for (QString& c : captions) {
        if (c == QStringLiteral("予備１")) c = QStringLiteral("共有者");
        else if (c == QStringLiteral("権利")) c = QStringLiteral("その他の権利");
    }
    model_->setSource(&ParcelListSource, captions);
    // Centring happens on the first successful load only, so a later load on the same window does
    // not centre it again.
    if (!centred_) {
        centreOnScreen();
        centred_ = true;
    }
    Form_Resize();
}

void HituMAll::closeSource() {
    // The model goes first: it reads rows through its pointer, and the view could otherwise ask
    // for rows of a closed set.
    model_->setSource(nullptr, {});
    ParcelListSource.close();
}

void HituMAll::Form_Unload() { closeSource(); }

void HituMAll::CmdPri_Click() {
    // The preview gets the statement's text, not the open record set, so ParcelListSql has to stay
    // as Form_Load built it.
    RunUserStep(windowTitle(), QStringLiteral("印刷を中止しました。"),
                [this] { ShowReportPreview(筆情報一覧表::instance(), ParcelListSql, this); });
}

void HituMAll::CmdEnd_Click() {
    closeSource();
    unload();
}

// The frame is counted with the fixed allowances above, not measured, so this agrees with
// setOuterSizeTwips whatever frame the desktop draws.
int HituMAll::outerWidthTwips() const { return twips(width()) + FrameWidth; }
int HituMAll::outerHeightTwips() const { return twips(height()) + FrameHeight; }

// An outer 14835 by 4755 becomes an inner 14715 by 4350 twips; qMax keeps at least one pixel for
// sizes smaller than the frame. Form_Resize is called directly because resize() to the present
// size sends no event.
void HituMAll::setOuterSizeTwips(int w, int h) {
    resize(qMax(1, px(w - FrameWidth)), qMax(1, px(h - FrameHeight)));
    Form_Resize();
}

void HituMAll::resizeEvent(QResizeEvent* e) {
    ui::Form::resizeEvent(e);
    Form_Resize();
}

void HituMAll::Form_Resize() {
    if (isMinimized()) return;
    if (outerWidthTwips() < MinWidth) {
        resize(px(MinWidth - FrameWidth), height());   // comes back through resizeEvent
        // Conversion to whole pixels may still leave the width short of the minimum; returning
        // here avoids asking for the same size again and again.
        if (outerWidthTwips() < MinWidth) return;
    }
    // The offsets count from the outer size but place children in the inner area. At W = 14835,
    // CmdEnd starts at 13090 and CmdPri at 11390, and CmdPri, 1530 wide, ends 170 twips before
    // CmdEnd. The grid ends at H - 1050, 120 above the buttons.
    const int W = outerWidthTwips(), H = outerHeightTwips();
    DBGrid->setGeometry(0, 0, width(), px(qMax(0, H - 1050)));
    CmdEnd->move(px(W - 1745), px(H - 930));
    CmdPri->move(px(W - 3445), px(H - 930));
}
