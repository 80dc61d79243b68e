// The burn-in rig through its --app row with libmodbus, an independent Modbus
// TCP server, as zone 1's controller (the other zones stay offline): the zone
// comes online on the rig's polls, its values reach the overview, the zone
// page and the voltage, a table edit, the run commands and a download land in
// exactly the registers the rig's frames name, and the bar reaches 1. While
// the history thread or the window is busy, the zone's answers at loopback
// pace leave no backlog of calls behind, and the newest values still arrive.

#include "../XM_RIG/RigTestSupport.h"
#include "EventWait.h"
#include "KTry.h"
#include "ModbusRig.h"
#include "RigRootStart.h"
#include "TempDocuments.h"

#include "O_OButtonTextImage.h"
#include "O_OGroupBox.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "XM_RIG_CenterTextImage.h"
#include "XM_RIG_ModelEditDeviceTable.h"
#include "XM_RIG_Table.h"
#include "XM_RIG_TableGlobal.h"
#include "XM_RIG_TableInfo.h"

#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtCore/private/qthread_p.h>
#include <QtQuickTemplates2/private/qquickprogressbar_p.h>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int waitMs = 15000;
// Every channel's block, 256 registers from 256 × n, the last ending at 80 + 10.
constexpr int zoneRegisters = 16 * 256 + 90;
// Registers the rig never writes unless told: a write shows as a change.
constexpr quint16 untouched = 0xEEEE;
constexpr int voltageRegister = 2;
constexpr int runRegister = 0;
const QList<int> globalRegisters{3, 7, 8, 9, 10, 11, 12};

int block(int channelNumber) { return 256 * channelNumber; }
// A channel parameter's registers: positions 0-13 two each from the block's
// start (high word first), 14-23 one each from 80.
QList<int> parameterRegisters(int channelNumber, int index)
{
    if (index < 14)
        return {block(channelNumber) + 2 * index, block(channelNumber) + 2 * index + 1};
    return {block(channelNumber) + 80 + index - 14};
}

void click(QObject* background)
{
    emit qobject_cast<QQuickAbstractButton*>(background)->clicked();
}

// Calls and events posted to a thread and not yet handled.
int postedTo(QThread* thread)
{
    QThreadData* data = QThreadData::get2(thread);
    QMutexLocker locker(&data->postEventList.mutex);
    return data->postEventList.size() - data->postEventList.startOffset;
}

} // namespace

class tst_RigRootLibmodbus : public QObject
{
    Q_OBJECT
    TempDocuments home;
    std::unique_ptr<RigTest::WorkingFolder> folder;
    std::unique_ptr<LibmodbusSlave> zone1;
    QQuickWindow* window = nullptr;
    XM_RIG_AgingEquipment* rig = nullptr;

    quint16 reg(int address)
    {
        auto guard = zone1->lock();
        return zone1->map->tab_registers[address];
    }
    void setReg(int address, quint16 value)
    {
        auto guard = zone1->lock();
        zone1->map->tab_registers[address] = value;
    }
    QList<int> changedRegisters()
    {
        QList<int> changed;
        auto guard = zone1->lock();
        for (int a = 0; a < zoneRegisters; ++a) {
            if (zone1->map->tab_registers[a] != untouched)
                changed << a;
        }
        return changed;
    }
    // Fills the map with the untouched mark, but for what the polls show.
    void markUntouched()
    {
        auto guard = zone1->lock();
        for (int a = 0; a < zoneRegisters; ++a)
            zone1->map->tab_registers[a] = untouched;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void zoneOnlineWithItsValues();
    void tableEditWritesTheChannelRegister();
    void runCommandsWriteTheRunRegister();
    void downloadWritesExactlyTheModelRegisters();
    void busyThreadLeavesNoBacklog_data();
    void busyThreadLeavesNoBacklog();
};

void tst_RigRootLibmodbus::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    folder.reset(new RigTest::WorkingFolder);
    QVERIFY(folder->isValid());
    // A download writes the zone's globals once per channel, each after
    // this rest: the same frames at a test's pace.
    XM_RIG_Device::zoneWriteDelayMs = 1;
    zone1 = std::make_unique<LibmodbusSlave>(zoneRegisters);
    // At a LAN controller's pace: the rig polls back to back and records
    // every answer, and at loopback speed its history falls behind.
    zone1->replyDelayUs = 2000;
    QVERIFY(zone1->startTcp());
    setReg(voltageRegister, 2216);
    for (int c = 1; c <= 16; ++c)
        setReg(block(c) + 81, c <= 4 ? 1 : 5);  // status: running, then no product
    setReg(block(1) + 9, 1234);                 // channel 1's static alarm value, low word

    QList<quint16> ports{zone1->port()};
    for (int z = 1; z < 16; ++z)
        ports << RigRoot::closedPort();
    window = RigRoot::start(ports);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    rig = window->contentItem()->findChild<XM_RIG_AgingEquipment*>();
    QVERIFY(rig);
}

void tst_RigRootLibmodbus::cleanupTestCase()
{
    delete window;
    O_OThread::quitAll();
    zone1.reset();
}

void tst_RigRootLibmodbus::zoneOnlineWithItsValues()
{
    WAIT_VERIFY_WITHIN(rig->zoneBoxes.at(0)->isEnabled(), waitMs);
    WAIT_COMPARE_WITHIN(rig->zoneImages.at(0).at(0)->currentStatus, 1, waitMs);
    // Each channel's block is its own read: the fifth may be recorded a
    // refresh after the first.
    KTRY_COMPARE_WITH_TIMEOUT(rig->zoneImages.at(0).at(4)->currentStatus, 5, waitMs);
    QVERIFY(zone1->served > 0);
    WAIT_COMPARE_WITHIN(rig->tableInfo->channel, 16, waitMs);
    WAIT_COMPARE_WITHIN(rig->tableInfo->online, 4, waitMs);
    for (int z = 1; z < 16; ++z)
        QVERIFY(!rig->zoneBoxes.at(z)->isEnabled());

    rig->selectZone(1);
    WAIT_COMPARE_WITHIN(rig->voltageLabel->text(), QStringLiteral("电压:22.2V"), waitMs);
    std::unique_ptr<XM_RIG_Device::AllSender> shown(rig->tables.at(0)->getData());
    QCOMPARE(shown->uint32Values.at(4), 1234u);
}

void tst_RigRootLibmodbus::tableEditWritesTheChannelRegister()
{
    rig->selectZone(1);
    emit rig->tables.at(6)->textEdit(XM_RIG_Table::DelayPower, 0x12345);
    const QList<int> at = parameterRegisters(7, XM_RIG_Table::DelayPower);
    WAIT_COMPARE_WITHIN(reg(at.at(1)), quint16(0x2345), waitMs);
    QCOMPARE(reg(at.at(0)), quint16(0x1));
}

void tst_RigRootLibmodbus::runCommandsWriteTheRunRegister()
{
    for (int button : {6, 5, 4}) {  // 全部暂停, 全部启动, 全部停止
        const quint16 command = button == 6 ? 2 : button == 5 ? 1 : 0;
        setReg(runRegister, 9);
        click(rig->toolButtons.at(button)->background);
        WAIT_COMPARE_WITHIN(reg(runRegister), command, waitMs);
    }
}

void tst_RigRootLibmodbus::downloadWritesExactlyTheModelRegisters()
{
    XM_RIG_ModelEditDeviceTable* editor = rig->modelEditTable;
    QVERIFY(editor);
    emit editor->tableGlobal->textEdit(1, 150);
    // Channel 5 has no product: nothing runs that the download would stop.
    for (int z = 0; z < 16; ++z) {
        for (int c = 1; c <= 16; ++c)
            editor->selection[z][c] = z == 0 && c == 5;
    }
    markUntouched();
    auto bar = qobject_cast<QQuickProgressBar*>(editor->progressBar);
    QVERIFY(bar);
    click(editor->okButton->background);
    WAIT_COMPARE_WITHIN(bar->value(), 1.0, waitMs);
    QCOMPARE(rig->progress.counted(), 7 + 15);
    WAIT_COMPARE(editor->failureText->text(), QStringLiteral("参数下发结束: 已写入1个通道"));
    // "确认" filled the values from the chosen model.
    const XM_RIG_ModelEditDeviceTable::Request request = editor->request();

    // The seven globals, then the channel's parameters, each where its
    // index puts it; nothing anywhere else.
    for (int g = 0; g < globalRegisters.size(); ++g)
        QCOMPARE(reg(globalRegisters.at(g)), quint16(request.model.globals.at(g)));
    QList<int> expected = globalRegisters;
    int parameters = 0;
    for (auto value = request.writeData.cbegin(); value != request.writeData.cend(); ++value) {
        const QList<int> at = parameterRegisters(5, value.key());
        if (reg(at.last()) == untouched)
            continue;  // a parameter the controller takes no write for
        ++parameters;
        expected += at;
        const quint32 stored = at.size() == 2 ? (quint32(reg(at.at(0))) << 16) | reg(at.at(1)) : reg(at.at(0));
        const quint32 wanted = at.size() == 2 ? quint32(value.value()) : quint16(value.value());
        QCOMPARE(stored, wanted);
    }
    QCOMPARE(parameters, 15);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(changedRegisters(), expected);
}

void tst_RigRootLibmodbus::busyThreadLeavesNoBacklog_data()
{
    QTest::addColumn<bool>("historyBusy");
    QTest::addColumn<quint16>("mark");
    // Writing a day's report, or a long paint of the window.
    QTest::newRow("history thread") << true << quint16(4321);
    QTest::newRow("window") << false << quint16(5432);
}

void tst_RigRootLibmodbus::busyThreadLeavesNoBacklog()
{
    QFETCH(bool, historyBusy);
    QFETCH(quint16, mark);
    // One call per answer would leave 2,000, ten times the limit; what may
    // wait is one report per channel and kind and the voltage, four a
    // second (about 30 after 2,000 answers at a LAN controller's pace).
    constexpr int answers = 2000;
    constexpr int backlogLimit = 200;
    WAIT_VERIFY_WITHIN(rig->online.at(0), waitMs);
    setReg(block(1), 0);
    setReg(block(1) + 1, mark);  // channel 1's present current
    // Faster than a LAN controller, but not so fast that the zone and the
    // rig's link starve the other tests of a crowded machine.
    zone1->replyDelayUs = 200;

    QSemaphore held;
    QSemaphore release;
    if (historyBusy) {
        QMetaObject::invokeMethod(rig->history, [&] {
            held.release();
            release.acquire();
        }, Qt::QueuedConnection);
        held.acquire();
    }
    QThread* busy = historyBusy ? rig->history->thread() : thread();
    // Until the zone has answered `answers` times; the window stays busy
    // (no events handled) unless the history thread is the busy one.
    int last = zone1->served;
    const int target = last + answers;
    QElapsedTimer still;
    still.start();
    while (zone1->served < target && still.elapsed() < waitMs) {
        if (zone1->served != last) {
            last = zone1->served;
            still.restart();
        }
        if (historyBusy)
            QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    const int backlog = postedTo(busy);
    const int answered = zone1->served - (target - answers);
    release.release();
    zone1->replyDelayUs = 2000;
    QVERIFY2(answered >= answers, qPrintable(QStringLiteral("the zone stopped at %1 answers").arg(answered)));
    QVERIFY2(backlog < backlogLimit,
             qPrintable(QStringLiteral("%1 calls wait after %2 answers").arg(backlog).arg(answered)));

    // The newest values arrive all the same.
    if (!historyBusy) {
        WAIT_COMPARE_WITHIN(rig->records.at(0).at(0)->uint32Values.value(0), uint(mark), waitMs);
        return;
    }
    const QString today = XM_RIG_History::dayName(QDate::currentDate());
    auto recorded = [&] {
        RigTest::call(rig->history, [this] { rig->history->timeSave(); });
        XM_RIG_History::SaveList samples;
        XM_RIG_History::readSamples(XM_RIG_History::filePath(today, 0, 0), samples);
        return std::any_of(samples.cbegin(), samples.cend(), [mark](const XM_RIG_History::SaveData& sample) {
            return sample.flag == 0 && sample.value == mark;
        });
    };
    WAIT_VERIFY_WITHIN(recorded(), waitMs);
}

QTEST_MAIN(tst_RigRootLibmodbus)
#include "tst_rigrootlibmodbus.moc"
