#pragma once
// Message boxes, input boxes, the mouse pointer, twips and fonts.
//
// Every message box, input box and report preview goes through one seam
// (`ui::Seam`), so tests can answer them and read what was asked.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QWidget;

namespace ui {

// Buttons, icons and default button of a message box, combined with |.
enum MsgStyle {
    OKOnly = 0,
    OKCancel = 1,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

// Answers of a message box.
enum MsgResult { OK = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

// Shows a modal message box; `title` empty means the application title.
int MsgBox(const QString& text, int style = OKOnly, const QString& title = QString());

// Asks for a line of text; returns "" when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// Asks for the name of a file to save; returns "" when cancelled. The
// dialog does not ask about an existing file: the caller asks, once it has
// made the final name.
QString SaveFileName(QWidget* owner, const QString& title, const QString& startPath,
                     const QString& filter);

enum class Pointer { Default, Hourglass };
void setMousePointer(Pointer p);
Pointer mousePointer();

struct MsgCall {
    QString text;
    int style = 0;
    QString title;
    int buttons() const { return style & 7; }
    int icon() const { return style & 0x70; }
    int defaultButton() const { return style & 0x300; }
};

struct InputCall {
    QString prompt;
    QString title;
    QString defaultText;
};

struct SaveFileCall {
    QString title;
    QString startPath;   // the folder and the proposed name
    QString filter;
};

// What a preview request carries to the seam: the owner, the window title and
// an opaque pointer to the laid-out document (report::Document).
struct PreviewCall {
    QWidget* owner = nullptr;
    QString title;
    const void* document = nullptr;
};

// The seam. With no handler set, the real Qt dialogs are shown.
struct Seam {
    std::function<int(const MsgCall&)> msgBox;
    std::function<QString(const InputCall&)> inputBox;
    std::function<void(const PreviewCall&)> preview;
    std::function<QString(const SaveFileCall&)> saveFile;
    // Told each time the program resets the input method, for tests to
    // send what a real one sends as it is reset.
    std::function<void()> inputMethodReset;
    // Every call, in order, as far as tests want to read them.
    QVector<MsgCall> msgLog;
    QVector<InputCall> inputLog;
    QVector<PreviewCall> previewLog;
    QVector<SaveFileCall> saveFileLog;
};
Seam& seam();

// The application's title ("Kolvane").
QString appTitle();

// The grey of disabled text on the light grey (&H00C0C0C0) backs of the
// windows. The style's own disabled grey is nearly that back colour and
// would hide the text.
inline QColor disabledText() { return QColor(109, 109, 109); }

// 15 twips a pixel.
constexpr int TwipsPerPixel = 15;
inline int tw(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

// A font by the Windows name the layouts give ("ＭＳ Ｐ明朝", "ＭＳ ゴシック", ...)
// mapped to the installed IPA fonts, at a point size.
QString mapFontFamily(const QString& windowsName);
QFont windowsFont(const QString& windowsName, double pointSize, bool bold = false);

// The font of names' characters that the IPA fonts lack (those of family
// registers and resident records, such as 𠮷): IPAmj明朝.
QString nameFallbackFamily();
// The font of a Windows name, falling back to IPAmj明朝 for every character
// its own font lacks; the screen and the prints take their fonts from here.
QFont mappedFont(const QString& windowsName);

}  // namespace ui
