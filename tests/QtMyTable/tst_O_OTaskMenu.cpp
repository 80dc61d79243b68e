#include "O_OTaskMenu.h"

#include <QtTest>

// What the task images read of the settings menu.
class tst_O_OTaskMenu : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void runStopDefault_data();
    void runStopDefault();
};

void tst_O_OTaskMenu::defaults()
{
    O_OTaskMenu menu;
    QCOMPARE(menu.taskDefault.size(), 65);
    QCOMPARE(menu.taskDefault.count(0), 65);
    QCOMPARE(menu.pulseSettings.size(), 4);
    const O_OTaskMenu::PulseSetting& x = menu.pulseSettings.first();
    QCOMPARE(x.unit, 0);
    QCOMPARE(x.subdivision, QStringLiteral("03200"));
    QCOMPARE(x.distancePerLap, QStringLiteral("010.00"));
    QCOMPARE(x.accelerationTime, QStringLiteral("1000"));
    QCOMPARE(x.powerOnHoming, 0);
    QCOMPARE(x.probeInput, 0);
    QCOMPARE(x.homingSpeed, QStringLiteral("3000"));
}

void tst_O_OTaskMenu::runStopDefault_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("byte");

    QTest::newRow("task 0 runs") << 65 << 0 << 1;
    QTest::newRow("task 64, low byte") << 65 << 64 << 0x02;
    QTest::newRow("task 65 has no entry") << 65 << 65 << 0;
    QTest::newRow("task 21 under numbering 23") << 21 << 21 << 0;
    QTest::newRow("task 20 under numbering 23") << 21 << 20 << 0x02;
    QTest::newRow("negative task") << 65 << -1 << 0;
}

void tst_O_OTaskMenu::runStopDefault()
{
    QFETCH(int, entries);
    QFETCH(int, task);
    QFETCH(int, byte);
    O_OTaskMenu menu;
    menu.taskDefault.clear();
    for (int i = 0; i < entries; ++i)
        menu.taskDefault << 0x0102;
    menu.taskDefault[0] = 1;
    QCOMPARE(menu.runStopDefault(task), byte);
}

QTEST_GUILESS_MAIN(tst_O_OTaskMenu)
#include "tst_O_OTaskMenu.moc"
