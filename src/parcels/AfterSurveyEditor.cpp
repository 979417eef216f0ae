#include "parcels/AfterSurveyEditor.h"
#include "platform/db/Values.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "parcels/CoOwnerEditor.h"
#include "parcels/CoOwnerNames.h"
#include "parcels/OwnerPickList.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

// ---- text box ----

namespace parcels {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::setGreyBack(bool grey) {
    QPalette p = palette();
    const QColor c = grey ? QColor(0xC0, 0xC0, 0xC0) : QApplication::palette().color(QPalette::Base);
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(g, QPalette::Base, c);
    setPalette(p);
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    int key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        key = 13;
    else if (!e->text().isEmpty())
        key = e->text().at(0).unicode();
    if (KeyPress && key) {
        KeyPress(key);
        if (key == 0) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (GotFocus) GotFocus();
}

}  // namespace parcels

// ---- statements ----

namespace {

using parcels::TextBox;

const QString kCaption = QStringLiteral("調査後筆属性入力");
const QString kSettingsName = QStringLiteral("調査後筆属性");

const QString kPrefecturesInUse = QStringLiteral(
    "SELECT 都道府県マスタ.CODE, 都道府県マスタ.都道府県名 FROM 筆属性調査前 INNER JOIN 都道府県マスタ "
    "ON 筆属性調査前.都道府県 = 都道府県マスタ.CODE GROUP BY 都道府県マスタ.CODE, 都道府県マスタ.都道府県名 "
    "ORDER BY 都道府県マスタ.CODE");

// The lists below a before-side level: only the places that occur in the
// before-survey parcels. Parameters: the codes of the levels above.
const QString kBeforeChildLists[] = {
    QStringLiteral("SELECT 市・郡マスタ.TCD, 市・郡マスタ.CODE, 市・郡マスタ.市・郡名 FROM 筆属性調査前 "
                   "INNER JOIN 市・郡マスタ ON (筆属性調査前.都道府県 = 市・郡マスタ.TCD) "
                   "AND (筆属性調査前.市・郡 = 市・郡マスタ.CODE) WHERE 市・郡マスタ.TCD=? "
                   "GROUP BY 市・郡マスタ.TCD, 市・郡マスタ.CODE, 市・郡マスタ.市・郡名"),
    QStringLiteral("SELECT 町・村マスタ.TCD, 町・村マスタ.SCD, 町・村マスタ.CODE, 町・村マスタ.町・村名 "
                   "FROM 筆属性調査前 INNER JOIN 町・村マスタ ON (筆属性調査前.都道府県 = 町・村マスタ.TCD) "
                   "AND (筆属性調査前.市・郡 = 町・村マスタ.SCD) AND (筆属性調査前.町・村 = 町・村マスタ.CODE) "
                   "WHERE (((町・村マスタ.TCD)=?)) AND 町・村マスタ.SCD=? "
                   "GROUP BY 町・村マスタ.TCD, 町・村マスタ.SCD, 町・村マスタ.CODE, 町・村マスタ.町・村名"),
    QStringLiteral("SELECT 大字マスタ.TCD, 大字マスタ.SCD, 大字マスタ.CCD, 大字マスタ.CODE, 大字マスタ.大字名 "
                   "FROM 筆属性調査前 INNER JOIN 大字マスタ ON (筆属性調査前.大字 = 大字マスタ.CODE) "
                   "AND (筆属性調査前.町・村 = 大字マスタ.CCD) AND (筆属性調査前.市・郡 = 大字マスタ.SCD) "
                   "AND (筆属性調査前.都道府県 = 大字マスタ.TCD) "
                   "WHERE (((大字マスタ.TCD) = ?) AND ((大字マスタ.SCD) = ?) AND ((大字マスタ.CCD) = ?)) "
                   "GROUP BY 大字マスタ.TCD, 大字マスタ.SCD, 大字マスタ.CCD, 大字マスタ.CODE, 大字マスタ.大字名"),
    QStringLiteral("SELECT 小字マスタ.TCD, 小字マスタ.SCD, 小字マスタ.CCD, 小字マスタ.OCD, 小字マスタ.CODE, "
                   "小字マスタ.小字名 FROM 筆属性調査前 INNER JOIN 小字マスタ ON (筆属性調査前.小字 = 小字マスタ.CODE) "
                   "AND (筆属性調査前.大字 = 小字マスタ.OCD) AND (筆属性調査前.町・村 = 小字マスタ.CCD) "
                   "AND (筆属性調査前.市・郡 = 小字マスタ.SCD) AND (筆属性調査前.都道府県 = 小字マスタ.TCD) "
                   "WHERE (((小字マスタ.TCD) = ?) AND ((小字マスタ.SCD) = ?) AND ((小字マスタ.CCD) = ?) "
                   "AND ((小字マスタ.OCD) = ?)) GROUP BY 小字マスタ.TCD, 小字マスタ.SCD, 小字マスタ.CCD, "
                   "小字マスタ.OCD, 小字マスタ.CODE, 小字マスタ.小字名"),
};

// The lists below an after-side level: every master row under the parents,
// in the table's order.
const QString kAfterChildLists[] = {
    QStringLiteral("SELECT * FROM 市・郡マスタ WHERE TCD=?"),
    QStringLiteral("SELECT * FROM 町・村マスタ WHERE TCD=? AND SCD=?"),
    QStringLiteral("SELECT * FROM 大字マスタ WHERE TCD=? AND SCD=? AND CCD=?"),
    QStringLiteral("SELECT * FROM 小字マスタ WHERE TCD=? AND SCD=? AND CCD=? AND OCD=?"),
};

const char* const kChildNames[] = {"市・郡名", "町・村名", "大字名", "小字名"};

const QString kBeforeParcelsSql = QStringLiteral(
    "SELECT 筆属性調査前.*, 地目マスタ.地目名, 所有者マスタ.名前, 所有形態マスタ.所有形態 AS 所有K "
    "FROM ((筆属性調査前 LEFT JOIN 地目マスタ ON 筆属性調査前.地目 = 地目マスタ.CODE) "
    "LEFT JOIN 所有者マスタ ON 筆属性調査前.所有者 = 所有者マスタ.CODE) "
    "LEFT JOIN 所有形態マスタ ON 筆属性調査前.所有形態 = 所有形態マスタ.CODE "
    "WHERE (((筆属性調査前.都道府県)=?) AND ((筆属性調査前.市・郡)=?) AND ((筆属性調査前.町・村)=?) "
    "AND ((筆属性調査前.大字)=?) AND ((筆属性調査前.小字)=?))");

const QString kAfterParcelsSql = QStringLiteral("SELECT * FROM 筆属性調査後 WHERE CODE=? ORDER BY CODE2");
const QString kSiblingUpdate = QStringLiteral("UPDATE 筆属性調査後 SET 後筆数=? WHERE CODE=?");
// An after parcel made by a count change: a copy of its before parcel
// (kCopiedColumns), 地積 and 後筆数 last.
const QString kAfterCopyInsert = QStringLiteral(
    "INSERT INTO 筆属性調査後 (CODE, 都道府県, 市・郡, 町・村, 大字, 小字, 地番, 地目, 所有者, 所有形態, 予備１, 予備２, "
    "地積, 後筆数) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
// The largest count one step may set, as a signed 16-bit count of parcels.
constexpr int kMaxAfterCount = 32767;

// The columns an after parcel takes over from its before parcel when it is
// created.
const char* const kCopiedColumns[] = {"CODE", "都道府県", "市・郡", "町・村", "大字", "小字",
                                      "地番", "地目", "所有者", "所有形態", "予備１", "予備２"};
const char* const kAddressColumns[] = {"都道府県", "市・郡", "町・村", "大字", "小字"};
const char* const kSettingsColumns[] = {"A", "B", "C", "D", "E"};

using db::isNull;
QString text(const QVariant& v) { return isNull(v) ? QString() : v.toString(); }

// A whole number as VB reads a text box: blanks around it are allowed.
bool toWhole(const QString& s, qint64& out) {
    bool ok = false;
    out = s.trimmed().toLongLong(&ok);
    return ok;
}

// An area the prints can split: no sign, so "-5" is refused too.
bool isNumber(const QString& s) { return db::isAreaText(s.trimmed()); }

// The number boxes take what a Japanese input method commits: "１２．５" is
// read, shown and stored as 12.5; a 地番 or a map number goes through
// toHalfWidthLotNumber instead. Gives the text as the box now shows it.
QString toHalfWidthIn(QLineEdit* box, QString (*toHalfWidth)(const QString&) = db::toHalfWidthNumber) {
    const QString half = toHalfWidth(box->text());
    if (half != box->text()) box->setText(half);
    return half;
}

// A land category code as stored on an after parcel: at least two digits.
QVariant landCategoryText(const QVariant& code) {
    qint64 n = 0;
    if (!toWhole(text(code), n)) return text(code);
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QFont paneFont(double size = 11.25) { return ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), size, true); }

QLabel* makeLabel(QWidget* parent, const char* caption, int left, int top, int width = 1470, int height = 255,
                  Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setFont(paneFont());
    l->setAlignment(align);
    l->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(height));
    return l;
}

ui::ComboList* makeCombo(QWidget* parent, int left, int top, int width = 2970) {
    auto* cb = new ui::ComboList(parent);
    cb->setFont(paneFont());
    cb->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(345));
    return cb;
}

TextBox* makeBox(QWidget* parent, int left, int top, int width, bool locked,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, int height = 345) {
    auto* t = new TextBox(parent);
    t->setFont(paneFont());
    t->setReadOnly(locked);
    t->setAlignment(align);
    t->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(height));
    return t;
}

QPushButton* makeButton(QWidget* parent, const char* caption, int left, int top, int width, int height,
                        const QFont& font) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setFont(font);
    b->setAutoDefault(false);
    b->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(height));
    return b;
}

}  // namespace

MstEdit5::MstEdit5() {
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    controlBox = true;
    setTwipsSize(11325, 8280);
    const QFont arrowFont = ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;

    // ---- before pane ----
    Frame1 = new QGroupBox(QStringLiteral("調査前地番"), this);
    Frame1->setFont(paneFont());
    Frame1->setGeometry(ui::tw(75), ui::tw(135), ui::tw(10965), ui::tw(2790));
    Label1 = makeLabel(Frame1, "都道府県名", 135, 330);
    Label2 = makeLabel(Frame1, "市・郡名", 135, 690);
    Label3 = makeLabel(Frame1, "町・村名", 135, 1035);
    Label4 = makeLabel(Frame1, "大字名", 4815, 330);
    Label5 = makeLabel(Frame1, "小字名", 4830, 690);
    CbT = makeCombo(Frame1, 1650, 285);
    CbS = makeCombo(Frame1, 1650, 630);
    CbC = makeCombo(Frame1, 1650, 975);
    CbO = makeCombo(Frame1, 6330, 285);
    CbK = makeCombo(Frame1, 6330, 630);
    Label6 = makeLabel(Frame1, "地番", 135, 1575);
    Label7 = makeLabel(Frame1, "地目", 2730, 1575);
    Label8 = makeLabel(Frame1, "地積", 5145, 1575);
    Label9 = makeLabel(Frame1, "共有者", 7605, 1575);
    Label10 = makeLabel(Frame1, "所有者", 2760, 1980);
    Label11 = makeLabel(Frame1, "所有形態", 6465, 1965);
    TbChiN = makeBox(Frame1, 1650, 1515, 1515, true);
    TbChim = makeBox(Frame1, 4230, 1515, 1515, true);
    TbChiS = makeBox(Frame1, 6675, 1515, 1515, true, right);
    TbKyoU = makeBox(Frame1, 9105, 1515, 750, true);
    TbSyoU = makeBox(Frame1, 4230, 1920, 2475, true);
    TbSyoK = makeBox(Frame1, 7965, 1905, 2460, true);
    TbSyoK->setFont(paneFont(9.75));
    CmdMKyoU = makeButton(Frame1, "確認", 9885, 1500, 915, 390, paneFont(9.75));
    CmdPre = makeButton(Frame1, "<", 2400, 1860, 375, 315, arrowFont);
    CmdNext = makeButton(Frame1, ">", 2790, 1860, 375, 315, arrowFont);
    PicCh = new QFrame(Frame1);
    PicCh->setFrameShape(QFrame::NoFrame);
    PicCh->setAutoFillBackground(true);
    {
        QPalette p = PicCh->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        // The caption of the check box stays readable while the box is locked.
        p.setColor(QPalette::Disabled, QPalette::WindowText, ui::disabledText());
        PicCh->setPalette(p);
    }
    PicCh->setGeometry(ui::tw(1635), ui::tw(2250), ui::tw(2070), ui::tw(420));
    ChMNo = new QCheckBox(QStringLiteral("調査前地番無し"), PicCh);
    ChMNo->setFont(paneFont());
    ChMNo->setGeometry(0, 0, ui::tw(1980), ui::tw(375));

    // ---- after pane ----
    FrG = new QGroupBox(QStringLiteral("調査後地番"), this);
    FrG->setFont(paneFont());
    FrG->setGeometry(ui::tw(75), ui::tw(3075), ui::tw(10965), ui::tw(4230));
    Label13 = makeLabel(FrG, "変更理由", 135, 360);
    CbHen = makeCombo(FrG, 1650, 300, 5760);
    Label17 = makeLabel(FrG, "原因及びその日付", 135, 750, 2025);
    TbGenin = makeBox(FrG, 2175, 690, 5430, false);
    Label24 = makeLabel(FrG, "地図番号", 7275, 750);
    TbZNo = makeBox(FrG, 8760, 690, 1515, false);
    Label19 = makeLabel(FrG, "都道府県名", 150, 1365);
    Label20 = makeLabel(FrG, "市・郡名", 150, 1710);
    Label21 = makeLabel(FrG, "町・村名", 150, 2055);
    Label22 = makeLabel(FrG, "大字名", 4830, 1365);
    Label23 = makeLabel(FrG, "小字名", 4830, 1725);
    CbT2 = makeCombo(FrG, 1665, 1320);
    CbS2 = makeCombo(FrG, 1665, 1665);
    CbC2 = makeCombo(FrG, 1665, 2010);
    CbO2 = makeCombo(FrG, 6345, 1320);
    CbK2 = makeCombo(FrG, 6345, 1665);
    Label14 = makeLabel(FrG, "地番", 165, 2580);
    TbChiN2 = makeBox(FrG, 1650, 2535, 1515, false);
    Label15 = makeLabel(FrG, "地目", 2685, 2580);
    CbChiM = makeCombo(FrG, 4185, 2535, 1995);
    Label16 = makeLabel(FrG, "地積", 5520, 2580);
    TbChiS2 = makeBox(FrG, 7020, 2520, 1515, false, right);
    CmdKyoU = makeButton(FrG, "共有者情報", 8925, 2460, 1860, 450, paneFont());
    Label18 = makeLabel(FrG, "所有者", 3225, 3015, 945);
    TbSyoU2 = makeBox(FrG, 4185, 2970, 2475, true);
    CmdSyoU2 = makeButton(FrG, "リスト", 5880, 3315, 780, 315, paneFont(9.75));
    Label12 = makeLabel(FrG, "所有形態", 6270, 3015);
    CbSyoK = makeCombo(FrG, 7755, 2970, 2790);
    CmdPre2 = makeButton(FrG, "<", 1935, 2895, 375, 315, arrowFont);
    CmdNext2 = makeButton(FrG, ">", 2790, 2895, 375, 315, arrowFont);
    TbGrp = makeBox(FrG, 2310, 2895, 480, true, centre, 330);
    Line1 = new QFrame(FrG);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setLineWidth(2);
    Line1->setGeometry(ui::tw(1995), ui::tw(3300), ui::tw(1110), ui::tw(30));
    Label25 = new QLabel(QStringLiteral("調査前の筆に対する調査後の筆数"), FrG);
    Label25->setFont(paneFont(9.75));
    Label25->setWordWrap(true);
    Label25->setGeometry(ui::tw(105), ui::tw(3360), ui::tw(1845), ui::tw(465));
    TbGcnt = makeBox(FrG, 2025, 3405, 1035, false, centre);
    CmdUd = makeButton(FrG, "更新", 9195, 3630, 1530, 450, paneFont());

    CmdEnd = makeButton(this, "終了", 9270, 7440, 1530, 450, paneFont());

    // ---- handlers ----
    CbT->Click = [this] { CbT_Click(); };
    CbS->Click = [this] { CbS_Click(); };
    CbC->Click = [this] { CbC_Click(); };
    CbO->Click = [this] { CbO_Click(); };
    CbK->Click = [this] { CbK_Click(); };
    CbT2->Click = [this] { CbT2_Click(); };
    CbS2->Click = [this] { CbS2_Click(); };
    CbC2->Click = [this] { CbC2_Click(); };
    CbO2->Click = [this] { CbO2_Click(); };
    CbHen->Click = [this] { CbHen_Click(); };
    TbGcnt->GotFocus = [this] { TbGcnt_GotFocus(); };
    TbGcnt->KeyPress = [this](int& k) { TbGcnt_KeyPress(k); };
    TbChiS2->KeyPress = [this](int& k) { TbChiS2_KeyPress(k); };
    connect(ChMNo, &QCheckBox::toggled, this, [this] { ChMNo_Click(); });
    connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
    connect(CmdPre, &QPushButton::clicked, this, [this] { CmdPre_Click(); });
    connect(CmdNext2, &QPushButton::clicked, this, [this] { CmdNext2_Click(); });
    connect(CmdPre2, &QPushButton::clicked, this, [this] { CmdPre2_Click(); });
    connect(CmdUd, &QPushButton::clicked, this, [this] { CmdUd_Click(); });
    connect(CmdSyoU2, &QPushButton::clicked, this, [this] { CmdSyoU2_Click(); });
    connect(CmdKyoU, &QPushButton::clicked, this, [this] { CmdKyoU_Click(); });
    connect(CmdMKyoU, &QPushButton::clicked, this, [this] { CmdMKyoU_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });

    resetForOpening();
}

// ---- helpers ----

QList<TextBox*> MstEdit5::beforeBoxes() const { return {TbChiN, TbChim, TbChiS, TbKyoU, TbSyoU, TbSyoK}; }

void MstEdit5::reportError(const QString& description) {
    RollbackIfInTrans();
    IsLoading = false;
    IsPaging = false;
    ui::setMousePointer(ui::Pointer::Default);
    ui::MsgBox(description, ui::Critical, kCaption);
}

void MstEdit5::reportError(const db::DbError& e) {
    // The user has just answered "キャンセル" to the busy question: what was
    // not done is said in words, not in the engine's English.
    if (!db::isBusyError(e.number)) return reportError(e.description);
    RollbackIfInTrans();
    IsLoading = false;
    IsPaging = false;
    ui::setMousePointer(ui::Pointer::Default);
    ui::MsgBox(QStringLiteral("データベースが他のプログラムで使用中のため、中止しました。"), ui::Exclamation, kCaption);
}

// Runs a handler's database work; a failure rolls back the open transaction
// and is reported, and the handler ends.
void MstEdit5::guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const db::DbError& e) {
        reportError(e);
    }
}

bool MstEdit5::guardedStep(const QString& cancelled, const std::function<void()>& body) {
    try {
        if (RunUserStep(kCaption, cancelled, body)) return true;
        IsLoading = false;
        IsPaging = false;
    } catch (const db::DbError& e) {
        reportError(e);
    }
    return false;
}

bool MstEdit5::changeAfterCount(int count) {
    const QVariant before = BeforeParcels.value(QStringLiteral("CODE"));
    QVariantList copy;
    for (const char* c : kCopiedColumns) copy.append(BeforeParcels.value(QString::fromUtf8(c)));
    copy << QStringLiteral("0") << count;
    try {
        // The after parcels removed or added and every sibling's count in
        // one transaction: a kill, a full disk or a busy database leaves the
        // count and the rows as they were or as asked, never between. Only
        // statements, so that "再試行" runs the whole step again.
        return RunUserStep(kCaption, QStringLiteral("調査後の筆数の変更を中止しました。"), [&] {
            GuardedTransaction([&] {
                const auto rows =
                    MainConnection.query(QStringLiteral("SELECT CODE2 FROM 筆属性調査後 WHERE CODE=? ORDER BY CODE2"), {before});
                // The newest go first, with their co-owners.
                for (qsizetype i = rows.size() - 1; i >= count; --i) {
                    MainConnection.execute(QStringLiteral("DELETE * FROM 共有者調査後 WHERE CODE=?"), {rows[i][0]});
                    MainConnection.execute(QStringLiteral("DELETE * FROM 筆属性調査後 WHERE CODE2=?"), {rows[i][0]});
                }
                for (qsizetype i = rows.size(); i < count; ++i) MainConnection.execute(kAfterCopyInsert, copy);
                MainConnection.execute(kSiblingUpdate, {count, before});
            });
        });
    } catch (const db::DbError& e) {
        RollbackIfInTrans();
        ui::setMousePointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("調査後の筆数を変更できませんでした。調査後の筆は変更前のままです。\n\n%1")
                       .arg(db::errorText(e)),
                   ui::Critical, kCaption);
        return false;
    }
}

MstEdit5::Levels MstEdit5::beforeLevels() const { return {CbT, CbS, CbC, CbO, CbK}; }
MstEdit5::Levels MstEdit5::afterLevels() const { return {CbT2, CbS2, CbC2, CbO2, CbK2}; }

QVariantList MstEdit5::codesOf(const Levels& combos, int levels) {
    QVariantList p;
    for (int i = 0; i < levels; ++i) p.append(combos[i]->selectedData());
    return p;
}

QVariantList MstEdit5::beforeCodes(int levels) const { return codesOf(beforeLevels(), levels); }
QVariantList MstEdit5::afterCodes(int levels) const { return codesOf(afterLevels(), levels); }

void MstEdit5::selectByData(ui::ComboList* cb, const QVariant& data) {
    cb->setListIndex(-1);
    const int i = cb->findData(data);
    if (i >= 0) cb->setListIndex(i);
}

bool MstEdit5::isNewParcelMode() const { return ChMNo->isChecked() && TbChiN->text() != QStringLiteral("*"); }

void MstEdit5::resetForOpening() {
    IsLoading = true;
    for (ui::ComboList* cb : {CbT, CbS, CbC, CbO, CbK, CbT2, CbS2, CbC2, CbO2, CbK2, CbHen, CbChiM, CbSyoK}) {
        cb->Clear();
        cb->setLocked(false);
    }
    for (TextBox* t : beforeBoxes()) {
        t->clear();
        t->setEnabled(true);
        t->setGreyBack(false);
    }
    for (TextBox* t : {TbGenin, TbZNo, TbChiN2, TbChiS2, TbSyoU2, TbGrp, TbGcnt}) t->clear();
    TbSyoU2->Tag.clear();
    IsPaging = true;
    ChMNo->setChecked(false);
    IsPaging = false;
    PicCh->setEnabled(true);
    for (QPushButton* b : {CmdMKyoU, CmdPre, CmdNext, CmdPre2, CmdNext2}) b->setEnabled(false);
    CmdKyoU->setEnabled(true);
    FrG->setEnabled(false);
    BeforeParcels.close();
    AfterParcels.close();
    SettingsRow.close();
    BeforePosition = BeforeCount = AfterPosition = AfterCount = 0;
    SavedBeforePane = SavedPane();
    IsLoading = false;
}

// ---- opening ----

void MstEdit5::OpenL() {
    if (isLoaded()) {
        showModeless();
        return;
    }
    load();
    resetForOpening();
    ui::setMousePointer(ui::Pointer::Hourglass);
    IsLoading = true;
    // While another program holds the database the user is asked and the
    // lists are read again from the start; a cancelled opening closes the
    // window.
    const bool read = guardedStep(QStringLiteral("画面の表示を中止しました。"), [&] {
        for (ui::ComboList* cb : {CbT, CbT2, CbHen, CbChiM, CbSyoK}) cb->Clear();
        ui::fillCodeNames(MainConnection, CbT, kPrefecturesInUse, {}, QStringLiteral("都道府県名"));
        ui::fillCodeNames(MainConnection, CbT2, QStringLiteral("都道府県マスタ"), {}, QStringLiteral("都道府県名"));
        ui::fillCodeNames(MainConnection, CbHen, QStringLiteral("変更理由マスタ"), {}, QStringLiteral("変更理由"));
        ui::fillCodeNames(MainConnection, CbChiM, QStringLiteral("地目マスタ"), {}, QStringLiteral("地目名"));
        ui::fillCodeNames(MainConnection, CbSyoK, QStringLiteral("所有形態マスタ"), {}, QStringLiteral("所有形態"));

        SettingsRow.open(MainConnection, QStringLiteral("SELECT * FROM 初期設定 WHERE Name=?"),
                         db::LockType::Optimistic, {kSettingsName});
        if (SettingsRow.eof()) {
            // The row is delivered with the database; one lost is made again
            // so that the area can be remembered.
            SettingsRow.addNew();
            SettingsRow.setValue(QStringLiteral("Name"), kSettingsName);
            SettingsRow.update();
        }
        const Levels combos = beforeLevels();
        for (int i = 0; i < 5; ++i) {
            ui::ComboList* cb = combos[i];
            if (cb->ListCount() == 0) break;
            const QVariant v = SettingsRow.value(QString::fromUtf8(kSettingsColumns[i]));
            int index = 0;
            if (!isNull(v) && !text(v).isEmpty() && v.toLongLong() != -1) index = cb->findData(v);
            if (index < 0) break;  // the remembered place is gone: this level and those below stay unchosen
            cb->setListIndex(index);
        }
    });
    if (!read) {
        ui::setMousePointer(ui::Pointer::Default);
        IsLoading = false;
        // Nothing was chosen here: the remembered area stays as it is.
        SettingsRow.close();
        unload();
        return;
    }
    centreOnScreen();
    ui::setMousePointer(ui::Pointer::Default);
    IsLoading = false;
    showModeless();
}

// ---- before side ----

void MstEdit5::cascadeBefore(int level) {
    const Levels combos = beforeLevels();
    if (combos[level]->Text().isEmpty()) return;
    IsLoading = true;
    for (int i = level + 1; i < 5; ++i) combos[i]->Clear();
    ClearBeforePane();
    ClearAfterPane();
    guardedStep(QStringLiteral("一覧の表示を中止しました。"), [&] {
        ui::fillCodeNames(MainConnection, combos[level + 1], kBeforeChildLists[level], beforeCodes(level + 1),
                          QString::fromUtf8(kChildNames[level]));
    });
    IsLoading = false;
}

void MstEdit5::CbT_Click() { cascadeBefore(0); }
void MstEdit5::CbS_Click() { cascadeBefore(1); }
void MstEdit5::CbC_Click() { cascadeBefore(2); }
void MstEdit5::CbO_Click() { cascadeBefore(3); }

void MstEdit5::CbK_Click() {
    if (CbK->Text().isEmpty()) return;
    IsLoading = true;
    ClearBeforePane();
    ClearAfterPane();
    guardedStep(QStringLiteral("一覧の表示を中止しました。"), [&] {
        BeforeParcels.open(MainConnection, kBeforeParcelsSql, db::LockType::ReadOnly, beforeCodes(5));
        BeforeCount = BeforeParcels.recordCount();
        CmdPre->setEnabled(false);
        CmdNext->setEnabled(BeforeCount > 1);
        BeforePosition = 1;
        BeforeParcels.moveFirst();
        // The 小字's parcels may have gone since its list was filled: nothing
        // to show then, and the after pane stays disabled.
        if (BeforeCount > 0) {
            ShowBeforeParcel();
            ApplyPlaceholderState();
        }
    });
    IsLoading = false;
}

void MstEdit5::ShowBeforeParcel() {
    if (BeforeParcels.eof() || BeforeParcels.bof()) return;
    TbChiN->setText(text(BeforeParcels.value(QStringLiteral("地番"))));
    TbChim->setText(text(BeforeParcels.value(QStringLiteral("地目名"))));
    const QString area = text(BeforeParcels.value(QStringLiteral("地積")));
    TbChiS->setText(area.isEmpty() ? QStringLiteral("0") : area);
    TbSyoU->setText(text(BeforeParcels.value(QStringLiteral("名前"))));
    TbSyoK->setText(text(BeforeParcels.value(QStringLiteral("所有K"))));
    const bool coOwned = !MainConnection
                              .query(QStringLiteral("SELECT CODE FROM 共有者調査前 WHERE CODE=? LIMIT 1"),
                                     {BeforeParcels.value(QStringLiteral("CODE"))})
                              .isEmpty();
    TbKyoU->setText(coOwned ? QStringLiteral("有り") : QStringLiteral("無し"));
    CmdMKyoU->setEnabled(coOwned);
    LoadAfterParcels();
}

void MstEdit5::LoadAfterParcels() {
    const QVariant code = BeforeParcels.value(QStringLiteral("CODE"));
    AfterParcels.open(MainConnection, kAfterParcelsSql, db::LockType::Optimistic, {code});
    if (AfterParcels.recordCount() > 0) {
        AfterParcels.moveFirst();
        AfterCount = AfterParcels.value(QStringLiteral("後筆数")).toInt();
        AfterPosition = 1;
        TbGcnt->setText(QString::number(AfterCount));
        TbGrp->setText(QStringLiteral("1"));
        CmdPre2->setEnabled(false);
        CmdNext2->setEnabled(AfterCount != 1 && AfterParcels.recordCount() > 1);
    } else {
        // A before parcel shown for the first time gets its first after
        // parcel at once, as a copy of itself.
        GuardedTransaction([&] { addAfterCopies(1, 1); });
        AfterParcels.requery();
        AfterCount = 1;
        AfterPosition = 1;
        TbGcnt->setText(QStringLiteral("1"));
        TbGrp->setText(QStringLiteral("1"));
        CmdPre2->setEnabled(false);
        CmdNext2->setEnabled(false);
    }
    ShowAfterParcel();
}

// Adds `count` after parcels to AfterParcels, each a copy of the shown before
// parcel with 地積 "0" and the sibling count `afterCount`.
void MstEdit5::addAfterCopies(int count, int afterCount) {
    for (int k = 0; k < count; ++k) {
        try {
            AfterParcels.addNew();
            for (const char* c : kCopiedColumns)
                AfterParcels.setValue(QString::fromUtf8(c), BeforeParcels.value(QString::fromUtf8(c)));
            AfterParcels.setValue(QStringLiteral("地積"), QStringLiteral("0"));
            AfterParcels.setValue(QStringLiteral("後筆数"), afterCount);
            AfterParcels.update();
        } catch (...) {
            AfterParcels.cancelUpdate();
            throw;
        }
    }
}

void MstEdit5::ShowAfterParcel() {
    if (AfterParcels.eof() || AfterParcels.bof()) return;
    const Levels combos = afterLevels();
    for (int i = 0; i < 5; ++i) {
        const int index = combos[i]->findData(AfterParcels.value(QString::fromUtf8(kAddressColumns[i])));
        if (index < 0) {
            // No such place: this level and those below stay empty, not the
            // lists of the parcel shown before.
            combos[i]->setListIndex(-1);
            for (int j = i + 1; j < 5; ++j) combos[j]->Clear();
            break;
        }
        combos[i]->setListIndex(index);
    }
    qint64 category = 0;
    if (!toWhole(text(AfterParcels.value(QStringLiteral("地目"))), category)) category = 0;
    selectByData(CbChiM, category);
    selectByData(CbSyoK, AfterParcels.value(QStringLiteral("所有形態")));
    IsLoading = true;
    selectByData(CbHen, AfterParcels.value(QStringLiteral("変更理由")));
    IsLoading = false;

    TbChiN2->setText(text(AfterParcels.value(QStringLiteral("地番"))));
    const QString area = text(AfterParcels.value(QStringLiteral("地積")));
    TbChiS2->setText(area.isEmpty() ? QStringLiteral("0") : area);
    const QVariant owner = AfterParcels.value(QStringLiteral("所有者"));
    TbSyoU2->Tag = text(owner);
    QString ownerName;
    if (!isNull(owner)) {
        const auto rows = MainConnection.query(QStringLiteral("SELECT 名前 FROM 所有者マスタ WHERE CODE=?"), {owner});
        if (!rows.isEmpty()) ownerName = text(rows.first().value(0));
    }
    TbSyoU2->setText(ownerName);
    TbGenin->setText(text(AfterParcels.value(QStringLiteral("原因"))));
    TbZNo->setText(text(AfterParcels.value(QStringLiteral("地図番号"))));
    FrG->setEnabled(true);
}

void MstEdit5::ClearBeforePane() {
    for (TextBox* t : beforeBoxes()) t->clear();
    for (QPushButton* b : {CmdMKyoU, CmdNext, CmdPre}) b->setEnabled(false);
}

void MstEdit5::ClearAfterPane() {
    CbT2->setListIndex(-1);
    for (ui::ComboList* cb : {CbS2, CbC2, CbO2, CbK2}) cb->Clear();
    TbChiN2->clear();
    TbChiS2->clear();
    CbChiM->setListIndex(-1);
    TbSyoU2->clear();
    TbSyoU2->Tag.clear();
    CbSyoK->setListIndex(-1);
    CbHen->setListIndex(-1);
    TbGenin->clear();
    TbZNo->clear();
    CmdPre2->setEnabled(false);
    CmdNext2->setEnabled(false);
    FrG->setEnabled(false);
}

void MstEdit5::ApplyPlaceholderState() {
    IsPaging = true;
    const bool placeholder = TbChiN->text() == QStringLiteral("*");
    ChMNo->setChecked(placeholder);
    PicCh->setEnabled(!placeholder);
    for (TextBox* t : {TbChim, TbChiS, TbKyoU, TbSyoU, TbSyoK}) {
        if (placeholder) t->clear();
        t->setEnabled(!placeholder);
        t->setGreyBack(placeholder);
    }
    CmdKyoU->setEnabled(!placeholder);
    IsPaging = false;
}

void MstEdit5::CmdNext_Click() {
    if (BeforeParcels.eof() || BeforeParcels.absolutePosition() >= BeforeParcels.recordCount()) return;
    guarded([&] {
        BeforeParcels.moveNext();
        ++BeforePosition;
        ShowBeforeParcel();
        CmdPre->setEnabled(true);
        CmdNext->setEnabled(BeforePosition != BeforeCount);
        ApplyPlaceholderState();
    });
}

void MstEdit5::CmdPre_Click() {
    if (BeforeParcels.bof() || BeforeParcels.absolutePosition() <= 1) return;
    guarded([&] {
        BeforeParcels.movePrevious();
        --BeforePosition;
        ShowBeforeParcel();
        CmdNext->setEnabled(true);
        CmdPre->setEnabled(BeforePosition != 1);
        ApplyPlaceholderState();
    });
}

// ---- after side ----

void MstEdit5::cascadeAfter(int level) {
    const Levels combos = afterLevels();
    if (combos[level]->Text().isEmpty()) return;
    for (int i = level + 1; i < 5; ++i) combos[i]->Clear();
    guardedStep(QStringLiteral("一覧の表示を中止しました。"), [&] {
        ui::fillCodeNames(MainConnection, combos[level + 1], kAfterChildLists[level], afterCodes(level + 1),
                          QString::fromUtf8(kChildNames[level]));
    });
}

void MstEdit5::CbT2_Click() { cascadeAfter(0); }
void MstEdit5::CbS2_Click() { cascadeAfter(1); }
void MstEdit5::CbC2_Click() { cascadeAfter(2); }
void MstEdit5::CbO2_Click() { cascadeAfter(3); }

// Stands AfterParcels on its row at `position` (from 1).
void MstEdit5::moveAfterTo(int position) {
    AfterParcels.moveFirst();
    for (int i = 1; i < position && !AfterParcels.eof(); ++i) AfterParcels.moveNext();
}

void MstEdit5::setAfterArrows() {
    CmdPre2->setEnabled(AfterPosition > 1);
    CmdNext2->setEnabled(AfterPosition < AfterCount && AfterPosition < AfterParcels.recordCount());
}

void MstEdit5::CmdNext2_Click() {
    // Never past the rows, even when a stored count says there are more.
    if (AfterParcels.eof() || AfterParcels.absolutePosition() >= AfterParcels.recordCount()) return;
    guarded([&] {
        AfterParcels.moveNext();
        ++AfterPosition;
        TbGrp->setText(QString::number(AfterPosition));
        ShowAfterParcel();
        CmdPre2->setEnabled(true);
        CmdNext2->setEnabled(AfterPosition != AfterCount &&
                             AfterParcels.absolutePosition() < AfterParcels.recordCount());
    });
}

void MstEdit5::CmdPre2_Click() {
    if (AfterParcels.bof() || AfterParcels.absolutePosition() <= 1) return;
    guarded([&] {
        AfterParcels.movePrevious();
        --AfterPosition;
        TbGrp->setText(QString::number(AfterPosition));
        ShowAfterParcel();
        CmdNext2->setEnabled(true);
        CmdPre2->setEnabled(AfterPosition != 1);
    });
}

// ---- save ----

// Writes the after pane into the row of AfterParcels being edited or added.
void MstEdit5::writePane(const QVariant& beforeCode) {
    if (beforeCode.isValid()) AfterParcels.setValue(QStringLiteral("CODE"), beforeCode);
    const QVariantList codes = afterCodes(5);
    for (int i = 0; i < 5; ++i) AfterParcels.setValue(QString::fromUtf8(kAddressColumns[i]), codes[i]);
    // A 地番 typed through the input method is stored half-width, so that it
    // sorts and matches with the others; the box shows what is stored.
    AfterParcels.setValue(QStringLiteral("地番"), toHalfWidthIn(TbChiN2, db::toHalfWidthLotNumber));
    if (CbChiM->ListIndex() >= 0) AfterParcels.setValue(QStringLiteral("地目"), landCategoryText(CbChiM->selectedData()));
    AfterParcels.setValue(QStringLiteral("地積"), TbChiS2->text().isEmpty() ? QStringLiteral("0") : TbChiS2->text());
    qint64 owner = 0;
    AfterParcels.setValue(QStringLiteral("所有者"), toWhole(TbSyoU2->Tag, owner) ? QVariant(owner) : QVariant());
    if (CbSyoK->ListIndex() >= 0) AfterParcels.setValue(QStringLiteral("所有形態"), CbSyoK->selectedData());
    if (CbHen->ListIndex() >= 0) AfterParcels.setValue(QStringLiteral("変更理由"), CbHen->selectedData());
    AfterParcels.setValue(QStringLiteral("原因"), TbGenin->text());
    // The map number likewise: its digits and hyphens are stored half-width.
    AfterParcels.setValue(QStringLiteral("地図番号"), toHalfWidthIn(TbZNo, db::toHalfWidthLotNumber));
}

void MstEdit5::CmdUd_Click() {
    if (CbK2->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("調査後の所在地が入力されていません"), ui::Exclamation, kSettingsName);
        return;
    }
    // The prints split 地積 into its whole and decimal parts: a text that is
    // no number is not stored.
    toHalfWidthIn(TbChiS2);
    if (!TbChiS2->text().isEmpty() && !isNumber(TbChiS2->text())) {
        ui::MsgBox(QStringLiteral("数値を入力して下さい"), ui::Exclamation, QStringLiteral("調査後地積"));
        TbChiS2->setFocus();
        return;
    }
    if (AfterParcels.eof() || AfterParcels.bof() || BeforeParcels.eof() || BeforeParcels.bof()) return;
    if (isNewParcelMode()) {
        saveNewParcel();
        return;
    }
    guarded([&] {
        GuardedTransaction([&] {
            try {
                writePane(QVariant());
                AfterParcels.update();
            } catch (...) {
                AfterParcels.cancelUpdate();
                throw;
            }
        });
        setSiblingCount(AfterCount);
    });
}

void MstEdit5::setSiblingCount(int n) {
    GuardedTransaction(
        [&] { MainConnection.execute(kSiblingUpdate, {n, BeforeParcels.value(QStringLiteral("CODE"))}); });
}

void MstEdit5::saveNewParcel() {
    const QVariant anchor = BeforeParcels.value(QStringLiteral("CODE"));
    try {
        // The placeholder and its after parcel are stored together or not at
        // all: a placeholder without its after parcel would be a parcel that
        // nothing shows.
        GuardedTransaction([&] {
            QVariantList codes = beforeCodes(5);
            codes.append(QStringLiteral("*"));
            MainConnection.execute(
                QStringLiteral("INSERT INTO 筆属性調査前 (都道府県, 市・郡, 町・村, 大字, 小字, 地番) VALUES (?,?,?,?,?,?)"),
                codes);
            const qint64 placeholder = MainConnection.lastInsertRowId();
            AfterParcels.open(MainConnection, kAfterParcelsSql, db::LockType::Optimistic, {placeholder});
            try {
                AfterParcels.addNew();
                writePane(placeholder);
                AfterParcels.update();
            } catch (...) {
                AfterParcels.cancelUpdate();
                throw;
            }
            MainConnection.execute(kSiblingUpdate, {1, placeholder});
        });
    } catch (const db::DbError& e) {
        reportError(e);
        // Nothing was stored: the after record set goes back to the parcel shown.
        guarded([&] {
            AfterParcels.open(MainConnection, kAfterParcelsSql, db::LockType::Optimistic, {anchor});
            moveAfterTo(AfterPosition);
        });
        return;
    }
    guarded([&] {
        // The after record set now stands on the new parcel's after parcel (so
        // "共有者情報" edits its co-owners) and holds no other row: the after
        // arrows have nowhere to go until the box is unticked.
        CmdPre2->setEnabled(false);
        CmdNext2->setEnabled(false);
        BeforeParcels.requery();
        BeforeParcels.moveFirst();
        BeforeParcels.find(QStringLiteral("CODE=%1").arg(anchor.toLongLong()));
    });
}

void MstEdit5::CbHen_Click() {
    if (IsLoading || AfterCount < 2 || isNewParcelMode()) return;
    if (CbHen->ListIndex() < 0 || BeforeParcels.eof() || BeforeParcels.bof()) return;
    guarded([&] {
        GuardedTransaction([&] {
            MainConnection.execute(
                QStringLiteral("UPDATE 筆属性調査後 SET 変更理由=? WHERE CODE=?"),
                {CbHen->selectedData(), BeforeParcels.value(QStringLiteral("CODE"))});
        });
        AfterParcels.requery();
        moveAfterTo(AfterPosition);
        ShowAfterParcel();
    });
}

// ---- count and remaining controls ----

void MstEdit5::TbGcnt_GotFocus() {
    if (TbGcnt->text().isEmpty()) return;
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, TbGcnt, [this] { TbGcnt->selectAll(); });
}

void MstEdit5::TbGcnt_KeyPress(int& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    if (isNewParcelMode() || !AfterParcels.isOpen() || AfterParcels.recordCount() == 0 || BeforeParcels.eof() ||
        BeforeParcels.bof()) {
        TbGcnt->setText(QString::number(AfterCount));
        return;
    }
    qint64 n = 0;
    // Only whole numbers from 1 to 32767 are counts of parcels.
    if (!toWhole(db::toHalfWidthNumber(TbGcnt->text()), n) || n < 1 || n > kMaxAfterCount) {
        TbGcnt->setText(QString::number(AfterCount));
        ui::MsgBox(QStringLiteral("調査後の筆数は 1 から %1 までの整数で入力して下さい。").arg(kMaxAfterCount),
                   ui::Exclamation, kCaption);
        return;
    }
    if (n == AfterCount) {
        TbGcnt->setText(QString::number(AfterCount));
        return;
    }
    const int count = static_cast<int>(n);
    ui::setMousePointer(ui::Pointer::Hourglass);
    // The window's count, position and arrows change only once the rows
    // have: a step that failed or was called off leaves it showing what is
    // stored, standing on the parcel it showed.
    if (!changeAfterCount(count)) {
        TbGcnt->setText(QString::number(AfterCount));
        return;
    }
    const int was = AfterCount;
    guarded([&] {
        AfterParcels.requery();
        AfterCount = count;
        if (count <= AfterPosition) {
            // The parcel shown was removed or is now the last: the last one
            // left is shown.
            AfterPosition = count;
            moveAfterTo(AfterPosition);
            TbGrp->setText(QString::number(AfterPosition));
            ShowAfterParcel();
        } else {
            // The record set stands again on the parcel shown. With more
            // parcels the pane is read again; with fewer it keeps what it
            // shows.
            moveAfterTo(AfterPosition);
            if (count > was) ShowAfterParcel();
        }
        CmdNext2->setEnabled(false);
        CmdPre2->setEnabled(false);
        setAfterArrows();
        TbGcnt->setText(QString::number(count));
    });
    ui::setMousePointer(ui::Pointer::Default);
}

void MstEdit5::TbChiS2_KeyPress(int& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    if (TbChiS2->text().isEmpty()) TbChiS2->setText(QStringLiteral("0"));
    toHalfWidthIn(TbChiS2);
    if (!isNumber(TbChiS2->text())) {
        ui::MsgBox(QStringLiteral("数値を入力して下さい"), ui::Exclamation, QStringLiteral("調査後地積"));
        TbChiS2->setText(QStringLiteral("0"));
    }
}

void MstEdit5::ChMNo_Click() {
    if (IsPaging) return;
    const QList<TextBox*> boxes = beforeBoxes();
    if (ChMNo->isChecked()) {
        for (ui::ComboList* cb : beforeLevels()) cb->setLocked(true);
        for (int i = 0; i < boxes.size(); ++i) {
            SavedBeforePane.texts[i] = boxes[i]->text();
            boxes[i]->clear();
            boxes[i]->setEnabled(false);
            boxes[i]->setGreyBack(true);
        }
        SavedBeforePane.pre = CmdPre->isEnabled();
        SavedBeforePane.next = CmdNext->isEnabled();
        SavedBeforePane.mKyoU = CmdMKyoU->isEnabled();
        for (QPushButton* b : {CmdPre, CmdNext, CmdMKyoU}) b->setEnabled(false);
        return;
    }
    for (ui::ComboList* cb : beforeLevels()) cb->setLocked(false);
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i]->setText(SavedBeforePane.texts[i]);
        boxes[i]->setEnabled(true);
        boxes[i]->setGreyBack(false);
    }
    CmdPre->setEnabled(SavedBeforePane.pre);
    CmdNext->setEnabled(SavedBeforePane.next);
    CmdMKyoU->setEnabled(SavedBeforePane.mKyoU);
    // The after pane still holds the new parcels' values, and new parcels
    // stored meanwhile left the after record set on the last of them: both go
    // back to the after parcel of the before parcel shown, so that the next
    // "更新" writes only what the user types for that parcel.
    if (AfterParcels.isOpen() && !BeforeParcels.eof() && !BeforeParcels.bof()) {
        guarded([&] {
            AfterParcels.open(MainConnection, kAfterParcelsSql, db::LockType::Optimistic,
                              {BeforeParcels.value(QStringLiteral("CODE"))});
            moveAfterTo(AfterPosition);
            ShowAfterParcel();
            setAfterArrows();
        });
    }
}

void MstEdit5::CmdSyoU2_Click() { SyoUL::instance().OpenL(); }

void MstEdit5::CmdKyoU_Click() {
    if (!AfterParcels.isOpen() || AfterParcels.eof() || AfterParcels.bof()) return;
    EditKyoU::instance().OpenL(AfterParcels.value(QStringLiteral("CODE2")).toLongLong(), QStringLiteral("G"));
}

void MstEdit5::CmdMKyoU_Click() {
    if (!BeforeParcels.isOpen() || BeforeParcels.eof() || BeforeParcels.bof()) return;
    ChkKyoU::instance().OpenL(BeforeParcels.value(QStringLiteral("CODE")).toLongLong());
}

void MstEdit5::CmdEnd_Click() { unload(); }

void MstEdit5::Form_QueryUnload(bool& cancel) {
    (void)cancel;  // the window always closes
    // The two small lists belong to this window and close with it.
    for (ui::Form* f : {static_cast<ui::Form*>(&SyoUL::instance()), static_cast<ui::Form*>(&ChkKyoU::instance())})
        if (f->isLoaded()) f->unload();
    AfterParcels.close();
    try {
        if (SettingsRow.isOpen() && !SettingsRow.eof()) {
            const QVariantList codes = beforeCodes(5);
            GuardedTransaction([&] {
                try {
                    for (int i = 0; i < 5; ++i)
                        SettingsRow.setValue(QString::fromUtf8(kSettingsColumns[i]),
                                             isNull(codes[i]) ? QVariant(-1) : codes[i]);
                    SettingsRow.update();
                } catch (...) {
                    SettingsRow.cancelUpdate();
                    throw;
                }
            });
        }
    } catch (const db::DbError& e) {
        reportError(e);
    }
    SettingsRow.close();
    BeforeParcels.close();
}
