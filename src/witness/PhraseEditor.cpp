#include "witness/PhraseEditor.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/db/Recordset.h"
#include "platform/ui/Ui.h"
#include "selection/ErrorReport.h"
#include "services/Session.h"
#include "witness/AreaLettersWindow.h"
#include "witness/Controls.h"
#include "witness/LetterData.h"
#include "witness/WitnessLetterWindow.h"

using witness::textOf;

namespace witness {

void NameBox::keyPressEvent(QKeyEvent* e) {
    int key = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ? 13 : 0;
    if (key == 13 && KeyPress) {
        KeyPress(key);
        if (key == 0) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void NameBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Only a move to another control of the window counts, not a message
    // box or another window taking the focus.
    const auto r = e->reason();
    if (LostFocus && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) LostFocus();
}

}  // namespace witness

namespace {

// The phrase columns and the boxes that show them, in the table's order.
struct PhraseBoxes {
    QString body;
    QString lines[5];  // 1A, 1B, 1C, 1D, 2A
};
const char* const LineColumns[5] = {"1A", "1B", "1C", "1D", "2A"};

}  // namespace

現地立会定形文::現地立会定形文() {
    using namespace witness;
    setWindowTitle(QStringLiteral("現地立会依頼書定形文"));
    setTwipsSize(8160, 6375);
    addLabel(this, QStringLiteral("定形文名称"), 240, 150, 1215, 330);
    TbTKN = new NameBox(this);
    TbTKN->setGeometry(ui::tw(1500), ui::tw(150), ui::tw(4455), ui::tw(330));
    TbTKN->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75));
    TbTKN->KeyPress = [this](int& k) { TbTKN_KeyPress(k); };
    TbTKN->LostFocus = [this] { TbTKN_LostFocus(); };

    const QFont boxFont = ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 9.75);
    addLabel(this, QStringLiteral("挨拶文"), 240, 570, 1500, 255);
    TbTeK = new QPlainTextEdit(this);
    TbTeK->setGeometry(ui::tw(240), ui::tw(840), ui::tw(7590), ui::tw(2880));
    TbTeK->setFont(boxFont);
    TbTeK->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TbTeK->setTabChangesFocus(true);

    addLabel(this, QStringLiteral("当日ご持参いただくもの"), 240, 3810, 3000, 255);
    QLineEdit** lines[5] = {&Tb1A, &Tb1B, &Tb1C, &Tb1D, &Tb2A};
    for (int i = 0; i < 4; ++i) *lines[i] = addBox(this, 240, 4080 + 315 * i, 7590, 300);
    addLabel(this, QStringLiteral("立会場所"), 240, 5370, 1500, 255);
    Tb2A = addBox(this, 240, 5640, 7590, 300);
    for (QLineEdit** b : lines) (*b)->setFont(boxFont);

    CmdUd = addButton(this, QStringLiteral("更新"), 3870, 6000, 1215, 330);
    CmdPri = addButton(this, QStringLiteral("別名で保存"), 5205, 6000, 1395, 330);
    CmdEnd = addButton(this, QStringLiteral("閉じる"), 6720, 6000, 1110, 330);
    // Each save is this window's own step: while another program holds the
    // database it asks, titled with this caption, and a cancel says what was
    // not saved; the boxes keep what was typed.
    connect(CmdUd, &QPushButton::clicked, this, [this] {
        selection::runArmed(this, {true, true, QStringLiteral("定形文を更新しませんでした。")}, [this] { CmdUd_Click(); });
    });
    connect(CmdPri, &QPushButton::clicked, this, [this] { CmdPri_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });
}

void 現地立会定形文::OpenL(qint64 TNo) {
    CurrentKey = TNo;
    const bool read = selection::runArmed(this, {true, true, selection::LoadCancelled}, [this] {
        db::Recordset set(MainConnection, QStringLiteral("SELECT * FROM 現地立会依頼書定形文 WHERE Ano=?"),
                          db::LockType::ReadOnly, {CurrentKey});
        // A key without a set shows empty boxes.
        auto col = [&](const char* c) { return set.eof() ? QString() : textOf(set.value(QString::fromUtf8(c))); };
        TbTKN->setText(col("名称"));
        TbTeK->setPlainText(col("定形文"));
        QLineEdit* boxes[5] = {Tb1A, Tb1B, Tb1C, Tb1D, Tb2A};
        for (int i = 0; i < 5; ++i) boxes[i]->setText(col(LineColumns[i]));
        RememberedName = TbTKN->text();
    });
    if (!read) return;
    load();
    centreOnScreen();
    showModal(&CE現地立会依頼書::instance());
}

// ---------------------------------------------------------------- name check

void 現地立会定形文::TbTKN_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    checkName();
}

void 現地立会定形文::TbTKN_LostFocus() { checkName(); }

void 現地立会定形文::checkName() {
    // Cancelled, the name stays typed and unchecked: the next Enter or move
    // to another box checks it again.
    selection::runArmed(this, {true, true, QStringLiteral("定形文名称の確認を中止しました。")}, [this] { nameCheck(); });
}

void 現地立会定形文::nameCheck() {
    // The warning takes the focus away from the box: that is no second check.
    if (checking_) return;
    const QString name = TbTKN->text();
    if (name == RememberedName) return;
    checking_ = true;
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{checking_};
    const auto sets = MainConnection.query(QStringLiteral("SELECT Ano, 名称 FROM 現地立会依頼書定形文"));
    if (sets.isEmpty()) return;
    for (const auto& s : sets) {
        // The set being edited may take back its own stored name.
        if (s[0].toLongLong() == CurrentKey) continue;
        if (textOf(s[1]) == name) {
            ui::MsgBox(QStringLiteral("その名前はすでに登録されています"), ui::Exclamation,
                       QStringLiteral("定形文名称"));
            TbTKN->setText(RememberedName);
            return;
        }
    }
    // Accepted once the lists show it: a busy refill checks it again.
    RefillPhraseCombos();
    RememberedName = name;
}

// ---------------------------------------------------------------- saving

void 現地立会定形文::CmdUd_Click() {
    db::Recordset set(MainConnection, QStringLiteral("SELECT * FROM 現地立会依頼書定形文 WHERE Ano=?"),
                      db::LockType::Optimistic, {CurrentKey});
    if (set.eof()) throw db::DbError(db::ErrNoCurrentRow, QStringLiteral("定形文がありません"));
    GuardedTransaction([&] {
        set.setValue(QStringLiteral("名称"), TbTKN->text());
        set.setValue(QStringLiteral("定形文"), TbTeK->toPlainText());
        QLineEdit* boxes[5] = {Tb1A, Tb1B, Tb1C, Tb1D, Tb2A};
        for (int i = 0; i < 5; ++i) set.setValue(QString::fromUtf8(LineColumns[i]), boxes[i]->text());
        set.update();
    });
}

void 現地立会定形文::CmdPri_Click() {
    // The name is asked outside the steps, so that a busy database asks
    // about the check or the save without asking for the name again.
    QString name;
    for (;;) {
        name = ui::InputBox(QStringLiteral("保存する定形文の名称を入力して下さい"), QStringLiteral("新規定形文登録"),
                            QString());
        if (name.isEmpty()) return;
        bool taken = false;
        if (!selection::runArmed(this, {true, true, QStringLiteral("定形文を保存しませんでした。")}, [&] {
                taken = !MainConnection.scalar(QStringLiteral("SELECT 1 FROM 現地立会依頼書定形文 WHERE 名称 = ?"), {name})
                             .isNull();
            }))
            return;
        if (!taken) break;
        ui::MsgBox(QStringLiteral("その名前はすでに登録されています"), ui::Exclamation, QStringLiteral("定形文登録"));
    }
    if (!selection::runArmed(this, {true, true, QStringLiteral("定形文を保存しませんでした。")},
                             [&] { saveAs(name); }))
        return;
    TbTKN->setText(name);
    RememberedName = name;
    // Stored already: refilling the lists is a step of its own, so that
    // trying it again stores nothing twice.
    selection::runArmed(this, {true, true, selection::ListCancelled}, [this] {
        RefillPhraseCombos();
        // The new set has the highest Ano, so it is the last entry of both lists.
        for (ui::ComboList* list : {CE現地立会依頼書::instance().CbTeiKei, CE地域単位現地立会依頼書::instance().CbTeiKei})
            list->setListIndex(list->ListCount() - 1);
    });
}

void 現地立会定形文::saveAs(const QString& name) {
    db::Recordset sets(MainConnection, QStringLiteral("現地立会依頼書定形文"));
    GuardedTransaction([&] {
        sets.addNew();
        sets.setValue(QStringLiteral("名称"), name);
        sets.setValue(QStringLiteral("定形文"), TbTeK->toPlainText());
        QLineEdit* boxes[5] = {Tb1A, Tb1B, Tb1C, Tb1D, Tb2A};
        for (int i = 0; i < 5; ++i) sets.setValue(QString::fromUtf8(LineColumns[i]), boxes[i]->text());
        sets.update();
    });
    CurrentKey = sets.lastInsertId();
}

void 現地立会定形文::CmdEnd_Click() { unload(); }

void 現地立会定形文::RefillPhraseCombos() {
    CE現地立会依頼書& one = CE現地立会依頼書::instance();
    CE地域単位現地立会依頼書& area = CE地域単位現地立会依頼書::instance();
    const int pos = one.isLoaded() ? one.CbTeiKei->ListIndex() : -1;
    // A letter window that is not open is loaded hidden; its later opening
    // shows it as this left it.
    one.load();
    area.load();
    one.CbTeiKei->Clear();
    area.CbTeiKei->Clear();
    witness::FillPhraseList(*one.CbTeiKei);
    witness::FillPhraseList(*area.CbTeiKei);
    if (pos >= 0) {
        one.CbTeiKei->setListIndex(pos);
        area.CbTeiKei->setListIndex(pos);
    }
}
