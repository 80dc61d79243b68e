/*
 * Connects the shared link host to one O_ODataAdmin by filling its callbacks, through which
 * messages, settings, found serial controllers and the Wi-Fi direct state reach this object. A
 * found controller is first recorded in the port and device models, and its link is opened later
 * from the event loop. The callbacks hold a bare pointer to the object, so releaseOlderLinks must
 * run before it is destroyed.
 */
#include "O_ODataAdmin.h"

#include "O_ODeviceModel.h"
#include "O_OKeyValueModel.h"
#include "O_OLinkHost.h"
#include "O_OSerialPortModel.h"

#include <QSqlError>
#include <QUuid>

namespace {

// A controller the serial search found takes its row in the device list.
void recordSerialController(O_OData& data, const O_OLinkHost::FoundController& controller)
{
    if (O_OSerialPortModel* ports = data.serialPortModel()) {
        ports->insertRowSerialPort(QUuid::createUuid().toString(QUuid::Id128), controller.portName,
                                   controller.baudRate, controller.dataBits, controller.parity,
                                   controller.stopBits);
    }
    O_ODeviceModel* devices = data.deviceModel();
    if (!devices)
        return;
    // The position in this array is the column written in the update loop, so texts[6], the port
    // name, goes to column 6; reordering entries would also shift the arguments of
    // insertRowDevice.
    const QString texts[] = {controller.model, controller.type, controller.version,
                             controller.id, controller.address, O_ODeviceModel::SerialPort,
                             controller.portName, controller.information};
    // The same controller found again keeps its one row, with what it says
    // of itself now and the port it was found on.
    for (int row = 0; row < devices->rowCount(); ++row) {
        // Both id and connection way must match: a row with the same id but another way is left
        // alone.
        if (devices->data(devices->index(row, O_ODeviceModel::Id)).toString() != controller.id
            || devices->data(devices->index(row, O_ODeviceModel::ComWay)).toString() != O_ODeviceModel::SerialPort)
            continue;
        for (int column = 0; column < int(sizeof(texts) / sizeof(texts[0])); ++column)
            devices->setData(devices->index(row, column), texts[column]);
        if (!devices->submitAll())
            emit devices->message(devices->lastError().text());
        // Returns even after a failed submit, so a failed update does not add a second row.
        return;
    }
    devices->insertRowDevice(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7], -1);
}

} // namespace

void O_ODataAdmin::hostOlderLinks()
{
    O_OLinkHost& host = O_OLinkHost::i();
    host.message = [this](const QString& text) { popUpMsg(text); };
    // Without a store, reads give an empty string and writes are dropped.
    host.setting = [this](const QString& key) {
        O_OKeyValueModel* store = keyValueStore();
        return store ? store->getText(key) : QString();
    };
    host.setSetting = [this](const QString& key, const QString& text) {
        if (O_OKeyValueModel* store = keyValueStore())
            store->updateText(key, text);
    };
    host.controllerFound = [this](const O_OLinkHost::FoundController& controller) {
        recordSerialController(*this, controller);
        // Called from within the search, which the link replaces: after it.
        const QString portName = controller.portName;
        // The port name is captured by value because the controller reference may be gone when the
        // queued call runs.
        QMetaObject::invokeMethod(this, [this, portName] { openFoundSerialLink(portName); }, Qt::QueuedConnection);
    };
    // The old state is taken before the setter, so only a change from online to offline is
    // announced, not a repeated offline report.
    host.wifiDirectOnline = [this](bool online) {
        const bool wasOnline = wifiDirectOnline;
        setWifiDirectOnline(online);
        emit wifiDirectOnlineChanged(online);
        emit monitorOnlineChanged();
        if (wasOnline && !online)
            popUpMsg(tr("The Wi-Fi direct controller has gone offline; waiting on TCP port %1 for it to "
                                 "dial in again",
                                 "Wi-Fi直连控制器已离线; 在TCP端口%1等待它重新接入")
                                  .arg(wifiDirectListeningPort()));
    };
}

void O_ODataAdmin::releaseOlderLinks()
{
    O_OLinkHost::i() = O_OLinkHost();
}
