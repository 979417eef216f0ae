/*
 * Puts message, input and save-file questions through one shared seam: a call is logged, then
 * answered by the handler if one is set, and otherwise by a Qt dialog. The pointer state is kept
 * apart from Qt's stack of override cursors, onto which the message and save-file dialogs push an
 * arrow while they run. Fonts go from a Windows name to an IPA family, with a second family behind
 * it for missing characters.
 */
#include "platform/ui/Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

Seam& seam() {
    static Seam s;
    return s;
}

QString appTitle() { return QStringLiteral("Kolvane"); }

int MsgBox(const QString& text, int style, const QString& title) {
    MsgCall call{text, style, title.isEmpty() ? appTitle() : title};
    Seam& s = seam();
    // Logged before the handler runs, so a handler already finds its own call at the end of the
    // log.
    s.msgLog.append(call);
    if (s.msgBox) return s.msgBox(call);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(call.title);
    box.setText(text);
    switch (call.icon()) {
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon);
    }
    // Kept in the order of adding, because the default button is chosen by its position here.
    QVector<QPair<QAbstractButton*, int>> buttons;
    auto add = [&](const QString& caption, QMessageBox::ButtonRole role, int result) {
        QPushButton* b = box.addButton(caption, role);
        buttons.append({b, result});
    };
    switch (call.buttons()) {
    case OKCancel:
        add(QStringLiteral("OK"), QMessageBox::AcceptRole, OK);
        add(QStringLiteral("キャンセル"), QMessageBox::RejectRole, Cancel);
        break;
    case YesNoCancel:
        add(QStringLiteral("はい(&Y)"), QMessageBox::YesRole, Yes);
        add(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, No);
        add(QStringLiteral("キャンセル"), QMessageBox::RejectRole, Cancel);
        break;
    case RetryCancel:
        add(QStringLiteral("再試行(&R)"), QMessageBox::AcceptRole, Retry);
        add(QStringLiteral("キャンセル"), QMessageBox::RejectRole, Cancel);
        break;
    case YesNo:
        add(QStringLiteral("はい(&Y)"), QMessageBox::YesRole, Yes);
        add(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, No);
        break;
    default:
        add(QStringLiteral("OK"), QMessageBox::AcceptRole, OK);
    }
    // YesNo | Question | DefaultButton2 is 292: the masks give 4, 32 and 256, so def is 1 and
    // "いいえ" becomes the default. The size check stops DefaultButton3 on a two-button box from
    // indexing past the end.
    int def = call.defaultButton() == DefaultButton2 ? 1 : (call.defaultButton() == DefaultButton3 ? 2 : 0);
    if (def < buttons.size()) box.setDefaultButton(static_cast<QPushButton*>(buttons[def].first));
    // Esc answers Cancel where there is one, else No where it is the only other answer.
    if (call.buttons() == YesNo) box.setEscapeButton(buttons[1].first);
    // Goes on top of an hourglass that may be showing; the restore after exec() pops just this
    // arrow, and the hourglass returns.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QGuiApplication::restoreOverrideCursor();
    for (const auto& b : buttons)
        if (box.clickedButton() == b.first) return b.second;
    // Reached when the box ended without a click on a listed button.
    return call.buttons() == OKOnly ? OK : (call.buttons() == YesNo ? No : Cancel);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    InputCall call{prompt, title.isEmpty() ? appTitle() : title, defaultText};
    Seam& s = seam();
    s.inputLog.append(call);
    if (s.inputBox) return s.inputBox(call);
    bool ok = false;
    QString t = QInputDialog::getText(QApplication::activeWindow(), call.title, prompt, QLineEdit::Normal,
                                      defaultText, &ok);
    return ok ? t : QString("");
}

namespace {
Pointer g_pointer = Pointer::Default;
}

QString SaveFileName(QWidget* owner, const QString& title, const QString& startPath,
                     const QString& filter) {
    SaveFileCall call{title, startPath, filter};
    Seam& s = seam();
    s.saveFileLog.append(call);
    if (s.saveFile) return s.saveFile(call);
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const QString name = QFileDialog::getSaveFileName(owner, title, startPath, filter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    QGuiApplication::restoreOverrideCursor();
    return name;
}

// The early return keeps repeated Hourglass calls from stacking cursors. Going back to Default
// empties the whole override stack, including entries pushed elsewhere. Without a QApplication
// only the stored state changes.
void setMousePointer(Pointer p) {
    if (p == g_pointer) return;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (p == Pointer::Hourglass)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
    g_pointer = p;
}

Pointer mousePointer() { return g_pointer; }

// "ＭＳ Ｐ明朝" becomes "MSP明朝" and gives IPAPMincho; "ＭＳ ゴシック" becomes "MSゴシック" and gives IPAGothic. A
// name that matches neither style comes back as it was passed, spaces included.
QString mapFontFamily(const QString& windowsName) {
    QString n = windowsName;
    n.remove(QLatin1Char(' '));
    // The ideographic space lies outside the range folded below, so it has to be removed here.
    n.remove(QChar(0x3000));
    // Full-width Latin letters to ASCII so "ＭＳＰ明朝" and "MS P明朝" read alike.
    QString a;
    for (QChar c : n) {
        ushort u = c.unicode();
        // Full-width forms sit 0xFEE0 above ASCII: Ｍ, 0xFF2D, becomes 0x4D, M.
        a += (u >= 0xFF01 && u <= 0xFF5E) ? QChar(u - 0xFEE0) : c;
    }
    a = a.toUpper();
    bool proportional = a.startsWith(QLatin1String("MSP"));
    if (a.contains(QStringLiteral("ゴシック")) || a.contains(QLatin1String("GOTHIC")))
        return proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
    if (a.contains(QStringLiteral("明朝")) || a.contains(QLatin1String("MINCHO")))
        return proportional ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAMincho");
    return windowsName;
}

QString nameFallbackFamily() { return QStringLiteral("IPAmjMincho"); }

QFont mappedFont(const QString& windowsName) {
    const QString family = mapFontFamily(windowsName);
    QFont f(family);
    // Before any font the system would pick for a character the font lacks.
    f.setFamilies({family, nameFallbackFamily()});
    return f;
}

QFont windowsFont(const QString& windowsName, double pointSize, bool bold) {
    QFont f = mappedFont(windowsName);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

}  // namespace ui
