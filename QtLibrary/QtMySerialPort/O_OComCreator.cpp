#include "O_OComCreator.h"

#include "O_O.h"
#include "O_ODeviceBase.h"
#include "O_OGlobal.h"
#include "O_OSerialPort.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"
#include "Senders.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

namespace {

// How long a probe waits for its answer, by baud rate: the identification
// text takes longer on a slower line.
struct ProbeWait {
    unsigned baudRate;
    int ms;
};

constexpr ProbeWait probeWaits[] = {
    {1200, 700},
    {2400, 500},
    {4800, 400},
    {9600, 300},
    {19200, 250},
    {38400, 250},
    {57600, 150},
    {115200, 120},
    {230400, 100},
    {460800, 100},
    {576000, 80},
};
constexpr int probeWaitOther = 1000;
constexpr int probeInterval = 30;

QString parityLetter(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::NoParity: return QStringLiteral("N");
    case QSerialPort::EvenParity: return QStringLiteral("E");
    default: return QStringLiteral("O");
    }
}

// A port refuses a speed or format it cannot run: false then.
bool applySettings(QSerialPort* port, int baudRate, int dataBits, int parity, int stopBits)
{
    return port->setBaudRate(baudRate) && port->setDataBits(QSerialPort::DataBits(dataBits))
           && port->setParity(QSerialPort::Parity(parity)) && port->setStopBits(QSerialPort::StopBits(stopBits));
}

QStringList systemPortNames()
{
    QStringList names;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        names.append(info.portName());
    return names;
}

} // namespace

ComAdmin::ComAdmin()
{
    qtComAdmin = new QtComAdmin(this);
    serialPort = new QSerialPort(this);
    connect(serialPort, &QSerialPort::readyRead, this, [this] { qtComAdmin->receive(serialPort->readAll()); });
    connect(qtComAdmin, &QtComAdmin::write, serialPort,
            [this](const QByteArray& data) { serialPort->write(data); });
}

ComAdmin::~ComAdmin()
{
    clearSearch();
}

void ComAdmin::setStatus(Status value)
{
    if (status == value)
        return;
    status = value;
    emit statusChanged();
}

void ComAdmin::clearSearch()
{
    for (auto it = searchInfo.begin(); it != searchInfo.end(); ++it) {
        qDeleteAll(it.value());
        delete it.key();
    }
    searchInfo.clear();
}

void ComAdmin::dropQueuedProbes(bool keepHead)
{
    PriorityGroup* group = qtComAdmin->priorityGroups.value(0);
    if (!group)
        return;
    if (!keepHead || group->sendersList.size() <= 1) {
        if (!keepHead)
            group->clear();
        return;
    }
    const QList<Senders*> doomed = group->sendersList.mid(1);
    group->sendersList.erase(group->sendersList.begin() + 1, group->sendersList.end());
    qDeleteAll(doomed);
}

O_OComCreator* O_OComCreator::instance()
{
    static O_OComCreator* const creator = new O_OComCreator;
    return creator;
}

O_OComCreator::O_OComCreator()
    : m_portLister(systemPortNames)
{
    timer = new QTimer(this);
}

void O_OComCreator::setPortLister(PortLister lister)
{
    m_portLister = lister ? std::move(lister) : PortLister(systemPortNames);
}

void O_OComCreator::init()
{
    connect(timer, &QTimer::timeout, this, &O_OComCreator::getSerialPort, Qt::UniqueConnection);
    timer->setInterval(10000);
}

void O_OComCreator::getSerialPort()
{
    const QStringList ports = m_portLister();
    if (ports.isEmpty())
        emit message(tr("No available com ports", "没有可用com端口"));

    QSet<QString> seen;
    for (const QString& name : ports) {
        seen.insert(name);
        // A port typed as its path before the scan listed it has its record.
        if (record(name))
            continue;
        auto* record = new ComAdmin;
        record->serialPort->setPortName(name);
        emit message(tr("Port detected", "检测到端口") + QLatin1Char(':') + name);
        comAdmins.insert(name, record);
        emit newSeachCom(name);
    }
    const QStringList known = comAdmins.keys();
    for (const QString& name : known) {
        if (seen.contains(name) || m_typed.contains(name))
            continue;
        ComAdmin* record = comAdmins.take(name);
        record->clearSearch();
        if (record->status == ComAdmin::Searching)
            record->dropQueuedProbes(false);
        record->serialPort->close();
        // The devices reached on it (pointed or found) go offline through
        // their links, which take this signal.
        emit missCom(name);
        record->deleteLater();
    }
    QTimer::singleShot(100, this, qOverload<>(&O_OComCreator::startSearchCom));
}

void O_OComCreator::startSearchCom()
{
    const QStringList names = comAdmins.keys();
    for (const QString& name : names) {
        ComAdmin* record = comAdmins.value(name);
        if (record && record->status == ComAdmin::NotUsed)
            emit getPointInfo(name);
    }
}

// The first link opens the port with its settings. A port that will not open
// (busy, gone, refused) is said, and the record stays free, so that the next
// scan's announcement tries again instead of leaving the device's requests
// to time out on a closed port without a word.
bool O_OComCreator::openPoint(ComAdmin* record, O_OSerialPort* link, const QString& com)
{
    QSerialPort* port = record->serialPort;
    if (port->isOpen())
        port->close();
    const bool set = applySettings(port, link->pointBaudRate, link->pointDataBits, link->pointParity,
                                   link->pointStopBits);
    if (!set || !port->open(QIODevice::ReadWrite)) {
        const QString why = port->errorString();
        port->close();
        emit message(tr("Serial port cannot be opened", "串口无法打开") + QLatin1Char(':') + com
                     + QLatin1Char(' ') + why);
        emit pointOpenFailed(com, why);
        O_ODEBUG << "point port not opened" << com << why;
        return false;
    }
    emit pointOpened(com);
    return true;
}

bool O_OComCreator::samePort(const QString& a, const QString& b)
{
    return a == b || O_O::samePort(a, b);
}

ComAdmin* O_OComCreator::portFor(const QString& typed)
{
    const QString name = O_O::checkComName(typed);
    if (!O_OSerialPort::isPortName(name))
        return nullptr;
    if (ComAdmin* known = record(name))
        return known;
    auto* made = new ComAdmin;
    made->serialPort->setPortName(name);
    comAdmins.insert(name, made);
    m_typed.insert(name);
    return made;
}

ComAdmin* O_OComCreator::record(const QString& com) const
{
    if (ComAdmin* exact = comAdmins.value(com))
        return exact;
    for (auto it = comAdmins.cbegin(); it != comAdmins.cend(); ++it) {
        if (samePort(it.key(), com))
            return it.value();
    }
    return nullptr;
}

void O_OComCreator::pointComInfo(O_OSerialPort* link)
{
    if (!link || !link->device)
        return;
    ComAdmin* record = this->record(link->pointCom);
    if (!record || record->pointLinks.contains(link))
        return;
    switch (record->status) {
    case ComAdmin::NotUsed:
        if (!openPoint(record, link, link->pointCom))
            return;
        record->pointLinks.insert(link);
        record->pointLink = link;
        record->setStatus(ComAdmin::HadPointed);
        break;
    case ComAdmin::HadPointed: {
        const O_OSerialPort* first = record->pointLink;
        if (!first || first->pointBaudRate != link->pointBaudRate || first->pointDataBits != link->pointDataBits
            || first->pointParity != link->pointParity || first->pointStopBits != link->pointStopBits) {
            // The port runs for the devices already on it; this one would
            // wait for answers that never come.
            emit message(tr("Port in use with other settings", "端口已按其他设置使用") + QLatin1Char(':')
                         + link->pointCom);
            return;
        }
        record->pointLinks.insert(link);
        break;
    }
    default:
        emit message(tr("Port in use by a device search", "端口正用于设备搜索") + QLatin1Char(':') + link->pointCom);
        return;
    }
    PriorityGroup* group = record->qtComAdmin->addDevices(0, link->device);
    link->device->priorityGroup = group;
    link->device->qtComAdmin = record->qtComAdmin;
    record->qtComAdmin->currentIndex = 0;
}

void O_OComCreator::serialPortAction(const QString& com, bool open)
{
    ComAdmin* record = comAdmins.value(com);
    if (!record)
        return;
    if (open && !record->serialPort->isOpen())
        record->serialPort->open(QIODevice::ReadWrite);
    else if (!open && record->serialPort->isOpen())
        record->serialPort->close();
}

QString O_OComCreator::locatePriorityGroup(PriorityGroup* group) const
{
    for (auto it = comAdmins.cbegin(); it != comAdmins.cend(); ++it) {
        if (it.value()->qtComAdmin->contains(group) >= 0)
            return it.key();
    }
    return QString();
}

QtComAdmin* O_OComCreator::locateQtComAdmin(PriorityGroup* group) const
{
    for (auto it = comAdmins.cbegin(); it != comAdmins.cend(); ++it) {
        if (it.value()->qtComAdmin->contains(group) >= 0)
            return it.value()->qtComAdmin;
    }
    return nullptr;
}

void O_OComCreator::forgetLink(O_OSerialPort* link)
{
    O_ODeviceBase* device = link->device;
    for (auto it = comAdmins.cbegin(); it != comAdmins.cend(); ++it) {
        ComAdmin* record = it.value();
        // Its probes, waiting or queued, would be written for a device gone.
        for (auto info = record->searchInfo.begin(); info != record->searchInfo.end(); ++info) {
            QList<Senders*>& probes = info.value();
            for (int i = probes.size() - 1; i >= 0; --i) {
                if (probes.at(i)->device == device)
                    delete probes.takeAt(i);
            }
        }
        if (PriorityGroup* group = record->qtComAdmin->priorityGroups.value(0); group && device) {
            const bool inFlight = !group->sendersList.isEmpty() && group->sendersList.first()
                                  && group->sendersList.first()->device == device;
            group->deleteDevice(device, -1);
            group->devices.removeAll(device);
            if (inFlight) {
                group->overtimeTimer->stop();
                if (record->status == ComAdmin::Searching && group->sendersList.isEmpty())
                    moveSearchOn(it.key());
                else
                    group->tryWriteNow();
            }
        }
        if (record->searchedDevices.remove(device) && record->searchedDevices.isEmpty()
            && record->status == ComAdmin::HadSearched) {
            record->serialPort->close();
            record->setStatus(ComAdmin::NotUsed);
        }
        if (!record->pointLinks.remove(link) && record->pointLink != link)
            continue;
        if (record->pointLinks.isEmpty()) {
            // No device is served here any more: the port is free again.
            record->pointLink = nullptr;
            if (record->status == ComAdmin::HadPointed) {
                record->serialPort->close();
                record->setStatus(ComAdmin::NotUsed);
            }
        } else if (record->pointLink == link) {
            record->pointLink = *record->pointLinks.cbegin();
        }
    }
}

// ---------------------------------------------------------------- search
//
// A device in search mode hands over one probe (its identification request)
// per candidate setting of a port. The probes of a port are grouped by
// settings, and the groups are tried one after another, the fastest first:
// the port is reopened with the group's settings and its probes are queued
// on group 0 with a time-out for that baud rate. When the last probe of a
// group has timed out the next group follows; the first answer ends every
// search. A port in use by pointed or found devices is never searched: its
// settings are theirs.

void O_OComCreator::addSearchInfo(const QString& com, Senders* senders, const SerialPortInfo& info)
{
    ComAdmin* record = this->record(com);
    if (!record) {
        delete senders;
        return;
    }
    for (auto it = record->searchInfo.begin(); it != record->searchInfo.end(); ++it) {
        if (it.key()->sameSettings(info)) {
            it.value().append(senders);
            return;
        }
    }
    record->searchInfo.insert(new SerialPortInfo(info), QList<Senders*>{senders});
}

SerialPortInfo* O_OComCreator::findHighestBaudRate(QHash<SerialPortInfo*, QList<Senders*>>& infos)
{
    SerialPortInfo* choice = nullptr;
    for (auto it = infos.cbegin(); it != infos.cend(); ++it) {
        SerialPortInfo* key = it.key();
        if (!choice
            || (key->baudRate >= choice->baudRate && key->dataBits >= choice->dataBits
                && key->parity <= choice->parity && key->stopBits <= choice->stopBits))
            choice = key;
    }
    return choice;
}

int O_OComCreator::baudRateDelay(unsigned baud)
{
    for (const ProbeWait& wait : probeWaits) {
        if (wait.baudRate == baud)
            return wait.ms;
    }
    return probeWaitOther;
}

void O_OComCreator::searchCom(const QString& com)
{
    emit getSearchInfo(com);
    startSearchCom(com);
}

void O_OComCreator::startSearchCom(const QString& com)
{
    ComAdmin* record = this->record(com);
    if (!record)
        return;
    QSerialPort* port = record->serialPort;
    if (record->status == ComAdmin::HadPointed
        || (record->status == ComAdmin::HadSearched && !record->searchedDevices.isEmpty())) {
        // Reopening it with other settings would cut off the devices on it.
        O_ODEBUG << "port in use, not searched" << com;
        record->clearSearch();
        return;
    }
    for (;;) {
        if (record->searchInfo.isEmpty()) {
            if (port->isOpen())
                port->close();
            record->setStatus(ComAdmin::NotUsed);
            emit message(com + QLatin1Char(':') + tr("No available devices", "没有可用设备"));
            return;
        }
        record->setStatus(ComAdmin::Searching);
        SerialPortInfo* key = findHighestBaudRate(record->searchInfo);
        if (port->isOpen())
            port->close();
        // A speed or format the port refuses is said like a port that will
        // not open, rather than tried at whatever the port kept.
        const bool set = applySettings(port, key->baudRate, key->dataBits, key->parity, key->stopBits);
        const QList<Senders*> probes = record->searchInfo.value(key);
        if (probes.isEmpty()) {
            record->searchInfo.remove(key);
            delete key;
            continue;
        }
        if (!set || !port->open(QIODevice::ReadWrite)) {
            searchOpenFailed(record, com);
            return;
        }
        PriorityGroup* group = nullptr;
        for (Senders* probe : probes)
            group = record->qtComAdmin->addDevices(0, probe, false);
        group->set_overtime(m_probeWait > 0 ? m_probeWait : baudRateDelay(unsigned(port->baudRate())));
        group->set_intervalTime(probeInterval);
        connect(group, &PriorityGroup::timeoutOccurred, this, &O_OComCreator::timeoutOccurred, Qt::UniqueConnection);
        connect(group, &PriorityGroup::writed, this, &O_OComCreator::writed, Qt::UniqueConnection);
        record->searchInfo.remove(key);
        delete key;
        record->qtComAdmin->setCurrentIndex(0);
        record->qtComAdmin->start();
        return;
    }
}

void O_OComCreator::searchOpenFailed(ComAdmin* record, const QString& com)
{
    const QSerialPort* port = record->serialPort;
    const QChar blank = QLatin1Char(' ');
    emit message(QStringLiteral("串口无法打开:") + com + blank + port->portName() + blank
                 + QString::number(port->baudRate()) + blank + QString::number(port->parity()) + blank
                 + QString::number(port->stopBits()) + blank + blank + QString::number(port->error()) + blank
                 + port->errorString());
    record->serialPort->close();
    record->clearSearch();
    record->setStatus(ComAdmin::NotUsed);
}

void O_OComCreator::timeoutOccurred()
{
    auto* group = qobject_cast<PriorityGroup*>(sender());
    if (!group || !group->sendersList.isEmpty())
        return;
    moveSearchOn(locatePriorityGroup(group));
}

// The group is still inside its time-out handling, which writes its next
// request when this returns: the next settings go after it, so that no probe
// is written twice.
void O_OComCreator::moveSearchOn(const QString& com)
{
    if (com.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, com] {
            ComAdmin* record = this->record(com);
            if (record && record->status == ComAdmin::Searching)
                startSearchCom(com);
        },
        Qt::QueuedConnection);
}

void O_OComCreator::writed()
{
    const QString com = locatePriorityGroup(qobject_cast<PriorityGroup*>(sender()));
    const ComAdmin* record = com.isEmpty() ? nullptr : this->record(com);
    if (!record)
        return;
    const QSerialPort* port = record->serialPort;
    emit message(tryOpenText(port, port->portName()));
}

QString O_OComCreator::tryOpenText(const QSerialPort* port, const QString& name)
{
    return tr("Try to open the", " 尝试打开 ") + QLatin1Char(' ')
           + QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(name)
                     .arg(port->baudRate())
                     .arg(port->dataBits())
                     .arg(parityLetter(port->parity()))
                     .arg(port->stopBits());
}

// The answered probe is in flight on the found port and its device is still
// handling the answer: it stays for the device to finish. Every other probe
// goes, and only probes: ports in use by pointed or found devices keep their
// traffic and their settings.
void O_OComCreator::hadSearchCom(const QString& com)
{
    ComAdmin* found = record(com);
    for (ComAdmin* record : qAsConst(comAdmins)) {
        if (PriorityGroup* group = record->qtComAdmin->priorityGroups.value(0)) {
            disconnect(group, &PriorityGroup::timeoutOccurred, this, &O_OComCreator::timeoutOccurred);
            disconnect(group, &PriorityGroup::writed, this, &O_OComCreator::writed);
        }
        record->clearSearch();
        const bool searching = record->status == ComAdmin::Searching;
        if (searching)
            record->dropQueuedProbes(record == found);
        if (record == found) {
            record->setStatus(ComAdmin::HadSearched);
        } else if (searching) {
            record->serialPort->close();
            record->setStatus(ComAdmin::NotUsed);
        }
    }
}
