// The program document's link to one controller: the serial point and search
// modes, the cloud and LAN controllers, WiFi-direct, the current driver and
// the numbering question. Worker thread 0, except what is posted to the page
// controller (GUI thread).
#include "O_OPLCDevice.h"

#include "Application.h"
#include "Kv.h"
#include "O_OComAdminPlus.h"
#include "O_ODevicePLCPlus.h"
#include "O_ODevicePLCPlusSearch.h"
#include "O_ODialog.h"
#include "O_OGlobal.h"
#include "O_OKvMqttClient2.h"
#include "O_OPLC.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBar.h"
#include "O_OSerialPortCreator.h"
#include "O_OTaskMenu.h"
#include "O_OTaskMenuModel.h"
#include "O_OTaskTableModel.h"
#include "O_OTcpSocket.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QPointer>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

const QString O_OPLCDevice::pointFlag = QStringLiteral("MKRPLCPoint");
const QString O_OPLCDevice::searchPrefix = QStringLiteral("MKRPLC");

namespace {

// The settings the search tries on every port, in this order, at 115200 baud.
struct LinkSearchSetting {
    const char* dataBits;
    const char* parity;
    const char* stopBits;
};
constexpr LinkSearchSetting linkSearchSettings[] = {
    {"8", "N", "1"}, {"8", "N", "2"}, {"7", "N", "2"}, {"8", "E", "1"}, {"8", "O", "1"},
    {"8", "E", "2"}, {"8", "O", "2"}, {"7", "E", "2"}, {"7", "O", "2"},
};
const QString linkSearchBaud = QStringLiteral("115200");

bool linkIsSerial(const O_ODevicePLCPlus* driver)
{
    const int mode = driver->deviceInfo.communicationMode;
    return mode == O_ODeviceInfo::SerialPortSearch || mode == O_ODeviceInfo::SerialPortPoint;
}

// The serial port a serial driver's link runs on; null for other links.
QSerialPort* linkSerialPort(const O_ODevicePLCPlus* driver)
{
    if (!linkIsSerial(driver) || !driver->comAdminPlus)
        return nullptr;
    return qobject_cast<QSerialPort*>(driver->comAdminPlus->transport);
}

bool linkHasCommands(const QMap<int, O_OTaskTableModel*>& tables, int task)
{
    O_OTaskTableModel* table = tables.value(task);
    return table && table->rowCount() > 1;
}

// Moves the content of one table to another, leaving the first with its End row.
void linkMoveTable(const QMap<int, O_OTaskTableModel*>& tables, int from, int to)
{
    O_OTaskTableModel* source = tables.value(from);
    O_OTaskTableModel* target = tables.value(to);
    if (!source || !target || source->rowCount() <= 1)
        return;
    target->copyFrom(source);
    source->clearExcludeEnd();
}

} // namespace

// ---------------------------------------------------------------- drivers

O_ODevicePLCPlus* O_OPLCDevice::makeDriver(int mode)
{
    // Without parent and never freed: the creator, the cloud client and the
    // sockets keep pointers to their devices.
    auto* driver = new O_ODevicePLCPlus(nullptr);
    driver->deviceInfo.communicationMode = O_ODeviceInfo::CommunicationMode(mode);
    return driver;
}

void O_OPLCDevice::createDevicePLCPlus()
{
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    if (serialPortPlcType == 0) {
        if (!creator->serialPortFlagDatas.contains(pointFlag)) {
            creator->setSerialPortB(pointFlag, serialSettings.value(1), serialSettings.value(2),
                                    serialSettings.value(3), serialSettings.value(4));
            O_ODevicePLCPlus* driver = makeDriver(O_ODeviceInfo::SerialPortPoint);
            serialDrivers.insert(pointFlag, driver);
            driver->linkRenewal = [this, driver] { return renewSerialLink(driver); };
            connect(driver, &O_ODevice::isOnlineChanged, this, [this, driver] {
                if (driver->isOnline)
                    deviceOnlinePLC(driver);
                copyPortSettings(serialSettings.value(1).toInt(), serialSettings.value(2).toInt(),
                                 serialSettings.value(3) == QLatin1String("N")   ? QSerialPort::NoParity
                                         : serialSettings.value(3) == QLatin1String("E") ? QSerialPort::EvenParity
                                                                                        : QSerialPort::OddParity,
                                 serialSettings.value(4).toInt());
            });
            creator->addDeviceB(pointFlag, driver);
        } else {
            creator->setSerialPortB(pointFlag, serialSettings.value(1), serialSettings.value(2),
                                    serialSettings.value(3), serialSettings.value(4));
        }
        QString port = serialSettings.value(0);
        if (port.isEmpty()) {
            // No port given: the first one the system lists (there is no
            // "COM1" to fall back on here).
            const QList<O_OSerialPortCreator::PortEntry> ports = creator->availablePorts();
            if (ports.isEmpty()) {
                emit message(0, tr("No serial port to open: none is listed"));
                return;
            }
            port = ports.first().name;
        }
        pointPort = port;
        creator->switchSerialPortFlag(port, pointFlag, 1);
        return;
    }
    if (serialPortPlcType == 1) {
        disconnect(creator, &O_OSerialPortCreator::discoverSerialPort, this, nullptr);
        disconnect(creator, &O_OSerialPortCreator::searchComplete, this, nullptr);
        connect(creator, &O_OSerialPortCreator::discoverSerialPort, this, &O_OPLCDevice::discoveredPorts);
        connect(creator, &O_OSerialPortCreator::searchComplete, this,
                [creator](const QString& port, const QString& flag, bool hadSearched) {
                    if (hadSearched && flag == searchPrefix + port)
                        creator->stopSearch(port, searchPrefix);
                });
    }
}

void O_OPLCDevice::startSerialPort()
{
    if (serialPortPlcType == 1)
        searchPending = 1;
    createDevicePLCPlus();
    if (serialPortPlcType == 1)
        O_OSerialPortCreator::i()->startSearch();
}

void O_OPLCDevice::discoveredPorts(const QList<QString>& ports)
{
    if (searchPending == 0)
        return;
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    int delay = 0;
    for (const QString& port : ports) {
        const QString flag = searchPrefix + port;
        if (!creator->serialPortFlagDatas.contains(flag)) {
            for (const LinkSearchSetting& setting : linkSearchSettings)
                creator->addSerialPortSearchB(flag, linkSearchBaud, QString::fromLatin1(setting.dataBits),
                                              QString::fromLatin1(setting.parity),
                                              QString::fromLatin1(setting.stopBits));
            O_ODevicePLCPlus* driver = makeDriver(O_ODeviceInfo::SerialPortSearch);
            serialDrivers.insert(flag, driver);
            driver->linkRenewal = [this, driver] { return renewSerialLink(driver); };
            connect(driver, &O_ODevice::isOnlineChanged, this,
                    [this, driver, port] { serialDriverOnline(driver, port); });
            creator->setSerialPortSearchDvB(flag, new O_ODevicePLCPlusSearch(nullptr));
            creator->addDeviceB(flag, driver);
        }
        // Spread over time: each binding opens a port and starts a probe.
        QTimer::singleShot(delay, delay < 2000 ? Qt::PreciseTimer : Qt::CoarseTimer, creator,
                           [creator, port, flag] { creator->switchSerialPortFlag(port, flag, 1); });
        if (delay >= searchLastMs)
            break;
        delay += searchStepMs;
    }
    searchPending = 0;
}

void O_OPLCDevice::serialDriverOnline(O_ODevicePLCPlus* driver, const QString& portName)
{
    if (driver->isOnline)
        deviceOnlinePLC(driver);
    // The settings under which the search found the controller; not those
    // of another page that took the port and so took this driver's link.
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    if (!creator->compareSerialPortFlag(portName, searchPrefix + portName))
        return;
    if (QSerialPort* port = creator->getSerialPort(portName))
        copyPortSettings(port->baudRate(), port->dataBits(), port->parity(), port->stopBits());
}

bool O_OPLCDevice::renewSerialLink(O_ODevicePLCPlus* driver)
{
    const QString flag = serialDrivers.key(driver);
    if (flag.isEmpty())
        return false;
    const QString port = flag == pointFlag ? pointPort : flag.mid(searchPrefix.size());
    if (port.isEmpty())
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
    emit message(0, QLatin1Char('[') + port + QStringLiteral("]:") + tr("port taken by another page, reconnecting"));
    renewing.insert(driver);
    if (flag == pointFlag)
        bindPointPort(port);
    else
        creator->switchSerialPortFlag(port, flag, 1);
    return true;
}

void O_OPLCDevice::bindPointPort(const QString& port)
{
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->setSerialPortB(pointFlag, serialSettings.value(1), serialSettings.value(2), serialSettings.value(3),
                            serialSettings.value(4));
    pointPort = port;
    creator->switchSerialPortFlag(port, pointFlag, 1);
}

void O_OPLCDevice::copyPortSettings(int baudRate, int dataBits, int parity, int stopBits)
{
    QPointer<O_OTaskMenu> menu = taskMenu;
    QObject* gui = guiObject();
    if (!gui)
        return;
    QMetaObject::invokeMethod(
            gui,
            [menu, baudRate, dataBits, parity, stopBits] {
                if (!menu)
                    return;
                menu->serialPort1.setBaudRate(baudRate);
                menu->serialPort1.setDataBits(QSerialPort::DataBits(dataBits));
                menu->serialPort1.setParity(QSerialPort::Parity(parity));
                menu->serialPort1.setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
                if (menu->pageCommunication)
                    menu->pageCommunication->menuToModel();
            },
            Qt::QueuedConnection);
}

// ---------------------------------------------------------------- cloud and WiFi-direct

void O_OPLCDevice::pointDevice(const QString& name)
{
    if (name.isEmpty())
        return;
    pointName = name;
    int mode = O_ODeviceInfo::Mqtt4GPLC;
    if (name.startsWith(QLatin1String("000")))
        mode = O_ODeviceInfo::MqttLanPLC;
    else if (name.startsWith(QLatin1String("wifi")) || name.startsWith(QLatin1String("WiFi")))
        mode = O_ODeviceInfo::WiFi;
    if (!cloudDevice) {
        cloudDevice = makeDriver(mode);
        // The flag is the GUI thread's: read there, the call queued back here.
        QPointer<O_OPLCDevice> self(this);
        QMetaObject::invokeMethod(Kv::instance(), [self] {
            connect(Kv::instance(), &Kv::plcUiVisibleChanged, Kv::instance(), [self] {
                if (!self || !Kv::instance()->plcUiVisible)
                    return;
                QMetaObject::invokeMethod(self, [self] {
                    // Showing the tab must not move the page to the cloud
                    // controller while the user works with another one.
                    if (self->devicePLCPlus && self->devicePLCPlus != self->cloudDevice)
                        return;
                    self->pointDevice(self->pointName);
                }, Qt::QueuedConnection);
            });
        }, Qt::QueuedConnection);
    }
    // Binding the topic pair anew drops the link's queue, a download in
    // flight with it: only a controller not yet served gets a new pair.
    if (name != pointedName) {
        // Each controller is framed by its own kind: a router controller
        // used after a 4G one would otherwise get 4G framing and fail.
        cloudDevice->deviceInfo.communicationMode = O_ODeviceInfo::CommunicationMode(mode);
        O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
        const QString subscribeTopic = QLatin1Char('$') + name + QStringLiteral("/Send");
        client->clearComAdmin(subscribeTopic);
        client->addDevice(cloudDevice, subscribeTopic, QLatin1Char('$') + name + QStringLiteral("/Receive"), 0);
        pointedName = name;
    } else if (!cloudDevice->comAdminPlus) {
        // The Lua tab pointing its module driver at the same IMEI clears the
        // pair and takes this driver off it: added again, without clearing.
        const QString subscribeTopic = QLatin1Char('$') + name + QStringLiteral("/Send");
        O_OKvMqttClient2::instance()->addDevice(cloudDevice, subscribeTopic,
                                                 QLatin1Char('$') + name + QStringLiteral("/Receive"), 0);
    }
    deviceOnlinePLC(cloudDevice);
}

void O_OPLCDevice::setTcpSocket_PLCWiFi(O_OTcpSocket* socket)
{
    tcpSocket = socket;
    if (!wifiDevice) {
        wifiDevice = makeDriver(O_ODeviceInfo::WiFi);
        // The device centre takes every device off the socket when it shows
        // the controller's page; the page gets its driver back when its tab
        // is shown again. The flag is the GUI thread's: read there, the call
        // queued back here.
        QPointer<O_OPLCDevice> self(this);
        QMetaObject::invokeMethod(Kv::instance(), [self] {
            connect(Kv::instance(), &Kv::plcUiVisibleChanged, Kv::instance(), [self] {
                if (!self || !Kv::instance()->plcUiVisible)
                    return;
                QMetaObject::invokeMethod(self, [self] { self->reattachWiFi(); }, Qt::QueuedConnection);
            });
        }, Qt::QueuedConnection);
    }
    // A controller that dials in again comes on another socket: the page
    // working with it goes on without a new choice.
    reattachWiFi();
}

void O_OPLCDevice::reattachWiFi()
{
    // Only while WiFi-direct is the page's link: the socket is the device
    // centre's too, and another mode's driver stays where it is.
    if (!tcpSocket || !wifiDevice || devicePLCPlus != wifiDevice)
        return;
    if (tcpSocket->state() != QAbstractSocket::ConnectedState)
        return;
    tcpSocket->addDevice(wifiDevice);
}

void O_OPLCDevice::pointDeviceWiFi(bool on)
{
    if (!on) {
        deviceOnlinePLC(nullptr);
        return;
    }
    if (!tcpSocket || !wifiDevice) {
        emit message(0, tr("No WiFi-direct controller is connected"));
        return;
    }
    tcpSocket->addDevice(wifiDevice);
    deviceOnlinePLC(wifiDevice);
}

// ---------------------------------------------------------------- current driver

void O_OPLCDevice::showSerialPort(bool open, const QString& portName)
{
    QPointer<O_OPLC> page = plcUi;
    if (!page)
        return;
    QMetaObject::invokeMethod(
            page,
            [page, open, portName] {
                if (page && page->toolBar)
                    page->toolBar->setSerialPort(open, portName);
            },
            Qt::QueuedConnection);
}

void O_OPLCDevice::deviceOnlinePLC(O_ODevicePLCPlus* driver)
{
    if (!driver) {
        if (devicePLCPlus) {
            for (const QMetaObject::Connection& connection : qAsConst(driverConnections))
                disconnect(connection);
            driverConnections.clear();
            setDevicePLCPlus(nullptr);
        }
        showSerialPort(false, QString());
        return;
    }
    driver->setModbusAddress(modbusAddress);
    if (driver == devicePLCPlus) {
        if (QSerialPort* port = linkSerialPort(driver)) {
            if (port->isOpen())
                showSerialPort(true, port->portName());
        }
        synchronizeTaskType();
        return;
    }
    // The former driver's signals must not move the tool bar any more: its
    // port may still fail while another one is current.
    for (const QMetaObject::Connection& connection : qAsConst(driverConnections))
        disconnect(connection);
    driverConnections.clear();
    setDevicePLCPlus(driver);
    const int mode = driver->deviceInfo.communicationMode;
    if (mode != O_ODeviceInfo::Mqtt4GPLC && mode != O_ODeviceInfo::WiFi)
        synchronizeTaskType();
    followDriver(driver);
}

void O_OPLCDevice::followDriver(O_ODevicePLCPlus* driver)
{
    QPointer<O_OPLC> page = plcUi;
    driverConnections << connect(driver, &O_ODevicePLCPlus::screenIsOpenedChanged, this, [page, driver] {
        const bool opened = driver->screenIsOpened;
        QMetaObject::invokeMethod(
                page,
                [page, opened] {
                    O_OPLCToolBar* bar = page ? page->toolBar : nullptr;
                    if (!bar || bar->screenIsOpened == opened)
                        return;
                    bar->screenIsOpened = opened;
                    bar->setScreenIsOpened();
                    emit bar->screenIsOpenedChanged();
                },
                Qt::QueuedConnection);
    });
    driverConnections << connect(driver, &O_ODevicePLCPlus::downloadingChanged, this, [page, driver] {
        const bool downloading = driver->downloading;
        QMetaObject::invokeMethod(
                page,
                [page, downloading] {
                    O_OPLCToolBar* bar = page ? page->toolBar : nullptr;
                    if (!bar || bar->downloading == downloading)
                        return;
                    bar->downloading = downloading;
                    bar->setDownloading();
                    emit bar->downloadingChanged();
                },
                Qt::QueuedConnection);
    });
    QSerialPort* port = linkSerialPort(driver);
    if (!port)
        return;
    driverConnections << connect(port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::NoError)
            showSerialPort(false, QString());
    });
    showSerialPort(true, port->portName());
}

// ---------------------------------------------------------------- numbering

void O_OPLCDevice::synchronizeTaskType()
{
    if (!devicePLCPlus || !plcUi)
        return;
    const int controller = devicePLCPlus->taskType == 23 ? 23 : 67;
    const int program = taskType;
    // The remembered answer is this thread's; the question is the GUI's.
    if (doNotPrompt && lastClicked != Tr::instance()->ok)
        return;
    const bool convertAtOnce = doNotPrompt;
    QPointer<O_OPLCDevice> self(this);
    QMetaObject::invokeMethod(
            plcUi,
            [self, controller, program, convertAtOnce] {
                if (self)
                    self->askNumbering(controller, program, convertAtOnce);
            },
            Qt::QueuedConnection);
}

void O_OPLCDevice::askNumbering(int controller, int program, bool convertAtOnce)
{
    QtMyFile* fileState = O_OPLCDevice::fileState();
    if (fileState->currentFileName.isEmpty() || controller == program)
        return;
    const Tr* words = Tr::instance();
    if (convertAtOnce) {
        convertNumbering(controller);
        return;
    }
    O_ODialog* dialog = app ? app->centerDialog : nullptr;
    // Asked again at the next online report.
    if (!dialog || dialog->isVisible())
        return;
    const QString question = controller == 67 ? words->detectedTask65Ask : words->detectedTask21Ask;
    QPointer<O_OPLCDevice> self(this);
    dialog->ask(question, {words->ok, words->cancel}, true, plcUi, [self, controller](const QString& button, bool checked) {
        if (!self)
            return;
        QMetaObject::invokeMethod(
                self,
                [self, button, checked] {
                    if (!self)
                        return;
                    self->doNotPrompt = checked;
                    self->lastClicked = button;
                },
                Qt::QueuedConnection);
        if (button == Tr::instance()->ok)
            self->convertNumbering(controller);
    });
}

void O_OPLCDevice::convertNumbering(int target)
{
    if (!plcUi || !plcUi->tableAll)
        return;
    QString refusal;
    if (!convertTables(target, plcUi->tableAll->tables, &refusal)) {
        emit message(0, refusal);
        return;
    }
    const QString done = target == 67 ? Tr::instance()->detectedTask65 : Tr::instance()->detectedTask21;
    QMetaObject::invokeMethod(
            this,
            [this, target, done] {
                setTaskType(target);
                // The program is another one now: saved like any edit.
                hasTableChanged();
                if (app)
                    app->autoBottom(done);
            },
            Qt::QueuedConnection);
}

bool O_OPLCDevice::convertTables(int target, const QMap<int, O_OTaskTableModel*>& tables, QString* refusal)
{
    if (target == 23) {
        // Numbering 23 keeps tasks 0 to 17 and one scan, dater and shortcut
        // table: anything else would be overwritten or dropped at the next save.
        QStringList lost;
        for (int task = 18; task <= 63; ++task) {
            if (task != 60 && linkHasCommands(tables, task))
                lost << QString::number(task);
        }
        if (!lost.isEmpty()) {
            if (refusal)
                *refusal = tr("The program is not converted to Task21: these tasks have no place there: %1")
                                   .arg(lost.join(QStringLiteral(", ")));
            return false;
        }
        linkMoveTable(tables, 60, 18);
        linkMoveTable(tables, 64, 20);
        linkMoveTable(tables, 65, 21);
        return true;
    }
    linkMoveTable(tables, 18, 60);
    linkMoveTable(tables, 20, 64);
    linkMoveTable(tables, 21, 65);
    return true;
}
