#include "O_OTcpSocket.h"

#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OTcpCreator.h"

#include <QHostAddress>

#include <sys/socket.h>

O_OTcpSocket::O_OTcpSocket(QObject* parent)
    : QTcpSocket(parent)
    , comAdminPlus(new O_OComAdminPlus(this))
{
    comAdminPlus->transport = this;
    // A controller's or a Modbus TCP peer's replies (260 bytes at most) and
    // the pages' own: 4096 bytes hold any.
    comAdminPlus->longestReply = O_OComAdminPlus::defaultLongestReply;
    connect(comAdminPlus, &O_OComAdminPlus::write, this, &O_OTcpSocket::writeAtOnce);
    connect(this, &QAbstractSocket::connected, this, &O_OTcpSocket::setLowDelay);
    connect(this, &QIODevice::readyRead, comAdminPlus, [this] {
        if (screened)
            return;
        // A socket handed over by a listener never says `connected`: the
        // peer is named at its first bytes.
        if (comAdminPlus->name.isEmpty())
            comAdminPlus->name = peerAddress().toString() + QLatin1Char(':') + QString::number(peerPort());
        comAdminPlus->receive(readAll(), nullptr);
    });
}

O_OTcpSocket::~O_OTcpSocket()
{
    // The socket's base aborts a live connection while it is destroyed; the
    // handlers of `disconnected` must not run on a half-destroyed link.
    disconnect(this, &QAbstractSocket::disconnected, nullptr, nullptr);
    comAdminPlus->clear();
    detachDevices();
}

bool O_OTcpSocket::setSocketDescriptor(qintptr socketDescriptor, SocketState state, OpenMode openMode)
{
    if (!QTcpSocket::setSocketDescriptor(socketDescriptor, state, openMode))
        return false;
    if (state == ConnectedState)
        setLowDelay();
    return true;
}

void O_OTcpSocket::writeAtOnce(const QByteArray& bytes)
{
    // Straight to the connection while nothing waits in the socket's buffer:
    // the buffer holds a request until the next pass of the event loop and
    // turns the write notifier on and off again, and every poll waits for
    // its request to go out. What the system does not take at once goes
    // through the buffer, behind what was sent, and errors are the socket's
    // own to report.
    qint64 sent = 0;
    if (state() == ConnectedState && bytesToWrite() == 0) {
        sent = ::send(int(socketDescriptor()), bytes.constData(), size_t(bytes.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0)
            sent = 0;
    }
    if (sent < bytes.size())
        write(bytes.constData() + sent, bytes.size() - sent);
}

void O_OTcpSocket::setLowDelay()
{
    // A request is one small segment and its reply ends the round: holding
    // it back to coalesce (Nagle) only delays the poll.
    setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void O_OTcpSocket::addDevice(QObject* device)
{
    if (!device)
        return;
    auto* dv = qobject_cast<O_ODevice*>(device);
    if (!dv) {
        O_OTcpCreator::instance()->messageError(
            O_OTcpCreator::tr("Failed to add device, The pointer passed in is not a device type",
                              "添加设备失败,传进来的指针不是设备类型"),
            linkName());
        return;
    }
    if (!devices.contains(dv)) {
        devices.append(dv);
        connect(dv, &QObject::destroyed, this, [this, dv] { devices.removeAll(dv); });
    }
    if (state() == ConnectedState)
        dv->setComAdminPlus(comAdminPlus);
}

void O_OTcpSocket::clearDevice()
{
    comAdminPlus->clear();
    detachDevices();
}

void O_OTcpSocket::zombieDevice()
{
    comAdminPlus->clear();
}

void O_OTcpSocket::bindDevices()
{
    for (O_ODevice* device : qAsConst(devices)) {
        if (device->comAdminPlus != comAdminPlus)
            device->setComAdminPlus(comAdminPlus);
    }
}

QString O_OTcpSocket::linkName() const
{
    if (state() == UnconnectedState)
        return QStringLiteral("TCP");
    return peerAddress().toString() + QLatin1Char(':') + QString::number(peerPort());
}

void O_OTcpSocket::detachDevices()
{
    // setComAdminPlus(nullptr) also takes the device's requests off this
    // link and drops its connections to it. A listed device that has moved
    // to another link since (a controller that dialled again on a new
    // socket) stays there.
    const QList<O_ODevice*> listed = devices;
    for (O_ODevice* device : listed) {
        if (device->comAdminPlus == comAdminPlus)
            device->setComAdminPlus(nullptr);
    }
}
