#pragma once
// The controller driver as the programming page runs it: driver and link in
// worker thread 0, the link on a real QSerialPort over a pseudo-terminal or
// on the socket our TCP server accepted from the simulator dialling in, the
// page's tables, tool bar and prompt in the test's (GUI) thread, and the
// controller simulator at the far end. On the cloud link the driver sits on
// the program's cloud client and the simulator behind a module relay, both
// on a real mosquitto.

#include "Application.h"
#include "MosquittoBroker.h"
#include "O_OComAdminPlus.h"
#include "O_ODevicePLCPlus.h"
#include "O_OFirmwareUpdate.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OKvMqttClient2.h"
#include "O_OMqttCloud.h"
#include "O_OPLCTableAll.h"
#include "O_OTcpServer.h"
#include "O_OTcpSocket.h"
#include "O_OTcpThreadCall.h"
#include "O_OThread.h"
#include "PlcCloudRelay.h"
#include "PlcSim.h"
#include "EventWait.h"
#include "ProgressWait.h"
#include "PtyPair.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "QuickWindow.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadFlush.h"
#include "ThreadSpy.h"
#include "Tr.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

template<typename Fn>
auto inWorker(Fn fn)
{
    return O_OTcpThreadCall::call(O_OThread::thread(0), fn);
}

// Shortened waits, so that no test sleeps for seconds; the defaults are
// asserted once on their own. The identification after a binding waits only
// for the next turn of the worker's loop: every case binds a link, so its
// delay is paid by each row of every table.
inline O_ODevicePLCPlus::Intervals rigIntervals()
{
    O_ODevicePLCPlus::Intervals waits;
    waits.identifyDelay = 1;
    waits.forceRunWatchdog = 1000;
    waits.forceRunDelay = 150;
    waits.forceRunRepeat = 150;
    waits.forceRunPass = 400;
    waits.upgradeClose = 50;
    waits.afterUserData = 30;
    waits.userDataDelay = 2;
    waits.monitorLoop = 40;
    return waits;
}

// Whether the main window and the message window stay on the screen.
enum class PageWindows { Hidden, Shown };

// Once per test executable: the application object (the message window's
// channels) and the programming page.
inline void initPlcPage(PageWindows windows = PageWindows::Hidden)
{
    if (app)
        return;
    // As the program starts: the schedulers' and the pages' debug lines come
    // per request and per paint, and writing them out costs a transfer of 65
    // images more than the transfer; QT_LOGGING_RULES still turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    static TempDocuments home;
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    myQmlRegisterType();
    installTranslator(false);
    new Application(nullptr);
    // The application built the page and connected its messages to the
    // bottom window, as at start-up; a second connection would double them.
    O_OPLC::instance()->init();
    if (windows == PageWindows::Hidden) {
        // For the cases that read no screen: the software renderer repainting
        // both windows for every table row and message line took half of a
        // transfer's time. The message window is shown again per line.
        app->mainWindow->hide();
        app->bottomWindow->resize(1, 1);
        // Its text area, too, laid the whole text out again for every line
        // (thousands over a test's transfers); the rigs read the lines from
        // the application's signals.
        QObject::disconnect(app, &Application::popUpMsgBottom, app, nullptr);
        QObject::disconnect(app, &Application::addMsgBottom, app, nullptr);
    }
}

// Shows a page of the tables view and waits until the document, in worker
// thread 0, has the copy.
// The broker of the cloud link, once per test executable; the program's
// cloud client is made after it, so that it connects there. Null (and the
// reason said) when mosquitto cannot run here.
inline TestSupport::MosquittoBroker* cloudBroker()
{
    static std::unique_ptr<TestSupport::MosquittoBroker> broker;
    static bool tried = false;
    if (!tried) {
        tried = true;
        broker = std::make_unique<TestSupport::MosquittoBroker>();
        if (!broker->start()) {
            qWarning("mosquitto: %s", qPrintable(broker->errorString()));
            broker.reset();
            return nullptr;
        }
        O_OMqttCloud::setBroker(broker->host(), broker->port());
    }
    return broker.get();
}

inline bool showPage(int page)
{
    O_OPLC::instance()->tableAll->setCurrentIndex(page);
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    return TestSupport::waitFor([doc, page] { return inWorker([doc] { return doc->currentPage(); }) == page; },
                                2000);
}

class PlcRig
{
public:
    enum class Link { Serial, Tcp, Cloud };

    // The module the cloud link reaches: a LAN controller's name begins with
    // "000", a 4G module's is its IMEI.
    static QString cloudId(int mode)
    {
        return mode == O_ODeviceInfo::MqttLanPLC ? QStringLiteral("000123456789") : QStringLiteral("861234567890123");
    }

    PlcRig()
    {
        QObject::connect(app, &Application::popUpMsgBottom, &collector,
                         [this](const QString& line) { messages.append(line); });
        QObject::connect(app, &Application::addMsgBottom, &collector,
                         [this](const QString& line) { messages.append(line); });
    }

    ~PlcRig()
    {
        if (relay)
            relay->stop();
        inWorker([this] {
            if (!cloudTopic.isEmpty())
                O_OKvMqttClient2::instance()->clearComAdmin(cloudTopic);
            delete driver;
            if (link)
                link->clear();
            delete server; // takes its accepted sockets and their links along
            delete link;
            delete port;
        });
    }

    // Builds the link and the driver and binds them; the driver asks for the
    // identification at once.
    bool open(Link kind, int mode = -1)
    {
        if (kind == Link::Serial) {
            pty.setSpeedCheck(false);
            // The simulator may run in a thread of its own (as a controller
            // does not wait for our GUI); it opens its line there.
            if (!O_OTcpThreadCall::call(&sim, [this] { return sim.openSerial(pty.pathB()); }))
                return false;
            const QString path = pty.pathA();
            return inWorker([this, path, mode] {
                port = new QSerialPort;
                port->setPortName(path);
                if (!port->open(QIODevice::ReadWrite) || !port->setBaudRate(115200))
                    return false;
                link = new O_OComAdminPlus;
                link->transport = port;
                QObject::connect(link, &O_OComAdminPlus::write, port, [p = port](const QByteArray& b) { p->write(b); });
                QObject::connect(port, &QSerialPort::readyRead, link, [l = link, p = port] { l->receive(p->readAll()); });
                makeDriver(mode < 0 ? O_ODeviceInfo::SerialPortPoint : mode);
                driver->setComAdminPlus(link);
                return true;
            });
        }
        if (kind == Link::Cloud)
            return openCloud(mode < 0 ? O_ODeviceInfo::MqttLanPLC : mode);
        const quint16 listening = inWorker([this, mode] {
            server = new O_OTcpServer;
            if (!server->listen(QHostAddress::LocalHost, 0))
                return quint16(0);
            makeDriver(mode < 0 ? O_ODeviceInfo::WiFi : mode);
            QObject::connect(server, &O_OTcpServer::tcpConnected, server,
                             [d = driver](O_OTcpSocket* socket) { socket->addDevice(d); });
            return server->serverPort();
        });
        if (!listening || !sim.connectTcp(listening))
            return false;
        return TestSupport::waitFor([this] { return linked(); }, 2000);
    }

    bool linked()
    {
        return inWorker([this] { return driver->comAdminPlus != nullptr; });
    }

    bool online()
    {
        return inWorker([this] { return driver->isOnline; });
    }

    // Waits for the identification that follows every binding.
    // Its message (queued to the GUI thread) is in before this returns.
    bool identified()
    {
        // The simulator answers in this thread, which it shares with the
        // page: on a loaded machine (the page making a view, say) its reply
        // may come after the request's wait and be dropped, as a late reply
        // on a real link is. Then the identification is asked again, as the
        // user would ask.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (TestSupport::waitFor([this] { return online(); }, 5000))
                return waitMessage(Tr::instance()->online, 5000);
            doing(O_ODevice::GetInformation);
        }
        return false;
    }

    void run(const std::function<void(O_ODevicePLCPlus*)>& fn)
    {
        inWorker([this, fn] { fn(driver); });
    }

    template<typename T>
    T read(const std::function<T(O_ODevicePLCPlus*)>& fn)
    {
        return inWorker([this, fn] { return fn(driver); });
    }

    void doing(int code)
    {
        run([code](O_ODevicePLCPlus* d) { d->doing(code); });
    }

    bool hasMessage(const QString& text) const
    {
        for (const QString& line : messages) {
            if (line.endsWith(text))
                return true;
        }
        return false;
    }

    // The defaults of these waits are for what must come: they end as soon
    // as it does, and leave a busy machine its time. A check that something
    // does not come passes its own, short, bound.
    bool waitMessage(const QString& text, int ms = arrivalMs)
    {
        return TestSupport::waitFor([this, &text] { return hasMessage(text); }, ms);
    }

    bool waitFrames(PlcSim::Kind kind, int count, int ms = arrivalMs)
    {
        return TestSupport::waitFor([this, kind, count] { return sim.frameCount(kind) >= count; }, ms);
    }

    // For long transfers: waits as long as frames of any kind keep reaching
    // the controller, and fails once none has come for `idleMs`.
    bool waitFramesMoving(PlcSim::Kind kind, int count, int idleMs = movingIdleMs)
    {
        return TestSupport::waitProgressing([this, kind, count] { return sim.frameCount(kind) >= count; },
                                            [this] { return sim.frames().size(); }, idleMs);
    }

    // Until `done()` holds, bounded the same way.
    template<typename Done>
    bool waitMoving(Done done, int idleMs = movingIdleMs)
    {
        return TestSupport::waitProgressing(done, [this] { return sim.frames().size(); }, idleMs);
    }

    // No frame for this long is a stalled transfer, not a slow machine: the
    // longest pause the driver makes on purpose is well under a second.
    static constexpr int movingIdleMs = 5000;
    static constexpr int arrivalMs = 10000;

    PtyPair pty;
    PlcSim sim;
    QObject collector;
    QStringList messages;
    O_ODevicePLCPlus* driver = nullptr;
    O_OComAdminPlus* link = nullptr;
    QSerialPort* port = nullptr;
    O_OTcpServer* server = nullptr;
    PlcCloudRelay* relay = nullptr; // owned by the simulator
    QString cloudTopic;

private:
    // As the program document points a cloud controller: the pair of the
    // module's topics is emptied, then the driver bound to it.
    bool openCloud(int mode)
    {
        TestSupport::MosquittoBroker* broker = cloudBroker();
        if (!broker)
            return false;
        const QString id = cloudId(mode);
        relay = new PlcCloudRelay(&sim, id);
        if (!relay->start(broker->host(), broker->port()))
            return false;
        O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
        const auto connected = [client] {
            return inWorker([client] { return client->state() == QMqttClient::Connected; });
        };
        if (!TestSupport::waitFor(connected, 5000))
            return false;
        cloudTopic = QLatin1Char('$') + id + QStringLiteral("/Send");
        inWorker([this, client, mode, id] {
            makeDriver(mode);
            client->clearComAdmin(cloudTopic);
            client->addDevice(driver, cloudTopic, QLatin1Char('$') + id + QStringLiteral("/Receive"), 0);
            return true;
        });
        return TestSupport::waitFor([this] { return linked(); }, 3000);
    }

    void makeDriver(int mode)
    {
        driver = new O_ODevicePLCPlus;
        driver->deviceInfo.communicationMode = O_ODeviceInfo::CommunicationMode(mode);
        driver->setIntervals(rigIntervals());
    }
};

Q_DECLARE_METATYPE(PlcRig::Link)

// The rig on the serial link ready for a firmware update: `waits` with the
// packets 5 ms apart, the controller identified. Callers stop when it fails
// (QTest::currentTestFailed()).
inline void openForFirmware(PlcRig& rig, O_ODevicePLCPlus::Intervals waits)
{
    waits.packetDelay = 5;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    rig.run([waits](O_ODevicePLCPlus* d) { d->setIntervals(waits); });
    QVERIFY(rig.identified());
}

// `data` written as a firmware file in `dir`: its path, empty when it could
// not be written.
inline QString writeFirmwareFile(const QTemporaryDir& dir, const QByteArray& data)
{
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return path;
}

// The controller took the whole update: the closing frame came, and it took
// the payloads of `packets`, fillers included, each once and in order.
// Callers stop when it fails.
inline void checkFirmwareTaken(const PlcSim& sim, const QList<QByteArray>& packets)
{
    WAIT_VERIFY_WITHIN(sim.firmwareFinished(), 10000);
    QCOMPARE(sim.firmwarePayloads().size(), packets.size());
    for (int i = 0; i < packets.size(); ++i)
        QCOMPARE(sim.firmwarePayloads().at(i), packets.at(i).mid(4, O_OFirmwareUpdate::PayloadSize));
}
