// The request paths of the data object: which handler serves a device name,
// and how requests and operations reach the handlers.
#include "O_ODataAdmin.h"

#include "O_OComAdmin.h"
#include "O_ODeviceModel.h"
#include "O_OGlobal.h"
#include "O_OKorvane4GModel.h"
#include "O_OPLCWifiDirectDevice.h"
#include "O_OPLCIdentification.h"
#include "O_OSerialPortComAdmin.h"
#include "O_OSerialPortDevice.h"
#include "QtComAdministrator.h"
#include "Tr.h"

#include <QMetaObject>
#include <QTcpServer>

namespace {

// A 4G module is named by its 15-digit IMEI; this generation has no handler
// for the cloud link.
constexpr int ImeiLength = 15;

} // namespace

// The caller borrows the handler; the device keeps it. For a serial name the port must be open,
// but a Wi-Fi direct handler is returned whenever its device exists, online or not, so a result
// here does not prove that a controller answers.
QtComAdministrator* O_ODataAdmin::getComNameAdministrator(const QString& name) const
{
    // Serial ports are looked up by the name they were opened under: "COMn"
    // or a Linux device name, which passes the older stack's rule unchanged.
    if (serialPortDevices.contains(name) || name.startsWith(QLatin1String("COM"))) {
        // A name such as "COM7" that was never opened has no entry: value() gives null and the
        // search ends here instead of trying the rules below.
        O_OSerialPortDevice* device = serialPortDevices.value(name);
        return device && device->isOpen() ? device->handler : nullptr;
    }
    // Only the length is tested, not whether the characters are digits. A serial port whose name
    // happens to have 15 characters has been served above, as long as it is in serialPortDevices.
    if (name.size() == ImeiLength)
        return nullptr;
    if (name == O_ODeviceModel::WifiDirect)
        return wifiDirectDevice ? wifiDirectDevice->handler : nullptr;
    return nullptr;
}

// With several devices pointed, only the first counts; the later ones are not tried when it has no
// handler.
QtComAdministrator* O_ODataAdmin::getComNameAdministrator() const
{
    return pointedDevices.isEmpty() ? nullptr : getComNameAdministrator(pointedDevices.first());
}

// Keeps the order of pointedDevices but leaves out names without a handler, so the result may be
// shorter and its indexes must not be matched against that list.
QList<QtComAdministrator*> O_ODataAdmin::pointPlcAdministrators() const
{
    QList<QtComAdministrator*> administrators;
    for (const QString& name : pointedDevices) {
        if (QtComAdministrator* administrator = getComNameAdministrator(name))
            administrators.append(administrator);
    }
    return administrators;
}

void O_ODataAdmin::comNameWriteSender(Sender* sender)
{
    // value(0) gives an empty name for an empty list where first() would read out of range; the
    // overload below then decides what becomes of the record.
    comNameWriteSender(pointedDevices.value(0), sender);
}

// Takes over the sender: without a handler it is deleted here, otherwise it goes to the handler.
// The caller must not touch it afterwards in either case.
void O_ODataAdmin::comNameWriteSender(const QString& name, Sender* sender)
{
    QtComAdministrator* administrator = getComNameAdministrator(name);
    if (!administrator) {
        delete sender;
        return;
    }
    // Queued even within one thread, so this returns before writeSender() runs. The administrator
    // is also the context object: the call runs in its thread, and Qt drops it if the object is
    // destroyed first.
    QMetaObject::invokeMethod(administrator, [administrator, sender] { administrator->writeSender(sender); },
                              Qt::QueuedConnection);
}

// Works like comNameWriteSender() for a handler the caller already holds, and takes over the whole
// list: with a null handler all records are deleted.
void O_ODataAdmin::emitSender(QtComAdministrator* administrator, const QList<Sender*>& senders)
{
    if (!administrator) {
        qDeleteAll(senders);
        return;
    }
    QPointer<QtComAdministrator> target(administrator);
    // One posted call keeps the records in order behind what is queued.
    QMetaObject::invokeMethod(administrator, [target, senders] {
        for (Sender* sender : senders)
            target->writeSender(sender);
    }, Qt::QueuedConnection);
}

bool O_ODataAdmin::wifiDirectAnswering() const
{
    // While no device object exists, the online flag alone decides. With one, a connected
    // controller that has gone quiet counts as not answering.
    return wifiDirectOnline && (!wifiDirectDevice || wifiDirectDevice->isAnswering());
}

// Answers from the two fields monitorDeviceRow() sets, with Wi-Fi direct looked at first.
bool O_ODataAdmin::getMonitorOnline() const
{
    if (monitorOnWifiDirect)
        return wifiDirectAnswering();
    // No name means the monitor is not bound to a serial port, so there is no port whose silence
    // could take it offline.
    if (monitorSerialPort.isEmpty())
        return true;
    const O_OSerialPortDevice* link = serialPortDevices.value(monitorSerialPort);
    // An open port is not enough: it stays open while its controller is quiet, and the monitor
    // must show no state then.
    return link && link->isOpen() && link->isAnswering();
}

// Binds the monitor to one row of the device list and returns whether a handler was found. A row
// out of range or a missing model runs through the same steps with empty values, so the former
// link is let go rather than kept.
bool O_ODataAdmin::monitorDeviceRow(int row)
{
    O_ODeviceModel* devices = deviceModel();
    QtComAdministrator* link = nullptr;
    bool wifiDirect = false;
    QString way;
    QString name;
    if (devices && row >= 0 && row < devices->rowCount()) {
        way = devices->data(devices->index(row, O_ODeviceModel::ComWay)).toString();
        name = devices->data(devices->index(row, O_ODeviceModel::ComName)).toString();
        wifiDirect = way == O_ODeviceModel::WifiDirect;
        // A Wi-Fi direct entry is looked up by its way, the fixed word the lookup compares with;
        // other entries are looked up by their own name.
        link = getComNameAdministrator(wifiDirect ? way : name);
    }
    currentAdministrator = link;
    monitorOnWifiDirect = wifiDirect;
    // The name is stored only for a serial row that has a handler, while the Wi-Fi flag above is
    // kept even without one. The three fields are set before the signal, so a slot that calls
    // getMonitorOnline() sees the new binding.
    monitorSerialPort = link && !wifiDirect && way == O_ODeviceModel::SerialPort ? name : QString();
    emit monitorOnlineChanged();
    if (!link)
        popUpMsg(tr("no device connected", "没有连接设备"));
    return link;
}

void O_ODataAdmin::emitCurrentSender(const QList<Sender*>& senders)
{
    if (!currentAdministrator) {
        // A click with no link must not vanish: the records go and the user
        // learns why nothing happened.
        qDeleteAll(senders);
        popUpMsg(tr("no device connected", "没有连接设备"));
        return;
    }
    // With AutoConnection a caller in the administrator's own thread has the records written
    // before this returns; from another thread the call is posted, and currentAdministrator may
    // change in between.
    QMetaObject::invokeMethod(currentAdministrator, [this, senders] { writeSenders(senders); },
                              Qt::AutoConnection);
}

void O_ODataAdmin::writeSenders(const QList<Sender*>& senders)
{
    // The administrator current when the call runs, which may have changed
    // since it was posted.
    if (!currentAdministrator) {
        // The link went after the call was posted: the records are deleted without a message,
        // since the check for the user was made when they were handed in.
        qDeleteAll(senders);
        return;
    }
    for (Sender* sender : senders)
        currentAdministrator->writeSender(sender);
}

void O_ODataAdmin::emitCurrentSender(Sender* sender)
{
    // Goes through the list form so that ownership and the message for a missing link are handled
    // in one place.
    emitCurrentSender(QList<Sender*>{sender});
}

// Writes at once in the caller's thread, with no posting and no message. The sender is taken over
// here too and deleted when there is no current link.
void O_ODataAdmin::writeSenderCurrentIndex(Sender* sender)
{
    if (!currentAdministrator) {
        delete sender;
        return;
    }
    currentAdministrator->writeSender(sender);
}

// The clearing is queued, so records posted earlier from the same thread are written first and
// then cleared with the rest. Without a current link there is nothing to do.
void O_ODataAdmin::senderClear(int i)
{
    if (!currentAdministrator)
        return;
    QPointer<QtComAdministrator> target(currentAdministrator);
    QMetaObject::invokeMethod(currentAdministrator, [target, i] {
        if (target)
            target->sendersClear(i);
    }, Qt::QueuedConnection);
}

void O_ODataAdmin::senderClear()
{
    // The same -1 that operationOfPLC() passes to clear a handler's requests for "Stop Download".
    senderClear(-1);
}

// May be called repeatedly, as addToSqlData() does for each Wi-Fi direct row: the show flag is set
// and signalled again, but the device and its server are made once.
void O_ODataAdmin::createPLCWifiDirect()
{
    isWifiDirectShow = 1;
    emit isWifiDirectShowChanged(1);
    if (wifiDirectDevice)
        return;
    wifiDirectDevice = new O_OPLCWifiDirectDevice(O_OPLCIdentification::dialIn(), this);
    wifiDirectDevice->init();
    // A controller that stays connected but answers nothing: the monitor
    // shows no state while it is, and polls on, so its next answer brings
    // it back.
    connect(wifiDirectDevice, &O_OPLCWifiDirectDevice::answeringChanged, this, [this](bool answering) {
        // Sent even when the link is offline, because getMonitorOnline() depends on the answering
        // state. The messages below are for a connected controller only: silence after a
        // disconnect is no news.
        emit monitorOnlineChanged();
        if (!wifiDirectOnline)
            return;
        const QString peer = wifiDirectDevice->peer;
        if (answering) {
            popUpMsg(tr("The Wi-Fi direct controller at %1 answers again", "%1的Wi-Fi直连控制器重新应答").arg(peer));
            return;
        }
        popUpMsg(tr("The Wi-Fi direct controller at %1 has gone away: it answered nothing for %2 s; its connection "
                    "stays open for it to answer again",
                    "%1的Wi-Fi直连控制器已断开: %2秒内没有应答; 连接保持打开, 等待它重新应答")
                     .arg(peer)
                     .arg(wifiDirectDevice->handler ? wifiDirectDevice->handler->overtime / 1000.0 : 0.0));
    });
    // The controller dials us: without a listening server the link could
    // never come up. A failure to listen is said by the device.
    wifiDirectDevice->listenAddress = wifiDirectListenAddress;
    wifiDirectDevice->listenPort = wifiDirectListenPort;
    // Comes last, when the signal is connected and the address and port are already set on the
    // device.
    wifiDirectDevice->createServer();
}

O_ODataAdmin::ListenPlace& O_ODataAdmin::wifiDirectListenDefault()
{
    // One place for the whole process, made on the first call; a change made through the returned
    // reference lasts for later callers.
    static ListenPlace place;
    return place;
}

// Returns 0 when there is no device, no server or no listening socket; callers read 0 as "not
// waiting". Otherwise it is the port actually bound.
quint16 O_ODataAdmin::wifiDirectListeningPort() const
{
    const QTcpServer* server = wifiDirectDevice ? wifiDirectDevice->server : nullptr;
    return server && server->isListening() ? server->serverPort() : 0;
}

// Returns an empty text on success and the reason otherwise; both refusals leave the list as it
// was.
QString O_ODataAdmin::addWifiDirectEntry()
{
    O_ODeviceModel* devices = deviceModel();
    if (!devices)
        return tr("The device list cannot be read: no entry can be made", "设备列表无法读取: 无法添加条目");
    // One link listens for the controller that dials in: one entry shows it.
    for (int row = 0; row < devices->rowCount(); ++row) {
        if (devices->data(devices->index(row, O_ODeviceModel::ComWay)).toString() == O_ODeviceModel::WifiDirect)
            return tr("The list already has a Wi-Fi direct entry: it waits for the controller to dial in",
                      "列表中已有Wi-Fi直连条目: 它等待控制器接入");
    }
    devices->insertRowDevice(QString(), QString(), QString(), QString(), QString(), O_ODeviceModel::WifiDirect,
                             O_ODeviceModel::WifiDirect, Tr::instance()->wifiDirect, -1);
    createPLCWifiDirect();
    // The entry made before its link reads no link: made again, it follows it.
    devices->select();
    // A port of 0 only leaves out this message: the entry stays in the list and the result still
    // counts as success.
    if (const quint16 port = wifiDirectListeningPort())
        popUpMsg(tr("Wi-Fi direct entry made: waiting on TCP port %1 for the controller to dial in",
                    "已添加Wi-Fi直连条目: 在TCP端口%1等待控制器接入")
                     .arg(port));
    return QString();
}

// Tells the user why an entry is offline; an entry whose link works returns without a word. The
// one step that acts on a link is the retry of the Wi-Fi direct listening.
void O_ODataAdmin::listViewItemOnClicked(int row)
{
    O_ODeviceModel* devices = deviceModel();
    if (!devices || row < 0 || row >= devices->rowCount())
        return;
    const auto cell = [devices, row](int column) { return devices->data(devices->index(row, column)).toString(); };
    const QString way = cell(O_ODeviceModel::ComWay);
    const QString name = cell(O_ODeviceModel::ComName);
    // The entry is shown by its note when it has one: "COM3" noted as "Pump" is called "Pump" in
    // the messages, while the lookup still uses "COM3".
    const QString entry = cell(O_ODeviceModel::Postscript).isEmpty() ? name : cell(O_ODeviceModel::Postscript);
    const Tr* words = Tr::instance();
    if (way == O_ODeviceModel::WifiDirect) {
        if (wifiDirectOnline) {
            // Being online and yet not answering is possible only with a device object, so peer
            // can be read below without another null check.
            if (!wifiDirectAnswering())
                popUpMsg(tr("%1 is offline: the Wi-Fi direct controller at %2 does not answer; its connection stays "
                            "open and the entry comes back when it answers",
                            "%1离线: %2的Wi-Fi直连控制器没有应答; 连接保持打开, 它应答后条目恢复")
                             .arg(entry, wifiDirectDevice->peer));
            return;
        }
        // The user asks for the link: a port that was busy is tried at once.
        if (wifiDirectDevice)
            wifiDirectDevice->retryListen();
        // Read after the retry, so the message tells its outcome: a port number if listening now
        // works, the other text if it is 0.
        const quint16 port = wifiDirectListeningPort();
        popUpMsg(port ? tr("%1 is offline: this computer waits on TCP port %2 for the controller to dial in over "
                           "Wi-Fi direct",
                           "%1离线: 本机在TCP端口%2等待控制器通过Wi-Fi直连接入")
                            .arg(entry)
                            .arg(port)
                      : tr("%1 is offline: this computer cannot listen for its controller yet and tries again "
                           "every few seconds (see the messages above)",
                           "%1离线: 本机暂时无法监听其控制器, 每隔几秒重试(见上面的消息)")
                            .arg(entry));
    } else if (way == O_ODeviceModel::SerialPort) {
        // A handler here means the port is open, which separates a quiet controller from a closed
        // port, each with its own advice.
        if (getComNameAdministrator(name)) {
            const O_OSerialPortDevice* link = serialPortDevices.value(name);
            if (link && !link->isAnswering())
                popUpMsg(tr("%1 is offline: the controller on %2 does not answer; the port stays open and the entry "
                            "comes back when it answers",
                            "%1离线: %2上的控制器没有应答; 串口保持打开, 它应答后条目恢复")
                             .arg(entry, name));
            return;
        }
        popUpMsg(tr("%1 is offline: its port %2 is not open; \"%3\" finds the controller again",
                    "%1离线: 其串口%2未打开; “%3”可重新找到控制器")
                     .arg(entry, name, words->joined(words->search, words->serialPort)));
    } else if (way == O_ODeviceModel::_4G) {
        popUpMsg(tr("%1 is not reached from this window: it has no cloud link", "%1无法从本窗口连接: 本窗口没有云端连接")
                     .arg(entry));
    }
}

void O_ODataAdmin::closeSerialPortDevices()
{
    // While homePage is 0 the ports stay open.
    if (homePage == 0)
        return;
    // The devices are closed but stay in the map, so a later search that finds a controller on the
    // same port uses the same object and its connections again.
    for (O_OSerialPortDevice* device : qAsConst(serialPortDevices)) {
        if (device && device->isOpen())
            device->close();
    }
}

// Runs a named operation on the pointed devices and returns a text for the user, empty if there is
// nothing to report. An unknown name also gives an empty text.
QString O_ODataAdmin::operationOfPLC(QString operation)
{
    using Name = O_OComAdminBase::NameType;
    struct Operation {
        QString text;
        int code; // -1: clear the handler's requests
    };
    // Chosen by code, never by the translated label: under the Chinese UI
    // a label is no operation's name.
    const Operation operations[] = {
        {QStringLiteral("Detect Connection"), 0},
        {QStringLiteral("Download Current"), Name::PLCDownloadCurrent},
        {QStringLiteral("Download All"), Name::PLCDownloadAll},
        {QStringLiteral("Download NonEmpty"), Name::PLCDownloadNonEmpty},
        {QStringLiteral("Upload Task"), Name::PLCUpload},
        {QStringLiteral("Force Run"), Name::PLCForceRun},
        {QStringLiteral("Format"), Name::PLCFormat},
        {QStringLiteral("Restart"), Name::PLCRestart},
        {QStringLiteral("CalibrationTime"), Name::PLCCalibrationTime},
        {QStringLiteral("Stop Download"), -1},
    };
    const Operation* found = nullptr;
    for (const Operation& candidate : operations) {
        if (candidate.text == operation) {
            found = &candidate;
            break;
        }
    }
    if (!found)
        return QString();
    // More than one pointed device is refused before any handler is touched. With none pointed the
    // check passes and the call ends in "no device connected".
    if (found->code == Name::PLCUpload) {
        if (pointedDevices.size() > 1) {
            return QLatin1Char('"') + tr("Upload Task", "获取程序") + QLatin1Char('"')
                   + tr("Only one device can be pointed", "只能指定一个设备") + QLatin1Char('!');
        }
    }
    // One device reached is enough: with two pointed and one port closed, the result is empty and
    // the closed one goes unmentioned.
    bool reached = false;
    for (const QString& name : qAsConst(pointedDevices)) {
        QtComAdministrator* administrator = getComNameAdministrator(name);
        if (!administrator)
            continue;
        // Clears directly, not posted as senderClear() does, and leaves reached alone: stopping
        // with no link is no failure.
        if (found->code == -1) {
            administrator->sendersClear(-1);
            continue;
        }
        if (auto* handler = qobject_cast<O_OComAdmin*>(administrator)) {
            // Stored before checkDevice(), so the check starts with the operation already known;
            // for "Detect Connection" that is 0.
            handler->pendingOperation = found->code;
            handler->checkDevice();
            reached = true;
        }
    }
    // An operation that reaches no controller must not end without a word.
    if (!reached && found->code != -1)
        return tr("no device connected", "没有连接设备");
    return QString();
}

// Brings up the links the device list calls for: 4G rows are registered with their stored
// password, Wi-Fi direct rows get the listening device. Serial rows are passed over.
void O_ODataAdmin::addToSqlData()
{
    O_ODeviceModel* devices = deviceModel();
    if (!devices)
        return;
    for (int row = 0; row < devices->rowCount(); ++row) {
        const QString comWay = devices->index(row, O_ODeviceModel::ComWay).data().toString();
        if (comWay == O_ODeviceModel::_4G) {
            // Skips this row only, so Wi-Fi direct rows further down are still served without a 4G
            // model.
            if (!fourGModel)
                continue;
            const QString name = devices->index(row, O_ODeviceModel::ComName).data().toString();
            const QString note = devices->index(row, O_ODeviceModel::Postscript).data().toString();
            addToMqtt(name, fourGModel->getPassword(name), note);
        } else if (comWay == O_ODeviceModel::WifiDirect) {
            createPLCWifiDirect();
        }
    }
}
