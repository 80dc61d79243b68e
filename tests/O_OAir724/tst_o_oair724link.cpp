#include "Air724Sim.h"
#include "EventWait.h"
#include "Kv.h"
#include "MosquittoBroker.h"
#include "O_OAir724.h"
#include "O_OAir724Device.h"
#include "O_OAir724ToolBar.h"
#include "O_OBlockingCall.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceAir724.h"
#include "O_OKvMqttClient2.h"
#include "O_OMqttCloud.h"
#include "O_OSerialPortCreator.h"
#include "O_OThread.h"
#include "PortListerReset.h"
#include "PtyPair.h"
#include "QmlWarnings.h"
#include "QtMyFile.h"
#include "TempDocuments.h"
#include "ThreadCall.h"
#include "ThreadFlush.h"
#include "WaitLimit.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QMutex>
#include <QStandardPaths>

namespace {

using TestSupport::inThreadOf;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString imeiA = QStringLiteral("861234567890123");
const QString imeiB = QStringLiteral("869876543210987");

enum class Fault { Echo, SilentOnce, SilentFromByte, Split, CutShort, Garbage, JsonArray, NoImei };

} // namespace

Q_DECLARE_METATYPE(Fault)

// The back end end to end on worker thread 0: the controller searches the
// ports, finds the simulated module on a pty pair or reaches it through the
// broker, builds with the real g++ and downloads; the module deciphers and
// checks what it gets. Every fault it can put on the link ends in a message
// with nothing left pending.
class tst_O_OAir724Link : public QObject
{
    Q_OBJECT
    // The build keeps "chinese.h" in the user data folder.
    TempDocuments home;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void searchProbesTenPorts();
    void echoingModuleIsFound();
    void serialDownload();
    void serialFaults_data();
    void serialFaults();
    void resetMidDownload();
    void cloudPointAndDownload();
    void cloudFaults_data();
    void cloudFaults();
    void lostPortTakesTheDriverOffline();
    void replugUnderTheSameNameIsANewLink();
    void fixedPort_data();
    void fixedPort();

private:
    O_ODeviceAir724* current() { return inThreadOf(device, [this] { return device->deviceAir724; }); }
    // What a case finds where the cases before it leave it, made here when
    // it runs alone: the module behind the pty pair; the driver the search
    // found on it; the driver pointed at a module on the broker.
    bool serialModule();
    bool serialDriver();
    bool cloudDriver();
    // The waits for the module's answers: long enough for a busy machine,
    // where the simulated module's Lua and openssl runs take seconds; no
    // answered case waits them out.
    void shortenTimes(O_ODeviceAir724* driver, int queryMs = answeredQueryMs, int downloadMs = answeredDownloadMs);
    // A fault answered by a time-out waits out a shorter one; the query
    // keeps its wait when the fault strikes only the download. (A module
    // that resets keeps the long waits: it is back on the broker by then.)
    void shortenForSilence(O_ODeviceAir724* driver, Fault fault);
    QStringList messagesSince(int from) const;
    // Runs what worker thread 0 and the cloud client's thread hold, in
    // turn, so that a step one of them passes to the other has run too.
    static void settleLinks(O_OKvMqttClient2* client);
    bool downloadOnce(const QString& script, QString* fail);
    bool waitForLine(const QString& part, int from, int ms = lineWait);
    void applyFault(Air724Sim& sim, Fault fault);

    static constexpr int searchStep = 50;
    // The pause before a download goes out: kept, at a test's pace.
    static constexpr int downloadPause = 1;
    static constexpr int answeredQueryMs = 3000;
    static constexpr int answeredDownloadMs = 6000;
    // Waited out where the module sends nothing back at all.
    static constexpr int silentMs = 100;
    // A module that answers half or garbage still answers: the wait leaves
    // room for that reply to land inside it, so that it cannot be taken for
    // the start of the next one.
    static constexpr int wrongReplyMs = 250;
    // A module reset mid-transfer: the lost request is waited out while it
    // boots, and it is back on the broker only after that.
    static constexpr int cloudResetWaitMs = 250;
    static constexpr int cloudResetBootMs = 400;
    // Waits that end as soon as their condition holds; a loaded machine
    // needs their length only when the test would fail anyway.
    static constexpr int lineWait = 20000;
    static constexpr int searchWait = 30000;
    static constexpr int downloadWait = 30000;
    QTemporaryDir work;
    QString startFolder;
    O_OAir724Device* device = nullptr;
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<Air724Sim> module;
    std::unique_ptr<TestSupport::MosquittoBroker> broker;
    QStringList messages;
    QStringList listedPorts;
    QMutex listedMutex;
    // The Lua tab's page is built on the GUI thread while the link works: a
    // QML fault of its controls is printed during whichever case runs then.
    std::unique_ptr<TestSupport::QmlWarningCatcher> qmlFaults;
};

void tst_O_OAir724Link::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lua5.3")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        QSKIP("lua5.3 and g++ are needed");
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    qmlFaults = std::make_unique<TestSupport::QmlWarningCatcher>();
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    startFolder = QDir::currentPath();
    QVERIFY(work.isValid());
    QVERIFY(QDir::setCurrent(work.path()));

    broker = std::make_unique<TestSupport::MosquittoBroker>();
    QVERIFY2(broker->start(), qPrintable(broker->errorString()));
    O_OMqttCloud::setBroker(broker->host(), broker->port());

    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->setPortLister([this] {
        QMutexLocker lock(&listedMutex);
        QList<O_OSerialPortCreator::PortEntry> entries;
        for (const QString& name : qAsConst(listedPorts))
            entries.append({name, QString()});
        return entries;
    });
    creator->moveToThread(O_OThread::i(0));
    O_OBlockingCall::run(creator, [creator] { creator->init(); });

    O_OAir724::instance()->init();
    device = O_OAir724::instance()->device;
    // The search's pace is its spacing, not its length: ten ports a tenth
    // of a second apart show it.
    O_OBlockingCall::run(device, [this] { device->searchStep = searchStep; });
    connect(device, &O_OAir724Device::message, this, [this](const QString& text) { messages << text; });
}

void tst_O_OAir724Link::cleanup()
{
    const QStringList printed = qmlFaults->take();
    QVERIFY2(printed.isEmpty(), qPrintable(printed.join(QLatin1Char('\n'))));
}

void tst_O_OAir724Link::cleanupTestCase()
{
    qmlFaults.reset();
    TestSupport::forgetPortLister();
    module.reset();
    pty.reset();
    QDir::setCurrent(startFolder);
}

void tst_O_OAir724Link::settleLinks(O_OKvMqttClient2* client)
{
    for (int round = 0; round < 3; ++round) {
        TestSupport::flushThread(O_OThread::i(0));
        TestSupport::flushThread(client->thread());
    }
}

void tst_O_OAir724Link::shortenTimes(O_ODeviceAir724* driver, int queryMs, int downloadMs)
{
    O_OBlockingCall::run(driver, [driver, queryMs, downloadMs] {
        driver->queryTimeout = queryMs;
        driver->downloadTimeout = downloadMs;
        driver->downloadDelay = downloadPause;
    });
}

void tst_O_OAir724Link::shortenForSilence(O_ODeviceAir724* driver, Fault fault)
{
    switch (fault) {
    case Fault::SilentOnce:
        shortenTimes(driver, silentMs, answeredDownloadMs);
        break;
    case Fault::SilentFromByte:
        shortenTimes(driver, answeredQueryMs, silentMs);
        break;
    default:
        shortenTimes(driver, wrongReplyMs, wrongReplyMs);
        break;
    }
}

QStringList tst_O_OAir724Link::messagesSince(int from) const
{
    return messages.mid(from);
}

bool tst_O_OAir724Link::waitForLine(const QString& part, int from, int ms)
{
    const bool said = TestSupport::waitFor([&] {
        for (const QString& line : messagesSince(from)) {
            if (line.contains(part))
                return true;
        }
        return false;
    }, ms);
    if (!said)
        qWarning() << "waited for" << part << "got" << messagesSince(from);
    return said;
}

bool tst_O_OAir724Link::serialModule()
{
    if (pty && module && !module->cloudRunning())
        return true;
    pty = std::make_unique<PtyPair>();
    module = std::make_unique<Air724Sim>(imeiA);
    return pty->isOpen() && module->openSerial(pty->pathB());
}

bool tst_O_OAir724Link::serialDriver()
{
    O_ODeviceAir724* driver = current();
    if (driver && pty && module && !module->cloudRunning()
        && inThreadOf(driver, [driver] { return driver->communicationMode == O_ODevice::SerialPortSearch; }))
        return true;
    if (!serialModule())
        return false;
    {
        QMutexLocker lock(&listedMutex);
        listedPorts = QStringList{pty->pathA()};
    }
    QMetaObject::invokeMethod(device, [this] { device->startSerialPort(); });
    if (!TestSupport::waitFor(
            [this] {
                return inThreadOf(device, [this] {
                    return device->deviceAir724 && device->deviceAir724->communicationMode == O_ODevice::SerialPortSearch
                        && device->deviceAir724->isOnline;
                });
            },
            searchWait))
        return false;
    shortenTimes(current());
    return true;
}

bool tst_O_OAir724Link::cloudDriver()
{
    O_ODeviceAir724* driver = current();
    if (driver && module && module->cloudRunning()
        && inThreadOf(driver, [driver] { return driver->communicationMode == O_ODevice::Mqtt4G && driver->comAdminPlus; }))
        return true;
    module = std::make_unique<Air724Sim>(imeiA);
    if (!module->startCloud(broker->host(), broker->port()))
        return false;
    O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
    if (!TestSupport::waitFor(
            [client] { return inThreadOf(client, [client] { return client->state() == QMqttClient::Connected; }); },
            TestSupport::hangLimitMs))
        return false;
    QMetaObject::invokeMethod(device, [this] { device->pointDevice(imeiA); });
    if (!TestSupport::waitFor(
            [this] {
                return inThreadOf(device, [this] {
                    return device->deviceAir724 && device->deviceAir724 == device->cloudDevice
                        && device->deviceAir724->comAdminPlus;
                });
            },
            TestSupport::hangLimitMs))
        return false;
    shortenTimes(current());
    return true;
}

// Builds the script and downloads it; true when the module kept it.
bool tst_O_OAir724Link::downloadOnce(const QString& script, QString* fail)
{
    const QString source = work.filePath(QStringLiteral("main.h"));
    const QString output = work.filePath(QStringLiteral("main.lua"));
    writeFile(source, script.toUtf8());
    const int from = messages.size();
    const int before = module->downloadCount();
    QMetaObject::invokeMethod(device, [this, source, output] { device->compile(source, output, {}, true); });
    if (!waitForLine(QStringLiteral("Download succeeded"), from, downloadWait)) {
        *fail = messagesSince(from).join(QStringLiteral(" | ")) + QStringLiteral(" sim: ") + module->lastError()
            + QStringLiteral(" requests %1 bytes %2").arg(module->requestCount()).arg(module->bytesReceived());
        return false;
    }
    return module->downloadCount() == before + 1;
}

void tst_O_OAir724Link::searchProbesTenPorts()
{
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isOpen());
    module = std::make_unique<Air724Sim>(imeiA);
    QVERIFY(module->openSerial(pty->pathB()));
    {
        QMutexLocker lock(&listedMutex);
        for (int n = 0; n < 11; ++n)
            listedPorts << QStringLiteral("/dev/ttyKV%1").arg(n);
        listedPorts << pty->pathA();
    }
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    QElapsedTimer clock;
    QList<QPair<QString, qint64>> tried;
    QMetaObject::Connection watch = connect(
        creator, &O_OSerialPortCreator::serialPortFlagChanged, this,
        [&](const QString& com, const QString& flag) {
            if (flag == QStringLiteral("MKRAir724") + com)
                tried.append({com, clock.elapsed()});
        },
        Qt::QueuedConnection);
    clock.start();
    QMetaObject::invokeMethod(device, [this] { device->startSerialPort(); });
    WAIT_COMPARE_WITHIN(tried.size(), 10, 6000);
    // An eleventh probe would come from a step of the search still waiting:
    // in worker thread 0, every step left is ended by hand, however far it
    // had to go; then what it set going is run there and here.
    const int stepsLeft = inThreadOf(device, [this] {
        int left = 0;
        for (QTimer* step : device->findChildren<QTimer*>(QStringLiteral("searchStep"))) {
            if (step->isActive()) {
                ++left;
                QMetaObject::invokeMethod(step, "timeout");
            }
        }
        return left;
    });
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    disconnect(watch);
    QCOMPARE(tried.size(), 10);
    QCOMPARE(stepsLeft, 0);
    // Timers are never early; on a busy machine they may be late by any
    // amount, so only the step each probe waits for is checked, not a bound
    // of real time after it.
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(tried.at(k).first, QStringLiteral("/dev/ttyKV%1").arg(k));
        // Measured from the start request: the timers are set after it.
        const qint64 after = tried.at(k).second;
        QVERIFY2(after >= k * searchStep - 20, qPrintable(QStringLiteral("port %1 at %2 ms").arg(k).arg(after)));
    }
    // The twelfth port, the module's, was never probed by this search.
    QCOMPARE(current(), nullptr);
}

void tst_O_OAir724Link::echoingModuleIsFound()
{
    QVERIFY(serialModule());
    module->setEcho(true);
    {
        QMutexLocker lock(&listedMutex);
        listedPorts = QStringList{pty->pathA()};
    }
    QMetaObject::invokeMethod(device, [this] { device->startSerialPort(); });
    WAIT_VERIFY_WITHIN(current() != nullptr, searchWait);
    O_ODeviceAir724* driver = current();
    QCOMPARE(inThreadOf(driver, [driver] { return driver->communicationMode; }), int(O_ODevice::SerialPortSearch));
    shortenTimes(driver);
    const int from = messages.size();
    QMetaObject::invokeMethod(driver, [driver] { driver->doing(O_ODevice::GetInformation); });
    const QString port = QFileInfo(pty->pathA()).dir().dirName() + QLatin1Char('/') + QFileInfo(pty->pathA()).fileName();
    QVERIFY(waitForLine(QLatin1Char('[') + port + QStringLiteral("]:Air724UG-1.0.5(") + imeiA + QStringLiteral(") Online"),
                        from));
    module->setEcho(false);
}

void tst_O_OAir724Link::serialDownload()
{
    QVERIFY(serialDriver());
    QSignalSpy mirrored(O_OAir724::instance()->toolBar, &O_OAir724ToolBar::downloadingChanged);
    const int from = messages.size();
    QString fail;
    QVERIFY2(downloadOnce(QStringLiteral("局部 温度 = 1\nprint('温度', 温度) -- 注释\n"), &fail), qPrintable(fail));
    QVERIFY(messagesSince(from).contains(QStringLiteral("Writing Task")));
    QCOMPARE(module->lastScript().toUtf8(), readAll(work.filePath(QStringLiteral("main.lua"))));
    QVERIFY(module->lastScript().contains(QStringLiteral("local temperature = 1")));
    // The tool bar saw the download start and end.
    WAIT_COMPARE_WITHIN(mirrored.count(), 2, TestSupport::hangLimitMs);
    QVERIFY(!O_OAir724::instance()->toolBar->downloading);
}

void tst_O_OAir724Link::applyFault(Air724Sim& sim, Fault fault)
{
    switch (fault) {
    case Fault::Echo:
        sim.setEcho(true);
        break;
    case Fault::SilentOnce:
        // The download's query goes unanswered, after whatever the driver
        // sends first (its probe of a link just made, on a quick machine).
        sim.setSilentUntil(Air724Sim::Request::Query);
        break;
    case Fault::SilentFromByte:
        // The query gets through, the module stops within the download.
        sim.setSilentFromByte(sim.bytesReceived() + 300);
        break;
    case Fault::Split:
        sim.setSplit(40);
        break;
    case Fault::CutShort:
        sim.setCutShort(true);
        break;
    case Fault::Garbage:
        sim.setInfoReply(Air724Sim::InfoReply::Garbage);
        break;
    case Fault::JsonArray:
        sim.setInfoReply(Air724Sim::InfoReply::JsonArray);
        break;
    case Fault::NoImei:
        sim.setInfoReply(Air724Sim::InfoReply::NoImei);
        break;
    }
}

void tst_O_OAir724Link::serialFaults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("echo") << Fault::Echo << "Download succeeded";
    QTest::newRow("silent once") << Fault::SilentOnce << "did not answer";
    QTest::newRow("silent from a byte on") << Fault::SilentFromByte << "did not answer";
    QTest::newRow("split replies") << Fault::Split << "Download succeeded";
    QTest::newRow("cut short") << Fault::CutShort << "did not answer";
    QTest::newRow("garbage") << Fault::Garbage << "did not answer";
    QTest::newRow("json array") << Fault::JsonArray << "IMEI";
    QTest::newRow("no imei") << Fault::NoImei << "IMEI";
}

void tst_O_OAir724Link::serialFaults()
{
    QFETCH(Fault, fault);
    QFETCH(QString, said);
    QVERIFY(serialDriver());
    O_ODeviceAir724* driver = current();
    const int from = messages.size();
    const bool silence = said == QLatin1String("did not answer");
    if (silence)
        shortenForSilence(driver, fault);
    applyFault(*module, fault);
    const QString source = work.filePath(QStringLiteral("main.h"));
    writeFile(source, "print('fault')\n");
    const QString output = work.filePath(QStringLiteral("main.lua"));
    QMetaObject::invokeMethod(device, [this, source, output] { device->compile(source, output, {}, true); });
    QVERIFY(waitForLine(said, from));
    if (silence)
        shortenTimes(driver);
    module = std::make_unique<Air724Sim>(imeiA);
    QVERIFY(module->openSerial(pty->pathB()));
    WAIT_VERIFY_WITHIN(!inThreadOf(driver, [driver] { return driver->downloading; }), TestSupport::hangLimitMs);
    QCOMPARE(inThreadOf(driver, [driver] { return driver->pendingName; }), -1);
    QVERIFY(!inThreadOf(driver, [driver] { return driver->isJson; }));
    QVERIFY(!inThreadOf(device, [this] { return device->downloadRequested; }));
    // The link serves the next download whole.
    QString fail;
    QVERIFY2(downloadOnce(QStringLiteral("print('after')\n"), &fail), qPrintable(fail));
}

void tst_O_OAir724Link::resetMidDownload()
{
    QVERIFY(serialDriver());
    O_ODeviceAir724* driver = current();
    // The lost download is waited out: at a test's length, as on the
    // cloud, not a busy machine's.
    shortenTimes(driver, answeredQueryMs, 500);
    pty->setPacing(true);
    const int before = module->downloadCount();
    module->resetDuringNextDownload(800);
    const int from = messages.size();
    const QString source = work.filePath(QStringLiteral("main.h"));
    writeFile(source, "x = '" + QByteArray(2000, 'a') + "'\n");
    const QString output = work.filePath(QStringLiteral("main.lua"));
    QMetaObject::invokeMethod(device, [this, source, output] { device->compile(source, output, {}, true); });
    QVERIFY(waitForLine(QStringLiteral("did not answer"), from));
    shortenTimes(driver);
    QCOMPARE(module->downloadCount(), before);
    WAIT_VERIFY_WITHIN(!module->booting(), TestSupport::hangLimitMs);
    pty->setPacing(false);
    QString fail;
    QVERIFY2(downloadOnce(QStringLiteral("print('whole')\n"), &fail), qPrintable(fail));
    QCOMPARE(module->lastScript().trimmed(), QStringLiteral("print('whole')"));
}

void tst_O_OAir724Link::cloudPointAndDownload()
{
    auto cloudA = std::make_unique<Air724Sim>(imeiA);
    QVERIFY(cloudA->startCloud(broker->host(), broker->port()));
    O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
    WAIT_VERIFY_WITHIN(inThreadOf(client, [client] { return client->state() == QMqttClient::Connected; }), 5000);
    QMetaObject::invokeMethod(device, [this] { device->pointDevice(imeiA); });
    WAIT_VERIFY_WITHIN(
        current() && current() == inThreadOf(device, [this] { return device->cloudDevice; }), TestSupport::hangLimitMs);
    O_ODeviceAir724* driver = current();
    QCOMPARE(inThreadOf(driver, [driver] { return driver->communicationMode; }), int(O_ODevice::Mqtt4G));
    WAIT_VERIFY_WITHIN(
        inThreadOf(driver, [driver] { return driver->comAdminPlus != nullptr; }), TestSupport::hangLimitMs);
    shortenTimes(driver);
    int from = messages.size();
    QMetaObject::invokeMethod(driver, [driver] { driver->doing(O_ODevice::GetInformation); });
    QVERIFY(waitForLine(QLatin1Char('[') + imeiA + QStringLiteral("]:Air724UG-1.0.5(") + imeiA + QStringLiteral(") Online"),
                        from));
    module.swap(cloudA);
    QString fail;
    QVERIFY2(downloadOnce(QStringLiteral("局部 温度 = 2\n"), &fail), qPrintable(fail));
    QVERIFY(module->lastScript().contains(QStringLiteral("local temperature = 2")));

    // Pointing at the same module again keeps the link as it is.
    O_OComAdminPlus* link = inThreadOf(driver, [driver] { return driver->comAdminPlus; });
    QMetaObject::invokeMethod(device, [this] { device->pointDevice(imeiA); });
    QCOMPARE(inThreadOf(driver, [driver] { return driver->comAdminPlus; }), link);
    // So does showing the Lua tab again: what the showing sends to the
    // driver's thread, and what that sends to the cloud client's, has run.
    Kv::instance()->set_luaUiVisible(false);
    Kv::instance()->set_luaUiVisible(true);
    settleLinks(client);
    QCOMPARE(inThreadOf(driver, [driver] { return driver->comAdminPlus; }), link);
    QCOMPARE(inThreadOf(device, [this] { return device->deviceAir724; }), driver);

    // The PLC tab clears the pair of the same IMEI when it shows: the next
    // showing of the Lua tab puts the driver back on it, and the module
    // answers again.
    Kv::instance()->set_luaUiVisible(false);
    client->clearComAdmin(QLatin1Char('$') + imeiA + QStringLiteral("/Send"));
    WAIT_VERIFY_WITHIN(
        inThreadOf(driver, [driver] { return driver->comAdminPlus == nullptr; }), TestSupport::hangLimitMs);
    Kv::instance()->set_luaUiVisible(true);
    WAIT_VERIFY_WITHIN(
        inThreadOf(driver, [driver] { return driver->comAdminPlus != nullptr; }), TestSupport::hangLimitMs);
    from = messages.size();
    QMetaObject::invokeMethod(driver, [driver] { driver->doing(O_ODevice::GetInformation); });
    QVERIFY(waitForLine(QLatin1Char('[') + imeiA + QStringLiteral("]:Air724UG-1.0.5(") + imeiA + QStringLiteral(") Online"),
                        from));

    // Another module: the same driver, the other topic pair.
    auto cloudB = std::make_unique<Air724Sim>(imeiB);
    QVERIFY(cloudB->startCloud(broker->host(), broker->port()));
    QMetaObject::invokeMethod(device, [this] { device->pointDevice(imeiB); });
    QCOMPARE(inThreadOf(device, [this] { return device->cloudId; }), imeiB);
    WAIT_VERIFY_WITHIN(
        inThreadOf(driver, [driver] { return driver->comAdminPlus != nullptr; }), TestSupport::hangLimitMs);
    from = messages.size();
    QMetaObject::invokeMethod(driver, [driver] { driver->doing(O_ODevice::GetInformation); });
    QVERIFY(waitForLine(QLatin1Char('[') + imeiB + QStringLiteral("]:Air724UG-1.0.5(") + imeiB, from));
    module.swap(cloudB);
    QVERIFY2(downloadOnce(QStringLiteral("print('B')\n"), &fail), qPrintable(fail));
    // cloudB now holds the first module: its one download stayed its own.
    QCOMPARE(cloudB->downloadCount(), 1);
    QCOMPARE(module->downloadCount(), 1);
}

void tst_O_OAir724Link::cloudFaults_data()
{
    serialFaults_data();
    QTest::newRow("reset mid-transfer") << Fault(-1) << "did not answer";
}

void tst_O_OAir724Link::cloudFaults()
{
    QFETCH(Fault, fault);
    QFETCH(QString, said);
    QVERIFY(cloudDriver());
    O_ODeviceAir724* driver = current();
    const int from = messages.size();
    const bool silence = said == QLatin1String("did not answer") && int(fault) != -1;
    if (silence)
        shortenForSilence(driver, fault);
    // The request lost with the reset is waited out; the module is back
    // on the broker some time after.
    if (int(fault) == -1) {
        shortenTimes(driver, answeredQueryMs, cloudResetWaitMs);
        module->resetDuringNextDownload(cloudResetBootMs);
    }
    else
        applyFault(*module, fault);
    const QString source = work.filePath(QStringLiteral("main.h"));
    writeFile(source, "print('cloud fault')\n");
    const QString output = work.filePath(QStringLiteral("main.lua"));
    QMetaObject::invokeMethod(device, [this, source, output] { device->compile(source, output, {}, true); });
    QVERIFY(waitForLine(said, from));
    if (silence || int(fault) == -1)
        shortenTimes(driver);
    if (int(fault) == -1) {
        WAIT_VERIFY_WITHIN(!module->booting(), TestSupport::hangLimitMs);
    } else {
        const QString imei = module->imei();
        module = std::make_unique<Air724Sim>(imei);
        QVERIFY(module->startCloud(broker->host(), broker->port()));
    }
    WAIT_VERIFY_WITHIN(!inThreadOf(driver, [driver] { return driver->downloading; }), TestSupport::hangLimitMs);
    QCOMPARE(inThreadOf(driver, [driver] { return driver->pendingName; }), -1);
    QVERIFY(!inThreadOf(driver, [driver] { return driver->isJson; }));
    QString fail;
    QVERIFY2(downloadOnce(QStringLiteral("print('after cloud fault')\n"), &fail), qPrintable(fail));
}

void tst_O_OAir724Link::lostPortTakesTheDriverOffline()
{
    // Back to the serial module, then the pair goes away mid-download.
    module = std::make_unique<Air724Sim>(imeiA);
    pty = std::make_unique<PtyPair>();
    QVERIFY(module->openSerial(pty->pathB()));
    {
        QMutexLocker lock(&listedMutex);
        listedPorts = QStringList{pty->pathA()};
    }
    QMetaObject::invokeMethod(device, [this] { device->startSerialPort(); });
    WAIT_VERIFY_WITHIN(inThreadOf(device, [this] {
                                 return device->deviceAir724
                                     && device->deviceAir724->communicationMode == O_ODevice::SerialPortSearch
                                     && device->deviceAir724->isOnline;
                             }), searchWait);
    O_ODeviceAir724* driver = current();
    // The download's wait short enough that the bounds below also cover
    // its time-out.
    shortenTimes(driver, answeredQueryMs, 1500);
    pty->setPacing(true);
    const int from = messages.size();
    const QString source = work.filePath(QStringLiteral("main.h"));
    writeFile(source, "x = '" + QByteArray(8000, 'b') + "'\n");
    const QString output = work.filePath(QStringLiteral("main.lua"));
    QMetaObject::invokeMethod(device, [this, source, output] { device->compile(source, output, {}, true); });
    QVERIFY(waitForLine(QStringLiteral("Writing Task"), from));
    module.reset();
    pty.reset();
    WAIT_VERIFY_WITHIN(!inThreadOf(driver, [driver] { return driver->isOnline; }), 6000);
    WAIT_VERIFY_WITHIN(!inThreadOf(driver, [driver] { return driver->downloading; }), TestSupport::hangLimitMs);
    QCOMPARE(inThreadOf(driver, [driver] { return driver->pendingName; }), -1);
}

// The module unplugged and plugged back in under the same port name (a
// symbolic link stands for the name the system gives it again): the new
// search binds the same driver to a new link, which it treats as new.
void tst_O_OAir724Link::replugUnderTheSameNameIsANewLink()
{
    const QString name = work.filePath(QStringLiteral("ttyKVreplug"));
    const auto plugIn = [this, name] {
        module = std::make_unique<Air724Sim>(imeiA);
        pty = std::make_unique<PtyPair>();
        QFile::remove(name);
        return pty->isOpen() && module->openSerial(pty->pathB()) && QFile::link(pty->pathA(), name);
    };
    QVERIFY(plugIn());
    {
        QMutexLocker lock(&listedMutex);
        listedPorts = QStringList{name};
    }
    // The name as a port keeps it: one under /dev/ loses that prefix (the
    // temporary folder may be there, in /dev/shm).
    const QString portName = QSerialPort(name).portName();
    const auto onlineOnName = [this, portName] {
        return inThreadOf(device, [this, portName] {
            O_ODeviceAir724* driver = device->deviceAir724;
            auto* port = driver && driver->comAdminPlus ? qobject_cast<QSerialPort*>(driver->comAdminPlus->transport)
                                                        : nullptr;
            return port && port->portName() == portName && driver->isOnline;
        });
    };
    QMetaObject::invokeMethod(device, [this] { device->startSerialPort(); });
    WAIT_VERIFY_WITHIN(onlineOnName(), searchWait);
    O_ODeviceAir724* driver = current();
    QList<bool> links;
    QObject relay; // in this thread: the driver's reports arrive queued, and stop with the test
    connect(driver, &O_ODevice::connected, &relay, [&links](bool on) { links << on; });

    module.reset();
    pty.reset();
    WAIT_COMPARE_WITHIN(links, QList<bool>{false}, 6000);
    QVERIFY(!inThreadOf(driver, [driver] { return driver->isOnline || driver->comAdminPlus; }));

    QVERIFY(plugIn());
    QMetaObject::invokeMethod(device, [this] { device->startSerialPort(); });
    WAIT_VERIFY_WITHIN(onlineOnName(), searchWait);
    QCOMPARE(current(), driver);
    QCOMPARE(links, (QList<bool>{false, true}));
    // The search's own probe and then the driver's AT probe on the new link.
    QVERIFY2(module->requestCount() >= 2, qPrintable(QString::number(module->requestCount())));
}

void tst_O_OAir724Link::fixedPort_data()
{
    QTest::addColumn<bool>("given");
    QTest::newRow("the port given") << true;
    // An emptied port name on the device page: the first port listed.
    QTest::newRow("no port given: the first listed") << false;
}

void tst_O_OAir724Link::fixedPort()
{
    QFETCH(bool, given);
    module = std::make_unique<Air724Sim>(imeiB);
    pty = std::make_unique<PtyPair>();
    QVERIFY(module->openSerial(pty->pathB()));
    const QString port = pty->pathA();
    {
        QMutexLocker lock(&listedMutex);
        listedPorts = QStringList{port};
    }
    O_OBlockingCall::run(device, [this, port, given] {
        device->serialPortPlcType = 0;
        device->serialSettings[0] = given ? port : QString();
        device->startSerialPort();
    });
    WAIT_VERIFY_WITHIN(inThreadOf(device, [this] {
                                 return device->deviceAir724
                                     && device->deviceAir724->communicationMode == O_ODevice::SerialPortPoint
                                     && device->deviceAir724->isOnline;
                             }), searchWait);
    shortenTimes(current());
    QString fail;
    QVERIFY2(downloadOnce(QStringLiteral("print('fixed')\n"), &fail), qPrintable(fail));
    // Starting again keeps the one fixed-port driver, also through the
    // port scan the start set going (its tick driven here) and what either
    // left queued.
    O_ODeviceAir724* driver = current();
    O_OBlockingCall::run(device, [this] { device->startSerialPort(); });
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    O_OBlockingCall::run(creator, [creator] { creator->getSerialPortInfo(); });
    settleLinks(O_OKvMqttClient2::instance());
    QCOMPARE(current(), driver);
}

QTEST_MAIN(tst_O_OAir724Link)
#include "tst_o_oair724link.moc"
