#include "O_OComCreator.h"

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
        if (comAdmins.contains(name))
            continue;
        auto* record = new ComAdmin;
        record->serialPort->setPortName(name);
        emit message(tr("Port detected", "检测到端口") + QLatin1Char(':') + name);
        comAdmins.insert(name, record);
        emit newSeachCom(name);
    }
    const QStringList known = comAdmins.keys();
    for (const QString& name : known) {
        if (seen.contains(name))
            continue;
        ComAdmin* record = comAdmins.take(name);
        record->clearSearch();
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
    const bool set = port->setBaudRate(link->pointBaudRate)
                     && port->setDataBits(QSerialPort::DataBits(link->pointDataBits))
                     && port->setParity(QSerialPort::Parity(link->pointParity))
                     && port->setStopBits(QSerialPort::StopBits(link->pointStopBits));
    if (!set || !port->open(QIODevice::ReadWrite)) {
        const QString why = port->errorString();
        port->close();
        emit message(tr("Serial port cannot be opened", "串口无法打开") + QLatin1Char(':') + com
                     + QLatin1Char(' ') + why);
        O_ODEBUG << "point port not opened" << com << why;
        return false;
    }
    return true;
}

bool O_OComCreator::samePort(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString dev = QStringLiteral("/dev/");
    const QString shortA = a.startsWith(dev) ? a.mid(dev.size()) : a;
    const QString shortB = b.startsWith(dev) ? b.mid(dev.size()) : b;
    return !shortA.isEmpty() && shortA == shortB;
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
            || first->pointParity != link->pointParity || first->pointStopBits != link->pointStopBits)
            return;
        record->pointLinks.insert(link);
        break;
    }
    default:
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
    for (ComAdmin* record : qAsConst(comAdmins)) {
        if (!record->pointLinks.remove(link) && record->pointLink != link)
            continue;
        record->searchedDevices.remove(link->device);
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
