#pragma once
// The kana-indexed owner finder of the co-owner editor and of the
// before-survey editor: a row of the syllabary (CbKana), up to five letter
// buttons (CmdKana) in the borderless frame FraK, and the owner list of the
// window below it. The owners whose reading (所有者マスタ.カナ) begins with
// the chosen letter are listed in code order, whether the reading was typed
// in half-width katakana, full-width katakana or hiragana.
//
// What a double-click on an owner does belongs to the window.

#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace ui {
class ComboList;
}

class KanaOwnerPicker {
public:
    // Builds FraK with its controls inside `parent`; `ownerList` is the
    // window's list box the owners go into. `withOther` adds the row
    // "その他" (the co-owner editor has it, the before-survey editor not).
    KanaOwnerPicker(QWidget* parent, QListWidget* ownerList, bool withOther);

    QFrame* FraK = nullptr;
    ui::ComboList* CbKana = nullptr;
    std::array<QPushButton*, 5> CmdKana{};

    // The letter whose owners are listed; empty after "ワ・ヲ・ン" or "その他".
    QString CurrentKana = QStringLiteral("ｱ");
    // True while the window's entry method prepares the window: the row
    // choice does nothing meanwhile.
    bool IsOpening = false;

    // The opening of the window: the letter "ｱ" and the first row, whose
    // choice does nothing because IsOpening is set (the caller sets it).
    void reset();

    void CbKana_Click();
    void CmdKana_Click(int index);
    // Refills the owner list for the chosen row and the letter.
    void FillOwnerListByKana(const QString& letter);

    // The SQL and parameters of the owner list for a row text and letter.
    static QString kanaRowFilter(const QString& rowText, const QString& letter, QVariantList* params);

    // The list entry of an owner: the code right-aligned in seven
    // characters, full-width spaces (two here, one in the owner pick list)
    // and the name.
    static QString ownerEntry(const QVariant& code, const QVariant& name, int spaces = 2);
    // The code and the name read back from an entry (the text before and
    // after the first full-width space); no code when it is not a number.
    static std::optional<qint64> entryCode(const QString& entry);
    static QString entryName(const QString& entry);

    // Half-width katakana of a full-width one (the letters the rows start
    // with); other characters come back unchanged.
    static QString toHalfWidthKana(const QString& text);

private:
    QListWidget* list_;
};
