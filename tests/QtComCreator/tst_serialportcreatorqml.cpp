// "SP" called from the GUI thread with the creator in a worker thread, as in
// the program: calls arrive in order, queries reflect the calls posted before
// them and what the creator changed by itself, device fronts pass the device
// they wrap.

#include "KTry.h"
#include "O_OBlockingCall.h"
#include "O_ODeviceModbusPlus.h"
#include "O_ODeviceQml.h"
#include "O_OSerialPortCreator.h"
#include "O_OSerialPortCreatorQml.h"
#include "PtyPair.h"
#include "ThreadCall.h"

#include <QSerialPort>
#include <QThread>
#include <QTimer>
#include <QTest>

namespace {

// Collects the creator's texts in the GUI thread, where the application
// object receives them.
class MessageLog : public QObject
{
public:
    // The log is the connection's context object, so texts emitted in the worker are queued to the
    // log's own thread. They show up in texts only once that thread runs its event loop, and
    // anything emitted before construction is missed.
    explicit MessageLog(O_OSerialPortCreator* creator)
    {
        connect(creator, &O_OComCreatorBase::message, this, [this](const QString& text) { texts << text; });
    }
    QStringList texts;
};

// Judges every line it is bound to as "not my device", a while later.
class RefusingProbe : public O_ODevice
{
public:
    RefusingProbe()
    {
        // The probe is also the context of the timer, so after moveToThread() the verdict is given
        // in the worker. The 300 ms leave a test time to see the port still held by the search.
        connect(this, &O_ODevice::connected, this, [this](bool isConnected) {
            if (isConnected)
                QTimer::singleShot(300, this, [this] { emit isOnlineChanged(); });
        });
    }
};

} // namespace

// Tests drive the creator through the face from the GUI thread and look at its internals only
// through inWorker(), because those belong to the worker thread.
class tst_SerialPortCreatorQml : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void postedCallsRunInOrder();
    void nullDevicesPostNothing_data();
    void nullDevicesPostNothing();
    void frontsPassTheirDevice();
    void twoArgumentHandOverUsesOneTime();
    void queriesOfUnknownPort();
    void queriesFollowTheCreatorsOwnChanges();
    void lateFaceLearnsExistingPorts();

private:
    // Runs fn in the creator's thread and waits for it.
    template<typename Fn>
    auto inWorker(Fn fn)
    {
        return TestSupport::inThreadOf(creator, std::move(fn));
    }

    QThread worker;
    O_OSerialPortCreator* creator = nullptr;
    O_OSerialPortCreatorQml* face = nullptr;
    // What the port lister reports. It is empty at the start of each test; tests that need a port
    // to open enter a pseudo-terminal's path.
    QList<O_OSerialPortCreator::PortEntry> ports;
};

// The creator is configured and moved before the worker starts. The lister goes in ahead of
// creator->init(), and the blocking call ensures both are done before the face is built on the
// creator.
void tst_SerialPortCreatorQml::init()
{
    ports.clear();
    creator = new O_OSerialPortCreator;
    creator->setScanInterval(40);
    creator->moveToThread(&worker);
    worker.start();
    O_OBlockingCall::run(creator, [this] {
        creator->setPortLister([this] { return ports; });
        creator->init();
    });
    face = new O_OSerialPortCreatorQml(creator);
}

void tst_SerialPortCreatorQml::cleanup()
{
    // The face goes first because it works on the creator. The creator is then deleted in its own
    // thread, which needs the worker's event loop still running, so quit() comes last. wait() lets
    // the next init() start the same QThread again.
    delete face;
    O_OBlockingCall::run(creator, [this] { delete creator; });
    worker.quit();
    worker.wait();
}

void tst_SerialPortCreatorQml::postedCallsRunInOrder()
{
    PtyPair pair;
    ports = {{pair.pathA(), QStringLiteral("pseudo-terminal")}};
    auto* device = new O_ODeviceModbusPlus;
    device->moveToThread(&worker);
    O_ODeviceQml front(device, nullptr);
    MessageLog log(creator);

    // As the device-centre page does: settings, then the device for the port.
    face->setSerialPort(pair.pathA(), "9600", "8", "N", "1");
    face->clearDevice(&front);
    face->addDevice(pair.pathA(), &front);
    // The calls above name no flag, and the port ends up under "Qml". No waiting is needed, since
    // the query reflects the calls posted before it.
    QCOMPARE(face->getSerialPortFlag(pair.pathA()), QString("Qml"));
    QVERIFY(face->compareSerialPortFlag(pair.pathA(), "Qml"));

    // The device is bound when it shares the comAdminPlus of the port's own data. The lambda only
    // returns the result, so the check itself is made in the test's thread.
    const bool bound = inWorker([&] {
        O_OSerialPortCreator::O_OSerialPortData* data = creator->serialPortDatas.value(creator->getSerialPort(pair.pathA()));
        return device->comAdminPlus == data->comAdminPlus && creator->getSerialPort(pair.pathA())->isOpen();
    });
    QVERIFY(bound);
    KTRY_VERIFY(log.texts.contains("Successfully opened the serial port:" + pair.pathA() + " 9600 8 N 1"));
    // Queued texts arrive in the order they were emitted, so once the success text is here, a
    // complaint emitted before it would be in the log too.
    QVERIFY(!log.texts.join('\n').contains("please set the serial port first"));

    face->zombieDevice(&front);
    QVERIFY(inWorker([&] { return creator->serialPortFlagDatas.value("Qml")->devices.isEmpty(); }));
}

// The number picks the case in the switch of nullDevicesPostNothing(), so rows and cases must stay
// in step: 4 runs clearDevice(nullptr).
void tst_SerialPortCreatorQml::nullDevicesPostNothing_data()
{
    QTest::addColumn<int>("call");
    QTest::newRow("setSerialPortSearchDv") << 0;
    QTest::newRow("addDevice") << 1;
    QTest::newRow("setSerialPortSearchDvB") << 2;
    QTest::newRow("addDeviceB") << 3;
    QTest::newRow("clearDevice") << 4;
    QTest::newRow("zombieDevice") << 5;
}

void tst_SerialPortCreatorQml::nullDevicesPostNothing()
{
    QFETCH(int, call);
    // "F" has to exist for the calls that name it, and for the mode check below, which
    // dereferences its entry.
    face->setSerialPortB("F", "9600", "8", "N", "1");
    MessageLog log(creator);
    switch (call) {
    case 0: face->setSerialPortSearchDv("COM3", nullptr); break;
    case 1: face->addDevice("COM3", nullptr); break;
    case 2: face->setSerialPortSearchDvB("F", nullptr); break;
    case 3: face->addDeviceB("F", nullptr); break;
    case 4: face->clearDevice(nullptr); break;
    case 5: face->zombieDevice(nullptr); break;
    }
    // A query runs behind every call posted before it.
    QVERIFY(face->getSerialPortFlag("COM3").isEmpty());
    // The query has waited for the posted calls, so a text from them would already be queued.
    // Without this delivery the empty list would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(log.texts, QStringList());
    QCOMPARE(inWorker([&] { return creator->serialPortFlagDatas.value("F")->mode; }), 0);
    QCOMPARE(inWorker([&] { return creator->serialPortFlagDatas.contains("Qml"); }), false);
}

void tst_SerialPortCreatorQml::frontsPassTheirDevice()
{
    auto* device = new O_ODeviceModbusPlus;
    device->moveToThread(&worker);
    O_ODeviceQml front(device, nullptr);
    QObject notADevice;
    MessageLog log(creator);

    face->setSerialPortB("F", "9600", "8", "N", "1");
    face->addDeviceB("F", &front);
    face->setSerialPortSearchDvB("S", &front);
    // A plain QObject is neither a front nor a device: it is refused with the one text expected
    // below, and "F" keeps its single device.
    face->addDeviceB("F", &notADevice);
    QCOMPARE(inWorker([&] { return creator->serialPortFlagDatas.value("F")->devices.value(0); }),
             static_cast<O_ODevice*>(device));
    QCOMPARE(inWorker([&] { return creator->serialPortFlagDatas.value("F")->devices.size(); }), 1);
    QCOMPARE(inWorker([&] { return creator->serialPortFlagDatas.value("S")->searchDv.data(); }),
             static_cast<O_ODevice*>(device));
    KTRY_COMPARE(log.texts, QStringList{"FError:Failed to add device, The pointer passed in is not a device type!"});
}

void tst_SerialPortCreatorQml::twoArgumentHandOverUsesOneTime()
{
    PtyPair pair;
    ports = {{pair.pathA(), QStringLiteral("pseudo-terminal")}};
    face->setSerialPortB("F", "9600", "8", "N", "1");
    face->switchSerialPortFlag(pair.pathA(), "F");
    QCOMPARE(face->getSerialPortFlag(pair.pathA()), QString("F"));
    QCOMPARE(inWorker([&] { return creator->serialPortFlagDatas.value("F")->times; }), 1);
    face->switchSerialPortFlag(pair.pathA(), "F", 4);
    QCOMPARE(inWorker([&] { return creator->serialPortFlagDatas.value("F")->times; }), 4);
}

void tst_SerialPortCreatorQml::queriesOfUnknownPort()
{
    // An unknown port gives an empty flag, yet comparing it with "" is false. A known port without
    // a flag compares true, as queriesFollowTheCreatorsOwnChanges() shows.
    QVERIFY(face->getSerialPortFlag("COM42").isEmpty());
    QVERIFY(!face->compareSerialPortFlag("COM42", "Qml"));
    QVERIFY(!face->compareSerialPortFlag("COM42", ""));
}

// The queries answer from the face's copy once its own changes are done: the
// copy must follow what the creator changes by itself, here a search that
// gives the port up after its one pass.
void tst_SerialPortCreatorQml::queriesFollowTheCreatorsOwnChanges()
{
    PtyPair pair;
    ports = {{pair.pathA(), QStringLiteral("pseudo-terminal")}};
    auto* probe = new RefusingProbe;
    probe->moveToThread(&worker);
    face->addSerialPortSearchB("S", "9600", "8", "N", "1");
    face->setSerialPortSearchDvB("S", probe);
    face->switchSerialPortFlag(pair.pathA(), "S", 1);
    // The probe refuses no sooner than 300 ms after it is connected, so the port is still under
    // "S" here.
    QCOMPARE(face->getSerialPortFlag(pair.pathA()), QStringLiteral("S"));
    KTRY_COMPARE(face->getSerialPortFlag(pair.pathA()), QString());
    QVERIFY(face->compareSerialPortFlag(pair.pathA(), ""));
    QVERIFY(!face->compareSerialPortFlag(pair.pathA(), "S"));
    // The test deletes the probe itself, in the probe's thread and before cleanup() stops the
    // worker.
    O_OBlockingCall::run(probe, [probe] { delete probe; });
}

void tst_SerialPortCreatorQml::lateFaceLearnsExistingPorts()
{
    face->setSerialPortB("F", "9600", "8", "N", "1");
    face->switchSerialPortFlag("ttyKV7", "F", 1);
    QCOMPARE(face->getSerialPortFlag("ttyKV7"), QStringLiteral("F"));
    // The flag was set before this face existed, so no later change will tell it: it must take
    // over the creator's present state when built.
    O_OSerialPortCreatorQml late(creator);
    QCOMPARE(late.getSerialPortFlag("ttyKV7"), QStringLiteral("F"));
    QVERIFY(late.compareSerialPortFlag("ttyKV7", "F"));
    QVERIFY(!late.compareSerialPortFlag("ttyKV8", ""));
}

QTEST_MAIN(tst_SerialPortCreatorQml)
#include "tst_serialportcreatorqml.moc"
