#include "parcels/KanaOwnerPicker.h"
#include "platform/db/Values.h"

#include <QHash>

#include "platform/ui/ComboList.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"

namespace {

const QChar kFullSpace(0x3000);
// The letters of ア行, the buttons' captions when a window opens.
const QString kDesignLetters = QStringLiteral("ｱｲｳｴｵ");

// Half-width katakana lie in one run of the Japanese code page (0xA1 to
// 0xDF) and of Unicode (U+FF61 to U+FF9F), in the same order.
constexpr int kHalfKanaFirstCode = 0xA1;
constexpr char16_t kHalfKanaFirstChar = 0xFF61;

int codePageCode(QChar halfWidth) { return kHalfKanaFirstCode + (halfWidth.unicode() - kHalfKanaFirstChar); }
QChar fromCodePage(int code) { return QChar(char16_t(kHalfKanaFirstChar + (code - kHalfKanaFirstCode))); }

// The first character of a reading, as the code page numbers it: ｱ 177,
// ﾝ 221, ｦ 166. Readings that start elsewhere fall under "その他".
const QString kFirstCode = QStringLiteral("unicode(substr(所有者マスタ.カナ,1,1))");
const QString kFirstChar = QStringLiteral("substr(所有者マスタ.カナ,1,1)");

// A reading typed through an input method may begin with hiragana or
// full-width katakana ("やまね", "ヤマオカ", "ごとう"): each such character,
// keyed by the half-width letter it is listed under (ｺ for ご, ｳ for ヴ).
// Small letters and the long-vowel mark have no letter of their own and
// stay under "その他", as their half-width forms do.
const QHash<QChar, QString>& fullWidthStarts() {
    static const QHash<QChar, QString> starts = [] {
        QHash<QChar, QString> h;
        auto add = [&h](char16_t u, char16_t katakana) {
            const QString half = KanaOwnerPicker::toHalfWidthKana(QString(QChar(katakana)));
            const char16_t base = half.isEmpty() ? 0 : half.at(0).unicode();
            if (base == 0xFF66 || (base >= 0xFF71 && base <= 0xFF9D)) h[QChar(base)] += QChar(u);
        };
        for (char16_t u = 0x3041; u <= 0x3094; ++u) add(u, char16_t(u + 0x60));   // hiragana
        for (char16_t u = 0x30A1; u <= 0x30F4; ++u) add(u, u);                     // katakana
        return h;
    }();
    return starts;
}

// "(?,?,…)" with one bound character of `chars` each.
QString characterList(const QString& chars, QVariantList* params) {
    QStringList marks;
    for (QChar c : chars) {
        marks << QStringLiteral("?");
        if (params) *params << QString(c);
    }
    return QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// "first character IN (…)" for the readings that begin with one of
// `letters` (half-width), in whatever form they were typed.
QString startsWithAny(const QString& letters, QVariantList* params) {
    QString forms;
    for (QChar letter : letters) forms += QString(letter) + fullWidthStarts().value(letter);
    return kFirstChar + QStringLiteral(" IN ") + characterList(forms, params);
}

}  // namespace

KanaOwnerPicker::KanaOwnerPicker(QWidget* parent, QListWidget* ownerList, bool withOther) : list_(ownerList) {
    FraK = new QFrame(parent);
    FraK->setFrameShape(QFrame::NoFrame);
    FraK->resize(ui::tw(4065), ui::tw(360));
    CbKana = new ui::ComboList(FraK);
    CbKana->setFont(ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 9.75));
    CbKana->setGeometry(ui::tw(15), ui::tw(15), ui::tw(1560), ui::tw(315));
    for (const char* row : {"ア行", "カ行", "サ行", "タ行", "ナ行", "ハ行", "マ行", "ヤ行", "ラ行", "ワ・ヲ・ン"})
        CbKana->AddItem(QString::fromUtf8(row));
    if (withOther) CbKana->AddItem(QStringLiteral("その他"));
    CbKana->Click = [this] { CbKana_Click(); };
    const QFont buttonFont = ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75);
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(kDesignLetters.mid(i, 1), FraK);
        b->setFont(buttonFont);
        b->setAutoDefault(false);
        b->setGeometry(ui::tw(1575 + 480 * i), ui::tw(15), ui::tw(480), ui::tw(315));
        QObject::connect(b, &QPushButton::clicked, b, [this, i] { CmdKana_Click(i); });
        CmdKana[i] = b;
    }
    list_->setFont(ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 11.25));
}

void KanaOwnerPicker::reset() {
    // A window opened anew shows the buttons of ア行, whatever row was
    // chosen when it was last open.
    for (int i = 0; i < 5; ++i) CmdKana[i]->setText(kDesignLetters.mid(i, 1));
    CurrentKana = QStringLiteral("ｱ");
    CbKana->setListIndex(0);
}

void KanaOwnerPicker::CbKana_Click() {
    if (IsOpening) return;
    const QString row = CbKana->Text();
    if (row.isEmpty()) return;
    QString captions[5];
    if (row == QStringLiteral("ヤ行")) {
        captions[0] = QStringLiteral("ﾔ");
        captions[1] = QStringLiteral("ﾕ");
        captions[2] = QStringLiteral("ﾖ");
    } else if (row != QStringLiteral("ワ・ヲ・ン") && row != QStringLiteral("その他")) {
        const QString first = toHalfWidthKana(row.left(1));
        const int c = codePageCode(first.at(0));
        for (int i = 0; i < 5; ++i) captions[i] = QString(fromCodePage(c + i));
    }
    for (int i = 0; i < 5; ++i) CmdKana[i]->setText(captions[i]);
    CurrentKana = captions[0];
    FillOwnerListByKana(CurrentKana);
}

void KanaOwnerPicker::CmdKana_Click(int index) {
    if (index < 0 || index >= 5) return;
    const QString letter = CmdKana[index]->text();
    if (letter.isEmpty()) return;
    FillOwnerListByKana(letter);
    CurrentKana = letter;
}

QString KanaOwnerPicker::kanaRowFilter(const QString& rowText, const QString& letter, QVariantList* params) {
    QString condition;
    if (rowText == QStringLiteral("その他")) {
        // A reading stored as the empty text starts with no kana letter
        // either; one that starts with a full-width or hiragana letter is
        // listed under that letter.
        QString fullWidth;
        for (auto it = fullWidthStarts().cbegin(); it != fullWidthStarts().cend(); ++it) fullWidth += it.value();
        condition = QStringLiteral("WHERE 所有者マスタ.カナ='' OR ((%1<65393 OR %1>65437) AND %1<>65382 AND %2 NOT IN %3) ")
                        .arg(kFirstCode, kFirstChar, characterList(fullWidth, params));
    } else if (rowText == QStringLiteral("ワ・ヲ・ン")) {
        condition = QStringLiteral("WHERE ") + startsWithAny(QStringLiteral("ﾜｦﾝ"), params) + QLatin1Char(' ');
    } else {
        // The letter comes from a button caption, never from typed text.
        condition = QStringLiteral("WHERE ") + startsWithAny(toHalfWidthKana(letter).left(1), params) + QLatin1Char(' ');
    }
    return QStringLiteral("SELECT * FROM 所有者マスタ ") + condition + QStringLiteral("ORDER BY CODE");
}

void KanaOwnerPicker::FillOwnerListByKana(const QString& letter) {
    list_->clear();
    QVariantList params;
    const QString sql = kanaRowFilter(CbKana->Text(), letter, &params);
    try {
        QStringList cols;
        const auto rows = MainConnection.query(sql, params, &cols);
        const int code = cols.indexOf(QStringLiteral("CODE"));
        const int name = cols.indexOf(QStringLiteral("名前"));
        for (const auto& r : rows) {
            auto* item = new QListWidgetItem(ownerEntry(r.value(code), r.value(name)));
            item->setData(Qt::UserRole, r.value(code).toLongLong());
            list_->addItem(item);
        }
    } catch (const db::DbError&) {
        // An owner table that cannot be read leaves the list empty.
    }
}

QString KanaOwnerPicker::ownerEntry(const QVariant& code, const QVariant& name, int spaces) {
    return db::textOf(code).rightJustified(7, QLatin1Char(' ')) + QString(spaces, kFullSpace) + db::textOf(name);
}

std::optional<qint64> KanaOwnerPicker::entryCode(const QString& entry) {
    const int sp = entry.indexOf(kFullSpace);
    bool ok = false;
    const qint64 c = (sp < 0 ? entry : entry.left(sp)).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return c;
}

QString KanaOwnerPicker::entryName(const QString& entry) {
    const int sp = entry.indexOf(kFullSpace);
    if (sp < 0) return QString();
    // The name follows the code and its two full-width spaces.
    QString rest = entry.mid(sp + 1);
    if (rest.startsWith(kFullSpace)) rest.remove(0, 1);
    return rest;
}

QString KanaOwnerPicker::toHalfWidthKana(const QString& text) {
    static const QString full = QStringLiteral(
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンァィゥェォャュョッー");
    static const QString half = QStringLiteral(
        "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯｰ");
    static const QString voiced = QStringLiteral("ガギグゲゴザジズゼゾダヂヅデドバビブベボ");
    static const QString voicedBase = QStringLiteral("ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ");
    static const QString semi = QStringLiteral("パピプペポ");
    static const QString semiBase = QStringLiteral("ﾊﾋﾌﾍﾎ");
    QString out;
    for (QChar ch : text) {
        int i;
        if ((i = full.indexOf(ch)) >= 0)
            out += half.at(i);
        else if ((i = voiced.indexOf(ch)) >= 0)
            out += voicedBase.at(i) + QStringLiteral("ﾞ");
        else if ((i = semi.indexOf(ch)) >= 0)
            out += semiBase.at(i) + QStringLiteral("ﾟ");
        else if (ch == QStringLiteral("ヴ").at(0))
            out += QStringLiteral("ｳﾞ");
        else if (ch == kFullSpace)
            out += QLatin1Char(' ');
        else if (ch.unicode() >= 0xFF01 && ch.unicode() <= 0xFF5E)
            out += QChar(char16_t(ch.unicode() - 0xFF01 + 0x21));
        else
            out += ch;
    }
    return out;
}
