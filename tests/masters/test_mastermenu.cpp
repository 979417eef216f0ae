// The master selection menu: the parent check before each address level.
#include <QtTest>
#include <memory>

#include "masters/AddressMasterEditor.h"
#include "masters/FlatMasterEditor.h"
#include "masters/MasterMenu.h"
#include "platform/ui/Ui.h"
#include "services/Session.h"
#include "support/Fixture.h"

// Clicks the menu's handlers through member pointers and judges them by the message log and by
// which editor is loaded. Nothing is seeded, so the masters start out empty.
class TestSelectM : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    using Handler = void (SelectM::*)();

private slots:
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
    }
    // Both editors are shared instances that stay loaded between tests. They are closed while
    // their database still exists, and only the loaded ones.
    void cleanup() {
        if (MstEdit4::instance().isLoaded()) MstEdit4::instance().CmdEnd_Click();
        if (MstEdit1::instance().isLoaded()) MstEdit1::instance().CmdEnd_Click();
        db.reset();
    }

    void requireParentMaster_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("市・郡") << 0 << "都道府県マスタにデータが入力されていません\n先に都道府県のデータを入力して下さい"
                               << "市・郡マスタ 入力";
        QTest::newRow("町・村") << 1 << "市・郡マスタにデータが入力されていません\n先に市・郡のデータを入力して下さい"
                               << "町・村マスタ 入力";
        QTest::newRow("大字") << 2 << "町・村マスタにデータが入力されていません\n先に町・村のデータを入力して下さい"
                             << "町・村マスタ 入力";
        QTest::newRow("小字") << 3 << "大字マスタにデータが入力されていません\n先に大字のデータを入力して下さい"
                             << "小字マスタ 入力";
    }
    void requireParentMaster() {
        QFETCH(int, button);
        QFETCH(QString, text);
        QFETCH(QString, title);
        // The three arrays run parallel to the button number: parents holds the master that must
        // have a row, levels the one that opens. Button 2, for example, needs 町・村マスタ and opens
        // 大字マスタ.
        const Handler handlers[] = {&SelectM::CmdSi_Click, &SelectM::CmdCyo_Click, &SelectM::CmdOaz_Click,
                                    &SelectM::CmdKaz_Click};
        const char* parents[] = {"都道府県マスタ", "市・郡マスタ", "町・村マスタ", "大字マスタ"};
        const char* levels[] = {"市・郡マスタ", "町・村マスタ", "大字マスタ", "小字マスタ"};
        (SelectM::instance().*handlers[button])();
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QCOMPARE(ui::seam().msgLog[0].text, text);
        QCOMPARE(ui::seam().msgLog[0].title, title);
        QCOMPARE(ui::seam().msgLog[0].icon(), int(ui::Exclamation));
        // A refused click must leave the editor unopened, not merely show the warning.
        QVERIFY(!MstEdit4::instance().isLoaded());
        // Any row in the level directly above will do, a vacant one too.
        const QString parent = QString::fromUtf8(parents[button]);
        // Only the direct parent gets a row, and only its CODE. For 小字 that is one 大字 row while
        // the masters above it stay empty, so the check looks no further up. The table name goes
        // in as text because SQL cannot bind identifiers.
        MainConnection.execute(QString("INSERT INTO %1 (CODE) VALUES (1)").arg(parent));
        (SelectM::instance().*handlers[button])();
        // Still the one message from the first click, so the second passed without a warning.
        QCOMPARE(ui::seam().msgLog.size(), 1);
        QVERIFY(MstEdit4::instance().isLoaded());
        QCOMPARE(MstEdit4::instance().windowTitle(), QString::fromUtf8(levels[button]));
    }

    void flatMastersOpenWithoutACheck() {
        const Handler handlers[] = {&SelectM::CmdKen_Click, &SelectM::CmdSyoyu_Click, &SelectM::CmdChimo_Click,
                                    &SelectM::CmdKeitai_Click};
        const char* masters[] = {"都道府県マスタ", "所有者マスタ", "地目マスタ", "所有形態マスタ"};
        // The editor is not closed between clicks, so each one turns the same MstEdit1 window to
        // another master, and the title tells which. All four masters are empty here.
        for (int i = 0; i < 4; ++i) {
            (SelectM::instance().*handlers[i])();
            QCOMPARE(MstEdit1::instance().windowTitle(), QString::fromUtf8(masters[i]));
        }
        // Checked after the loop, so it covers all four clicks.
        QVERIFY(ui::seam().msgLog.isEmpty());
    }
};

QTEST_MAIN(TestSelectM)
#include "test_mastermenu.moc"
