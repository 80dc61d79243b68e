/*
 * Looks for a controller tick by tick: searchSerialPort splits a candidate number into a baud row
 * and a format row, tryCandidate sets every listed port to them, and the shared handler sends one
 * request to all. receive passes the replies to the handler, whose deviceOnline signal leads to
 * found; that keeps the answering port, drops the others and puts the setting first in
 * preferredList. A port found earlier is asked twice before it is given up. init must run before
 * startSearch, because it makes the timer and the handler.
 */
#include "O_OSerialPortPLC.h"

#include "O_OComAdmin.h"
#include "O_OComCreator.h"
#include "O_OLinkHost.h"

#include <QSerialPort>
#include <QTimer>

#include <algorithm>

namespace {

const QString serialSaveKey = QStringLiteral("serialSave");
constexpr int searchReplyTimeout = 3500; // ms
constexpr int recheckFirstInterval = 700;  // ms
constexpr int recheckSecondInterval = 1500; // ms

struct BaudRow {
    qint32 baudRate;
    int interval; // ms per tick: a slower line needs longer for the reply
};

// The row order is part of the stored number: a candidate is row * 9 + format, so 11 rows give 0
// to 98. Moving or adding a row changes what a remembered number means, and lastCandidate has to
// match the row count.
const BaudRow baudRows[] = {
    {576000, 120},
    {460800, 130},
    {230400, 140},
    {115200, 150},
    {57600, 200},
    {38400, 250},
    {19200, 250},
    {9600, 300},
    {4800, 400},
    {2400, 500},
    {1200, 700},
};
constexpr int baudRowCount = int(sizeof(baudRows) / sizeof(baudRows[0]));
int tickFloor = 0; // ms

struct FormatRow {
    QSerialPort::DataBits dataBits;
    QSerialPort::Parity parity;
    QSerialPort::StopBits stopBits;
};

// Rows run in threes with parity none, even, odd, and calcCom rebuilds the index from that layout.
const FormatRow formatRows[O_OSerialPortPLC::formatCount] = {
    {QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop},
    {QSerialPort::Data8, QSerialPort::EvenParity, QSerialPort::OneStop},
    {QSerialPort::Data8, QSerialPort::OddParity, QSerialPort::OneStop},
    {QSerialPort::Data7, QSerialPort::NoParity, QSerialPort::TwoStop},
    {QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::TwoStop},
    {QSerialPort::Data7, QSerialPort::OddParity, QSerialPort::TwoStop},
    {QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::TwoStop},
    {QSerialPort::Data8, QSerialPort::EvenParity, QSerialPort::TwoStop},
    {QSerialPort::Data8, QSerialPort::OddParity, QSerialPort::TwoStop},
};

// The name the port lister gave: a Linux path stays as the user knows it.
QString listedName(const QSerialPort* port)
{
    return port->objectName().isEmpty() ? port->portName() : port->objectName();
}

} // namespace

O_OSerialPortPLC::O_OSerialPortPLC() = default;

O_OSerialPortPLC::~O_OSerialPortPLC()
{
    QList<QSerialPort*> ports = availablePorts + testPorts;
    if (foundPort)
        ports.append(foundPort);
    // The ports have no parent, so they are deleted here. One port can be in both lists and be
    // foundPort too; sorting brings the copies together for unique, so it is deleted once.
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    qDeleteAll(ports);
}

qint32 O_OSerialPortPLC::baudRateOf(int baudIndex)
{
    return baudIndex >= 0 && baudIndex < baudRowCount ? baudRows[baudIndex].baudRate : 0;
}

int O_OSerialPortPLC::tickIntervalOf(int baudIndex)
{
    return baudIndex >= 0 && baudIndex < baudRowCount ? baudRows[baudIndex].interval : 0;
}

void O_OSerialPortPLC::setTickFloor(int ms)
{
    tickFloor = std::max(0, ms);
}

void O_OSerialPortPLC::remember(int candidateNumber)
{
    const O_OLinkHost& host = O_OLinkHost::i();
    if (host.setSetting)
        host.setSetting(serialSaveKey, QString::number(candidateNumber));
}

void O_OSerialPortPLC::init()
{
    if (handler)
        return;
    searchTimer = new QTimer(this);
    connect(searchTimer, &QTimer::timeout, this, &O_OSerialPortPLC::searchSerialPort);

    handler = new O_OComAdmin(this);
    handler->overtime = searchReplyTimeout;
    handler->init();
    handler->initPLC();
    // Queued: the find is handled after the tick that delivered it.
    connect(handler, &O_OComAdminBase::deviceOnline, this, &O_OSerialPortPLC::found, Qt::QueuedConnection);

    // Gives 24 numbers: 0, 6 up to 42, then 1, 7 up to 43, then 2, 8 up to 44. They are tried
    // before the rest of the range.
    preferredList.clear();
    for (int r = 0; r < 3; ++r) {
        for (int j = 0; j < 48; ++j) {
            if (j % 6 == r)
                preferredList.append(j);
        }
    }

    const O_OLinkHost& host = O_OLinkHost::i();
    if (!host.setting)
        return;
    const QString saved = host.setting(serialSaveKey);
    bool ok = false;
    const int remembered = saved.toInt(&ok);
    // A number without a setting row would end the search at once.
    if (ok && remembered >= 0 && remembered <= lastCandidate)
        putFirst(remembered);
}

void O_OSerialPortPLC::startSearch()
{
    getSerialPort();
    searchTimer->start();
}

void O_OSerialPortPLC::getSerialPort()
{
    // The old objects go now, so none of them is ever used again; the found
    // port stays, it is the handler's link.
    for (QSerialPort* port : qAsConst(availablePorts)) {
        if (port != foundPort)
            delete port;
    }
    availablePorts.clear();
    testPorts.clear();
    answeringPort = nullptr;
    const QStringList names = O_OComCreator::instance()->portNames();
    for (const QString& name : names) {
        auto* port = new QSerialPort;
        port->setPortName(name);
        port->setObjectName(name);
        availablePorts.append(port);
    }
}

void O_OSerialPortPLC::searchSerialPort()
{
    // An earlier find is asked again first, with 700 ms to answer the first request and 1500 ms
    // the second. An answer runs found, which stops the timer; without one the third tick comes
    // with phase at 2 and goes on to release the port.
    if (foundPort) {
        if (phase == 0 || phase == 1) {
            if (!foundPort->isOpen())
                foundPort->open(QIODevice::ReadWrite);
            handler->checkDevice();
            searchTimer->setInterval(phase == 0 ? recheckFirstInterval : recheckSecondInterval);
            phase = phase == 0 ? 1 : 2;
            return;
        }
        if (candidate <= lastCandidate) {
            // The controller has gone quiet: release its port and search anew.
            dropPort(foundPort);
            // dropPort does not clear foundPort, and receive would go on reading from the deleted
            // port.
            foundPort = nullptr;
        }
    }
    if (candidate > lastCandidate) {
        endSearch();
        // Every setting tried on every port: the search must not just stop.
        O_OLinkHost::say(tr("No controller answered on any serial port at any setting.",
                            "所有串口在所有设置下均无控制器应答"));
        return;
    }
    nextCandidate();
    baudIndex = candidate / formatCount;
    formatIndex = candidate % formatCount;
    if (availablePorts.isEmpty()) {
        searchTimer->stop();
        candidate = 0;
        listPosition = 0;
        return;
    }
    tryCandidate();
    ++candidate;
    // While the list is being worked through, candidate goes back to 0, since a listed number does
    // not show how far the range has got. A listed 98 would otherwise become 99 and end the search
    // on the next tick.
    if (listPosition != -1 && !preferredList.isEmpty() && listPosition <= preferredList.size())
        candidate = 0;
}

// Hands out preferredList in order, then sets listPosition to -1 and counts up from 0, passing
// over the numbers the list has covered. With 0, 1 and 2 listed and 3 not, the count starts at 3.
// With an empty list, candidate simply counts from 0.
void O_OSerialPortPLC::nextCandidate()
{
    if (preferredList.isEmpty())
        return;
    if (listPosition != -1 && listPosition < preferredList.size()) {
        candidate = preferredList.at(listPosition++);
    } else if (listPosition >= preferredList.size()) {
        candidate = 0;
        listPosition = -1;
    }
    if (listPosition == -1) {
        while (preferredList.contains(candidate))
            ++candidate;
    }
}

void O_OSerialPortPLC::tryCandidate()
{
    testPorts = availablePorts;
    const FormatRow& format = formatRows[formatIndex];
    for (QSerialPort* port : qAsConst(testPorts)) {
        // The skip in nextCandidate can run past the end: with 98 in the list, 98 becomes 99, and
        // 99 / 9 is row 11 where the last is 10. Such a tick leaves the baud rate as it was.
        if (baudIndex < baudRowCount)
            port->setBaudRate(baudRows[baudIndex].baudRate);
        port->setDataBits(format.dataBits);
        port->setParity(format.parity);
        port->setStopBits(format.stopBits);
        O_OLinkHost::say(O_OComCreator::tryOpenText(port, listedName(port)));
        // A port opened on an earlier tick takes the new settings while open. Connecting it again
        // would send each request twice.
        if (port->isOpen())
            continue;
        if (!port->open(QIODevice::ReadWrite))
            continue;
        connect(handler, &QtComAdministrator::write, port, [port](const QByteArray& data) { port->write(data); });
        connect(port, &QSerialPort::readyRead, this, [this, port] { receive(port); });
    }
    // The tick's length is taken once the try is said, so that the floor
    // set by whoever hears it holds for this very try.
    if (baudIndex < baudRowCount && !testPorts.isEmpty())
        searchTimer->setInterval(std::max(baudRows[baudIndex].interval, tickFloor));
    // One request reaches every open port: the handler writes to all of them.
    handler->checkDevice();
}

void O_OSerialPortPLC::receive(QSerialPort* port)
{
    // testPorts is filled only during a search, so later traffic and the answer to a recheck leave
    // answeringPort null.
    if (!testPorts.isEmpty())
        answeringPort = port;
    QSerialPort* from = foundPort ? foundPort : port;
    handler->slot_dealWithData(from->readAll());
    if (from != port)
        port->readAll(); // bytes of a port that lost the race are not a reply
}

void O_OSerialPortPLC::endSearch()
{
    baudIndex = 0;
    formatIndex = 0;
    searchTimer->stop();
    candidate = 0;
    listPosition = 0;
    const QList<QSerialPort*> doomed = testPorts;
    for (QSerialPort* port : doomed)
        dropPort(port);
    testPorts.clear();
}

void O_OSerialPortPLC::dropPort(QSerialPort* port)
{
    if (!port)
        return;
    testPorts.removeAll(port);
    availablePorts.removeAll(port);
    if (answeringPort == port)
        answeringPort = nullptr;
    // Deleting also closes the port, which lets the new object that getSerialPort made for the
    // same name open it.
    delete port;
}

void O_OSerialPortPLC::found()
{
    searchTimer->stop();
    phase = 0;
    candidate = 0;
    listPosition = 0;
    baudIndex = 0;
    formatIndex = 0;
    // An answered recheck ends here: foundPort is still the link, and its setting already heads
    // the list.
    if (!answeringPort)
        return;
    foundPort = answeringPort;
    answeringPort = nullptr;
    const QList<QSerialPort*> others = testPorts;
    for (QSerialPort* port : others) {
        if (port != foundPort)
            dropPort(port);
    }
    testPorts.clear();
    recordFoundDevice(foundPort);
    calculateCom(foundPort);
}

void O_OSerialPortPLC::recordFoundDevice(QSerialPort* port)
{
    const O_OLinkHost& host = O_OLinkHost::i();
    if (!host.controllerFound)
        return;
    O_OLinkHost::FoundController controller;
    controller.model = handler->model;
    controller.type = handler->type;
    controller.version = handler->versionText;
    controller.id = handler->deviceId;
    controller.address = handler->address;
    controller.information = handler->mergeInformation();
    controller.portName = listedName(port);
    controller.baudRate = port->baudRate();
    controller.dataBits = port->dataBits();
    controller.parity = port->parity();
    controller.stopBits = port->stopBits();
    host.controllerFound(controller);
}

// Turns the port's settings back into table indices. A baud rate without a row counts as row 0,
// and a parity other than even or odd as none.
void O_OSerialPortPLC::calculateCom(QSerialPort* port)
{
    int baud = 0;
    for (int i = 0; i < baudRowCount; ++i) {
        if (baudRows[i].baudRate == port->baudRate()) {
            baud = i;
            break;
        }
    }
    const int parity = port->parity() == QSerialPort::EvenParity  ? 1
                       : port->parity() == QSerialPort::OddParity ? 2
                                                                  : 0;
    calcCom(baud, port->dataBits() == QSerialPort::Data8 ? 0 : 1, parity,
            port->stopBits() == QSerialPort::TwoStop ? 1 : 0);
}

void O_OSerialPortPLC::calcCom(int baudIndex, int notEightBits, int parityIndex, int stopIndex)
{
    int format = 0; // a setting without a row of its own
    if (parityIndex < 0 || parityIndex > 2)
        format = 0;
    else if (notEightBits == 0 && stopIndex == 0)
        format = parityIndex;
    else if (notEightBits != 0 && stopIndex == 1)
        format = 3 + parityIndex;
    else if (notEightBits == 0 && stopIndex == 1)
        format = 6 + parityIndex;
    // For 9600 baud (row 7), 7 data bits, even parity and 2 stop bits, format is 3 + 1 = 4 and the
    // number 7 * 9 + 4 = 67. The search splits it back into 67 / 9 = 7 and 67 % 9 = 4.
    const int number = baudIndex * formatCount + format;
    putFirst(number);
    remember(number);
}

void O_OSerialPortPLC::putFirst(int candidateNumber)
{
    // Removed first so that the number is listed once; one that was not listed makes the list
    // longer by one.
    preferredList.removeOne(candidateNumber);
    preferredList.prepend(candidateNumber);
}
