/*
 * Opens serial ports, gives each its own request scheduler and decides which devices may use it.
 * Settings, devices and search state belong to a named flag; a port carries one flag name at a
 * time, and changing that name hands the port from one holder to the next. Each scan passes the
 * listed and held ports to openSerialPort, which opens them with fixed settings (mode 0) or tries
 * candidate settings with a probe device (mode 1). Received bytes go from readyRead to the
 * scheduler, and its write signal leads to writeAtOnce. Periodic rescans need init to have been
 * called; without it a scan is a single pass.
 */
#include "O_OSerialPortCreator.h"

#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OGlobal.h"
#include "O_OSender.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <limits>
#include <unistd.h>

namespace {

// The flag behind the calls that take a port name but no flag: setSerialPort, addDevice,
// addSerialPortSearch and setSerialPortSearchDv.
const QString qmlFlag = QStringLiteral("Qml");
const QString luatPrefix = QStringLiteral("LUAT USB Device");
// The one interface of the LUAT modules that answers AT commands.
const QString luatAtPort = QStringLiteral("LUAT USB Device 1 AT");
// Milliseconds before the next candidate is tried, so the handlers of the failed attempt have
// returned before its port is closed.
constexpr int nextCandidateDelay = 10;
// Milliseconds added to a request's own timeout before the flag's watchdog gives up.
constexpr int watchdogMargin = 100;

QList<O_OSerialPortCreator::PortEntry> systemPorts()
{
    QList<O_OSerialPortCreator::PortEntry> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        ports.append({info.portName(), info.description()});
    return ports;
}

QString parityLetter(QSerialPort::Parity parity)
{
    // The default branch stands for odd parity: parseParity yields none, even or odd and nothing
    // else.
    switch (parity) {
    case QSerialPort::NoParity: return QStringLiteral("N");
    case QSerialPort::EvenParity: return QStringLiteral("E");
    default: return QStringLiteral("O");
    }
}

// -1 for a text that names no parity.
int parseParity(const QString& text)
{
    // Letters are matched by the first character and in upper case, digits as the whole text: "N"
    // and "None" give no parity, "none" gives -1. The digits 0, 2 and 3 are the values of
    // QSerialPort's own enumeration.
    if (text.startsWith(QLatin1Char('N')) || text == QLatin1String("0"))
        return QSerialPort::NoParity;
    if (text.startsWith(QLatin1Char('E')) || text == QLatin1String("2"))
        return QSerialPort::EvenParity;
    if (text.startsWith(QLatin1Char('O')) || text == QLatin1String("3"))
        return QSerialPort::OddParity;
    return -1;
}

// The numbers are cast to the enumerations unchecked; texts have passed applySettingTexts before
// they get here. The callers close the port first, so the values take effect at the next open.
void applyToPort(QSerialPort* port, int baudRate, int dataBits, int parity, int stopBits)
{
    port->setBaudRate(baudRate);
    port->setDataBits(QSerialPort::DataBits(dataBits));
    port->setParity(QSerialPort::Parity(parity));
    port->setStopBits(QSerialPort::StopBits(stopBits));
}

} // namespace

O_OSerialPortCreator* O_OSerialPortCreator::i()
{
    // A static pointer rather than a static object: no destructor runs at exit, when the Qt
    // application may already be gone.
    static O_OSerialPortCreator* creator = new O_OSerialPortCreator;
    return creator;
}

O_OSerialPortCreator::O_OSerialPortCreator(QObject* parent)
    : O_OComCreatorBase(parent)
    , m_portLister(systemPorts)
{
}

// The process-wide creator is never destroyed; this serves creators made
// for a limited time.
O_OSerialPortCreator::~O_OSerialPortCreator()
{
    for (O_OSerialPortFlagData* flag : qAsConst(serialPortFlagDatas)) {
        endAttempt(flag);
        for (O_ODevice* device : qAsConst(flag->devices))
            device->setComAdminPlus(nullptr);
        if (flag->searchDv)
            flag->searchDv->setComAdminPlus(nullptr);
    }
    // Devices hold the schedulers' addresses, so the loop above unlinks them before the first
    // scheduler is deleted.
    for (auto it = serialPortDatas.cbegin(); it != serialPortDatas.cend(); ++it) {
        delete it.value()->comAdminPlus;
        delete it.key();
        delete it.value();
    }
    qDeleteAll(serialPortFlagDatas);
    delete searchTimer;
}

void O_OSerialPortCreator::setPortLister(PortLister lister)
{
    // An empty function brings the system's lister back, so availablePorts has something to call
    // in either case.
    m_portLister = lister ? std::move(lister) : PortLister(systemPorts);
}

QList<O_OSerialPortCreator::PortEntry> O_OSerialPortCreator::availablePorts() const
{
    return m_portLister();
}

void O_OSerialPortCreator::setScanInterval(int ms)
{
    // Kept for init when the timer does not exist yet; an existing timer takes the new interval at
    // once.
    m_scanInterval = ms;
    if (searchTimer)
        searchTimer->setInterval(ms);
}

// Creates the timer without starting it; startScanning, startSearch or a lost port does that. A
// second call changes nothing.
void O_OSerialPortCreator::init()
{
    if (searchTimer)
        return;
    searchTimer = new QTimer;
    searchTimer->setInterval(m_scanInterval);
    connect(searchTimer, &QTimer::timeout, this, &O_OSerialPortCreator::getSerialPortInfo);
}

// ---------------------------------------------------------------- helpers

O_OSerialPortFlagData* O_OSerialPortCreator::ensureFlag(const QString& serialPortFlag)
{
    O_OSerialPortFlagData* flag = serialPortFlagDatas.value(serialPortFlag);
    if (!flag) {
        flag = new O_OSerialPortFlagData;
        flag->serialPortFlag = serialPortFlag;
        flag->busyTimer.setSingleShot(true);
        // The watchdog of a search: if no answer or further timeout comes in time, the flag leaves
        // Trying and the next scan may try again. The captured pointer stays valid because flags
        // are freed in the destructor alone.
        connect(&flag->busyTimer, &QTimer::timeout, this, [flag] { flag->status = Idle; });
        serialPortFlagDatas.insert(serialPortFlag, flag);
    }
    return flag;
}

O_OSerialPortFlagData* O_OSerialPortCreator::flagOf(const O_OSerialPortData* data) const
{
    // Null for a port nobody holds, and also for a flag name that was never set up; callers have
    // to handle both.
    return data->serialPortFlag.isEmpty() ? nullptr : serialPortFlagDatas.value(data->serialPortFlag);
}

// By any of its names: a port typed as "/dev/ttyS0" is the "ttyS0" the
// system lists.
QSerialPort* O_OSerialPortCreator::getSerialPort(QString com) const
{
    // An exact name wins over an equivalent one, even when the equivalent comes first in the walk.
    QSerialPort* same = nullptr;
    for (auto it = serialPortDatas.cbegin(); it != serialPortDatas.cend(); ++it) {
        if (it.value()->com == com)
            return it.key();
        if (!same && O_O::samePort(it.value()->com, com))
            same = it.key();
    }
    return same;
}

bool O_OSerialPortCreator::isContains(QString com) const
{
    return getSerialPort(com) != nullptr;
}

QString O_OSerialPortCreator::getSerialPortFlag(QString com) const
{
    // An unknown port and a port without a holder both give an empty text; isContains tells them
    // apart.
    QSerialPort* port = getSerialPort(com);
    return port ? serialPortDatas.value(port)->serialPortFlag : QString();
}

bool O_OSerialPortCreator::compareSerialPortFlag(QString com, QString serialPortFlag) const
{
    // An unknown port matches no flag, not even the empty one.
    QSerialPort* port = getSerialPort(com);
    return port && serialPortDatas.value(port)->serialPortFlag == serialPortFlag;
}

// Flag names are changed through this method so that listeners hear of each change; an empty name
// announces a released port.
void O_OSerialPortCreator::setPortFlag(O_OSerialPortData* data, const QString& serialPortFlag)
{
    data->serialPortFlag = serialPortFlag;
    emit serialPortFlagChanged(data->com, serialPortFlag);
}

// Repeats the present state without changing it, for listeners that connected after the last
// change.
void O_OSerialPortCreator::announceSerialPortFlags()
{
    for (const O_OSerialPortData* data : qAsConst(serialPortDatas))
        emit serialPortFlagChanged(data->com, data->serialPortFlag);
}

void O_OSerialPortCreator::writeAtOnce(QSerialPort* port, const QByteArray& bytes)
{
    if (!port->isOpen())
        return;
    // The port holds a write in its buffer until the next pass of the event
    // loop and turns its write notifier on and off for it; a poll waits for
    // its request to go out. Straight to the line while nothing waits in the
    // buffer; what the line does not take at once goes through the buffer,
    // behind what was written, and errors are the port's own to report.
    qint64 sent = 0;
    if (port->bytesToWrite() == 0) {
        sent = ::write(port->handle(), bytes.constData(), size_t(bytes.size()));
        // A failed call returns -1; counted as nothing sent, it sends all the bytes through the
        // port's buffer instead.
        if (sent < 0)
            sent = 0;
    }
    // Of 8 bytes of which the line took 5, the last 3 are buffered, starting at offset 5.
    if (sent < bytes.size())
        port->write(bytes.constData() + sent, bytes.size() - sent);
}

// The new port is closed and has no holder; setSerialPortUseFlagData gives it both its flag and
// its settings.
QSerialPort* O_OSerialPortCreator::createPort(const QString& com)
{
    auto* port = new QSerialPort;
    port->setPortName(com);
    auto* data = new O_OSerialPortData;
    data->com = com;
    data->comAdminPlus = new O_OComAdminPlus;
    // A serial port carries the controllers' replies (260 bytes at most), the
    // module's AT and JSON answers and the pages' own: 4096 bytes hold any.
    data->comAdminPlus->longestReply = O_OComAdminPlus::defaultLongestReply;
    data->comAdminPlus->name = com;
    serialPortDatas.insert(port, data);

    connect(port, &QSerialPort::errorOccurred, this, &O_OSerialPortCreator::serialPortError, Qt::QueuedConnection);
    // Queued, because portFailed closes the port and must not do so inside the port's own signal.
    // The report can therefore be out of date when it arrives, which portFailed checks.
    connect(port, &QSerialPort::errorOccurred, this,
            [this, port](QSerialPort::SerialPortError error) { portFailed(port, error); }, Qt::QueuedConnection);
    connect(data->comAdminPlus, &O_OComAdminPlus::write, port,
            [port](const QByteArray& bytes) { writeAtOnce(port, bytes); });
    O_OComAdminPlus* link = data->comAdminPlus;
    // The scheduler is the context, so the connection ends with either object. No attached record
    // accompanies serial bytes, hence the null.
    connect(port, &QSerialPort::readyRead, link, [port, link] { link->receive(port->readAll(), nullptr); });
    return port;
}

// Gives a text such as "COM3 9600 8 N 1", read from the port itself and so showing the values last
// applied to it.
QString O_OSerialPortCreator::settingsLine(const QSerialPort* port, const O_OSerialPortData* data) const
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(data->com)
        .arg(port->baudRate())
        .arg(int(port->dataBits()))
        .arg(parityLetter(port->parity()))
        .arg(int(port->stopBits()));
}

// Rewrites com on success and leaves it untouched on failure, after reporting the reason; callers
// go on with the rewritten name.
bool O_OSerialPortCreator::checkComName(QString& com)
{
    // Blanks around a name come from typed or stored texts, never from the system.
    const QString given = com.trimmed();
    if (given.isEmpty()) {
        messageError(tr("Failed to set serial port,COM cannot be empty", "COM不能为空"), given);
        return false;
    }
    // COM names are rewritten ("com3", "3" -> "COM3"); Linux names stay as given.
    const QString name = O_O::checkComName(given);
    if (name.isEmpty()) {
        messageError(tr("COM name does not match", "COM名字不符合"), name);
        return false;
    }
    com = name;
    return true;
}

// Stores what is accepted in the order baud rate and data bits, parity, stop
// bits; the first rejected text ends it and leaves the rest as it was.
bool O_OSerialPortCreator::applySettingTexts(O_OSerialPortInfo& settings, const QString& subject,
                                             const QString& baudRate, const QString& dataBits,
                                             const QString& parity, const QString& stopBits)
{
    bool baudOk = false;
    const uint baud = baudRate.trimmed().toUInt(&baudOk);
    // QSerialPort takes the rate as a signed 32-bit number, so a larger unsigned value is refused
    // here instead of turning negative in the cast.
    if (!baudOk || baud == 0 || baud > uint(std::numeric_limits<qint32>::max())) {
        messageError(tr("Failed to set serial port,Baud rate must be a positive number", "波特率必须是正数"), subject);
        return false;
    }
    bool bitsOk = false;
    const short bits = dataBits.trimmed().toShort(&bitsOk);
    if (!bitsOk || bits < QSerialPort::Data5 || bits > QSerialPort::Data8) {
        messageError(tr("Failed to set serial port,Data bits only has 5, 6, 7 or 8", "数据位只有5、6、7或者8"), subject);
        return false;
    }
    // Stored after both have passed: "115200" with "9" data bits changes neither, while "115200",
    // "8" and a bad parity keep the first two.
    settings.baudRate = int(baud);
    settings.dataBits = bits;

    const int parityValue = parseParity(parity.trimmed());
    if (parityValue < 0) {
        messageError(tr("Failed to set serial port,Check bit format is N: no check E: even check O: odd check",
                        "校验位格式为 N:无校验 E:偶校验 O:奇校验"),
                     subject);
        return false;
    }
    settings.parity = parityValue;

    bool stopOk = false;
    const int stop = stopBits.trimmed().toInt(&stopOk);
    // The accepted numbers equal QSerialPort's values for one and two stop bits, so applyToPort
    // can cast them directly. One and a half is not offered.
    if (!stopOk || (stop != 1 && stop != 2)) {
        messageError(tr("Failed to set serial port,Stop bit only has 1 or 2", "停止位只有1或者2"), subject);
        return false;
    }
    settings.stopBits = stop;
    return true;
}

// ---------------------------------------------------------------- settings

void O_OSerialPortCreator::setSerialPortB(QString serialPortFlag, QString baudRate, QString dataBits, QString parity,
                                          QString stopBits)
{
    O_OSerialPortFlagData* flag = ensureFlag(serialPortFlag);
    flag->mode = 0;
    // Starting from the flag's present values means that whatever is not accepted keeps its former
    // setting. Ports already held by the flag are not touched; they take the values when they are
    // handed over again.
    O_OSerialPortInfo settings{flag->baudRate, flag->dataBits, flag->parity, flag->stopBits};
    applySettingTexts(settings, serialPortFlag, baudRate, dataBits, parity, stopBits);
    flag->baudRate = settings.baudRate;
    flag->dataBits = settings.dataBits;
    flag->parity = settings.parity;
    flag->stopBits = settings.stopBits;
}

// The accepted part of the texts is stored in the flag even if a later text is rejected, but the
// port is handed over when all of them are accepted.
void O_OSerialPortCreator::setSerialPort(QString com, QString baudRate, QString dataBits, QString parity,
                                         QString stopBits)
{
    if (!checkComName(com))
        return;
    O_OSerialPortFlagData* flag = ensureFlag(qmlFlag);
    flag->mode = 0;
    O_OSerialPortInfo settings{flag->baudRate, flag->dataBits, flag->parity, flag->stopBits};
    const bool accepted = applySettingTexts(settings, com, baudRate, dataBits, parity, stopBits);
    flag->baudRate = settings.baudRate;
    flag->dataBits = settings.dataBits;
    flag->parity = settings.parity;
    flag->stopBits = settings.stopBits;
    if (accepted)
        setSerialPortUseFlagData(com, qmlFlag);
}

// The flag must exist already, made by one of the setting or search calls; an unknown name returns
// before a port is created or changed.
void O_OSerialPortCreator::setSerialPortUseFlagData(QString com, QString serialPortFlag)
{
    if (!checkComName(com))
        return;
    O_OSerialPortFlagData* flag = serialPortFlagDatas.value(serialPortFlag);
    if (!flag)
        return;
    QSerialPort* port = getSerialPort(com);
    if (!port)
        port = createPort(com);
    O_OSerialPortData* data = serialPortDatas.value(port);
    // The holder it had must not keep writing to a port that now runs with
    // another flag's settings and serves another page's devices.
    O_OSerialPortFlagData* previous = flagOf(data);
    if (previous && previous != flag)
        releaseHolder(previous, data);
    setPortFlag(data, serialPortFlag);
    data->openFailureReported = false;

    // An open port is closed for the change and reopened with the new settings. A closed one stays
    // closed until a scan opens it.
    const bool wasOpen = port->isOpen();
    if (wasOpen)
        port->close();
    applyToPort(port, flag->baudRate, flag->dataBits, flag->parity, flag->stopBits);
    if (wasOpen && !port->open(QIODevice::ReadWrite))
        O_ODEBUG << "reopen failed" << com << port->errorString();

    // Leaving Found or Trying behind is what lets the next scan start a search on this port.
    flag->status = Idle;
    flag->noDeviceReported = false;
    data->comAdminPlus->transport = port;
}

// Hands a port to another flag. The present holder gets its search state reset and keeps the port
// open; a new holder takes over after the old one is released; an empty or unknown flag name ends
// with the port closed. times is the number of failed search rounds after which the port is given
// up, without limit for 0 or less.
void O_OSerialPortCreator::switchSerialPortFlag(QString com, QString serialPortFlag, int times)
{
    if (QSerialPort* port = getSerialPort(com)) {
        O_OSerialPortData* data = serialPortDatas.value(port);
        if (data->serialPortFlag == serialPortFlag) {
            if (O_OSerialPortFlagData* flag = flagOf(data)) {
                flag->count = 0;
                flag->times = times;
                flag->index = 0;
                flag->status = Idle;
                flag->noDeviceReported = false;
            }
            return;
        }
        // The order matters: queued requests go first, the old holder is looked up while the port
        // still names it, and the name is emptied before releaseHolder. setSerialPortUseFlagData
        // then finds no previous holder and does not release it a second time.
        data->comAdminPlus->clear();
        O_OSerialPortFlagData* previous = flagOf(data);
        setPortFlag(data, QString());
        releaseHolder(previous, data);
    }

    setSerialPortUseFlagData(com, serialPortFlag);

    QSerialPort* port = getSerialPort(com);
    if (!port)
        return;
    O_OSerialPortFlagData* flag = serialPortFlagDatas.value(serialPortFlag);
    // The port lost its old flag above and got no new one, so it is closed instead of staying open
    // without a holder.
    if (!flag) {
        port->close();
        return;
    }
    flag->count = 0;
    flag->times = times;
    flag->status = Idle;
    startScanning();
}

// A port held by several flags in turn must not keep serving the devices of
// the flag it left; devices of that flag on its other ports stay.
void O_OSerialPortCreator::detachDevicesOf(O_OSerialPortFlagData* flag, O_OSerialPortData* data)
{
    // Disconnected before the probe is unlinked, so a change of its online state caused by the
    // unlinking is not taken for a failed attempt.
    endAttempt(flag);
    if (flag->searchDv && flag->searchDv->comAdminPlus == data->comAdminPlus)
        flag->searchDv->setComAdminPlus(nullptr);
    const QList<O_ODevice*> devices = flag->devices;
    for (O_ODevice* device : devices) {
        // A device belongs to this port by its present link or by the port name it was added with.
        if (device->comAdminPlus == data->comAdminPlus || flag->devicePorts.value(device) == data->com)
            device->setComAdminPlus(nullptr);
    }
}

void O_OSerialPortCreator::releaseHolder(O_OSerialPortFlagData* previous, O_OSerialPortData* data)
{
    // Null when the port had no holder; the walk below still frees devices left on its scheduler.
    if (previous)
        detachDevicesOf(previous, data);
    // A page that hid its devices (zombieDevice) left them bound to the
    // port: they must not stay there for the next holder, where they would
    // look connected to a device they no longer reach.
    const QSet<O_ODevice*> devices = m_watchedDevices;
    for (O_ODevice* device : devices) {
        if (device->comAdminPlus == data->comAdminPlus)
            device->setComAdminPlus(nullptr);
    }
}

// ---------------------------------------------------------------- devices

void O_OSerialPortCreator::watchDevice(O_ODevice* device)
{
    if (m_watchedDevices.contains(device))
        return;
    m_watchedDevices.insert(device);
    // Leaving the watch set comes first: releaseHolder walks that set and reads each device, and a
    // later device at the same address must be watched anew.
    connect(device, &QObject::destroyed, this, [this, device] {
        m_watchedDevices.remove(device);
        destroyDevice(device);
    });
}

// True means the device is now in the flag's list. Adding it again makes no second entry; a given
// port name replaces the old one, an empty one leaves it. A missing flag gives false without a
// message.
bool O_OSerialPortCreator::addToFlag(O_OSerialPortFlagData* flag, const QString& subject, QObject* object,
                                     const QString& com)
{
    if (!object) {
        messageError(tr("Failed to add device, device pointer is null", "添加设备失败,设备指针为空"), subject);
        return false;
    }
    auto* device = qobject_cast<O_ODevice*>(object);
    if (!device) {
        messageError(tr("Failed to add device, The pointer passed in is not a device type",
                        "添加设备失败,传进来的指针不是设备类型"),
                     subject);
        return false;
    }
    if (!flag)
        return false;
    if (!flag->devices.contains(device))
        flag->devices.append(device);
    if (!com.isEmpty())
        flag->devicePorts.insert(device, com);
    watchDevice(device);
    return true;
}

// The device is tied to no port name and takes the link of whichever port the flag opens. Nothing
// is scanned here; the link comes with the next scan.
void O_OSerialPortCreator::addDeviceB(QString serialPortFlag, QObject* device)
{
    addToFlag(serialPortFlagDatas.value(serialPortFlag), serialPortFlag, device, QString());
}

void O_OSerialPortCreator::addDevice(QString com, QObject* device)
{
    QSerialPort* port = getSerialPort(com);
    if (!port) {
        messageError(tr("Failed to add device, please set the serial port first", "添加设备失败,请先设置串口"), com);
        return;
    }
    // The Qml flag has to exist by now, or the device is refused.
    if (!addToFlag(serialPortFlagDatas.value(qmlFlag), com, device, com))
        return;
    // A scan binds the device even to a port that is already open. While another flag holds the
    // port, the device waits until the Qml flag has it back.
    if (serialPortDatas.value(port)->serialPortFlag == qmlFlag)
        startScanning();
}

void O_OSerialPortCreator::bindDevices(O_OSerialPortFlagData* flag, O_OSerialPortData* data)
{
    const QList<O_ODevice*> devices = flag->devices;
    for (O_ODevice* device : devices) {
        const QString port = flag->devicePorts.value(device);
        // A device added for COM3 is bound when COM3 opens and passed over when COM4 does; one
        // added without a port name accepts either.
        if (port.isEmpty() || port == data->com)
            device->setComAdminPlus(data->comAdminPlus);
    }
}

// Also runs for a device that is being destroyed, so it may use the address but must not call the
// device. The link stays; taking it away is the caller's part.
void O_OSerialPortCreator::removeDevice(O_ODevice* device)
{
    for (O_OSerialPortData* data : qAsConst(serialPortDatas))
        data->comAdminPlus->clear(device, -1, false);
    for (O_OSerialPortFlagData* flag : qAsConst(serialPortFlagDatas)) {
        flag->devices.removeAll(device);
        flag->devicePorts.remove(device);
    }
}

// The device leaves the lists but stays linked and watched, which is how releaseHolder finds it
// when the port changes hands.
void O_OSerialPortCreator::zombieDevice(QObject* device)
{
    if (auto* dv = qobject_cast<O_ODevice*>(device))
        removeDevice(dv);
}

void O_OSerialPortCreator::clearDevice(QObject* device)
{
    if (auto* dv = qobject_cast<O_ODevice*>(device)) {
        // The queues are emptied before the link goes, so no request of the device remains behind
        // in a scheduler.
        removeDevice(dv);
        dv->setComAdminPlus(nullptr);
    }
}

// The object is gone: only its address is used, to find what refers to it.
void O_OSerialPortCreator::destroyDevice(O_ODevice* device)
{
    removeDevice(device);
}

// ---------------------------------------------------------------- opening

void O_OSerialPortCreator::openSerialPort(QString com, bool fromScan)
{
    QSerialPort* port = getSerialPort(com);
    // A scan passes every port the system lists; those never set up stop here and those without a
    // holder stop at the flag, so neither is opened.
    if (!port)
        return;
    O_OSerialPortData* data = serialPortDatas.value(port);
    O_OSerialPortFlagData* flag = flagOf(data);
    if (!flag)
        return;
    if (flag->mode == 1)
        searchAttempt(port, data, flag, fromScan);
    else
        openFixed(port, data, flag);
}

void O_OSerialPortCreator::openFixed(QSerialPort* port, O_OSerialPortData* data, O_OSerialPortFlagData* flag)
{
    // Each scan comes through here for an open port too, which is how devices added since the last
    // one get their link.
    if (port->isOpen()) {
        bindDevices(flag, data);
    } else {
        // Said once per change: a port that keeps failing stays quiet at every scan.
        if (!data->openFailureReported)
            emit message(tr("Port detected", "检测到端口") + QLatin1Char(':') + data->com);
        if (!port->open(QIODevice::ReadWrite)) {
            if (!data->openFailureReported) {
                data->openFailureReported = true;
                // Read straight after the failed open, before other calls can replace the port's
                // error text.
                const QString why = port->errorString();
                messageError(tr("Serial port cannot be opened", "串口无法打开") + QLatin1Char(':')
                                 + settingsLine(port, data) + QLatin1Char(' ') + why,
                             QString());
                emit portOpenFailed(data->com, why);
            }
            flag->status = OpenFailed;
            return;
        }
        data->openFailureReported = false;
        emit message(tr("Successfully opened the serial port", "成功打开串口") + QLatin1Char(':')
                     + settingsLine(port, data));
        emit portOpened(data->com);
        bindDevices(flag, data);
    }
    data->comAdminPlus->startLoop(-1);
    flag->status = Open;
}

// An unplugged adapter leaves a port that reads and writes nothing; closing it
// lets the next scan open it again once it is back. On Linux the hung-up line
// first reads end-of-file, which Qt reports as a read error (and keeps
// reporting), and only a write gives the resource error.
void O_OSerialPortCreator::portFailed(QSerialPort* port, QSerialPort::SerialPortError error)
{
    // Other errors leave the port open and its devices linked.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    // Reports queued before the port was closed (or closed and reopened) are stale.
    if (!port->isOpen() || port->error() != error)
        return;
    O_OSerialPortData* data = serialPortDatas.value(port);
    if (!data)
        return;
    O_ODEBUG << "port lost" << data->com << port->errorString();
    // Closing first makes further queued reports of the same loss stop at the check above. The
    // failure flag is reset so that a failing reopen is reported once more.
    port->close();
    data->openFailureReported = false;
    // Nothing queued can reach the device any more. Its drivers leave the
    // link: the port found again later (the same name plugged back in) binds
    // them anew, and they see a new link, not one they never lost.
    data->comAdminPlus->clear();
    O_OSerialPortFlagData* flag = flagOf(data);
    releaseHolder(flag, data);
    if (!flag)
        return;
    // The attempt it guarded is over, and the flag is set to Idle right here.
    if (flag->mode == 1)
        flag->busyTimer.stop();
    flag->status = Idle;
    // A successful search stops the timer; without restarting it the port would not be found again
    // after being plugged back in.
    if (searchTimer && !searchTimer->isActive())
        searchTimer->start();
}

// Writes the log and nothing else; portFailed, connected to the same signal, deals with a lost
// port.
void O_OSerialPortCreator::serialPortError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::NoError)
        O_ODEBUG << "serial port error" << error;
}

// ---------------------------------------------------------------- search

void O_OSerialPortCreator::addSerialPortSearchB(QString serialPortFlag, QString baudRate, QString dataBits,
                                                QString parity, QString stopBits)
{
    O_OSerialPortFlagData* flag = ensureFlag(serialPortFlag);
    // Each accepted call adds one candidate, and candidates are tried in the order they were
    // added. A rejected one is left out, yet the flag is in search mode from here on.
    flag->mode = 1;
    O_OSerialPortInfo candidate;
    if (applySettingTexts(candidate, serialPortFlag, baudRate, dataBits, parity, stopBits))
        flag->serialPortInfos.append(candidate);
}

void O_OSerialPortCreator::addSerialPortSearch(QString com, QString baudRate, QString dataBits, QString parity,
                                               QString stopBits)
{
    if (!checkComName(com))
        return;
    ensureFlag(qmlFlag);
    // The port name is just checked; the candidate belongs to the flag and is tried on the port
    // the flag holds.
    addSerialPortSearchB(qmlFlag, baudRate, dataBits, parity, stopBits);
}

void O_OSerialPortCreator::setSerialPortSearchDvB(QString serialPortFlag, QObject* searchDv)
{
    auto* device = qobject_cast<O_ODevice*>(searchDv);
    // Null is accepted and takes the probe away, after which searchAttempt returns without
    // opening; an object of another type leaves the old probe in place.
    if (searchDv && !device) {
        messageError(tr("Failed to add device, The pointer passed in is not a device type",
                        "添加设备失败,传进来的指针不是设备类型"),
                     serialPortFlag);
        return;
    }
    O_OSerialPortFlagData* flag = ensureFlag(serialPortFlag);
    flag->mode = 1;
    flag->searchDv = device;
}

void O_OSerialPortCreator::setSerialPortSearchDv(QString com, QObject* searchDv)
{
    if (!checkComName(com))
        return;
    setSerialPortSearchDvB(qmlFlag, searchDv);
    // Starts the search at once, so the candidates must have been added before. With times 1 the
    // port is released after one round without an answer.
    switchSerialPortFlag(com, qmlFlag, 1);
}

void O_OSerialPortCreator::startScanning()
{
    // The first pass runs immediately; the timer then counts a full interval from here.
    getSerialPortInfo();
    if (searchTimer)
        searchTimer->start();
}

void O_OSerialPortCreator::getSerialPortInfo()
{
    const QList<PortEntry> ports = availablePorts();
    QList<QString> coms;
    for (const PortEntry& port : ports) {
        O_ODEBUG << port.name << port.description;
        // The module's other interfaces are neither opened nor announced by discoverSerialPort.
        if (port.description.startsWith(luatPrefix) && port.description != luatAtPort)
            continue;
        coms.append(port.name);
    }
    // The ports a page holds by the name the user typed, which the system
    // does not list (a pseudo-terminal) or lists under another name
    // ("/dev/ttyS0" is listed as "ttyS0"): opened by that name too, so a
    // page's link does not depend on how its port was written.
    QList<QString> typed;
    for (const O_OSerialPortData* data : qAsConst(serialPortDatas)) {
        if (data->serialPortFlag.isEmpty())
            continue;
        // A held port listed under another name is left out, or the same pass would open it twice.
        const bool listed = std::any_of(coms.cbegin(), coms.cend(),
                                        [data](const QString& com) { return O_O::samePort(com, data->com); });
        if (!listed)
            typed.append(data->com);
    }
    if (ports.isEmpty() && typed.isEmpty()) {
        emit message(tr("No available com ports", "没有可用com端口") + QStringLiteral("。"));
        return;
    }
    if (!ports.isEmpty())
        emit discoverSerialPort(coms);
    // Each name is looked up afresh in openSerialPort, so a port released by a slot earlier in
    // this pass is skipped.
    for (const QString& com : qAsConst(coms))
        openSerialPort(com, true);
    for (const QString& com : qAsConst(typed))
        openSerialPort(com, true);
}

void O_OSerialPortCreator::startSearch()
{
    getSerialPortInfo();
    // The second pass gives a port that failed to open another try; one whose search is under way
    // ignores it.
    getSerialPortInfo();
    if (searchTimer)
        searchTimer->start();
}

void O_OSerialPortCreator::stopSearch(QString com, QString serialPortFlag)
{
    // Every name starts with an empty text, so without this check all other ports would be
    // released.
    if (serialPortFlag.isEmpty())
        return;
    QList<QString> release;
    for (const O_OSerialPortData* data : qAsConst(serialPortDatas)) {
        // The flag is matched by its beginning: "Qml" covers "Qml2" as well. With COM3, COM4 and
        // COM5 held and COM4 given, COM3 and COM5 are released and closed.
        if (data->serialPortFlag.startsWith(serialPortFlag) && data->com != com)
            release.append(data->com);
    }
    for (const QString& name : qAsConst(release))
        switchSerialPortFlag(name, QString(), 1);
}

// Can be repeated at will, since disconnecting an empty connection does nothing. It has to run
// before the probe is unlinked, or that could look like an answer.
void O_OSerialPortCreator::endAttempt(O_OSerialPortFlagData* flag)
{
    disconnect(flag->foundConnection);
    disconnect(flag->overtimeConnection);
    flag->foundConnection = {};
    flag->overtimeConnection = {};
}

void O_OSerialPortCreator::searchAttempt(QSerialPort* port, O_OSerialPortData* data, O_OSerialPortFlagData* flag,
                                         bool fromScan)
{
    // A found device keeps its port until the status is reset. A running attempt is not disturbed
    // by scans; attemptFailed passes false for fromScan and so gets through to the next candidate.
    if (flag->status == Found || (flag->status == Trying && fromScan))
        return;
    if (port->isOpen())
        port->close();
    if (flag->serialPortInfos.isEmpty()) {
        messageError(tr("No serial port search information is added", "没有添加串口搜索信息"), data->com);
        return;
    }
    O_ODevice* probe = flag->searchDv;
    if (!probe) {
        // Nothing could tell an answer from silence; the caller sets the probe first.
        O_ODEBUG << "search without a probe device" << data->com << flag->serialPortFlag;
        return;
    }
    // With three candidates the index runs 0, 1, 2 and, at 3, starts again. OpenFailed is kept
    // because it mutes the message below while the port goes on failing.
    if (flag->index >= flag->serialPortInfos.size()) {
        flag->index = 0;
        if (flag->status != OpenFailed)
            flag->status = Idle;
    }
    const O_OSerialPortInfo& candidate = flag->serialPortInfos.at(flag->index);
    applyToPort(port, candidate.baudRate, candidate.dataBits, candidate.parity, candidate.stopBits);
    endAttempt(flag);
    if (!port->open(QIODevice::ReadWrite)) {
        // The index has not moved, so the next scan tries the same candidate again. A failed open
        // does not count as a round without an answer.
        probe->setComAdminPlus(nullptr);
        if (flag->status != OpenFailed) {
            flag->status = OpenFailed;
            messageError(tr("Serial port cannot be opened", "串口无法打开") + QLatin1Char(':')
                             + settingsLine(port, data) + QLatin1Char(' ') + port->errorString(),
                         QString());
        }
        return;
    }
    // From here on the index names the next candidate, which attemptFailed compares with the
    // list's size to see whether one is left.
    ++flag->index;
    flag->status = Trying;
    const QString line = settingsLine(port, data);
    emit message(tr("Try to open the", " 尝试打开 ") + QLatin1Char(' ') + line);

    // A probe still online from an earlier search would never signal the answer.
    probe->setComAdminPlus(nullptr);
    probe->set_isOnline(false);
    // Connected after the probe was set offline above, so that reset is not mistaken for a failed
    // attempt.
    flag->foundConnection = connect(probe, &O_ODevice::isOnlineChanged, this,
                                    [=] { probeOnlineChanged(port, data, flag, line); });
    flag->overtimeConnection = connect(data->comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this,
                                       [=](O_OSender* sender) {
                                           // A request with a timeout of 500 ms gives the watchdog
                                           // 600 ms, in which the next candidate must time out in
                                           // turn or be answered.
                                           flag->busyTimer.start((sender ? sender->timeout : 0) + watchdogMargin);
                                           attemptFailed(data, flag);
                                       });
    // The link comes last: signals raised by the probe's first request find both connections in
    // place.
    probe->setComAdminPlus(data->comAdminPlus);
}

void O_OSerialPortCreator::probeOnlineChanged(QSerialPort* port, O_OSerialPortData* data,
                                              O_OSerialPortFlagData* flag, const QString& line)
{
    Q_UNUSED(port)
    O_ODevice* probe = flag->searchDv;
    if (!probe || !probe->get_isOnline()) {
        // A probe that gives up on the answer is an unanswered attempt.
        attemptFailed(data, flag);
        return;
    }
    // The attempt ends before the probe loses its link, so going offline now cannot turn the
    // success into a failure. If the probe is also one of the flag's devices, bindDevices links it
    // again.
    endAttempt(flag);
    probe->setComAdminPlus(nullptr);
    if (searchTimer)
        searchTimer->stop();
    // Left running, the watchdog would turn Found into Idle, and the next scan would close the
    // port in use.
    flag->busyTimer.stop();
    flag->index = 0;
    flag->status = Found;
    flag->count = 0;
    flag->noDeviceReported = false;
    emit searchComplete(data->com, flag->serialPortFlag, true);
    emit message(tr("Successfully searched for devices", "成功搜索设备") + QLatin1Char(' ') + line);
    bindDevices(flag, data);
    data->comAdminPlus->startLoop(-1);
}

void O_OSerialPortCreator::attemptFailed(O_OSerialPortData* data, O_OSerialPortFlagData* flag)
{
    endAttempt(flag);
    if (O_ODevice* probe = flag->searchDv)
        probe->setComAdminPlus(nullptr);
    // The delayed call keeps the name and not the record, so the port and its flag are looked up
    // as they are when it runs.
    const QString com = data->com;
    if (flag->index < flag->serialPortInfos.size()) {
        QTimer::singleShot(nextCandidateDelay, this, [this, com] { openSerialPort(com, false); });
        return;
    }
    // The round is over; from Idle the next scan begins again with the first candidate.
    flag->status = Idle;
    const QString flagName = flag->serialPortFlag;
    emit searchComplete(com, flagName, false);
    // Said once until the device is found or the port handed over again,
    // not at every pass of the rescan.
    if (!flag->noDeviceReported) {
        flag->noDeviceReported = true;
        emit message(com + QLatin1Char(' ') + tr("No devices found", "没有发现设备"));
    }
    // With times 3 the third failed round in a row releases and closes the port. With 0 or less
    // the search goes on at every scan.
    if (flag->times > 0 && ++flag->count >= flag->times) {
        switchSerialPortFlag(com, QString(), 1);
        flag->count = 0;
    }
}
