#include "documents/CoverWindow.h"
#include "platform/db/Values.h"

#include "platform/ui/TitleBand.h"
#include "platform/ui/Ui.h"
#include "selection/ErrorReport.h"
#include "selection/SelectionWindow.h"
#include "services/Era.h"
#include "services/ReportLaunch.h"
#include "services/Session.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

namespace documents {

// ---------------------------------------------------------------- CodeCombo

CodeCombo::CodeCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (Click) Click();
    });
}

void CodeCombo::addCodeItem(qint64 code, const QString& name) {
    const QSignalBlocker b(this);
    addItem(QString::number(code) + QChar(0x3000) + name, QVariant::fromValue(code));
    if (count() == 1) setCurrentIndex(-1);  // adding never chooses
}

void CodeCombo::choose(int index) {
    {
        const QSignalBlocker b(this);
        setCurrentIndex(index >= 0 && index < count() ? index : -1);
    }
    if (Click) Click();
}

int CodeCombo::indexOfCode(qint64 code) const {
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toLongLong() == code) return i;
    return -1;
}

qint64 CodeCombo::chosenCode() const { return currentIndex() < 0 ? -1 : itemData(currentIndex()).toLongLong(); }

// ---------------------------------------------------------------- boxes

namespace {

// Enter moves on to the next box (after the last, back to the first) and is
// swallowed; a box that gets the focus with text in it selects it all, so
// that typing replaces it.
class BoxKeys : public QObject {
public:
    BoxKeys(QObject* parent, std::function<void(QLineEdit*)> next) : QObject(parent), next_(std::move(next)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* box = static_cast<QLineEdit*>(o);
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                next_(box);
                return true;
            }
        } else if (e->type() == QEvent::FocusIn && !box->text().isEmpty()) {
            // after the mouse press that may have brought the focus
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        return false;
    }

private:
    std::function<void(QLineEdit*)> next_;
};

// Each level's name: the caption beside its combo and its column in the table.
const char* const LevelColumns[5] = {"都道府県", "市・郡", "町・村", "大字", "小字"};

// The list of each level: the master rows that at least one before-survey
// parcel uses on the whole chain of codes, the upper levels' codes bound.
const char* const LevelSql[5] = {
    "SELECT m.CODE, m.都道府県名 FROM 都道府県マスタ m INNER JOIN 筆属性調査前 p ON p.都道府県 = m.CODE "
    "GROUP BY m.CODE, m.都道府県名 ORDER BY m.CODE",
    "SELECT m.CODE, m.市・郡名 FROM 市・郡マスタ m INNER JOIN 筆属性調査前 p ON p.都道府県 = m.TCD "
    "AND p.市・郡 = m.CODE WHERE m.TCD = ? GROUP BY m.TCD, m.CODE, m.市・郡名 ORDER BY m.TCD, m.CODE",
    "SELECT m.CODE, m.町・村名 FROM 町・村マスタ m INNER JOIN 筆属性調査前 p ON p.都道府県 = m.TCD "
    "AND p.市・郡 = m.SCD AND p.町・村 = m.CODE WHERE m.TCD = ? AND m.SCD = ? "
    "GROUP BY m.TCD, m.SCD, m.CODE, m.町・村名 ORDER BY m.TCD, m.SCD, m.CODE",
    "SELECT m.CODE, m.大字名 FROM 大字マスタ m INNER JOIN 筆属性調査前 p ON p.大字 = m.CODE "
    "AND p.町・村 = m.CCD AND p.市・郡 = m.SCD AND p.都道府県 = m.TCD WHERE m.TCD = ? AND m.SCD = ? AND m.CCD = ? "
    "GROUP BY m.TCD, m.SCD, m.CCD, m.CODE, m.大字名 ORDER BY m.TCD, m.SCD, m.CCD, m.CODE",
    "SELECT m.CODE, m.小字名 FROM 小字マスタ m INNER JOIN 筆属性調査前 p ON p.小字 = m.CODE "
    "AND p.大字 = m.OCD AND p.町・村 = m.CCD AND p.市・郡 = m.SCD AND p.都道府県 = m.TCD "
    "WHERE m.TCD = ? AND m.SCD = ? AND m.CCD = ? AND m.OCD = ? "
    "GROUP BY m.TCD, m.SCD, m.CCD, m.OCD, m.CODE, m.小字名 ORDER BY m.TCD, m.SCD, m.CCD, m.OCD, m.CODE",
};

}  // namespace

// ---------------------------------------------------------------- window

CoverWindow::CoverWindow(const CoverSpec& spec) : ui::Form(nullptr), spec_(spec) {
    setWindowTitle(spec.caption);
    setTwipsSize(spec.width, spec.height);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Lbt = ui::addTitleBand(this, 450, spec.caption);

    for (int i = 0; i < spec.levels; ++i) {
        const int top = 560 + 300 * i;
        auto* l = new QLabel(areaColumn(i), this);
        l->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true));
        l->setGeometry(ui::tw(300), ui::tw(top), ui::tw(1100), ui::tw(270));
        auto* c = new CodeCombo(this);
        c->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true));
        c->setGeometry(ui::tw(1450), ui::tw(top), ui::tw(3400), ui::tw(285));
        // A choice reads the level below: a step of the window's own.
        c->Click = [this, i] { selection::runArmed(this, {true, true, selection::ListCancelled}, [&] { levelClick(i); }); };
        combos_.append(c);
    }
    CbT = combos_[0];
    CbS = combos_[1];
    CbC = combos_[2];
    CbO = combos_[3];
    if (spec.levels > 4) CbK = combos_[4];

    Txt.resize(spec.lastBox + 1);

    const QFont buttonFont = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true);
    CmdPri = new QPushButton(QStringLiteral("印刷"), this);
    CmdEnd = new QPushButton(QStringLiteral("終了"), this);
    const int buttonsTop = spec.height - 420 - 900;
    CmdPri->setGeometry(ui::tw(spec.width - 2650), ui::tw(buttonsTop), ui::tw(1050), ui::tw(405));
    CmdEnd->setGeometry(ui::tw(spec.width - 1450), ui::tw(buttonsTop), ui::tw(1050), ui::tw(405));
    CmdPri->setFont(buttonFont);
    CmdEnd->setFont(buttonFont);
    connect(CmdPri, &QPushButton::clicked, this, [this] { CmdPri_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });
    centreOnScreen();
}

QLabel* CoverWindow::place(const QString& text, int left, int top, int width, bool bold) {
    auto* l = new QLabel(text, this);
    l->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, bold));
    l->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(RowHeight - 15));
    return l;
}

QLineEdit* CoverWindow::box(int n, int left, int top, int width, int maxLength) {
    auto* b = new QLineEdit(this);
    b->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));
    b->setAlignment(Qt::AlignCenter);
    b->setMaxLength(maxLength);
    b->setGeometry(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(RowHeight - 15));
    b->installEventFilter(new BoxKeys(b, [this](QLineEdit* from) {
        const int n0 = Txt.indexOf(from);
        const int next = n0 >= spec_.lastBox ? 2 : n0 + 1;
        if (Txt.value(next)) Txt[next]->setFocus();
    }));
    Txt[n] = b;
    return b;
}

void CoverWindow::dateRow(int firstBox, int left, int top, int monthDayLimit, const QString& tail) {
    int x = left;
    eraLabels_.append(place(EraName(DocumentDay()), x, top, 400));
    x += 400;
    box(firstBox, x, top, 500);
    for (int n = firstBox; n < firstBox + 3; ++n) takesNumber(n);
    x += 520;
    place(QStringLiteral("年"), x, top, 220);
    x += 230;
    box(firstBox + 1, x, top, 420, monthDayLimit);
    x += 440;
    place(QStringLiteral("月"), x, top, 220);
    x += 230;
    box(firstBox + 2, x, top, 420, monthDayLimit);
    x += 440;
    place(QStringLiteral("日"), x, top, 220);
    x += 240;
    if (!tail.isEmpty()) place(tail, x, top, 500);
}

void CoverWindow::takesNumber(int n, QString (*toHalfWidth)(const QString&)) { numberBoxes_.insert(n, toHalfWidth); }

QString CoverWindow::areaColumn(int i) const { return QString::fromUtf8(LevelColumns[i]); }

void CoverWindow::fillLevel(int i) {
    QVariantList upper;
    for (int u = 0; u < i; ++u) upper << level(u)->chosenCode();
    const auto rows = MainConnection.query(QString::fromUtf8(LevelSql[i]), upper);
    for (const auto& r : rows) level(i)->addCodeItem(r[0].toLongLong(), db::textOf(r[1]));
}

void CoverWindow::levelClick(int i) {
    if (level(i)->Text().isEmpty() || i + 1 >= spec_.levels) return;
    for (int b = i + 1; b < spec_.levels; ++b) {
        const QSignalBlocker blocker(level(b));
        level(b)->clear();
    }
    fillLevel(i + 1);
}

void CoverWindow::Form_Load() {
    // The window's controls start as designed at every opening.
    for (CodeCombo* c : combos_) {
        const QSignalBlocker b(c);
        c->clear();
    }
    for (QLineEdit* t : Txt)
        if (t) t->clear();
    // The dates are typed as years of the era of the day of printing.
    for (QLabel* era : eraLabels_) era->setText(EraName(DocumentDay()));

    try {
        if (!RunUserStep(spec_.caption, selection::LoadCancelled, [this] { openAndRestore(); })) unload();
    } catch (const std::exception& e) {
        // Without its row or its lists the window has nothing to show.
        ui::setMousePointer(ui::Pointer::Default);
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        ui::MsgBox(QStringLiteral("%1を開けませんでした。\n%2")
                       .arg(spec_.caption, dbe ? dbe->description : QString::fromLocal8Bit(e.what())),
                   ui::Critical, spec_.caption);
        unload();
    }
}

void CoverWindow::openAndRestore() {
    Row.open(MainConnection, spec_.table, db::LockType::Optimistic);
    if (Row.eof()) {
        Row.addNew();
        for (int i = 0; i < spec_.levels; ++i) Row.setValue(areaColumn(i), -1);
        Row.update();
        Row.requery();
    }
    Row.moveFirst();
    ui::setMousePointer(ui::Pointer::Hourglass);
    fillLevel(0);
    // Each choice fills the level below it, so the restore runs down the levels.
    for (int i = 0; i < spec_.levels; ++i) {
        CodeCombo* c = level(i);
        if (c->count() == 0) break;
        const QVariant stored = Row.value(areaColumn(i));
        const int index = stored.isNull() || stored.toLongLong() == -1 ? 0 : c->indexOfCode(stored.toLongLong());
        if (index < 0) break;
        c->choose(index);
    }
    for (int n = 2; n <= spec_.lastBox; ++n) {
        const QVariant v = Row.value(columnOfBox(n));
        Txt[n]->setText(v.isNull() ? spec_.boxForNull : v.toString());
    }
    ui::setMousePointer(ui::Pointer::Default);
}

void CoverWindow::Form_Unload() { Row.close(); }

void CoverWindow::run(const std::function<void()>& step) {
    if (!spec_.guardEachStatement) {
        step();
        return;
    }
    try {
        step();
    } catch (const db::DbError& e) {
        // Held by another program: the whole save is asked about and run
        // again, never written statement by statement outside its transaction.
        if (db::isBusyError(e.number)) throw;
    } catch (const std::exception&) {
    }
}

void CoverWindow::store(bool withArea, bool blankTexts) {
    run([] {
        MainConnection.beginTrans();
        InTrans = true;
    });
    if (withArea)
        for (int i = 0; i < spec_.levels; ++i) run([&] { Row.setValue(areaColumn(i), level(i)->chosenCode()); });
    for (int n = 2; n <= spec_.lastBox; ++n)
        run([&] {
            QString t;
            if (!blankTexts) {
                t = Txt[n]->text();
                if (const auto toHalfWidth = numberBoxes_.value(n)) {
                    t = toHalfWidth(t);
                    if (t != Txt[n]->text()) Txt[n]->setText(t);
                }
            }
            Row.setValue(columnOfBox(n), t.isEmpty() ? QStringLiteral(" ") : t);
        });
    run([&] {
        try {
            Row.update();
        } catch (...) {
            Row.cancelUpdate();
            throw;
        }
    });
    run([] {
        MainConnection.commitTrans();
        InTrans = false;
    });
    // A commit that failed must not leave the connection inside a transaction
    // that every later write would run into.
    RollbackIfInTrans();
}

void CoverWindow::saveFailed(const std::exception& e) {
    Row.cancelUpdate();
    RollbackIfInTrans();
    const auto* dbe = dynamic_cast<const db::DbError*>(&e);
    ui::MsgBox(QStringLiteral("%1を保存できませんでした。\n%2")
                   .arg(spec_.caption, dbe ? dbe->description : QString::fromLocal8Bit(e.what())),
               ui::Critical, spec_.caption);
}

void CoverWindow::CmdPri_Click() {
    try {
        RunUserStep(windowTitle(), selection::PrintCancelled, [this] {
            Row.cancelUpdate();   // what a busy attempt left
            store(true, false);
            run([&] { ShowReportPreview(spec_.layout(), spec_.recordSource, this); });
        });
    } catch (const std::exception& e) {
        saveFailed(e);
    }
}

void CoverWindow::CmdEnd_Click() {
    try {
        if (Row.isOpen() && !Row.eof() && !RunUserStep(windowTitle(), selection::CloseCancelled, [this] {
                Row.cancelUpdate();   // what a busy attempt left
                store(spec_.endStoresArea, true);
            })) {
            // Cancelled while another program held the database: the window
            // stays open with what the user typed.
            Row.cancelUpdate();
            return;
        }
    } catch (const std::exception& e) {
        // The texts are blanked only for the next opening: report the
        // failure, and close all the same so that the window never traps the user.
        saveFailed(e);
    }
    unload();
}

}  // namespace documents
