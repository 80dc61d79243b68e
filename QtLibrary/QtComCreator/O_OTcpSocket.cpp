#include "O_OTcpSocket.h"

#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OTcpCreator.h"

#include <QHostAddress>

O_OTcpSocket::O_OTcpSocket(QObject* parent)
    : QTcpSocket(parent)
    , comAdminPlus(new O_OComAdminPlus(this))
{
    comAdminPlus->transport = this;
    connect(comAdminPlus, &O_OComAdminPlus::write, this, [this](const QByteArray& bytes) { write(bytes); });
    connect(this, &QIODevice::readyRead, comAdminPlus, [this] { comAdminPlus->receive(readAll(), nullptr); });
}

O_OTcpSocket::~O_OTcpSocket()
{
    // The socket's base aborts a live connection while it is destroyed; the
    // handlers of `disconnected` must not run on a half-destroyed link.
    disconnect(this, &QAbstractSocket::disconnected, nullptr, nullptr);
    comAdminPlus->clear();
    detachDevices();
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
