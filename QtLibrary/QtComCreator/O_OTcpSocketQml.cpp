#include "O_OTcpSocketQml.h"

#include "O_ODevice.h"
#include "O_ODeviceQml.h"
#include "O_OTcpSocket.h"

#include <QMetaObject>
#include <QPointer>

O_OTcpSocketQml::O_OTcpSocketQml(O_OTcpSocket* tcpSocket, QObject* parent)
    : QObject(parent)
    , tcpSocket(tcpSocket)
{
}

template<typename Call>
void O_OTcpSocketQml::post(Call call)
{
    O_OTcpSocket* socket = tcpSocket;
    if (!socket)
        return;
    QMetaObject::invokeMethod(socket, [socket, call] { call(socket); }, Qt::QueuedConnection);
}

void O_OTcpSocketQml::addDevice(QObject* dvQml)
{
    if (!dvQml)
        return;
    // The front is read here, in its own thread; anything else goes to the
    // socket as it is and is refused there unless it is a device itself.
    QPointer<QObject> device = dvQml;
    if (auto* front = qobject_cast<O_ODeviceQml*>(dvQml)) {
        device = front->device.data();
        if (!device)
            return;
    }
    post([device](O_OTcpSocket* socket) {
        if (device)
            socket->addDevice(device);
    });
}

void O_OTcpSocketQml::clearDevice()
{
    post([](O_OTcpSocket* socket) { socket->clearDevice(); });
}

void O_OTcpSocketQml::zombieDevice()
{
    post([](O_OTcpSocket* socket) { socket->zombieDevice(); });
}
