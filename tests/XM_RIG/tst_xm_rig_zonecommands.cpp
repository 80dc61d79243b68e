// The rig's commands to many zones against zone simulators on loopback: the
// run command to the enabled zones, the download of a model to the selected
// channels (exactly the writable registers, read back, polling restarted),
// and the progress of a whole download summed over its zones, short when a
// zone stops answering.

#include "KTry.h"
#include "O_ODeviceCreator.h"
#include "RigZoneFixture.h"
#include "RigZoneSim.h"
#include "XM_RIG_ZoneCommands.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using RigTest::Zone;
using Request = XM_RIG_ZoneCommands::Request;
// Bound for the ordinary waits. Giving up an unanswered write and seeing a fresh poll take longer,
// so those two waits carry bounds of their own.
constexpr int waitMs = 5000;

// One simulator and one link per zone, under the same index in sims, links and devices. devices
// holds plain pointers into the Zone objects that links owns, so they are valid only while the rig
// lives; the unique_ptr keeps each Zone at its address while the vector grows. Members are
// destroyed in reverse order, so the links go before the simulators they talk to.
struct Rig {
    explicit Rig(int zones)
    {
        for (int z = 0; z < zones; ++z) {
            sims.emplace_back(new RigZoneSim);
            // After the first failure ok stays false and the && skips listen() on the later
            // simulators. A constructor cannot fail a test, so each test that builds a rig checks
            // ok first.
            ok = ok && sims.back()->listen();
            links.emplace_back(new Zone(sims.back()->port(), z));
            // Kept short because the silent-zone test has to sit through a write and its three
            // resends.
            links.back()->device.writeTimeout = 100;
            devices << &links.back()->device;
        }
    }
    // Brings the links up in turn and stops at the first that fails. Simulator state that a device
    // should find at its start has to be set before this call, as
    // downloadKeepsTheRunOfKeptChannels does.
    bool online()
    {
        for (auto& link : links) {
            if (!link->online())
                return false;
            link->quiet();
        }
        return true;
    }
    bool ok = true;
    std::vector<std::unique_ptr<RigZoneSim>> sims;
    std::vector<std::unique_ptr<Zone>> links;
    QList<XM_RIG_Device*> devices;
};

// A request with all 16 zones enabled and only the given channels of the given zones selected.
// Zones count from 0 and channels from 1, so selection[z][0] is not set here. request({0}, {1, 2})
// selects two channels of the first zone; an empty list selects nothing, yet every zone stays
// enabled.
Request request(const QList<int>& zones, const QList<int>& channels)
{
    Request r;
    for (int z = 0; z < 16; ++z) {
        r.zoneEnabled << 1;
        for (int c = 1; c <= 16; ++c)
            r.selection[z][c] = zones.contains(z) && channels.contains(c);
    }
    r.model = XM_RIG_ModelEditFile::defaultModel(0);
    r.model.globals = {65535, 150, 2000, 3000, 1, 0, 1};
    return r;
}

} // namespace

// Each test that sends builds its own Rig, so registers and write counts start afresh; the others
// feed the progress and search code by hand and need no simulator. A slot ending in _data fills
// the rows that the slot of the same name fetches.
class tst_XM_RIG_ZoneCommands : public QObject
{
    Q_OBJECT

private slots:
    void runCommandReachesTheEnabledZones();
    void downloadWritesTheWritableRegisters();
    void downloadToNoChannelWritesNothing();
    void progressOfAWholeDownload_data();
    void progressOfAWholeDownload();
    void silentZoneLeavesTheBarShortWithAMessage();
    void downloadKeepsTheRunOfKeptChannels();
    void runningChannelsTheDownloadWouldChange_data();
    void runningChannelsTheDownloadWouldChange();
    void summaryOfAWholeDownload();
    void unreachedZonesInOneClause_data();
    void unreachedZonesInOneClause();
    void endOfARunCommand_data();
    void endOfARunCommand();
};

void tst_XM_RIG_ZoneCommands::runCommandReachesTheEnabledZones()
{
    Rig rig(3);
    QVERIFY(rig.ok);
    QVERIFY(rig.online());
    // No channel is selected on purpose: the run command goes by zoneEnabled alone and puts the
    // value of running into zone register 0.
    Request r = request({}, {});
    r.running = 2;
    r.zoneEnabled[1] = 0;
    QSignalSpy writes1(rig.sims[1].get(), &RigZoneSim::writeReceived);
    XM_RIG_ZoneCommands::sendStart(rig.devices, r);
    KTRY_COMPARE_WITH_TIMEOUT(rig.sims[0]->zoneRegister(0), quint16(2), waitMs);
    KTRY_COMPARE_WITH_TIMEOUT(rig.sims[2]->zoneRegister(0), quint16(2), waitMs);
    // A write that must not come cannot be waited for. Zone 1 therefore completes a round trip
    // first, and only then does a count of 0 mean something.
    QVERIFY(rig.links[1]->roundTrip());
    QCOMPARE(writes1.count(), 0);
    QCOMPARE(rig.sims[0]->writeCount(), 1);
}

void tst_XM_RIG_ZoneCommands::downloadWritesTheWritableRegisters()
{
    Rig rig(2);
    QVERIFY(rig.ok);
    QVERIFY(rig.online());
    Request r = request({0}, {1, 2});
    // 0, 13 and 16 have no writer, 30 names no parameter.
    r.writeData = {{0, 5}, {4, 2500}, {9, 93784000}, {13, 7}, {14, 2}, {16, 9}, {30, 1}};
    QSignalSpy writes(rig.sims[0].get(), &RigZoneSim::writeReceived);
    QSignalSpy ratios(rig.devices[0], &XM_RIG_Device::countChanged);
    const QMap<int, int> counted = XM_RIG_ZoneCommands::sendParams(rig.devices, r);
    // Each selected channel counts ten writes: the three table entries with a writer (4, 9 and 14)
    // and seven more, so 2 * 10 = 20. The zone without a selected channel still gets an entry, of
    // 0. The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(counted, (QMap<int, int>{{0, 20}, {1, 0}}));
    // One signal comes per counted write, and each raises the ratio by 1/20: 0.05 first, 1.0 last.
    KTRY_COMPARE_WITH_TIMEOUT(ratios.count(), 20, waitMs);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(ratios.at(i).at(0).toDouble(), (i + 1) / 20.0);
    QCOMPARE(writes.count(), 20);
    for (int c : {1, 2}) {
        QCOMPARE(rig.sims[0]->value32(c, 4), 2500u);
        QCOMPARE(rig.sims[0]->value32(c, 9), 93784000u);
        // Entry 14 of the table lands in 16-bit value 0. The checks below cover the places of the
        // entries without a writer, which must still hold 0.
        QCOMPARE(rig.sims[0]->value16(c, 0), quint16(2));
        QCOMPARE(rig.sims[0]->value32(c, 0), 0u);
        QCOMPARE(rig.sims[0]->value32(c, 13), 0u);
        QCOMPARE(rig.sims[0]->value16(c, 2), quint16(0));
    }
    QCOMPARE(rig.sims[0]->value32(3, 4), 0u);
    const QList<quint16> globals{65535, 150, 2000, 3000, 1, 0, 1};
    // The globals do not fill one run of registers: the first goes to 3, the other six to 7
    // through 12.
    const QList<int> addresses{3, 7, 8, 9, 10, 11, 12};
    for (int g = 0; g < 7; ++g)
        QCOMPARE(rig.sims[0]->zoneRegister(addresses.at(g)), globals.at(g));
    // Nothing reached the other zone, and the written zone polls again.
    QCOMPARE(rig.sims[1]->writeCount(), 0);
    QSignalSpy received(rig.devices[0], &XM_RIG_Device::receive);
    // The simulator counts channels from 1 and the device from 0, so channel 5 here is valuesOf(4)
    // below. The download did not write this value, so the device can learn it only by reading the
    // zone again.
    rig.sims[0]->setValue32(5, 0, 4321);
    KTRY_VERIFY_WITH_TIMEOUT(rig.devices[0]->valuesOf(4).uint32Values.value(0) == 4321u, 40000);
}

void tst_XM_RIG_ZoneCommands::downloadToNoChannelWritesNothing()
{
    Rig rig(1);
    QVERIFY(rig.ok);
    QVERIFY(rig.online());
    Request r = request({0}, {});
    r.writeData = {{4, 2500}};
    const QMap<int, int> counted = XM_RIG_ZoneCommands::sendParams(rig.devices, r);
    // The default of -1 tells an entry of 0 from a missing one. The request still carries its
    // globals, so without a selected channel not even these are written.
    QCOMPARE(counted.value(0, -1), 0);
    QVERIFY(rig.links[0]->roundTrip());
    QCOMPARE(rig.sims[0]->writeCount(), 0);
}

void tst_XM_RIG_ZoneCommands::progressOfAWholeDownload_data()
{
    using Reports = QList<QPair<int, double>>;
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<double>("ratio");
    QTest::newRow("nothing answered") << Reports{} << 0.0;
    // Each ratio is weighted by the writes of its zone, 20 and 10 here: 0.5 * 20 + 1.0 * 10 gives
    // 20 of 30, not the 1.0 that came last.
    QTest::newRow("the zone that reports last does not decide")
            << Reports{{0, 0.5}, {1, 1.0}} << (10.0 + 10.0) / 30.0;
    // 0.75 * 20 = 15 takes the place of 0.5 * 20 = 10 instead of adding to it; with 0.2 * 10 = 2
    // that makes 17 of 30.
    QTest::newRow("a zone's later report replaces its earlier one")
            << Reports{{0, 0.5}, {0, 0.75}, {1, 0.2}} << (15.0 + 2.0) / 30.0;
    QTest::newRow("all answered") << Reports{{1, 1.0}, {0, 1.0}} << 1.0;
    QTest::newRow("a zone outside the download counts nothing") << Reports{{5, 1.0}} << 0.0;
}

void tst_XM_RIG_ZoneCommands::progressOfAWholeDownload()
{
    using Reports = QList<QPair<int, double>>;
    // The alias is needed here: written out, the comma inside QPair<int, double> would split the
    // macro's arguments.
    QFETCH(Reports, reports);
    QFETCH(double, ratio);
    XM_RIG_DownloadProgress progress;
    progress.start({{0, 20}, {1, 10}});
    for (const auto& report : reports)
        progress.report(report.first, report.second);
    QCOMPARE(progress.counted(), 30);
    QCOMPARE(progress.ratio(), ratio);
}

// One write of zone 2 is never answered: the link gives it up after its
// resends, the device names it, and the whole download stays short.
void tst_XM_RIG_ZoneCommands::silentZoneLeavesTheBarShortWithAMessage()
{
    Rig rig(2);
    QVERIFY(rig.ok);
    QVERIFY(rig.online());
    Request r = request({0, 1}, {1});
    r.writeData = {{4, 2500}, {5, 150}};
    rig.sims[1]->setWriteSilent(4);  // the write and its three resends
    QSignalSpy messages(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    XM_RIG_DownloadProgress progress;
    for (XM_RIG_Device* device : qAsConst(rig.devices)) {
        const int zone = device->area;
        // Connected before the download is sent, so that no report is missed. The zone is captured
        // by value because the signal comes long after this pass of the loop has ended.
        connect(device, &XM_RIG_Device::countChanged, this, [&progress, zone](double ratio) {
            progress.report(zone, ratio);
        });
    }
    progress.start(XM_RIG_ZoneCommands::sendParams(rig.devices, r));
    // Two table entries and seven more writes make 9 for the one channel of each zone, 18 for
    // both.
    QCOMPARE(progress.counted(), 18);
    KTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), 20000);
    // Messages name zones from 1, so index 1 appears as 2区.
    QCOMPARE(messages.first().first().toString(), QStringLiteral("2区参数下发未完成: 1 个写入未成功"));
    // Nine answers from the first zone and eight from the silent one: a single lost write holds
    // the ratio at 17/18.
    QCOMPARE(progress.answered(), 17);
    QVERIFY(progress.ratio() < 1.0);
}

// Channel 1 runs and is kept: its status and work mode stay, everything
// else of it is written; channel 2 takes the whole table.
void tst_XM_RIG_ZoneCommands::downloadKeepsTheRunOfKeptChannels()
{
    Rig rig(1);
    QVERIFY(rig.ok);
    for (int c : {1, 2}) {
        // Both channels start with 1 in status and work mode, and the table writes 0 to both. A
        // value still at 1 afterwards shows that its write was left out.
        rig.sims[0]->setStatus(c, 1);
        rig.sims[0]->setWorkMode(c, 1);
    }
    QVERIFY(rig.online());
    Request r = request({0}, {1, 2});
    r.writeData = {{4, 2500}, {14, 0}, {15, 0}};
    r.keepRunning = {{0, {1}}};
    QSignalSpy ratios(rig.devices[0], &XM_RIG_Device::countChanged);
    const QMap<int, int> counted = XM_RIG_ZoneCommands::sendParams(rig.devices, r);
    // Seven writes for each of the two channels, then one table entry for the kept channel (4
    // alone) and all three for the other: 14 + 1 + 3 = 18.
    QCOMPARE(counted.value(0), 2 * 7 + 1 + 3);
    KTRY_COMPARE_WITH_TIMEOUT(ratios.count(), counted.value(0), waitMs);
    QCOMPARE(rig.sims[0]->value32(1, 4), 2500u);
    QCOMPARE(rig.sims[0]->value32(2, 4), 2500u);
    QCOMPARE(rig.sims[0]->value16(1, 1), quint16(1));
    QCOMPARE(rig.sims[0]->value16(1, 0), quint16(1));
    QCOMPARE(rig.sims[0]->value16(2, 1), quint16(0));
    QCOMPARE(rig.sims[0]->value16(2, 0), quint16(0));
}

void tst_XM_RIG_ZoneCommands::runningChannelsTheDownloadWouldChange_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("writesRunState");
    QTest::addColumn<int>("found");
    // The download writes status 0 (停止) and work mode 0 (静态).
    QTest::newRow("running, would stop") << 1 << 0 << true << true << 1;
    QTest::newRow("paused, would stop") << 2 << 0 << true << true << 1;
    // Only states 1 and 2 count as running. Here the mode would go from 1 to 0 and in the next row
    // the status from 3 to 0, yet neither is found.
    QTest::newRow("stopped already") << 0 << 1 << true << true << 0;
    QTest::newRow("passed, not in a burn-in") << 3 << 0 << true << true << 0;
    // For this row the table writes status 1, which the channel already has, so the change of mode
    // from 1 to 0 is enough to count it.
    QTest::newRow("running, same status, mode would change") << 1 << 1 << true << true << 1;
    QTest::newRow("zone offline: its record says nothing") << 1 << 0 << false << true << 0;
    QTest::newRow("table without status and mode") << 1 << 1 << true << false << 0;
}

void tst_XM_RIG_ZoneCommands::runningChannelsTheDownloadWouldChange()
{
    QFETCH(int, status);
    QFETCH(int, mode);
    QFETCH(bool, online);
    QFETCH(bool, writesRunState);
    QFETCH(int, found);
    // Records of 16 zones with 16 channels each, both indexed from 0, so channel 5 of the request
    // is index 4. The test owns them and deletes them at its end.
    QList<QList<XM_RIG_Device::AllSender*>> records;
    for (int z = 0; z < 16; ++z) {
        QList<XM_RIG_Device::AllSender*> zone;
        for (int c = 0; c < 16; ++c)
            zone.append(XM_RIG_Device::newAllSender());
        records.append(zone);
    }
    // Zone 3's channel 5 in the case's state; a running channel that is
    // not selected never counts.
    records[2][4]->uint16Values[0] = ushort(mode);
    records[2][4]->uint16Values[1] = ushort(status);
    records[2][5]->uint16Values[1] = 1;
    QList<bool> zonesOnline;
    for (int z = 0; z < 16; ++z)
        zonesOnline << (z != 2 || online);
    Request r = request({2}, {5});
    r.writeData = {{4, 2500}};
    if (writesRunState) {
        // Entries 14 and 15 of the table are work mode and status, which the record keeps as
        // 16-bit values 0 and 1.
        r.writeData.insert(14, 0);
        r.writeData.insert(15, status == 1 && mode == 1 ? 1 : 0);
    }
    const XM_RIG_ZoneCommands::RunningChannels running = XM_RIG_ZoneCommands::runningChannels(r, zonesOnline, records);
    QCOMPARE(running.count, found);
    using Channels = QMap<int, QList<int>>;
    // Zones are keyed from 0 while the channels listed under them count from 1. When nothing is
    // found the map is empty; the zone does not appear with an empty list.
    const Channels expected = found ? Channels{{2, {5}}} : Channels();
    QCOMPARE(running.channels, expected);
    QCOMPARE(running.zoneNames(), found ? QStringLiteral("3区") : QString());
    for (const auto& zone : qAsConst(records))
        qDeleteAll(zone);
}

// Zone 1 answered in full, zone 2 left two writes, zone 4 had no link.
void tst_XM_RIG_ZoneCommands::summaryOfAWholeDownload()
{
    XM_RIG_DownloadProgress progress;
    progress.start({});
    // plan() takes the channels meant for each zone, the start() after it the writes actually
    // counted. A planned zone missing from those counts, like 3 here, is reported as having no
    // link, so the plan has to be given before that start().
    progress.plan({{0, 6}, {1, 6}, {3, 6}});
    progress.start({{0, 132}, {1, 132}});
    progress.finish(0, 0);
    QVERIFY(!progress.over());
    progress.finish(1, 2);
    QVERIFY(progress.over());
    // Six channels and not twelve: a zone with failed writes adds none of its channels to the
    // total.
    QCOMPARE(progress.summary(), QStringLiteral("参数下发结束: 已写入6个通道; 2区参数下发未完成: 2 个写入未成功; "
                                                "4区未连接,参数未下发"));
    // Nothing counted (no zone had a link) is over at once.
    progress.start({});
    progress.plan({{5, 1}});
    progress.start({});
    QVERIFY(progress.over());
    QCOMPARE(progress.summary(), QStringLiteral("参数下发结束: 已写入0个通道; 6区未连接,参数未下发"));
}

// The zones without a link are named in one clause, a run of three or more
// as a range.
void tst_XM_RIG_ZoneCommands::unreachedZonesInOneClause_data()
{
    QTest::addColumn<QList<int>>("zones");
    QTest::addColumn<QString>("names");
    QTest::newRow("two") << QList<int>{14, 15} << QStringLiteral("15区、16区");
    QTest::newRow("fifteen") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}
                             << QStringLiteral("2~16区");
    // Names are the index plus 1: 2, 3, 4 become 3~5区, while 6 and 7 are a run of only two and
    // stay single.
    QTest::newRow("runs and single ones") << QList<int>{0, 2, 3, 4, 6, 7, 9} << QStringLiteral("1区、3~5区、7区、8区、10区");
}

void tst_XM_RIG_ZoneCommands::unreachedZonesInOneClause()
{
    QFETCH(QList<int>, zones);
    QFETCH(QString, names);
    // Beside them one zone reached, past the last of them, that took its two channels.
    const int reached = zones.last() + 5;
    QMap<int, int> planned{{reached, 2}};
    for (int z : zones)
        planned.insert(z, 1);
    XM_RIG_DownloadProgress progress;
    progress.plan(planned);
    progress.start({{reached, 40}});
    progress.finish(reached, 0);
    QVERIFY(progress.over());
    QCOMPARE(progress.summary(), QStringLiteral("参数下发结束: 已写入2个通道; ") + names + QStringLiteral("未连接,参数未下发"));
}

// A run command's end: every reached zone answered (taken or not), the
// zones it could not reach named in one clause; a success only when every
// zone took it.
void tst_XM_RIG_ZoneCommands::endOfARunCommand_data()
{
    QTest::addColumn<QList<int>>("took");
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<QList<int>>("unreached");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("summary");
    QTest::newRow("every zone took it") << QList<int>{0, 1, 2} << QList<int>{} << QList<int>{} << true
                                        << QStringLiteral("全部启动结束: 3个区均已接收");
    QTest::newRow("one zone reached, fifteen without a link")
        << QList<int>{0} << QList<int>{} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15} << false
        << QStringLiteral("全部启动结束: 16个区中1个区已接收; 2~16区未连接,未发送");
    QTest::newRow("no zone reachable") << QList<int>{} << QList<int>{} << QList<int>{0, 1, 2, 3} << false
                                       << QStringLiteral("全部启动结束: 4个区中0个区已接收; 1~4区未连接,未发送");
    // The refused zones are given as 4, 0 and named as 1区、5区, so the summary sorts them. The total
    // of four is one taken, two refused and one unreached.
    QTest::newRow("refused or given up") << QList<int>{1} << QList<int>{4, 0} << QList<int>{7} << false
                                         << QStringLiteral("全部启动结束: 4个区中1个区已接收; 1区、5区未接收; 8区未连接,未发送");
}

void tst_XM_RIG_ZoneCommands::endOfARunCommand()
{
    QFETCH(QList<int>, took);
    QFETCH(QList<int>, refused);
    QFETCH(QList<int>, unreached);
    QFETCH(bool, complete);
    QFETCH(QString, summary);
    XM_RIG_RunCommandProgress command;
    command.start(XM_RIG_ZoneCommands::commandName(1), took + refused, unreached);
    // Only the zones that were asked are awaited. With none asked the command is over at once,
    // though it is not complete.
    QCOMPARE(command.over(), took.isEmpty() && refused.isEmpty());
    for (int zone : took)
        QVERIFY(command.answer(zone, true));
    for (int zone : refused)
        QVERIFY(command.answer(zone, false));
    // A zone that was not asked, or answers twice, changes nothing.
    QVERIFY(!command.answer(12, true));
    QVERIFY(command.over());
    QCOMPARE(command.complete(), complete);
    QCOMPARE(command.summary(), summary);
    command.end();
    QVERIFY(!command.running());
    // After end() even a zone that had been asked is turned away; zone 0 is used when no zone took
    // the command.
    QVERIFY(!command.answer(took.value(0, 0), true));
}

// This main creates an application object, which the sockets of the loopback tests need for their
// events.
QTEST_MAIN(tst_XM_RIG_ZoneCommands)
#include "tst_xm_rig_zonecommands.moc"
