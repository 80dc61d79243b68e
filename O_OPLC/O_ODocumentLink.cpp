#include "O_ODocumentLink.h"

#include "Kv.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OKvMqttClient2.h"
#include "O_OMqtt2Data.h"
#include "O_OSender.h"
#include "O_OSerialPortCreator.h"

#include <QSerialPort>
#include <QTimer>

const QString O_ODocumentLink::searchBaud = QStringLiteral("115200");

namespace {

QString pairSendTopic(const QString& id)
{
    return QLatin1Char('$') + id + QStringLiteral("/Send");
}

QString pairReceiveTopic(const QString& id)
{
    return QLatin1Char('$') + id + QStringLiteral("/Receive");
}

} // namespace

O_ODocumentLink::O_ODocumentLink(const Options& options, QObject* parent)
    : QObject(parent)
    , options(options)
{
}

O_ODocumentLink::~O_ODocumentLink()
{
    dropConnections();
}

// ---------------------------------------------------------------- serial ports

bool O_ODocumentLink::bindPoint(const QMap<int, QString>& settings, QString* why)
{
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    pointSettings = settings;
    creator->setSerialPortB(options.pointFlag, settings.value(1), settings.value(2), settings.value(3),
                            settings.value(4));
    if (!point) {
        point = makeDriver(Point);
        flags.insert(point, options.pointFlag);
        watchOnline(point);
        creator->addDeviceB(options.pointFlag, point);
    }
    QString port = settings.value(0);
    if (port.isEmpty()) {
        // No port given: the first one the system lists (there is no "COM1"
        // to fall back on here).
        const QList<O_OSerialPortCreator::PortEntry> listed = creator->availablePorts();
        if (listed.isEmpty()) {
            const QString text = tr("No serial port to open: none is listed");
            if (why)
                *why = text;
            else if (report)
                report(text);
            return false;
        }
        port = listed.first().name;
    }
    // Another port typed: the one before is given back, its driver with it,
    // rather than held open for a driver that now answers elsewhere.
    const QString before = ports.value(point);
    if (!before.isEmpty() && before != port && creator->compareSerialPortFlag(before, options.pointFlag))
        creator->switchSerialPortFlag(before, QString(), 1);
    ports.insert(point, port);
    creator->switchSerialPortFlag(port, options.pointFlag, 1);
    // The creator's scan opens only the ports the system lists, by the names
    // it lists them under: a pseudo-terminal is never listed, and
    // "/dev/ttyUSB0" is listed as "ttyUSB0". The port the user typed is
    // opened by that name.
    QSerialPort* serial = creator->getSerialPort(port);
    if (serial && !serial->isOpen())
        creator->openSerialPort(port, false);
    if (serial && serial->isOpen())
        return true;
    if (why)
        *why = port + QStringLiteral(": ") + (serial ? serial->errorString() : tr("not a serial port name", "不是串口名称"));
    return false;
}

void O_ODocumentLink::listenToSearch(bool searchPorts)
{
    if (searchPorts)
        pending = true;
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    disconnect(creator, &O_OSerialPortCreator::discoverSerialPort, this, nullptr);
    disconnect(creator, &O_OSerialPortCreator::searchComplete, this, nullptr);
    connect(creator, &O_OSerialPortCreator::discoverSerialPort, this, &O_ODocumentLink::portsDiscovered);
    connect(creator, &O_OSerialPortCreator::searchComplete, this, &O_ODocumentLink::searchCompleted);
}

void O_ODocumentLink::portsDiscovered(const QList<QString>& names)
{
    if (!pending)
        return;
    pending = false;
    searched = names.mid(0, options.searchPorts);
    if (searchStarted)
        searchStarted();
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    for (int k = 0; k < names.size() && k < options.searchPorts; ++k) {
        const QString port = names.at(k);
        const QString flag = options.searchPrefix + port;
        if (!creator->serialPortFlagDatas.contains(flag)) {
            for (const SearchSetting& setting : qAsConst(options.searchSettings))
                creator->addSerialPortSearchB(flag, searchBaud, QString::fromLatin1(setting.dataBits),
                                              QString::fromLatin1(setting.parity),
                                              QString::fromLatin1(setting.stopBits));
            O_ODevice* driver = makeDriver(Search);
            ports.insert(driver, port);
            flags.insert(driver, flag);
            watchOnline(driver);
            creator->setSerialPortSearchDvB(flag, makeProbe());
            creator->addDeviceB(flag, driver);
        }
        // Spread over time: each binding opens a port and starts a probe.
        // Precise: a coarse timer of two seconds and more may fire 5% early.
        // Each step is a named child while it waits, so that a look at the
        // link can find the probes still to come; gone once it has fired.
        auto* step = new QTimer(this);
        step->setObjectName(QStringLiteral("searchStep"));
        step->setSingleShot(true);
        step->setTimerType(Qt::PreciseTimer);
        connect(step, &QTimer::timeout, creator,
                [creator, port, flag] { creator->switchSerialPortFlag(port, flag, 1); });
        connect(step, &QTimer::timeout, step, &QObject::deleteLater);
        step->start(k * options.searchStepMs);
    }
}

void O_ODocumentLink::searchCompleted(const QString& port, const QString& flag, bool found)
{
    if (flag != options.searchPrefix + port)
        return;
    if (found) {
        O_OSerialPortCreator::i()->stopSearch(port, options.searchPrefix);
        return;
    }
    if (searchMissed)
        searchMissed(port);
}

void O_ODocumentLink::watchOnline(O_ODevice* driver)
{
    if (!serialDriverChanged)
        return;
    QPointer<O_ODevice> guard(driver);
    connect(driver, &O_ODevice::isOnlineChanged, this, [this, guard] {
        if (guard)
            serialDriverChanged(guard);
    });
}

bool O_ODocumentLink::renew(O_ODevice* driver)
{
    const QString flag = flags.value(driver);
    const QString port = ports.value(driver);
    if (flag.isEmpty() || port.isEmpty())
        return false;
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    if (creator->compareSerialPortFlag(port, flag)) {
        if (driver->comAdminPlus) {
            renewing.remove(driver);
            return false;
        }
        // Taken back already: the search is on, the user was told.
        return renewing.contains(driver);
    }
    if (report)
        report(QLatin1Char('[') + port + QStringLiteral("]:")
               + tr("port taken by another page, reconnecting", "端口被其他页面占用,正在重新连接"));
    renewing.insert(driver);
    if (flag == options.pointFlag)
        creator->setSerialPortB(flag, pointSettings.value(1), pointSettings.value(2), pointSettings.value(3),
                                pointSettings.value(4));
    creator->switchSerialPortFlag(port, flag, 1);
    return true;
}

bool O_ODocumentLink::holdsPort(O_ODevice* driver) const
{
    const QString port = ports.value(driver);
    return !port.isEmpty() && O_OSerialPortCreator::i()->compareSerialPortFlag(port, flags.value(driver));
}

QSerialPort* O_ODocumentLink::serialPort(O_ODevice* driver) const
{
    if (!driver || !isSerial(driver) || !driver->comAdminPlus)
        return nullptr;
    return qobject_cast<QSerialPort*>(driver->comAdminPlus->transport);
}

// ---------------------------------------------------------------- cloud

void O_ODocumentLink::pointCloud(const QString& id)
{
    if (id.isEmpty())
        return;
    lastCloudId = id;
    if (!cloud) {
        cloud = makeDriver(Cloud);
        if (options.shownFlag && options.shownSignal) {
            // The flag is the GUI thread's: read there, the step queued back here.
            QPointer<O_ODocumentLink> self(this);
            const Options o = options;
            QMetaObject::invokeMethod(
                Kv::instance(),
                [self, o] {
                    QObject::connect(Kv::instance(), o.shownSignal, Kv::instance(), [self, o] {
                        if (!self || !(Kv::instance()->*o.shownFlag))
                            return;
                        QMetaObject::invokeMethod(
                            self, [self] { self->relinkCloud(); }, Qt::QueuedConnection);
                    });
                },
                Qt::QueuedConnection);
        }
    }
    O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
    // Binding the pair anew drops its queue, a download in flight with it:
    // only a device not yet served gets a new pair.
    if (id != pairedId) {
        if (cloudRepaired)
            cloudRepaired(cloud, id);
        reportDroppedRequests(pairSendTopic(id), id);
        client->clearComAdmin(pairSendTopic(id));
        client->addDevice(cloud, pairSendTopic(id), pairReceiveTopic(id), 0);
        pairedId = id;
    } else if (!cloud->comAdminPlus) {
        // The other tab pointing its driver at the same id cleared the pair
        // and took this driver off it: added again, without clearing.
        client->addDevice(cloud, pairSendTopic(id), pairReceiveTopic(id), 0);
    }
    if (cloudBound)
        cloudBound(cloud);
}

void O_ODocumentLink::relinkCloud()
{
    if (!cloud || lastCloudId.isEmpty())
        return;
    // Showing the tab must not move it to the cloud device while the user
    // works with another one.
    if (currentDriver && currentDriver != cloud)
        return;
    pointCloud(lastCloudId);
}

// Both tabs may serve one id (a module that relays a controller and runs the
// Lua program): the other tab's requests on the pair are said to be dropped.
void O_ODocumentLink::reportDroppedRequests(const QString& subscribeTopic, const QString& id)
{
    const O_OMqtt2Data* data = O_OKvMqttClient2::instance()->subscribeDatas.value(subscribeTopic);
    if (!data || !data->comAdmin)
        return;
    int dropped = 0;
    for (O_ODevice* device : data->devices) {
        if (device && device != cloud)
            dropped += data->comAdmin->requestsOf(device).size();
    }
    if (dropped > 0 && report)
        report(QLatin1Char('[') + id + QStringLiteral("]:")
               + tr("%n request(s) of the other tab to this device dropped", "另一页面发往此设备的请求已丢弃",
                    dropped));
}

// ---------------------------------------------------------------- current driver

bool O_ODocumentLink::follow(O_ODevice* driver)
{
    if (!driver) {
        dropConnections();
        currentDriver = nullptr;
        if (showPort)
            showPort(false, QString());
        return true;
    }
    if (driver == currentDriver) {
        QSerialPort* port = serialPort(driver);
        if (port && port->isOpen() && showPort)
            showPort(true, port->portName());
        return false;
    }
    // The former driver's signals must not move the tool bar any more: its
    // port may still fail while another one is current.
    dropConnections();
    currentDriver = driver;
    if (mirror)
        connections = mirror(driver);
    QSerialPort* port = serialPort(driver);
    if (!port)
        return true;
    connections << connect(port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::NoError && showPort)
            showPort(false, QString());
    });
    if (showPort)
        showPort(true, port->portName());
    return true;
}

O_ODevice* O_ODocumentLink::current() const
{
    return currentDriver;
}

void O_ODocumentLink::dropConnections()
{
    for (const QMetaObject::Connection& connection : qAsConst(connections))
        disconnect(connection);
    connections.clear();
}
