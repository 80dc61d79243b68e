#include "O_ODeviceStatusInterface.h"

#include "O_ODataAdmin.h"
#include "O_OGlobal.h"

void O_ODeviceStatusInterface::onCompletedInterface(QString comWay, QString comName)
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    if (!admin) {
        // A row made before its data object: nothing to follow.
        O_ODEBUG << "no older data object for" << comWay << comName;
        return;
    }
    if (comWay != QLatin1String("WifiDirect"))
        return; // cloud and serial devices of the older stack report no state here
    online = admin->wifiDirectOnline ? 1 : 0;
    emit onlineChanged(online);
    // The row's object as the context: a list row goes with its delegate,
    // long before the data object, and must not be called after that.
    connect(admin, &O_ODataAdmin::wifiDirectOnlineChanged, this, [this, admin] {
        online = admin->wifiDirectOnline ? 1 : 0;
        emit onlineChanged(online);
    }, Qt::DirectConnection);
}
