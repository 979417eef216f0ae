/*
 * Shows a parcel's identifying texts read-only and edits one free text kept in a single row of
 * その他権利調査前. OpenF makes sure the row exists and leaves RightsRow open on it; Cmd106_Click writes
 * through that same recordset, and CmdEnd_Click closes it. The text box enforces its length limit
 * by falling back to the last accepted text and cursor, which two signal handlers keep up to date.
 */
#include "parcels/OtherRightsEditor.h"
#include "platform/db/Values.h"

#include "parcels/BeforeSurveyEditor.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

namespace {
const QString kCaption = QStringLiteral("所有権以外の権利情報");
}

EditEtc::EditEtc() {
    setWindowTitle(kCaption);
    setTwipsSize(5265, 4305);
    const QFont labelFont = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, true);
    const QFont boxFont = ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75);
    auto label = [&](const char* text, int top) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setFont(labelFont);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(ui::tw(60), ui::tw(top), ui::tw(1125), ui::tw(255));
        return l;
    };
    auto box = [&](int top, int width) {
        auto* t = new QLineEdit(this);
        t->setFont(boxFont);
        t->setReadOnly(true);
        t->setGeometry(ui::tw(1230), ui::tw(top), ui::tw(width), ui::tw(315));
        return t;
    };
    Label4 = label("小字", 105);
    TbKAza = box(75, 1515);
    Label1 = label("地番", 457);
    TbCNo = box(420, 1515);
    Label2 = label("所有者", 810);
    TbSyoU = box(765, 3660);
    TbKenri = new QPlainTextEdit(this);
    TbKenri->setFont(ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));
    TbKenri->setGeometry(ui::tw(90), ui::tw(1275), ui::tw(5085), ui::tw(2025));
    TbKenri->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of entering a tab character in the text.
    TbKenri->setTabChangesFocus(true);
    // Input past the limit is refused, as a text box with a maximum length does.
    connect(TbKenri, &QPlainTextEdit::textChanged, this, [this] {
        // Text within the limit becomes the new fallback. Anything longer is undone as a whole, so
        // a paste that goes over is dropped entirely, not cut to fit.
        const QString t = TbKenri->toPlainText();
        if (t.size() <= MaxRightsLength) {
            lastRightsText_ = t;
            lastRightsCursor_ = TbKenri->textCursor().position();
            return;
        }
        // Putting the old text back would fire both handlers again. Blocked, the cursor jump to
        // the start cannot overwrite lastRightsCursor_ before it is used below.
        const QSignalBlocker b(TbKenri);
        TbKenri->setPlainText(lastRightsText_);
        QTextCursor c = TbKenri->textCursor();
        // The remembered position is capped at the text length, since a cursor cannot stand beyond
        // the end.
        c.setPosition(std::min(lastRightsCursor_, int(lastRightsText_.size())));
        TbKenri->setTextCursor(c);
    });
    connect(TbKenri, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // The cursor can move before textChanged has judged an edit. Comparing the texts keeps a
        // position in refused text from being remembered.
        if (TbKenri->toPlainText() == lastRightsText_) lastRightsCursor_ = TbKenri->textCursor().position();
    });
    // Enter in a shown box goes on to the rights text.
    for (QLineEdit* t : {TbKAza, TbCNo, TbSyoU})
        connect(t, &QLineEdit::returnPressed, this, [this] { TbKenri->setFocus(); });

    // Takes the member pointer by reference, so one call both creates the button and stores it in
    // its field.
    auto button = [&](QPushButton*& b, const char* text, const QFont& f, int left, int top, int w, int h,
                      void (EditEtc::*handler)()) {
        b = new QPushButton(QString::fromUtf8(text), this);
        b->setFont(f);
        b->setAutoDefault(false);
        b->setGeometry(ui::tw(left), ui::tw(top), ui::tw(w), ui::tw(h));
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    button(CmdCls, "消去", ui::windowsFont(QStringLiteral("ＭＳ Ｐ明朝"), 9.75, true), 90, 3330, 975, 330,
           &EditEtc::CmdCls_Click);
    button(Cmd106, "更新", labelFont, 1995, 3690, 1530, 450, &EditEtc::Cmd106_Click);
    button(CmdEnd, "終了", labelFont, 3615, 3690, 1530, 450, &EditEtc::CmdEnd_Click);
}

void EditEtc::OpenF(qint64 CODE, const QString& Knm, const QString& CNo, const QString& SU) {
    load();
    RightsParcelCode = CODE;
    TbKAza->setText(Knm);
    TbCNo->setText(CNo);
    TbSyoU->setText(SU);
    // While another program holds the database the user is asked and the
    // opening runs again from its start; a cancelled opening leaves the
    // window closed.
    bool read = false;
    try {
        read = RunUserStep(kCaption, QStringLiteral("画面の表示を中止しました。"), [this] {
            // A repeated attempt may find an added row still pending; it is dropped before the
            // recordset is opened again.
            RightsRow.cancelUpdate();
            RightsRow.open(MainConnection, QStringLiteral("SELECT * FROM その他権利調査前 WHERE CODE=?"),
                           db::LockType::Optimistic, {RightsParcelCode});
            if (RightsRow.recordCount() == 0) {
                // The parcel gets its row at once, its text still Null.
                GuardedTransaction([this] {
                    RightsRow.addNew();
                    RightsRow.setValue(QStringLiteral("CODE"), RightsParcelCode);
                    RightsRow.update();
                });
                // Rereads so that the recordset stands on the row just added, which Cmd106_Click
                // later updates.
                RightsRow.requery();
            }
        });
    } catch (const db::DbError& e) {
        // The pending row goes first, then any open transaction, then the recordset, all before
        // the message box waits for the user.
        RightsRow.cancelUpdate();
        RollbackIfInTrans();
        RightsRow.close();
        ui::MsgBox(QStringLiteral("所有権以外の権利情報を読み込めませんでした。\n%1").arg(e.description), ui::Critical,
                   kCaption);
        unload();
        return;
    }
    if (!read) {
        RightsRow.cancelUpdate();
        RightsRow.close();
        unload();
        return;
    }
    const QVariant rights = RightsRow.eof() ? QVariant() : RightsRow.value(QStringLiteral("権利"));
    // Passes through the textChanged handler too, so a loaded text within the limit becomes the
    // fallback for later refusals.
    TbKenri->setPlainText(db::textOf(rights));
    centreOnScreen();
    Mstedit2& before = Mstedit2::instance();
    showModal(before.isLoaded() ? &before : nullptr);
}

// Drops one trailing line break, then trims spaces: "abc\n\n" goes into the trim as "abc\n". The
// two-character break is tested first, because it also ends in "\n" and would otherwise leave its
// "\r" behind.
QString EditEtc::storedRightsText(const QString& typed) {
    QString t = typed;
    if (t.endsWith(QStringLiteral("\r\n")))
        t.chop(2);
    else if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return db::trimHalfWidthSpaces(t);
}

void EditEtc::Cmd106_Click() {
    const QString text = storedRightsText(TbKenri->toPlainText());
    if (!RightsRow.isOpen()) return;
    try {
        // While another program holds the database the user is asked; a
        // cancel keeps the text in the box, not stored.
        const bool stored = RunUserStep(
            kCaption, QStringLiteral("所有権以外の権利情報を保存しませんでした。\n入力内容はこのウィンドウに残っています。"),
            [&] {
                RightsRow.cancelUpdate();   // what a busy attempt left
                // With no current row to update, a new one is started and needs its CODE; the text
                // is then set the same way in both cases.
                if (RightsRow.eof()) {
                    RightsRow.addNew();
                    RightsRow.setValue(QStringLiteral("CODE"), RightsParcelCode);
                }
                // An emptied text is kept as the empty string; the row stays.
                RightsRow.setValue(QStringLiteral("権利"), text);
                RightsRow.update();
            });
        if (!stored) {
            // Discards the pending edit in the recordset only; the text box is not touched.
            RightsRow.cancelUpdate();
            return;
        }
    } catch (const db::DbError& e) {
        RightsRow.cancelUpdate();
        ui::MsgBox(QStringLiteral("所有権以外の権利情報を保存できませんでした。\n%1").arg(e.description), ui::Critical,
                   kCaption);
        return;
    }
    // Reached only after a successful save, and judged by the stored text: a box holding a single
    // line break is stored empty and clears the mark.
    Mstedit2::instance().markCurrentParcel(QStringLiteral("その他の権利"), text.isEmpty() ? QString() : QStringLiteral("有り"));
}

// Empties the box only; the stored row keeps its text until 更新 is pressed.
void EditEtc::CmdCls_Click() { TbKenri->clear(); }

// Writes nothing: text changed since the last 更新 is not stored.
void EditEtc::CmdEnd_Click() {
    RightsRow.close();
    unload();
}
