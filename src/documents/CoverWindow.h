#pragma once
// The two cover windows: area combos of the levels that before-survey
// parcels use, numbered text boxes Txt(2).. kept in a one-row table (the
// texts reached by position), "印刷" to store and preview, "終了" to blank the
// texts and close.
//
// Controls: Lbt the title in the band; CbT, CbS, CbC, CbO, CbK the 都道府県, 市・郡, 町・村, 大字, 小字
// lists; Txt[n] the n-th text of the row; CmdPri "印刷", CmdEnd "終了".

#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVector>
#include <functional>

namespace documents {

// A drop-down of code list items ("code　name", the code as item data).
// Choosing an item, by the user or in code, runs Click.
class CodeCombo : public QComboBox {
public:
    explicit CodeCombo(QWidget* parent);
    std::function<void()> Click;
    void addCodeItem(qint64 code, const QString& name);
    // Chooses an item (-1: none) and runs Click.
    void choose(int index);
    int indexOfCode(qint64 code) const;
    // The chosen item's code, -1 when none is chosen.
    qint64 chosenCode() const;
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }
};

struct CoverSpec {
    QString caption;           // also the title band's text
    int width = 0, height = 0; // twips
    QString table;             // the one-row table
    int levels = 5;            // 都道府県 down to 小字 (5) or 大字 (4)
    int lastBox = 38;          // Txt(2) .. Txt(lastBox)
    // Each statement of "印刷" and "終了" on its own: a failing one is skipped.
    bool guardEachStatement = true;
    // "終了" stores the area shown, not only "印刷".
    bool endStoresArea = false;
    // What a box shows for a text column without value.
    QString boxForNull;
    std::function<report::Layout&()> layout;
    QString recordSource;
};

class CoverWindow : public ui::Form {
public:
    explicit CoverWindow(const CoverSpec& spec);

    QLabel* Lbt = nullptr;
    CodeCombo* CbT = nullptr;
    CodeCombo* CbS = nullptr;
    CodeCombo* CbC = nullptr;
    CodeCombo* CbO = nullptr;
    CodeCombo* CbK = nullptr;  // only where the cover goes down to the 小字
    // Txt[n] for n = 2 .. lastBox; the others stay null.
    QVector<QLineEdit*> Txt;
    QPushButton* CmdPri = nullptr;
    QPushButton* CmdEnd = nullptr;

    // The table's row, open while the window is shown.
    db::Recordset Row;

    void CmdPri_Click();
    void CmdEnd_Click();
    // Index of the column that box n edits.
    int columnOfBox(int n) const { return n + spec_.levels - 2; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void closeRequested() override { CmdEnd_Click(); }

    // Building the window's rows: fixed texts and boxes, in twips.
    QLabel* place(const QString& text, int left, int top, int width, bool bold = true);
    QLineEdit* box(int n, int left, int top, int width, int maxLength = 32767);
    // The era, [year] "年" [month] "月" [day] "日" and a trailing text, from `left`.
    // The three boxes take numbers.
    void dateRow(int firstBox, int left, int top, int monthDayLimit, const QString& tail = QString());
    // Box n takes a number (or a 地番, through toHalfWidthLotNumber): the
    // full-width digits an input method commits are stored half-width, and
    // the box shows what is stored.
    void takesNumber(int n, QString (*toHalfWidth)(const QString&) = db::toHalfWidthNumber);
    static constexpr int RowHeight = 285;

private:
    CodeCombo* level(int i) const { return combos_[i]; }
    void openAndRestore();
    void fillLevel(int i);
    void levelClick(int i);
    QString areaColumn(int i) const;
    // Writes the area codes (when asked), the texts and saves, in one transaction.
    void store(bool withArea, bool blankTexts);
    void run(const std::function<void()>& step);
    // Undoes a failed save and says so.
    void saveFailed(const std::exception& e);

    CoverSpec spec_;
    QVector<CodeCombo*> combos_;
    QVector<QLabel*> eraLabels_;  // the era before each date row
    QHash<int, QString (*)(const QString&)> numberBoxes_;
};

}  // namespace documents
