// The stock-phrase editor: loading a set, the name check, saving in place
// and under a new name, and the refill of both letter windows' lists.
#include <QtTest>

#include "app/MainMenu.h"
#include "support/Fixture.h"
#include "witness/AreaLettersWindow.h"
#include "witness/PhraseEditor.h"
#include "witness/WitnessFixture.h"
#include "witness/WitnessLetterWindow.h"

namespace wf = witnessfixture;

namespace {
QStringList entries(const ui::ComboList* c) {
    QStringList out;
    for (int i = 0; i < c->ListCount(); ++i)
        out << c->itemText(i) + (i == c->ListIndex() ? "*" : "");
    return out;
}
QStringList names() {
    QStringList out;
    for (const auto& r : MainConnection.query("SELECT 名称 FROM 現地立会依頼書定形文 ORDER BY Ano")) out << r[0].toString();
    return out;
}
}  // namespace

class TestPhraseEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    CE現地立会依頼書* one = nullptr;
    CE地域単位現地立会依頼書* area = nullptr;
    現地立会定形文* ed = nullptr;

    // Runs `body` while the editor is shown on the set `ano`, then closes it.
    void withEditor(qint64 ano, const std::function<void()>& body) {
        QTimer::singleShot(0, [&] {
            body();
            ed->unload();
        });
        ed->OpenL(ano);
    }

private slots:
    void initTestCase() {
        one = &CE現地立会依頼書::instance();
        area = &CE地域単位現地立会依頼書::instance();
        ed = &現地立会定形文::instance();
    }
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        wf::fill();
        wf::setArea(1, 1, 1);
        wf::setInputs(0, "", "", 1);
        MainConnection.execute(
            "INSERT INTO 現地立会依頼書定形文 (名称,定形文,\"1A\",\"1B\",\"1C\",\"1D\",\"2A\") "
            "VALUES ('短文','本文',NULL,'b','c','d','公民館')");
        one->load();
    }
    void cleanup() {
        for (ui::Form* f : std::initializer_list<ui::Form*>{ed, area, one})
            if (f->isLoaded()) f->unload();
        db.reset();
    }

    void opensOnTheChosenSet() {
        one->CbTeiKei->setListIndex(1);
        bool modal = false;
        QTimer::singleShot(0, [&] {
            modal = ed->isVisible() && ed->isModal();
            QCOMPARE(ed->parentWidget(), static_cast<QWidget*>(one));
            ed->CmdEnd->click();
        });
        one->CmdYpsiki_Click();
        QVERIFY(modal);
        QCOMPARE(ed->CurrentKey, 2);
        QCOMPARE(ed->TbTKN->text(), QString("短文"));
        QCOMPARE(ed->TbTeK->toPlainText(), QString("本文"));
        QCOMPARE(ed->Tb1A->text(), QString());
        QCOMPARE(ed->Tb1D->text(), QString("d"));
        QCOMPARE(ed->Tb2A->text(), QString("公民館"));
        QCOMPARE(ed->RememberedName, QString("短文"));

        // No set chosen: no editor.
        one->CbTeiKei->setListIndex(-1);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            opened = ed->isVisible();
            if (opened) ed->CmdEnd->click();
        });
        one->CmdYpsiki_Click();
        QVERIFY(!opened);
        QCoreApplication::processEvents();
    }

    void nameCheck() {
        one->CbTeiKei->setListIndex(0);
        withEditor(1, [&] {
            // Its own unchanged name: nothing.
            ed->TbTKN_LostFocus();
            QVERIFY(ui::seam().msgLog.isEmpty());

            // Enter on another set's name: the warning, the old name back.
            ed->TbTKN->setText("短文");
            QTest::keyClick(ed->TbTKN, Qt::Key_Return);
            QCOMPARE(ui::seam().msgLog.size(), 1);
            QCOMPARE(ui::seam().msgLog[0].text, QString("その名前はすでに登録されています"));
            QCOMPARE(ui::seam().msgLog[0].title, QString("定形文名称"));
            QCOMPARE(ed->TbTKN->text(), QString("標準"));

            // A new name is accepted and the lists are refilled; the table keeps
            // the stored name until "更新".
            ed->TbTKN->setText("長文");
            int key = 13;
            ed->TbTKN_KeyPress(key);
            QCOMPARE(key, 0);
            QCOMPARE(ed->RememberedName, QString("長文"));
            QCOMPARE(names(), QStringList({"標準", "短文"}));
            QCOMPARE(entries(one->CbTeiKei), QStringList({"標準*", "短文"}));
            QVERIFY(area->isLoaded());
            QVERIFY(!area->isVisible());
            QCOMPARE(entries(area->CbTeiKei), QStringList({"標準*", "短文"}));

            // Going back to its own stored name is no clash with itself.
            ed->TbTKN->setText("標準");
            ed->TbTKN_LostFocus();
            QCOMPARE(ui::seam().msgLog.size(), 1);
            QCOMPARE(ed->RememberedName, QString("標準"));

            // Other keys reach the box.
            key = 'a';
            ed->TbTKN_KeyPress(key);
            QCOMPARE(key, int('a'));
        });
    }

    void updateSavesInPlace() {
        withEditor(2, [&] {
            ed->TbTKN->setText("短文改");
            ed->TbTeK->setPlainText("一行目\n二行目");
            ed->Tb1B->clear();
            ed->Tb2A->setText("集会所");
            ed->CmdUd_Click();
            const auto r = MainConnection.query(
                "SELECT 名称,定形文,\"1A\",\"1B\",\"2A\" FROM 現地立会依頼書定形文 WHERE Ano=2").value(0);
            QCOMPARE(QVariantList(r.begin(), r.end()), QVariantList({"短文改", "一行目\n二行目", "", "", "集会所"}));
            QVERIFY(!InTrans);
            // The lists show the new name only at their next refill.
            QCOMPARE(entries(one->CbTeiKei).value(1), QString("短文"));
        });
    }

    void saveUnderANewName() {
        one->CbTeiKei->setListIndex(0);
        withEditor(1, [&] {
            ed->TbTeK->setPlainText("新しい挨拶");
            QStringList answers{"短文", "", "新セット"};
            QStringList asked;
            ui::seam().inputBox = [&](const ui::InputCall& c) {
                asked << c.prompt + "|" + c.title + "|" + c.defaultText;
                return answers.takeFirst();
            };
            // A name that exists: the warning and the question again; an empty
            // answer ends without saving.
            ed->CmdPri_Click();
            QCOMPARE(asked.size(), 2);
            QCOMPARE(asked[0], QString("保存する定形文の名称を入力して下さい|新規定形文登録|"));
            QCOMPARE(ui::seam().msgLog.size(), 1);
            QCOMPARE(ui::seam().msgLog[0].title, QString("定形文登録"));
            QCOMPARE(names(), QStringList({"標準", "短文"}));

            ed->CmdPri_Click();
            QCOMPARE(names(), QStringList({"標準", "短文", "新セット"}));
            QCOMPARE(ed->CurrentKey, 3);
            QCOMPARE(ed->TbTKN->text(), QString("新セット"));
            QCOMPARE(ed->RememberedName, QString("新セット"));
            QCOMPARE(entries(one->CbTeiKei), QStringList({"標準", "短文", "新セット*"}));
            QCOMPARE(entries(area->CbTeiKei), QStringList({"標準", "短文", "新セット*"}));
            QCOMPARE(MainConnection.scalar("SELECT 定形文 FROM 現地立会依頼書定形文 WHERE Ano=3"), QVariant("新しい挨拶"));

            // From now on the editor edits the new set.
            ed->Tb1A->setText("地図");
            ed->CmdUd_Click();
            QCOMPARE(MainConnection.scalar("SELECT \"1A\" FROM 現地立会依頼書定形文 WHERE Ano=3"), QVariant("地図"));
            QCOMPARE(MainConnection.scalar("SELECT \"1A\" FROM 現地立会依頼書定形文 WHERE Ano=1"), QVariant("本通知書"));
        });
    }

    // The area-letters window loaded by a refill shows, when opened, the
    // refilled list with the one-owner window's choice, without loading again.
    void refillLoadsTheAreaWindowHidden() {
        one->CbTeiKei->setListIndex(1);
        withEditor(2, [&] {
            ed->TbTKN->setText("別名");
            ed->TbTKN_LostFocus();
            QVERIFY(area->isLoaded());
            area->CbTeiKei->setItemText(0, "目印");   // would be lost by a second loading
            bool shown = false;
            QTimer::singleShot(0, [&] {
                shown = area->isVisible();
                area->CmdEnd->click();
            });
            area->OpenL(&MainF::instance());
            QVERIFY(shown);
            QCOMPARE(entries(area->CbTeiKei), QStringList({"目印", "短文*"}));
        });
    }
};

QTEST_MAIN(TestPhraseEditor)
#include "test_phraseeditor.moc"
