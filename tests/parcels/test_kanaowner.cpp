// The kana-indexed owner list: rows, letters and which owners each lists.
#include <QtTest>
#include <memory>

#include "parcels/KanaOwnerPicker.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
#include "support/Fixture.h"

namespace {
// Two ideographic spaces (U+3000) stand between code and name in a list entry; the padding before
// the code is ordinary spaces.
const QString kSp2 = QString(2, QChar(0x3000));
}

// Chooses a kana row, sometimes presses a letter button, and compares the button captions, the
// current letter and the owners listed. The picker fills a list widget it is handed, so the tests
// read results from `list` and state from `picker`.
class TestKanaOwner : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    std::unique_ptr<QWidget> window;
    // Owned by `window` as its parent, so it is never deleted here.
    QListWidget* list = nullptr;
    std::unique_ptr<KanaOwnerPicker> picker;

    QStringList captions() {
        QStringList c;
        for (QPushButton* b : picker->CmdKana) c << b->text();
        return c;
    }
    // Reads the code stored as item data, which keeps these checks independent of how the entry
    // text is laid out.
    QList<int> listedCodes() {
        QList<int> c;
        for (int i = 0; i < list->count(); ++i) c << list->item(i)->data(Qt::UserRole).toInt();
        return c;
    }
    // Finds the row by caption. A caption that matches nothing leaves the selection as it was,
    // without an error.
    void chooseRow(const QString& row) {
        for (int i = 0; i < picker->CbKana->ListCount(); ++i)
            if (picker->CbKana->List(i) == row) picker->CbKana->setListIndex(i);
    }

private slots:
    void init() {
        db = std::make_unique<fixture::StartedDb>();
        // Code 123 is inserted first but expected last under ｶ, which shows that the list is
        // sorted by code. A blank, an empty and a NULL reading are separate cases: the first two
        // are listed under その他, the third nowhere.
        MainConnection.executeScript(
            "INSERT INTO 所有者マスタ (CODE,名前,カナ) VALUES "
            "(123,'加藤','ｶﾄｳ'),(5,'後藤','ｺﾞﾄｳ'),(7,'鎌田','ｶﾏﾀ'),(8,'我妻','ｶﾞｻｲ'),(9,'原','ﾊﾗ'),(10,'朴','ﾊﾟｸ'),"
            "(11,'和田','ﾜﾀﾞ'),(12,'小野','ｦﾉ'),(13,'ン','ﾝｼﾞ'),(14,'山田','ﾔﾏﾀﾞ'),(15,'湯川','ﾕｶﾜ'),"
            "(20,'小さい','ｯｸ'),(21,'長音','ｰｱ'),(22,'濁点','ﾞｱ'),(23,'新規',' '),(24,'空',''),(25,'英字','ABC'),"
            "(26,'全角','アオキ'),(27,'読み無し',NULL),(28,NULL,'ｱｲ'),"
            // Readings as an input method gives them: hiragana and full-width
            // katakana, voiced, semi-voiced, small and long-vowel starts.
            "(30,'山根','やまね'),(31,'山岡','ヤマオカ'),(32,'後藤','ごとう'),(34,'馬場','ばば'),(35,'潘','ぱん'),"
            "(36,'ヴィラ','ヴィラ'),(37,'渡','わたり'),(38,'小','ぁあ'),(39,'長','ーア');");
        window = std::make_unique<QWidget>();
        list = new QListWidget(window.get());
        picker = std::make_unique<KanaOwnerPicker>(window.get(), list, true);
    }
    void cleanup() {
        // The picker works on widgets of `window`, so it goes before them, and the database goes
        // last.
        picker.reset();
        window.reset();
        db.reset();
    }

    void rowsGiveTheirLetters_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("letters");
        QTest::addColumn<QString>("current");
        QTest::newRow("ア行") << "ア行" << QStringList({"ｱ", "ｲ", "ｳ", "ｴ", "ｵ"}) << "ｱ";
        QTest::newRow("カ行") << "カ行" << QStringList({"ｶ", "ｷ", "ｸ", "ｹ", "ｺ"}) << "ｶ";
        QTest::newRow("ナ行") << "ナ行" << QStringList({"ﾅ", "ﾆ", "ﾇ", "ﾈ", "ﾉ"}) << "ﾅ";
        QTest::newRow("マ行") << "マ行" << QStringList({"ﾏ", "ﾐ", "ﾑ", "ﾒ", "ﾓ"}) << "ﾏ";
        // There are five buttons whatever the row, so a row with three letters leaves the last two
        // captions empty.
        QTest::newRow("ヤ行") << "ヤ行" << QStringList({"ﾔ", "ﾕ", "ﾖ", "", ""}) << "ﾔ";
        QTest::newRow("ラ行") << "ラ行" << QStringList({"ﾗ", "ﾘ", "ﾙ", "ﾚ", "ﾛ"}) << "ﾗ";
        // A row without letters has no current letter either; its owners are listed together.
        QTest::newRow("ワ・ヲ・ン") << "ワ・ヲ・ン" << QStringList({"", "", "", "", ""}) << "";
        QTest::newRow("その他") << "その他" << QStringList({"", "", "", "", ""}) << "";
    }
    void rowsGiveTheirLetters() {
        QFETCH(QString, row);
        QFETCH(QStringList, letters);
        QFETCH(QString, current);
        chooseRow(row);
        QCOMPARE(captions(), letters);
        QCOMPARE(picker->CurrentKana, current);
    }

    void whoIsListedWhere_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("button");   // -1: the row's own first letter
        QTest::addColumn<QList<int>>("codes");
        // Voiced and semi-voiced readings fall under their base letter; code order.
        // Whatever form the reading was typed in, it is listed under its letter.
        QTest::newRow("ｶ") << "カ行" << -1 << QList<int>({7, 8, 123});
        // Button indexes start at 0, so 4 is ｺ. It lists ｺﾞﾄｳ (5) and ごとう (32): the voicing is
        // dropped and hiragana counts as the same letter.
        QTest::newRow("ｺ") << "カ行" << 4 << QList<int>({5, 32});
        QTest::newRow("ﾊ") << "ハ行" << -1 << QList<int>({9, 10, 34, 35});
        QTest::newRow("ﾔ") << "ヤ行" << -1 << QList<int>({14, 30, 31});
        QTest::newRow("ﾕ") << "ヤ行" << 1 << QList<int>({15});
        QTest::newRow("ｱ") << "ア行" << -1 << QList<int>({26, 28});
        // ヴ loses its voicing mark like any other voiced kana, which puts ヴィラ under ｳ.
        QTest::newRow("ｳ") << "ア行" << 2 << QList<int>({36});
        // ｦﾉ, ﾝｼﾞ and わたり join ﾜﾀﾞ in one list, since this row has no buttons to separate them.
        QTest::newRow("ワ・ヲ・ン") << "ワ・ヲ・ン" << -1 << QList<int>({11, 12, 13, 37});
        // Small letters, marks, blanks, the empty reading and Latin readings;
        // an owner without a reading is listed nowhere.
        QTest::newRow("その他") << "その他" << -1 << QList<int>({20, 21, 22, 23, 24, 25, 38, 39});
    }
    void whoIsListedWhere() {
        QFETCH(QString, row);
        QFETCH(int, button);
        QFETCH(QList<int>, codes);
        chooseRow(row);
        // With -1 no button is pressed, so the list must already have been filled by choosing the
        // row.
        if (button >= 0) picker->CmdKana_Click(button);
        QCOMPARE(listedCodes(), codes);
    }

    void entriesCarryTheCodeRightAlignedAndTheName() {
        chooseRow("カ行");
        // The code is right-aligned in seven characters: four spaces and 123 here, six spaces and
        // 5 further down. Item 2 is 加藤 because codes 7 and 8 sort before 123.
        QCOMPARE(list->item(2)->text(), "    123" + kSp2 + "加藤");
        // A text that gives no code becomes -1 and fails the comparison, instead of reading an
        // empty optional.
        QCOMPARE(KanaOwnerPicker::entryCode(list->item(2)->text()).value_or(-1), 123);
        QCOMPARE(KanaOwnerPicker::entryName(list->item(2)->text()), QString("加藤"));
        chooseRow("カ行");
        picker->CmdKana_Click(4);
        QCOMPARE(list->item(0)->text(), "      5" + kSp2 + "後藤");
        chooseRow("ア行");
        // Owner 28 has a NULL name: the entry still ends with the separator, and entryName returns
        // an empty string for it.
        QCOMPARE(list->item(1)->text(), "     28" + kSp2);   // no name
        QCOMPARE(KanaOwnerPicker::entryName(list->item(1)->text()), QString());
    }

    void blankButtonsAndTheOpeningChangeNothing() {
        chooseRow("ヤ行");
        picker->CmdKana_Click(1);
        QCOMPARE(picker->CurrentKana, QString("ﾕ"));
        // Button 3 of ヤ行 has no caption, so the letter stays ﾕ and the list keeps 湯川.
        picker->CmdKana_Click(3);
        QCOMPARE(picker->CurrentKana, QString("ﾕ"));
        QCOMPARE(listedCodes(), QList<int>({15}));
        // While IsOpening is set, reset() puts the row, the letter and the captions back to ア行 but
        // does not refill the list. It still holds 15, where a refill for ｱ would give 26 and 28.
        picker->IsOpening = true;
        picker->reset();
        picker->IsOpening = false;
        QCOMPARE(picker->CbKana->Text(), QString("ア行"));
        QCOMPARE(picker->CurrentKana, QString("ｱ"));
        QCOMPARE(captions(), QStringList({"ｱ", "ｲ", "ｳ", "ｴ", "ｵ"}));   // the buttons of ア行 again
        QCOMPARE(listedCodes(), QList<int>({15}));
    }
};

QTEST_MAIN(TestKanaOwner)
#include "test_kanaowner.moc"
