// The program document's link to one controller: the serial point and search
// modes, the cloud and LAN controllers, WiFi-direct, the current driver and
// the numbering question. Worker thread 0, except what is posted to the page
// controller (GUI thread).
#include "O_OPLCDevice.h"

#include "Application.h"
#include "Kv.h"
#include "O_OComAdminPlus.h"
#include "O_ODocumentLink.h"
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
const QList<O_ODocumentLink::SearchSetting> linkSearchSettings{
    {"8", "N", "1"}, {"8", "N", "2"}, {"7", "N", "2"}, {"8", "E", "1"}, {"8", "O", "1"},
    {"8", "E", "2"}, {"8", "O", "2"}, {"7", "E", "2"}, {"7", "O", "2"},
};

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

QSerialPort::Parity linkParity(const QString& text)
{
    if (text == QLatin1String("N"))
        return QSerialPort::NoParity;
    return text == QLatin1String("E") ? QSerialPort::EvenParity : QSerialPort::OddParity;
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

// Made on first use, in worker thread 0, as the document's child.
O_ODocumentLink* O_OPLCDevice::documentLink()
{
    if (linkHelper)
        return linkHelper;
    O_ODocumentLink::Options options;
    options.pointFlag = pointFlag;
    options.searchPrefix = searchPrefix;
    options.searchSettings = linkSearchSettings;
    options.searchStepMs = searchStepMs();
    options.searchPorts = searchPortCount;
    options.shownFlag = &Kv::plcUiVisible;
    options.shownSignal = &Kv::plcUiVisibleChanged;
    linkHelper = new O_ODocumentLink(options, this);
    linkHelper->makeDriver = [this](O_ODocumentLink::Kind kind) -> O_ODevice* {
        O_ODevicePLCPlus* driver = makeDriver(kind == O_ODocumentLink::Point    ? O_ODeviceInfo::SerialPortPoint
                                              : kind == O_ODocumentLink::Search ? O_ODeviceInfo::SerialPortSearch
                                                                                : O_ODeviceInfo::Mqtt4GPLC);
        if (kind == O_ODocumentLink::Cloud)
            cloudDevice = driver;
        else
            driver->linkRenewal = [this, driver] { return renewSerialLink(driver); };
        return driver;
    };
    linkHelper->makeProbe = [] { return new O_ODevicePLCPlusSearch(nullptr); };
    linkHelper->searchStarted = [this] { searchPending = 0; };
    linkHelper->report = [this](const QString& text) { emit message(0, text); };
    linkHelper->serialDriverChanged = [this](O_ODevice* device) {
        serialDriverOnline(static_cast<O_ODevicePLCPlus*>(device));
    };
    linkHelper->showPort = [this](bool open, const QString& name) { showSerialPort(open, name); };
    linkHelper->mirror = [this](O_ODevice* device) { return followDriver(static_cast<O_ODevicePLCPlus*>(device)); };
    linkHelper->cloudRepaired = [](O_ODevice* device, const QString& id) {
        // Each controller is framed by its own kind: a router controller
        // used after a 4G one would otherwise get 4G framing and fail.
        int mode = O_ODeviceInfo::Mqtt4GPLC;
        if (id.startsWith(QLatin1String("000")))
            mode = O_ODeviceInfo::MqttLanPLC;
        else if (id.startsWith(QLatin1String("wifi")) || id.startsWith(QLatin1String("WiFi")))
            mode = O_ODeviceInfo::WiFi;
        static_cast<O_ODevicePLCPlus*>(device)->deviceInfo.communicationMode = O_ODeviceInfo::CommunicationMode(mode);
    };
    linkHelper->cloudBound = [this](O_ODevice* device) {
        pointedName = linkHelper->cloudId();
        deviceOnlinePLC(static_cast<O_ODevicePLCPlus*>(device));
    };
    return linkHelper;
}

void O_OPLCDevice::createDevicePLCPlus()
{
    O_ODocumentLink* link = documentLink();
    if (serialPortPlcType == 0) {
        link->bindPoint(serialSettings);
        return;
    }
    if (serialPortPlcType == 1)
        link->listenToSearch(searchPending != 0);
}

void O_OPLCDevice::startSerialPort()
{
    if (serialPortPlcType == 1)
        searchPending = 1;
    createDevicePLCPlus();
    if (serialPortPlcType == 1)
        O_OSerialPortCreator::i()->startSearch();
}

void O_OPLCDevice::serialDriverOnline(O_ODevicePLCPlus* driver)
{
    if (driver->isOnline)
        deviceOnlinePLC(driver);
    O_ODocumentLink* link = documentLink();
    if (driver == link->pointDriver()) {
        copyPortSettings(serialSettings.value(1).toInt(), serialSettings.value(2).toInt(),
                         linkParity(serialSettings.value(3)), serialSettings.value(4).toInt());
        return;
    }
    // The settings under which the search found the controller; not those
    // of another page that took the port and so took this driver's link.
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    const QString portName = link->portOf(driver);
    if (!creator->compareSerialPortFlag(portName, link->flagOf(driver)))
        return;
    if (QSerialPort* port = creator->getSerialPort(portName))
        copyPortSettings(port->baudRate(), port->dataBits(), port->parity(), port->stopBits());
}

bool O_OPLCDevice::renewSerialLink(O_ODevicePLCPlus* driver)
{
    return documentLink()->renew(driver);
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
    documentLink()->pointCloud(name);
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
        // The controller is not what keeps the link down while the port
        // it dials cannot be listened on.
        if (!tcpSocket && !wifiDirectListenError.isEmpty())
            emit message(0, tr("No WiFi-direct controller can dial in: %1 (tried again every few seconds)")
                                .arg(wifiDirectListenError));
        else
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
    O_ODocumentLink* link = documentLink();
    if (!driver) {
        link->follow(nullptr);
        setDevicePLCPlus(nullptr);
        return;
    }
    driver->setModbusAddress(modbusAddress);
    setDevicePLCPlus(driver);
    if (!link->follow(driver)) {
        synchronizeTaskType();
        return;
    }
    const int mode = driver->deviceInfo.communicationMode;
    if (mode != O_ODeviceInfo::Mqtt4GPLC && mode != O_ODeviceInfo::WiFi)
        synchronizeTaskType();
}

QList<QMetaObject::Connection> O_OPLCDevice::followDriver(O_ODevicePLCPlus* driver)
{
    QPointer<O_OPLC> page = plcUi;
    QList<QMetaObject::Connection> connections;
    connections << connect(driver, &O_ODevicePLCPlus::screenIsOpenedChanged, this, [page, driver] {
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
    connections << connect(driver, &O_ODevicePLCPlus::downloadingChanged, this, [page, driver] {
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
    return connections;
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
