/*
 * Takes O_OPLCTableAll through monitor sessions and checks what it marks on the task tables. The
 * monitoring tests build it on a host of their own, fill tables with Delay commands, choose the
 * shown page and switch monitoring on. They then feed in a list of execution pointers, indexed by
 * table number, and running times in hundredths of a second. Results are read from the table's
 * selection model, from pointerRow and from the hint text. Order matters: a running time lands on
 * the row that the last accepted pointer named, or on row 0 before one arrives.
 */
#include "O_OPLCTableAll.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

// The monitor's refreshers of the task tables view: where each task runs
// and for how long.
class tst_O_OPLCTableAll : public QObject
{
    Q_OBJECT

    QString hint(O_OTaskTableModel* table, int row) const
    {
        // Running times and hints such as X0:on share this role in column 1, so clearing one kind
        // has to spare the other.
        return table->data(row, 1, O_OTaskTableModel::PLCShortcutVarClew).toString();
    }
    static void fill(O_OTaskTableModel* table, int rows)
    {
        table->initRow();
        // Row i waits i seconds. The pattern leaves one digit for i, so more than 10 rows would
        // spoil the time format.
        for (int i = 0; i < rows; ++i)
            table->addCommand(QStringLiteral("Delay 00:00:0%1.00").arg(i), QString());
        // This drops the current index as well as the selection, so an invalid index later proves
        // that no pointer was applied.
        table->itemSelectionModel->clear();
    }
    static QList<uchar> pointers(uchar value)
    {
        // Entries run from index 0 to 64. Lists of other lengths are dropped, so a test that needs
        // its list accepted changes entries, not the size.
        return QVector<uchar>(65, value).toList();
    }

private slots:
    void pageClasses_data();
    void pageClasses();
    void pointerListsOfOtherLengthsAreIgnored_data();
    void pointerListsOfOtherLengthsAreIgnored();
    void pointerSelectsTheExecutingRow();
    void pointerPastTheRowsIsIgnored();
    void runningTime_data();
    void runningTime();
    void runningTimeOnlyForTheShownOrdinaryTask();
    void closingTheMonitorClearsTheMarks();
};

void tst_O_OPLCTableAll::pageClasses_data()
{
    QTest::addColumn<int>("taskType");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("kind");  // the one test that holds; "task" for isValidTask

    // 19 is an ordinary task here but system time under numbering 23, so the page tests must take
    // the host's task type into account.
    QTest::newRow("67: 19 is a task") << 67 << 19 << 19 << "task";
    QTest::newRow("67: 61 scan") << 67 << 61 << 61 << "scan";
    QTest::newRow("67: 63 system time") << 67 << 63 << 63 << "time";
    QTest::newRow("67: 64 dater") << 67 << 64 << 64 << "dater";
    QTest::newRow("67: 65 shortcut variables") << 67 << 65 << 65 << "shortcut";
    QTest::newRow("67: 66 menu") << 67 << 66 << 66 << "menu";
    QTest::newRow("23: 17 is a task") << 23 << 17 << 17 << "task";
    QTest::newRow("23: 18 scan") << 23 << 18 << 18 << "scan";
    QTest::newRow("23: 19 system time") << 23 << 19 << 19 << "time";
    QTest::newRow("23: 20 dater") << 23 << 20 << 20 << "dater";
    QTest::newRow("23: 21 shortcut variables") << 23 << 21 << 21 << "shortcut";
    // Choosing 22 lands on page 66, so currentIndex does not return the number that was set.
    QTest::newRow("23: 22 shows the menu page") << 23 << 22 << 66 << "menu";
    // An index past the last page falls back to 0, which counts as an ordinary task.
    QTest::newRow("no page above 66") << 67 << 67 << 0 << "task";
}

void tst_O_OPLCTableAll::pageClasses()
{
    QFETCH(int, taskType);
    QFETCH(int, chosen);
    QFETCH(int, shown);
    QFETCH(QString, kind);

    O_OTaskTableHost host;
    host.setTaskType(taskType);
    O_OPLCTableAll all(&host);
    all.setCurrentIndex(chosen);
    QCOMPARE(all.currentIndex(), shown);
    // Joining the names also checks that the tests exclude each other: if scan and menu both held,
    // the text would be "scanmenu", and with none it would be empty.
    const QStringList holding = QStringList()
        << (all.isValidTask() ? "task" : "") << (all.isScanVisible() ? "scan" : "")
        << (all.isSystemTime() ? "time" : "") << (all.isDaterVisible() ? "dater" : "")
        << (all.isShortCutVar() ? "shortcut" : "") << (all.isMenuVisible() ? "menu" : "");
    QCOMPARE(holding.join(QString()), kind);
}

void tst_O_OPLCTableAll::pointerListsOfOtherLengthsAreIgnored_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("64") << 64;
    QTest::newRow("66") << 66;
    QTest::newRow("none") << 0;
}

void tst_O_OPLCTableAll::pointerListsOfOtherLengthsAreIgnored()
{
    QFETCH(int, count);
    O_OTaskTableHost host;
    O_OPLCTableAll all(&host);
    all.setMonitoring(true);
    all.setCurrentIndex(5);
    fill(all.tables.value(5), 4);
    // Table 5 has a row 2, so an accepted list would select it and make pointerRow(5) 2 instead of
    // the initial 0.
    all.refreshPLCPointer(QVector<uchar>(count, 2).toList());
    QVERIFY(!all.tables.value(5)->itemSelectionModel->currentIndex().isValid());
    QCOMPARE(all.pointerRow(5), 0);
}

void tst_O_OPLCTableAll::pointerSelectsTheExecutingRow()
{
    O_OTaskTableHost host;
    O_OPLCTableAll all(&host);
    O_OTaskTableModel* shown = all.tables.value(5);
    O_OTaskTableModel* other = all.tables.value(9);
    fill(shown, 6);
    fill(other, 6);
    all.setCurrentIndex(5);
    all.setMonitoring(true);

    QList<uchar> list = pointers(1);
    list[5] = 3;
    list[9] = 4;
    all.refreshPLCPointer(list);
    QCOMPARE(shown->itemSelectionModel->currentIndex(), shown->index(3, 1));
    // selectedRows counts a row only when all its columns are selected, so this checks for one
    // whole row.
    QCOMPARE(shown->itemSelectionModel->selectedRows().size(), 1);
    // Task 9 is not shown: its pointer is remembered, but its selection stays untouched.
    QCOMPARE(all.pointerRow(9), 4);
    QVERIFY(!other->itemSelectionModel->currentIndex().isValid());

    // A time text on the old pointer row goes when the pointer moves; other
    // hints stay.
    all.refreshPLCTime(5, 1234);
    QCOMPARE(hint(shown, 3), QStringLiteral("00:00:12.34"));
    shown->setDataAndEmit(0, 1, QStringLiteral("X0:on"), O_OTaskTableModel::PLCShortcutVarClew);
    list[5] = 2;
    all.refreshPLCPointer(list);
    QCOMPARE(hint(shown, 3), QString());
    QCOMPARE(hint(shown, 0), QStringLiteral("X0:on"));
    QCOMPARE(shown->itemSelectionModel->currentIndex().row(), 2);

    // On a special table the pointers are not taken at all.
    all.setCurrentIndex(61);
    list[9] = 1;
    // Task 9 would move from 4 to 1 if this list were taken.
    all.refreshPLCPointer(list);
    QCOMPARE(all.pointerRow(9), 4);
}

void tst_O_OPLCTableAll::pointerPastTheRowsIsIgnored()
{
    O_OTaskTableHost host;
    O_OPLCTableAll all(&host);
    O_OTaskTableModel* shown = all.tables.value(2);
    fill(shown, 3);
    all.setCurrentIndex(2);
    all.setMonitoring(true);
    QList<uchar> list = pointers(0);
    list[2] = 1;
    all.refreshPLCPointer(list);
    QCOMPARE(shown->itemSelectionModel->currentIndex().row(), 1);

    QSignalSpy changed(shown, &QAbstractItemModel::dataChanged);
    // The earlier row 1 stays selected, yet the time sent next must not land there either, which
    // is why the loop below reads every row.
    list[2] = 200;
    all.refreshPLCPointer(list);
    // No selection change, and no time text on a row that is not there.
    QCOMPARE(shown->itemSelectionModel->currentIndex().row(), 1);
    all.refreshPLCTime(2, 500);
    for (int row = 0; row < shown->rowCount(); ++row)
        QCOMPARE(hint(shown, row), QString());
}

void tst_O_OPLCTableAll::runningTime_data()
{
    QTest::addColumn<uint>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.34 s") << 1234u << "00:00:12.34";
    // 98765 hundredths are 987.65 s: 16 minutes take 960 s and leave 27.65 s.
    QTest::newRow("98765") << 98765u << "00:16:27.65";
    QTest::newRow("just under a day") << 8639999u << "23:59:59.99";
    QTest::newRow("a day shows its hours") << 8640000u << "24:00:00.00";
    // 42949672.95 s make 11930 hours, 27 minutes and 52.95 s. Hours may grow past two digits, and
    // a signed 32-bit step would turn this value negative.
    QTest::newRow("the largest") << 0xffffffffu << "11930:27:52.95";
}

void tst_O_OPLCTableAll::runningTime()
{
    QFETCH(uint, units);
    QFETCH(QString, text);
    QCOMPARE(O_OPLCTableAll::runningTimeText(units), text);
}

void tst_O_OPLCTableAll::runningTimeOnlyForTheShownOrdinaryTask()
{
    O_OTaskTableHost host;
    O_OPLCTableAll all(&host);
    fill(all.tables.value(4), 2);
    fill(all.tables.value(63), 2);
    all.setCurrentIndex(4);
    all.setMonitoring(true);
    all.refreshPLCTime(7, 98765);
    QCOMPARE(hint(all.tables.value(7), 0), QString());
    // No pointer list has arrived yet, so the text goes to row 0.
    all.refreshPLCTime(4, 98765);
    QCOMPARE(hint(all.tables.value(4), 0), QStringLiteral("00:16:27.65"));
    // The system-time table of numbering 67 is no ordinary task.
    all.setCurrentIndex(63);
    all.refreshPLCTime(63, 5);
    QCOMPARE(hint(all.tables.value(63), 0), QString());
}

void tst_O_OPLCTableAll::closingTheMonitorClearsTheMarks()
{
    O_OTaskTableHost host;
    O_OPLCTableAll all(&host);
    O_OTaskTableModel* shown = all.tables.value(3);
    O_OTaskTableModel* earlier = all.tables.value(6);
    fill(shown, 4);
    fill(earlier, 4);
    all.setMonitoring(true);
    all.setCurrentIndex(6);
    all.refreshPLCPointer(pointers(1));
    all.refreshPLCTime(6, 500);
    all.setCurrentIndex(3);
    QList<uchar> list = pointers(2);
    list[6] = 1;  // task 6 stays where its time was shown
    all.refreshPLCPointer(list);
    all.refreshPLCTime(3, 1234);
    QCOMPARE(hint(shown, 2), QStringLiteral("00:00:12.34"));
    QCOMPARE(hint(earlier, 1), QStringLiteral("00:00:05.00"));
    shown->setDataAndEmit(0, 1, QStringLiteral("X0:on"), O_OTaskTableModel::PLCShortcutVarClew);

    // Closing must clean table 6 too, although table 3 is shown, because its time text outlived
    // the page change.
    all.setMonitoring(false);
    QVERIFY(!all.isMonitoring());
    QCOMPARE(hint(shown, 2), QString());
    QCOMPARE(hint(earlier, 1), QString());
    QCOMPARE(hint(shown, 0), QStringLiteral("X0:on"));  // not a running time

    // Replies still on their way when the monitor closed mark nothing.
    all.refreshPLCPointer(pointers(3));
    all.refreshPLCTime(3, 777);
    for (int row = 0; row < shown->rowCount(); ++row)
        QVERIFY2(hint(shown, row) != O_OPLCTableAll::runningTimeText(777), qPrintable(QString::number(row)));
    QCOMPARE(shown->itemSelectionModel->currentIndex().row(), 2);
}

QTEST_MAIN(tst_O_OPLCTableAll)
#include "tst_O_OPLCTableAll.moc"
