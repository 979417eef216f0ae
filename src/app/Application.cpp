#include "app/Application.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/ui/Ui.h"
#include "services/DbLock.h"
#include "services/Session.h"

namespace {

QPixmap exitPicture() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x80, 0x50, 0x20));
    p.drawRect(16, 3, 13, 26);  // frame
    p.setBrush(QColor(0xD0, 0x90, 0x40));
    QPolygon door;
    door << QPoint(16, 3) << QPoint(24, 6) << QPoint(24, 31) << QPoint(16, 29);
    p.drawPolygon(door);  // the door swung open
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(22, 17), 1, 1);
    p.setPen(QPen(QColor(0xC0, 0, 0), 3));
    p.drawLine(2, 17, 13, 17);
    QPainterPath head;
    head.moveTo(15, 17);
    head.lineTo(9, 11);
    head.lineTo(9, 23);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0, 0));
    p.drawPath(head);
    return pm;
}

}  // namespace

QIcon applicationIcon() { return QIcon(exitPicture()); }

KolvaneApplication::KolvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(applicationIcon());
    // The standard dialogs (file, input, print) and the edit menus of the
    // text boxes speak Japanese like the rest of the program, where Qt's own
    // translation is installed.
    if (qtTexts_.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts_);
}

QString StartUpErrorText(const db::DbError& e, const QString& path) {
    // The engine's own words are English and for the developer: the user
    // reads the cause, its number and what to do.
    QString text = QStringLiteral("データベースを開けませんでした。\n\n%1\nエラー番号：%2")
                       .arg(db::errorCause(e.number))
                       .arg(e.number);
    const int primary = e.number < db::ErrNestedTransaction ? (e.number & 0xFF) : 0;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN) {
        const QFileInfo file(path);
        text += QStringLiteral("\n\nファイル %1 と、そのフォルダ %2 を書き込みできるようにしてから、"
                               "もう一度起動して下さい。")
                    .arg(QDir::toNativeSeparators(file.absoluteFilePath()),
                         QDir::toNativeSeparators(file.absolutePath()));
    } else if (e.number == db::ErrFileMissing) {
        text += QStringLiteral("\n\nKolvane のデータベースファイルを %1 に置いてから、もう一度起動して下さい。")
                    .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    }
    return text;
}

bool RunStartUp(const std::function<void()>& startUp, const QString& caption) {
    const QString title = QStringLiteral("起動エラー");
    try {
        // Another program holding the database for a moment is asked about
        // like every other step; "キャンセル" ends the program.
        if (RunUserStep(caption, QStringLiteral("起動を中止しました。"), startUp)) return true;
    } catch (const DatabaseInUse& e) {
        if (!e.answered) ui::MsgBox(e.message(), ui::Exclamation, title);
    } catch (const db::DbError& e) {
        ui::MsgBox(StartUpErrorText(e, DbPath), ui::Critical, title);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("起動できませんでした。\n\n%1").arg(QString::fromLocal8Bit(e.what())), ui::Critical,
                   title);
    }
    ui::setMousePointer(ui::Pointer::Default);
    return false;
}

void ReportUncaughtError(int number, const QString& description) {
    // No lock of ours is held while the message waits for the user.
    RollbackIfInTrans();
    ui::setMousePointer(ui::Pointer::Default);
    const QString detail = number ? db::errorText(number, description) : description;
    ui::MsgBox(QStringLiteral("エラーが発生しました。\n\n%1").arg(detail), ui::Critical, QStringLiteral("エラー発生"));
}

bool KolvaneApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError& e) {
        ReportUncaughtError(e.number, e.description);
    } catch (const std::exception& e) {
        ReportUncaughtError(0, QString::fromLocal8Bit(e.what()));
    }
    return true;
}
