// The target-parcel picker: the owner's parcels by 都道府県 and 市・郡,
// their registration into the letters' work table, and the remembered area.
#include <QtTest>

#include "support/Fixture.h"
#include "witness/TargetParcelPicker.h"
#include "witness/WitnessFixture.h"
#include "witness/WitnessLetterWindow.h"

namespace wf = witnessfixture;

class TestTargetParcelPicker : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::StartedDb> db;
    一覧表示用フォーム2* w = nullptr;

    // Runs `body` while the picker is shown for `owner`.
    void withPicker(qint64 owner, const std::function<void()>& body) {
        QTimer::singleShot(0, [&] {
            body();
            if (w->isLoaded()) w->CmdEnd_Click();
        });
        w->OpenL(owner);
    }
    QStringList items() const {
        QStringList out;
        for (int i = 0; i < w->List->count(); ++i) out << w->List->item(i)->text();
        return out;
    }

private slots:
    void initTestCase() { w = &一覧表示用フォーム2::instance(); }
    void init() {
        fixture::resetSeam();
        fixture::answerMessages(ui::OK);
        db = std::make_unique<fixture::StartedDb>();
        wf::fill();
    }
    void cleanup() {
        if (CE現地立会依頼書::instance().isLoaded()) CE現地立会依頼書::instance().unload();
        db.reset();
    }

    void listsTheOwnersParcels() {
        const QString pad(52, ' ');
        withPicker(7, [&] {
            QVERIFY(w->isModal());
            QCOMPARE(w->windowTitle(), QString("対象地番一覧"));
            QCOMPARE(w->CbT->count(), 2);   // 北辺県 and 西県
            QCOMPARE(w->CbT->Text(), QString("1　北辺県"));
            QCOMPARE(w->CbS->count(), 2);   // 北郡 too, where 山田 has nothing
            QCOMPARE(w->CbS->Text(), QString("1　南郡"));
            QCOMPARE(items(), QStringList({"東町 上野 宮前　10" + pad + "*山田太郎%1",
                                           "東町 上野 宮前　2" + pad + "*山田太郎%2",
                                           "東町 上野 坂下　*" + pad + "*山田太郎%3",
                                           "西町 川口 中島　7" + pad + "*山田太郎%6"}));
            QCOMPARE(w->List->item(3)->data(一覧表示用フォーム2::CodeRole).toInt(), 6);
            w->CbS->SetListIndex(1);
            QCOMPARE(w->List->count(), 0);
            w->CbT->SetListIndex(1);
            QCOMPARE(w->CbS->count(), 1);
            QCOMPARE(w->CbS->ListIndex(), -1);
            QCOMPARE(w->List->count(), 0);
            w->CbS->SetListIndex(0);
            QCOMPARE(w->List->count(), 1);
        });
        // Closing stored the last 都道府県 and 市・郡 and left 町・村 alone.
        QCOMPARE(wf::area(), QVariantList({2, 1, -1}));
    }

    void ownerWithoutParcels() {
        wf::setArea(1, 1, 3);
        withPicker(42, [&] {
            QCOMPARE(w->CbT->count(), 0);
            QCOMPARE(w->CbS->count(), 0);
            QCOMPARE(w->List->count(), 0);
        });
        QCOMPARE(wf::area(), QVariantList({-1, -1, 3}));
    }

    // Each selected parcel once; a 地番 longer than 25 characters is cut;
    // names with a full-width space register whole.
    void registersSelectedParcels() {
        MainConnection.execute("UPDATE 大字マスタ SET 大字名='上　野' WHERE CODE=1 AND CCD=1");
        MainConnection.execute("UPDATE 筆属性調査前 SET 地番=? WHERE CODE=2", {QString("1234567890-1234567890-12345")});
        MainConnection.execute("INSERT INTO 現地立会地番List (CODE,地番) VALUES (1,'既存')");
        withPicker(7, [&] {
            for (int i : {0, 1, 2}) w->List->item(i)->setSelected(true);
            w->CmdPri->click();
            QVERIFY(!w->isLoaded());
        });
        QCOMPARE(wf::workRows("CODE,対象土地の所在,地番,登記名義人,備考,所有者住所,土地CODE,所有者氏名"),
                 QStringList({"1|∅|既存|∅|∅|∅|∅|∅", "2|東町 上　野 宮前|1234567890-1234567890-123|山田太郎|∅|∅|∅|∅",
                              "3|東町 上　野 坂下|*|山田太郎|∅|∅|∅|∅"}));
        QVERIFY(!InTrans);

        // Nothing selected: nothing registered, the window closes.
        withPicker(7, [&] { w->CmdPri->click(); });
        QCOMPARE(wf::workRows().size(), 3);
    }

    // The hidden "追加" of the letter window opens the picker for its owner.
    void openedFromTheLetterWindow() {
        wf::setArea(1, 1, 1);
        wf::setInputs(8, "住所", "鈴木花子");
        CE現地立会依頼書& letter = CE現地立会依頼書::instance();
        letter.load();
        QVERIFY(!letter.CmdHi->isVisibleTo(&letter));
        qint64 seen = 0;
        QTimer::singleShot(0, [&] {
            seen = w->SyoCD;
            QCOMPARE(w->parentWidget(), static_cast<QWidget*>(&letter));
            w->CmdEnd_Click();
        });
        letter.CmdHi_Click();
        QCOMPARE(seen, 8);
    }
};

QTEST_MAIN(TestTargetParcelPicker)
#include "test_targetparcelpicker.moc"
