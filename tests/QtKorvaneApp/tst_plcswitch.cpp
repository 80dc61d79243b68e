/*
 * Drives the PLC page's task switcher with mouse, wheel and key events, run flags and driver
 * replies, and checks the selection, the run/stop pairs, the modes and the entry colours. The page
 * and window are built once and shared, so state carries over between cases; those that open the
 * monitor or change the numbering put it back. Most cases go through press(), which scrolls an
 * entry into view and clicks at a column offset, and then read the pair with runs(). In Default
 * mode a press ends in the task menu's defaults, in Working mode in a register write by the
 * driver. The document and driver work in another thread, so their effects are waited for.
 */
#include "FastAnimations.h"
#include "KTry.h"
#include "PlcRig.h"
#include "WaitLimit.h"

#include "Application.h"
#include "CommandPLC.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCSwitchButton.h"
#include "O_OPLCSwitchItem.h"
#include "O_OPLCSwitchListItem.h"
#include "O_OPLCSwitchTask.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBar.h"
#include "O_OStackLayoutView.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "O_OTextCenterAuto.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Tr.h"

#include <QQuickWindow>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>
#include <QThread>

// The task switcher in the real PLC page, in a window of its own, driven by
// mouse and key events.
class tst_PlcSwitch : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Created in initTestCase and deleted in cleanupTestCase; the page's root item is shown inside
    // it.
    QQuickWindow* window = nullptr;
    O_OPLC* page = nullptr;
    // Taken from page->switchTask. The last case clears that member for a while and puts this same
    // pointer back, so it has to stay usable meanwhile.
    O_OPLCSwitchTask* switcher = nullptr;

    // A point of the mouse area on entry index at x in header coordinates.
    QPoint entryPoint(int index, int x);
    bool runs(int index);
    void press(int index, int x);

private slots:
    // Qt Test runs these slots in the order declared, on one object, and feeds each case from the
    // _data slot of the same name.
    void initTestCase();
    void cleanupTestCase();
    void pressColumns_data();
    void pressColumns();
    void dragSetsEachEntryPassed();
    void entriesWithoutPair();
    void arrowKeys();
    void wheelScrollsUntilNextPress();
    void runFlags_data();
    void runFlags();
    void modesFollowMonitor();
    void headerClicksSwitchModes();
    void defaultsReachMenu();
    void workingModeReachesController();
    void marksColourEntries();
    void numbering23ReusesEntries();
    void runFlagsPostedBeforeSwitcherIsSet();
};

// The entry's y counts from the top of the list's content, so the scroll offset comes off first: y
// 300, contentY 200 and height 30 give 115 in the mouse area. The result is in window coordinates.
// It doesn't scroll, and the entry must exist, as its pointer isn't checked.
QPoint tst_PlcSwitch::entryPoint(int index, int x)
{
    O_OPLCSwitchListItem* item = switcher->entry(index);
    const qreal y = item->y() - switcher->listView->contentY() + item->height() / 2;
    return switcher->mouseArea->mapToScene(QPointF(x, y)).toPoint();
}

// True only when the first button is checked and the second is not, so a pair with both or neither
// checked counts as not running. The entry must exist.
bool tst_PlcSwitch::runs(int index)
{
    O_OPLCSwitchListItem* item = switcher->entry(index);
    return item->item->buttons->firstButton->isChecked() && !item->item->buttons->secondButton->isChecked();
}

void tst_PlcSwitch::press(int index, int x)
{
    // Scroll before computing the point, since entryPoint() reads the current contentY; the other
    // way round the click would land on another entry.
    switcher->listView->positionViewAtIndex(index, QQuickItemView::Contain);
    const QPoint at = entryPoint(index, x);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
}

void tst_PlcSwitch::initTestCase()
{
    // Transitions at twenty times their pace: the cases wait for where they end.
    TestSupport::speedUpAnimations();
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    new Application(nullptr);
    page = O_OPLC::instance();
    QVERIFY(page->rootItem);
    switcher = page->switchTask;
    QVERIFY(switcher);
    window = new QQuickWindow;
    window->resize(1280, 800);
    // This sets only the visual parent. The window doesn't become the QObject owner of the page's
    // root item.
    page->rootItem->setParentItem(window->contentItem());
    page->rootItem->setSize(window->size());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    page->contentView->setCurrentIndex(1);
    // Layout and creation of the entries finish some time after the window is exposed. Until x1 is
    // greater than x0 the column positions used by the cases mean nothing.
    KTRY_VERIFY_WITH_TIMEOUT(switcher->width() > 0 && switcher->entry(0), TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(switcher->x1 > switcher->x0, TestSupport::hangLimitMs);
    QCOMPARE(switcher->count(), 67);
    QCOMPARE(switcher->entry(7)->item->text->text(), Tr::instance()->task + QStringLiteral(":07"));
}

void tst_PlcSwitch::cleanupTestCase()
{
    delete window;
}

void tst_PlcSwitch::pressColumns_data()
{
    // When changes is false the run column is ignored and the pair must keep its earlier state.
    // The two x1 rows pin the border between the columns: x1 itself still belongs to run, x1 + 1
    // is already stop.
    QTest::addColumn<int>("offset"); // from x0 (-1) or x1 (0, 1)
    QTest::addColumn<bool>("fromX1");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<bool>("run");
    QTest::newRow("left of x0 only selects") << -1 << false << false << false;
    QTest::newRow("x1 runs") << 0 << true << true << true;
    QTest::newRow("x1 + 1 stops") << 1 << true << true << false;
}

void tst_PlcSwitch::pressColumns()
{
    QFETCH(int, offset);
    QFETCH(bool, fromX1);
    QFETCH(bool, changes);
    QFETCH(bool, run);
    const int task = 5;
    // The rows share task 5 without a reset, so the state found here is whatever the previous row
    // or case left.
    const bool before = runs(task);
    press(task, (fromX1 ? switcher->x1 : switcher->x0) + offset);
    QCOMPARE(switcher->currentIndex(), task);
    QCOMPARE(page->tableAll->currentIndex(), task);
    QVERIFY(switcher->entry(task)->isChecked());
    QCOMPARE(runs(task), changes ? run : before);
    // The release has to end the press state, or later mouse moves could still count as part of a
    // drag.
    QVERIFY(!switcher->runStopPressed);
}

void tst_PlcSwitch::dragSetsEachEntryPassed()
{
    // Two pixels past x1 lies in the stop column, so entries set to run beforehand show whether
    // the drag reached them.
    const int x = switcher->x1 + 2;
    for (int i = 1; i <= 3; ++i)
        switcher->entry(i)->item->buttons->firstButton->setChecked(true);
    // The button stays down through the moves, so entries 2 and 3 are changed by passing over them
    // and not by presses of their own. The entry under the last move stays selected.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, entryPoint(1, x));
    for (int i = 2; i <= 3; ++i)
        QTest::mouseMove(window, entryPoint(i, x));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, entryPoint(3, x));
    for (int i = 1; i <= 3; ++i)
        QVERIFY2(!runs(i), qPrintable(QString::number(i)));
    QCOMPARE(switcher->currentIndex(), 3);
}

void tst_PlcSwitch::entriesWithoutPair()
{
    // Entries 63, 65 and 66 have no visible pair, while 64 between them has one. A press in their
    // run column must still select them but leave the hidden buttons alone.
    for (int index : {63, 65, 66}) {
        O_OPLCSwitchListItem* item = switcher->entry(index);
        QVERIFY(!item->item->buttons->isVisible());
        const bool before = runs(index);
        press(index, switcher->x1);
        QCOMPARE(switcher->currentIndex(), index);
        QCOMPARE(runs(index), before);
    }
    // The loop ends on entry 66, whose selection shows the menu page instead of a task table.
    QCOMPARE(page->tableAll->currentIndex(), int(O_OPLCTableAll::MenuPage));
    QVERIFY(switcher->entry(64)->item->buttons->isVisible());
}

void tst_PlcSwitch::arrowKeys()
{
    // x 0 lies left of the button columns, so this selects entry 0 and gives the switcher key
    // focus without touching its pair. The arrows then stop at both ends, 0 and 66, and don't wrap
    // round.
    press(0, 0);
    QVERIFY(switcher->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(switcher->currentIndex(), 0);
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(switcher->currentIndex(), 1);
    switcher->setCurrentIndex(66);
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(switcher->currentIndex(), 66);
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(switcher->currentIndex(), 65);
}

void tst_PlcSwitch::wheelScrollsUntilNextPress()
{
    // The mouse area lets the wheel pass to the list, which scrolls it; the
    // next press takes the list's own mouse handling away again.
    press(0, 0);
    switcher->listView->positionViewAtBeginning();
    QCOMPARE(switcher->listView->contentY(), switcher->listView->originY());
    QVERIFY(!switcher->listView->isInteractive());
    const QPoint at = entryPoint(2, 2);
    for (int step = 0; step < 3; ++step) {
        // An angle delta of -120 is one wheel notch downwards; the pixel delta is left empty, as
        // with an ordinary mouse wheel.
        QWheelEvent wheel(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
    }
    QVERIFY(switcher->listView->isInteractive());
    KTRY_VERIFY_WITH_TIMEOUT(
        switcher->listView->contentY() > switcher->listView->originY() + 30, TestSupport::hangLimitMs);
    // contentY must have come to rest before it is used to look up an entry, or the list could
    // move on between lookup and press.
    KTRY_VERIFY_WITH_TIMEOUT(!switcher->listView->isMoving(), TestSupport::hangLimitMs);
    QCOMPARE(switcher->currentIndex(), 0);
    QVERIFY(switcher->listView->isInteractive());
    // Looks up an entry near the top of the scrolled view. It must not be 0, since entry 0 is
    // still current and selecting it again would prove nothing.
    const int shown = switcher->listView->indexAt(2, switcher->listView->contentY() + 45);
    QVERIFY(shown > 0);
    press(shown, 0);
    QVERIFY(!switcher->listView->isInteractive());
    QCOMPARE(switcher->currentIndex(), shown);
}

void tst_PlcSwitch::runFlags_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("applied");
    QTest::newRow("64") << 64 << false;
    QTest::newRow("65") << 65 << true;
    QTest::newRow("66") << 66 << false;
}

void tst_PlcSwitch::runFlags()
{
    QFETCH(int, count);
    QFETCH(bool, applied);
    // A valid reply of 65 zeros stops the pairs first. Any entry running afterwards was therefore
    // set by the second list, and a rejected list leaves them all stopped.
    QList<uchar> off;
    for (int i = 0; i < 65; ++i)
        off << 0;
    switcher->refreshPLCRunStop(off);
    QList<uchar> flags;
    // Odd entries get 1, so entries 1 and 3 run and 2 doesn't. Only a list of exactly 65 flags is
    // applied; 64 and 66 are dropped whole, not cut or padded.
    for (int i = 0; i < count; ++i)
        flags << uchar(i % 2);
    switcher->refreshPLCRunStop(flags);
    QCOMPARE(runs(1), applied);
    QCOMPARE(runs(3), applied);
    QVERIFY(!runs(2));
}

void tst_PlcSwitch::modesFollowMonitor()
{
    O_OPLCSwitchButton* def = switcher->header->buttons->firstButton;
    O_OPLCSwitchButton* wrk = switcher->header->buttons->secondButton;
    QVERIFY(def->isChecked());
    QVERIFY(!wrk->isEnabled());
    QVERIFY(!O_OPLCSwitchTask::isWorkingMode());
    page->toolBar->setMonitorIsOpened(true);
    QVERIFY(wrk->isChecked() && wrk->isEnabled() && !def->isChecked());
    QVERIFY(O_OPLCSwitchTask::isWorkingMode());
    // Working mode without a driver: the pair changes on screen only.
    press(4, switcher->x1);
    QVERIFY(runs(4));
    // The press changed the pair but not the stored default, which is why entry 4 falls back to
    // stopped once the monitor closes.
    QCOMPARE(page->taskMenu->taskDefault.value(4), ushort(0));
    page->toolBar->setMonitorIsOpened(false);
    QVERIFY(def->isChecked() && !wrk->isChecked() && !wrk->isEnabled());
    QVERIFY(!O_OPLCSwitchTask::isWorkingMode());
    // Back in Default mode the pairs show the defaults at once.
    QVERIFY(!runs(4));
}

void tst_PlcSwitch::headerClicksSwitchModes()
{
    // A click on either header button flips both; Default mode shows the
    // defaults at once, and a monitor reply still sets the pairs in it.
    O_OPLCSwitchButton* def = switcher->header->buttons->firstButton;
    O_OPLCSwitchButton* wrk = switcher->header->buttons->secondButton;
    auto click = [this](QQuickItem* button) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    };
    // Entry 6 gets default 0 but controller flag 1, so its pair tells which of the two sources is
    // on show.
    page->taskMenu->taskDefault[6] = 0;
    page->toolBar->setMonitorIsOpened(true);
    QList<uchar> flags;
    for (int i = 0; i < 65; ++i)
        flags << uchar(i == 6 ? 1 : 0);
    switcher->refreshPLCRunStop(flags);
    QVERIFY(runs(6));

    click(def);
    QVERIFY(def->isChecked() && !wrk->isChecked());
    QVERIFY(!O_OPLCSwitchTask::isWorkingMode());
    QVERIFY(!runs(6));
    switcher->refreshPLCRunStop(flags);
    QVERIFY(runs(6));

    click(wrk);
    QVERIFY(wrk->isChecked() && !def->isChecked());
    QVERIFY(O_OPLCSwitchTask::isWorkingMode());
    // Going back to Working mode leaves the pair as the last reply set it.
    QVERIFY(runs(6));
    page->toolBar->setMonitorIsOpened(false);
    QVERIFY(def->isChecked() && !wrk->isEnabled());
    QVERIFY(!runs(6));
}

void tst_PlcSwitch::defaultsReachMenu()
{
    O_OTaskMenu* menu = page->taskMenu;
    QVERIFY(menu->taskDefault.size() >= 10);
    // Writing the element directly emits no signal, so the switcher has to be told to read the
    // menu again.
    menu->taskDefault[9] = 0;
    switcher->refreshDefaultFromMenu();
    QVERIFY(!runs(9));
    press(9, switcher->x1);
    QCOMPARE(menu->taskDefault.at(9), ushort(1));
    KTRY_VERIFY_WITH_TIMEOUT(page->plcDevice->fileChanged, TestSupport::hangLimitMs);
    // A menu change shows on the pairs a moment later.
    menu->taskDefault[9] = 0;
    emit menu->taskDefaultChanged();
    // Checked before the event loop runs again: the pair still shows the old value, because the
    // refresh isn't done inside the signal.
    QVERIFY(runs(9));
    KTRY_VERIFY_WITH_TIMEOUT(!runs(9), TestSupport::hangLimitMs);
}

void tst_PlcSwitch::workingModeReachesController()
{
    // Working mode with the document's driver: a press that changes a pair
    // writes the task's enable register (100 + task), one that changes
    // nothing sends nothing; a selection polls that task's running time.
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    O_OPLCDevice* doc = page->plcDevice;
    O_ODevicePLCPlus* driver = rig.driver;
    // The document belongs to the worker thread, so the driver is set there. The page takes it
    // over later in this thread, hence the wait for currentDriver.
    inWorker([doc, driver] { doc->setDevicePLCPlus(driver); });
    KTRY_COMPARE_WITH_TIMEOUT(page->currentDriver.data(), driver, TestSupport::hangLimitMs);
    page->toolBar->setMonitorIsOpened(true);
    auto enableWrites = [&rig](int task) {
        // The four leading bytes are device 1, function 6 (write single register) and the register
        // number; task 5 gives 01 06 00 69, as 105 is 0x69. The value isn't part of the match, so
        // run and stop writes both count.
        const QByteArray head = QByteArray::fromHex("010600") + char(100 + task);
        QList<QByteArray> writes;
        for (const PlcSim::Frame& frame : rig.sim.frames(PlcSim::Kind::Modbus))
            if (frame.bytes.startsWith(head))
                writes << frame.bytes;
        return writes;
    };
    // Byte 3 of a running time poll carries the task number; -1 means that no poll has been sent
    // yet.
    auto lastTimeTask = [&rig] {
        const QList<PlcSim::Frame> polls = rig.sim.frames(PlcSim::Kind::RunningTime);
        return polls.isEmpty() ? -1 : int(quint8(polls.last().bytes.at(3)));
    };

    // With all pairs stopped, the first press at x1 is a real change and has to produce a write.
    switcher->refreshPLCRunStop(QVector<uchar>(65, 0).toList());
    press(5, switcher->x1);
    KTRY_COMPARE_WITH_TIMEOUT(enableWrites(5).size(), 1, TestSupport::hangLimitMs);
    // Register 0x0069, value 0x0001, then the two CRC bytes.
    QCOMPARE(enableWrites(5).first(), QByteArray::fromHex("0106006900019816"));
    KTRY_COMPARE_WITH_TIMEOUT(rig.sim.holdingRegister(105), quint16(1), TestSupport::hangLimitMs);
    KTRY_COMPARE_WITH_TIMEOUT(lastTimeTask(), 5, TestSupport::hangLimitMs);
    press(5, switcher->x1);
    press(5, switcher->x1 + 1);
    // The repeated run press comes before the stop press, so once the register reads 0 both have
    // been handled. Two writes in total, run and stop, show that the repeat sent nothing.
    KTRY_COMPARE_WITH_TIMEOUT(rig.sim.holdingRegister(105), quint16(0), TestSupport::hangLimitMs);
    QCOMPARE(enableWrites(5).size(), 2);

    press(8, 0);
    KTRY_COMPARE_WITH_TIMEOUT(lastTimeTask(), 8, TestSupport::hangLimitMs);
    QVERIFY(enableWrites(8).isEmpty());

    // The rig is a local object and goes away with this function, so the document and the page
    // must let go of its driver first.
    page->toolBar->setMonitorIsOpened(false);
    inWorker([doc] { doc->setDevicePLCPlus(nullptr); });
    KTRY_VERIFY_WITH_TIMEOUT(!page->currentDriver, TestSupport::hangLimitMs);
}

void tst_PlcSwitch::marksColourEntries()
{
    switcher->setCurrentIndex(0);
    O_OTaskTableModel* table = page->tableAll->tables.value(12);
    O_OPLCSwitchListItem* item = switcher->entry(12);
    table->set_isError(true);
    QVERIFY(item->isError);
    QCOMPARE(item->item->background->color(), QColor(0xf0, 0x80, 0x80));
    // Both marks are set now, and the searched colour wins over the error colour. With both
    // cleared the entry turns white again.
    table->set_isSearched(true);
    QCOMPARE(item->item->background->color(), QColor(0xff, 0xd7, 0x00));
    table->set_isSearched(false);
    table->set_isError(false);
    QCOMPARE(item->item->background->color(), QColor(Qt::white));
}

void tst_PlcSwitch::numbering23ReusesEntries()
{
    // The document changes the numbering in its own thread; the switcher
    // follows the copy its thread's host holds.
    O_OPLCDevice* document = page->plcDevice;
    QVERIFY(document->thread() != QThread::currentThread());
    inWorker([document] { document->setTaskType(23); });
    KTRY_COMPARE_WITH_TIMEOUT(switcher->count(), 23, TestSupport::hangLimitMs);
    QCOMPARE(page->tableHost->taskType(), 23);
    KTRY_VERIFY_WITH_TIMEOUT(switcher->entry(22), TestSupport::hangLimitMs);
    QCOMPARE(switcher->entry(22)->item->text->text(), Tr::instance()->totalMenu);
    // With 23 entries the ones without a pair are 19, 21 and 22, and 20 keeps its pair. Entry 22
    // is the menu and has no table bound to it, unlike 21.
    for (int index : {19, 21, 22}) {
        QVERIFY2(!switcher->entry(index)->item->buttons->isVisible(), qPrintable(QString::number(index)));
        const bool before = runs(index);
        press(index, switcher->x1);
        QCOMPARE(runs(index), before);
    }
    QCOMPARE(page->tableAll->pageStack->currentIndex, int(O_OPLCTableAll::MenuPage));
    QVERIFY(!switcher->entry(22)->boundTable());
    QCOMPARE(switcher->entry(21)->boundTable(), page->tableAll->tables.value(21));
    QVERIFY(switcher->entry(20)->item->buttons->isVisible());
    // A 65-flag reply sets the 23 entries from the first flags.
    QList<uchar> flags;
    for (int i = 0; i < 65; ++i)
        flags << uchar(i == 17 ? 1 : 0);
    switcher->refreshPLCRunStop(flags);
    QVERIFY(runs(17));
    // Back to 67 entries, which the next case finds when it starts.
    inWorker([document] { document->setTaskType(67); });
    KTRY_COMPARE_WITH_TIMEOUT(switcher->count(), 67, TestSupport::hangLimitMs);
}

void tst_PlcSwitch::runFlagsPostedBeforeSwitcherIsSet()
{
    // The driver handles a monitor reply while the page's loader has not set
    // the switcher yet: the flags reach the switcher the page holds when the
    // post runs in this thread, not the one it held in the driver's.
    // Working mode, where the pairs show the controller's flags and not the
    // menu's defaults; the flags are set on the entries that exist, from
    // the first on.
    page->toolBar->setMonitorIsOpened(true);
    switcher->listView->positionViewAtIndex(0, QQuickItemView::Beginning);
    KTRY_VERIFY_WITH_TIMEOUT(switcher->entry(0) && switcher->entry(5), TestSupport::hangLimitMs);
    // Starts from all stopped, so that entry 5 can run only through the reply handled below.
    switcher->refreshPLCRunStop(QVector<uchar>(65, 0).toList());
    QVERIFY(!runs(5));
    // Created and deleted in the worker, so the driver's thread is the one that calls it.
    O_ODevicePLCPlus* driver = inWorker([] { return new O_ODevicePLCPlus; });
    // While the driver handles the reply the page holds no switcher. A pointer read at that time
    // would be null, and the flags would never reach entry 5.
    page->switchTask = nullptr;
    inWorker([driver] {
        QByteArray reply(136, '\0');
        // The run flags start at byte 69, after 4 + 65 others, so task 5 is byte 74. All other
        // flags stay 0, and entry 4 checks that nothing is shifted by one.
        reply[4 + 65 + 5] = 1; // task 5 runs
        driver->currentName = O_ODevice::PLCMonitorPointer;
        driver->eligibleData = reply;
        driver->dealWithDatas();
    });
    // Must come before processEvents(), which runs the queued post and with it the lookup of the
    // switcher.
    page->switchTask = switcher;
    // The driver's post is queued here already.
    QCoreApplication::processEvents();
    QVERIFY(runs(5));
    QVERIFY(!runs(4));
    page->toolBar->setMonitorIsOpened(false);
    inWorker([driver] { delete driver; });
}

QTEST_MAIN(tst_PlcSwitch)
#include "tst_plcswitch.moc"
