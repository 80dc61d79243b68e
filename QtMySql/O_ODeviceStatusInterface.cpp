#include "O_ODeviceStatusInterface.h"

#include "O_ODataAdmin.h"
#include "O_OGlobal.h"
#include "O_OPLCWifiDirectDevice.h"
#include "O_OSerialPortDevice.h"

#include <QTcpServer>

void O_ODeviceStatusInterface::onCompletedInterface(QString comWay, QString comName)
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    if (!admin) {
        // A row made before its data object: nothing to follow.
        O_ODEBUG << "no older data object for" << comWay << comName;
        return;
    }
    if (comWay == QLatin1String("4G")) {
        // The cloud devices keep no row state; looked up only.
        admin->mqttDevices.value(comName);
        return;
    }
    if (comWay == QLatin1String("SerialPort")) {
        O_OSerialPortDevice* device = admin->serialPortDevices.value(comName);
        if (device)
            device->statusInterface = this;
        // A serial controller is reached while its port is open and it
        // answers there.
        online = device && device->isOpen() && device->isAnswering() ? 1 : 0;
        emit onlineChanged(online);
        return;
    }
    if (comWay != QLatin1String("WifiDirect"))
        return;
    if (O_OPLCWifiDirectDevice* device = admin->wifiDirectDevice) {
        device->statusInterface = this;
        address = device->peer;
        identity = device->identity;
        released = device->released;
        emit addressChanged(address);
        // The port is taken when the data object makes the link or, while
        // it is busy, at a later try; its error changes then.
        auto readListen = [this, device] {
            listenPort = device->server && device->server->isListening() ? device->server->serverPort() : 0;
            emit listenPortChanged(listenPort);
            listenError = device->listenError;
            emit listenErrorChanged(listenError);
        };
        readListen();
        connect(device, &O_OPLCWifiDirectDevice::peerChanged, this, [this, device](const QString& peer) {
            address = peer;
            identity = device->identity;
            released = device->released;
            emit addressChanged(address);
        });
        connect(device, &O_OPLCWifiDirectDevice::listenErrorChanged, this, readListen);
    }
    // A controller is reached while it is connected and answers there.
    const auto readOnline = [this, admin] {
        online = admin->wifiDirectAnswering() ? 1 : 0;
        emit onlineChanged(online);
    };
    readOnline();
    // The row's object as the context: a list row goes with its delegate,
    // long before the data object, and must not be called after that.
    connect(admin, &O_ODataAdmin::wifiDirectOnlineChanged, this, readOnline, Qt::DirectConnection);
    if (O_OPLCWifiDirectDevice* device = admin->wifiDirectDevice)
        connect(device, &O_OPLCWifiDirectDevice::answeringChanged, this, readOnline);
}
