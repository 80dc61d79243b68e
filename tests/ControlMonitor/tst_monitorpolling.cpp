/*
 * Checks how the data object turns the kinds shown on the monitor pages into read requests. One
 * group of tests calls switchSender() and inspects the returned records directly; the other
 * changes pages through qmlSwitchSender() or awakeAllMonitor() and looks at what the attached
 * handler then holds. Records reach the handler by a posted call, so the second group needs the
 * event loop to run before it compares. The page list, the analog quantities and the link are
 * shared through the rig, and cleanup() puts them back after each data row.
 */
#include <QTest>
#include <QSignalSpy>
#include <QVersionNumber>

#include "KTry.h"
#include "LegacyMonitorRig.h"

#include <memory>

namespace {

using Kind = O_OComAdminBase::NameType;

// The attached value of a request read in two parts; -1 for none.
int partOf(const Sender* sender)
{
    // The pointer is null when a read carries no part number, so -1 keeps that case apart from
    // part 0.
    return sender->variant ? sender->variant->toInt() : -1;
}

} // namespace

// The monitor pages' polling on the data object: the read requests of each
// kind, byte for byte, and the rebuilding of the current handler's polling.
class tst_MonitorPolling : public QObject
{
    Q_OBJECT
    LegacyMonitorRig rig;

private slots:
    void initTestCase();
    void cleanup();
    void readsOfEachKind_data();
    void readsOfEachKind();
    void analogReadsFollowTheQuantities_data();
    void analogReadsFollowTheQuantities();
    void pageSwitchRebuildsThePolling();
    void pagesSharingAKindPollItOnce();
    void unknownPageStillRebuilds();
    void stopAllSleepsEverythingAndKeepsThePages();
    void noLinkChangesNothing();
};

void tst_MonitorPolling::initTestCase()
{
    QVERIFY(rig.start());
}

// Tests that never attach a link come through here too, hence the check before detaching. The page
// list returns to the single entry that later tests expect as GetSwitchOutput, and both analog
// inputs return to 1, a current.
void tst_MonitorPolling::cleanup()
{
    if (rig.link)
        rig.detachLink();
    rig.admin->pageMonitorType = {1};
    rig.admin->resendAnalog = false;
    rig.admin->analogInputUnit0 = 1;
    rig.admin->analogInputUnit1 = 1;
}

void tst_MonitorPolling::readsOfEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QList<int>>("parts");

    QTest::newRow("switch outputs") << int(Kind::GetSwitchOutput) << "3.2"
                                    << QStringList{"0103 0000 0001", "0103 0010 0001"} << QList<int>{0, 1};
    QTest::newRow("switch inputs") << int(Kind::GetSwitchInput) << "3.2"
                                   << QStringList{"0103 0001 0001", "0103 0011 0001"} << QList<int>{0, 1};
    QTest::newRow("task flags") << int(Kind::GetTaskControl) << "3.2" << QStringList{"0103 0064 0015"}
                                << QList<int>{-1};
    // A T timer takes four registers: 0x34 = 52 registers from 200 cover timers 0 to 12, and 0x30
    // = 48 from 252 cover timers 13 to 24. No part number is attached, unlike the other split
    // reads.
    QTest::newRow("T timers in two") << int(Kind::GetTimerTRegister) << "3.2"
                                     << QStringList{"0103 00C8 0034", "0103 00FC 0030"} << QList<int>{-1, -1};
    QTest::newRow("Aval") << int(Kind::GetAvalRegister) << "3.2" << QStringList{"0103 012C 0032"} << QList<int>{-1};
    QTest::newRow("Cval 16-bit up to 4.4") << int(Kind::GetCvalRegister) << "4.4" << QStringList{"0103 015E 0032"}
                                           << QList<int>{-1};
    // From 4.5 on the values are read from 0x0258 = 600 instead of 350, two registers each, so the
    // 50 rows need two reads of 50 registers, numbered 0 and 1.
    QTest::newRow("Cval 32-bit from 4.5") << int(Kind::GetCvalRegister) << "4.5"
                                          << QStringList{"0103 0258 0032", "0103 028A 0032"} << QList<int>{0, 1};
    QTest::newRow("Sval") << int(Kind::GetSvalRegister) << "3.2" << QStringList{"0103 0190 0019"} << QList<int>{-1};
    QTest::newRow("Lval") << int(Kind::GetLvalRegister) << "3.2" << QStringList{"0103 01A9 0032"} << QList<int>{-1};
    QTest::newRow("auxiliary coils") << int(Kind::GetAuxiliaryCoilRegister) << "3.2"
                                     << QStringList{"0103 01E0 0032"} << QList<int>{-1};
    // 0x28 = 40 registers for the mapping table's 20 rows, two per row.
    QTest::newRow("mapping") << int(Kind::GetMappingRegister) << "3.2" << QStringList{"0103 0096 0028"}
                             << QList<int>{-1};
    QTest::newRow("counters") << int(Kind::GetCounterRegister) << "3.2"
                              << QStringList{"0103 2710 0032", "0103 2742 0032"} << QList<int>{0, 1};
    QTest::newRow("M timers") << int(Kind::GetTimerMRegister) << "3.2"
                              << QStringList{"0103 2774 0032", "0103 27A6 0032"} << QList<int>{0, 1};
    QTest::newRow("analog outputs") << int(Kind::GetAnalogOutput) << "3.2" << QStringList{"0103 0004 0002"}
                                    << QList<int>{-1};
    // Kinds without a read request must give an empty list, not a malformed frame.
    QTest::newRow("a write kind polls nothing") << int(Kind::SetSwitchOutput) << "3.2" << QStringList{}
                                                << QList<int>{};
    QTest::newRow("kind 16 polls nothing") << 16 << "3.2" << QStringList{} << QList<int>{};
    QTest::newRow("beyond 27 polls nothing") << 28 << "3.2" << QStringList{} << QList<int>{};
}

void tst_MonitorPolling::readsOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, firmware);
    QFETCH(QStringList, frames);
    QFETCH(QList<int>, parts);

    // The link's firmware version has to be in place before switchSender(), because it decides the
    // Cval addresses.
    rig.attachLink(QVersionNumber::fromString(firmware));
    // The caller owns the returned records, so their texts and part numbers are copied out before
    // qDeleteAll().
    const QList<Sender*> senders = rig.admin->switchSender(kind);
    QStringList texts;
    QList<int> attached;
    for (const Sender* sender : senders) {
        QCOMPARE(sender->name, kind);
        QCOMPARE(sender->isHex, 1);
        QCOMPARE(sender->isReceiveHex, 1);
        QCOMPARE(sender->checkType, 1);
        texts << sender->data;
        attached << partOf(sender);
    }
    qDeleteAll(senders);
    QCOMPARE(texts, frames);
    QCOMPARE(attached, parts);
}

void tst_MonitorPolling::analogReadsFollowTheQuantities_data()
{
    QTest::addColumn<int>("unit0");
    QTest::addColumn<int>("unit1");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QList<int>>("parts");

    // Unit 1 is a current and 0 a voltage. The currents of the two inputs lie in registers 2 and
    // 3, their voltages in 8 and 9, so equal quantities are neighbours and fit one read of two
    // registers.
    QTest::newRow("two currents in one read") << 1 << 1 << QStringList{"0103 0002 0002"} << QList<int>{-1};
    QTest::newRow("two voltages in one read") << 0 << 0 << QStringList{"0103 0008 0002"} << QList<int>{-1};
    // Input 0 as a current is register 2 and input 1 as a voltage is register 9. They are not
    // adjacent, so each gets its own read, and the part number tells which input a reply belongs
    // to.
    QTest::newRow("current and voltage") << 1 << 0 << QStringList{"0103 0002 0001", "0103 0009 0001"}
                                         << QList<int>{0, 1};
    QTest::newRow("voltage and current") << 0 << 1 << QStringList{"0103 0008 0001", "0103 0003 0001"}
                                         << QList<int>{0, 1};
}

void tst_MonitorPolling::analogReadsFollowTheQuantities()
{
    QFETCH(int, unit0);
    QFETCH(int, unit1);
    QFETCH(QStringList, frames);
    QFETCH(QList<int>, parts);

    rig.attachLink();
    // An analog read already held goes: the new quantities replace it.
    rig.link->loopSendersList.append(new Sender(Kind::GetAnalog, QStringLiteral("0103 0002 0002"), 1, 1, 1));
    rig.admin->resendAnalog = true;
    rig.admin->analogInputUnit0 = unit0;
    rig.admin->analogInputUnit1 = unit1;
    QSignalSpy units(rig.admin, &O_ODataAdmin::chartViewUnit);

    const QList<Sender*> senders = rig.admin->switchSender(Kind::GetAnalog);
    QStringList texts;
    QList<int> attached;
    for (const Sender* sender : senders) {
        texts << sender->data;
        attached << partOf(sender);
    }
    qDeleteAll(senders);
    QCOMPARE(texts, frames);
    QCOMPARE(attached, parts);
    // The stale read is gone from the handler, and switchSender() has not queued the new ones
    // itself: it only returns them.
    QCOMPARE(rig.held(Kind::GetAnalog), QStringList());
    // The chart is told both quantities in one signal, in input order.
    QCOMPARE(units.count(), 1);
    QCOMPARE(units.first(), (QVariantList{unit0, unit1}));
}

void tst_MonitorPolling::pageSwitchRebuildsThePolling()
{
    rig.attachLink();
    rig.admin->qmlSwitchSender(0, Kind::GetAvalRegister);
    QCOMPARE(rig.admin->pageMonitorType, QList<int>{Kind::GetAvalRegister});
    // The records reach the handler by a posted call.
    KTRY_COMPARE(rig.held(), QStringList{"0103 012C 0032"});

    rig.admin->qmlSwitchSender(0, Kind::GetSvalRegister);
    KTRY_COMPARE(rig.held(Kind::GetSvalRegister), QStringList{"0103 0190 0019"});
    // The Aval read no longer repeats: it sleeps or has gone.
    QVERIFY(!rig.link->loopSendersList.isEmpty() || !rig.link->sendersList.isEmpty());
    for (const Sender* sender : qAsConst(rig.link->loopSendersList))
        QCOMPARE(sender->name, int(Kind::GetSvalRegister));
}

void tst_MonitorPolling::pagesSharingAKindPollItOnce()
{
    rig.attachLink();
    // Two pages show the same kind, which by itself needs two reads; polling per page would give
    // four.
    rig.admin->pageMonitorType = {Kind::GetCounterRegister, Kind::GetCounterRegister};
    rig.admin->awakeAllMonitor();
    KTRY_COMPARE(rig.held().size(), 2);
    // The wait above ends as soon as two records are present. Another turn of the event loop lets
    // a late duplicate arrive, which the exact comparison would then catch.
    QCoreApplication::processEvents();
    QCOMPARE(rig.held(), (QStringList{"0103 2710 0032", "0103 2742 0032"}));
}

void tst_MonitorPolling::unknownPageStillRebuilds()
{
    rig.attachLink();
    // The list has one page, so index 5 lies beyond it. The requested Cval kind is dropped, yet
    // the polling is still rebuilt from the unchanged list, which starts the switch output reads.
    rig.admin->qmlSwitchSender(5, Kind::GetCvalRegister);
    QCOMPARE(rig.admin->pageMonitorType, QList<int>{Kind::GetSwitchOutput});
    KTRY_COMPARE(rig.held(), (QStringList{"0103 0000 0001", "0103 0010 0001"}));
    rig.admin->qmlSwitchSender(-1, Kind::GetCvalRegister);
    QCOMPARE(rig.admin->pageMonitorType, QList<int>{Kind::GetSwitchOutput});
}

void tst_MonitorPolling::stopAllSleepsEverythingAndKeepsThePages()
{
    rig.attachLink();
    rig.link->loopSendersList.append(new Sender(Kind::GetAvalRegister, QStringLiteral("0103 012C 0032"), 1, 1, 1));
    // Kind -1 moves the repeating read to the sleeping list instead of deleting it, and is not
    // stored as the page's kind.
    rig.admin->qmlSwitchSender(0, -1);
    QCOMPARE(rig.admin->pageMonitorType, QList<int>{Kind::GetSwitchOutput});
    QVERIFY(rig.link->loopSendersList.isEmpty());
    QCOMPARE(rig.link->sleepSendersList.size(), 1);
    // Gives a posted rebuild the chance to show itself; the sleeping read must remain the only one
    // held.
    QCoreApplication::processEvents();
    QCOMPARE(rig.held(), QStringList{"0103 012C 0032"});
}

void tst_MonitorPolling::noLinkChangesNothing()
{
    QSignalSpy units(rig.admin, &O_ODataAdmin::chartViewUnit);
    // With no link attached the page request is not even recorded, so the list keeps its old kind.
    rig.admin->qmlSwitchSender(0, Kind::GetAvalRegister);
    rig.admin->awakeAllMonitor();
    QCOMPARE(rig.admin->pageMonitorType, QList<int>{Kind::GetSwitchOutput});
    // The chart still learns the quantities.
    qDeleteAll(rig.admin->switchSender(Kind::GetAnalog));
    QCOMPARE(units.count(), 1);
}

QTEST_MAIN(tst_MonitorPolling)
#include "tst_monitorpolling.moc"
