// The task buttons of the older control monitor against the controller
// simulator over the Wi-Fi direct link on loopback: a click writes the
// opposite of the shown state into the task's enable register, and the
// controller's confirmation turns the button.
#include <QTest>

#include "LegacyMonitorRig.h"
#include "LegacyWifiController.h"
#include "O_OTaskControlQmlInterface.h"

#include <QSignalSpy>

#include <memory>
#include <vector>

class tst_LegacyButtonsWifi : public QObject
{
    Q_OBJECT
    LegacyMonitorRig rig;
    LegacyWifiController wifi;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clickTurnsTheTask_data();
    void clickTurnsTheTask();
};

void tst_LegacyButtonsWifi::initTestCase()
{
    QString error;
    QVERIFY2(wifi.start(rig, &error), qPrintable(error));
}

void tst_LegacyButtonsWifi::cleanupTestCase()
{
    wifi.disconnect(rig);
}

void tst_LegacyButtonsWifi::clickTurnsTheTask_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("enableRegister");

    QTest::newRow("task 3") << 3 << 103;
    QTest::newRow("slot 19 is task 20") << 19 << 120;
}

void tst_LegacyButtonsWifi::clickTurnsTheTask()
{
    QFETCH(int, slot);
    QFETCH(int, enableRegister);

    // The grid's twenty cells, made in index order.
    std::vector<std::unique_ptr<O_OTaskControlQmlInterface>> grid;
    for (int i = 0; i < 20; ++i) {
        grid.emplace_back(new O_OTaskControlQmlInterface);
        grid.back()->setIndex(i);
    }
    O_OTaskControlQmlInterface* button = grid[size_t(slot)].get();
    QSignalSpy turned(button, &O_OPointQmlInterface::statusChanged);
    wifi.controller->setHoldingRegister(enableRegister, 0);

    for (const bool running : {true, false}) {
        button->clickedIndex(slot);
        QVERIFY2(wifi.waitWhileTalking([&] { return button->status == running; }),
                 "the controller's confirmation did not turn the button");
        QCOMPARE(wifi.controller->holdingRegister(enableRegister), quint16(running ? 1 : 0));
        QCOMPARE(turned.last().at(0).toBool(), running);
    }
    QCOMPARE(turned.count(), 2);
}

QTEST_MAIN(tst_LegacyButtonsWifi)
#include "tst_legacybuttonswifi.moc"
