/*
 * Checks the parts of the settings menu that need no controller image: the values a fresh
 * O_OTaskMenu holds, the run/stop byte looked up for a task, and the page that a title line names.
 * The last two are data-driven: Qt Test calls the _data slot first, then runs the slot of the same
 * name once per row. Each run builds its own menu or calls a static function, so no state passes
 * between them.
 */
#include "O_OTaskMenu.h"

#include <QTest>

// What the task images read of the settings menu.
class tst_O_OTaskMenu : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void runStopDefault_data();
    void runStopDefault();
    void titleLineWithOrWithoutBlanks_data();
    void titleLineWithOrWithoutBlanks();
};

void tst_O_OTaskMenu::defaults()
{
    O_OTaskMenu menu;
    QCOMPARE(menu.taskDefault.size(), 65);
    // A count equal to the size shows that all 65 entries, tasks 0 to 64, start at zero.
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
    // The list ends at task 64, so 65 must yield 0 instead of reading past the end.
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
    // A new menu already holds 65 entries; appending without clearing would leave the 21-entry
    // rows with 86.
    menu.taskDefault.clear();
    // The two bytes of 0x0102 differ, so the expected 0x02 shows that the low byte is returned,
    // not the whole value or the high byte.
    for (int i = 0; i < entries; ++i)
        menu.taskDefault << 0x0102;
    menu.taskDefault[0] = 1;
    QCOMPARE(menu.runStopDefault(task), byte);
}

// Files carry the settings-page titles bare, as this program writes them, and
// padded with a blank on each side, as other writers write them: both name
// the page, and a setting's TAB-led line names none.
void tst_O_OTaskMenu::titleLineWithOrWithoutBlanks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("page");
    // Qt Test matches each value's type against its column, so page constants are turned into int
    // first.
    const int runStop = O_OTaskMenu::RunStopPage;
    QTest::newRow("Chinese run/stop, bare") << QStringLiteral("程序默认启停") << runStop;
    QTest::newRow("Chinese run/stop, padded") << QStringLiteral(" 程序默认启停 ") << runStop;
    // With a blank left on one side alone, the title must still match.
    QTest::newRow("Chinese run/stop, padded, CR cut") << QStringLiteral(" 程序默认启停") << runStop;
    QTest::newRow("Chinese system, padded") << QStringLiteral(" 系统设置 ") << int(O_OTaskMenu::SystemPage);
    QTest::newRow("Chinese communication, padded") << QStringLiteral(" 通信设置 ")
                                                   << int(O_OTaskMenu::CommunicationPage);
    QTest::newRow("Chinese analog, padded") << QStringLiteral(" 模拟量&温度设置 ") << int(O_OTaskMenu::AnalogPage);
    QTest::newRow("Chinese pulse, padded") << QStringLiteral(" 脉冲输出设置 ") << int(O_OTaskMenu::PulsePage);
    QTest::newRow("English run/stop, bare") << QStringLiteral("Task Run Or Stop by default") << runStop;
    QTest::newRow("English run/stop, padded") << QStringLiteral(" Task Run Or Stop by default ") << runStop;
    QTest::newRow("English pulse, padded") << QStringLiteral(" Pulse output setting ") << int(O_OTaskMenu::PulsePage);
    QTest::newRow("a setting's line") << QStringLiteral("\t程序:00\t启动") << -1;
    QTest::newRow("a setting named like a page") << QStringLiteral("\tSystem Settings\t1") << -1;
    QTest::newRow("the menu heading") << QStringLiteral(" 总菜单 :") << -1;
    QTest::newRow("blanks only") << QStringLiteral("   ") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void tst_O_OTaskMenu::titleLineWithOrWithoutBlanks()
{
    QFETCH(QString, line);
    QFETCH(int, page);
    QCOMPARE(O_OTaskMenu::pageOfTitleLine(line), page);
}

QTEST_GUILESS_MAIN(tst_O_OTaskMenu)
#include "tst_O_OTaskMenu.moc"
