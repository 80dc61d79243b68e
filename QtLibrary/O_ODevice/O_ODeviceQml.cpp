/*
 * Forwards calls made on a QML-facing object to a device that may live in another thread, and
 * passes the device's signals back. Each invokable ends in post(), which hands a lambda to the
 * device's event loop, or runs it at once when the caller is already in that thread. No result
 * comes back from these calls; replies arrive through the signals, once relayDeviceSignals has
 * connected them.
 */
#include "O_ODeviceQml.h"

#include "O_ODevice.h"

#include <QMetaObject>

namespace {
const QString utf8Type = QStringLiteral("Utf8");
constexpr int defaultTimeout = 3000;
} // namespace

O_ODeviceQml::O_ODeviceQml(O_ODevice* device, QObject* parent)
    : QObject(parent)
    , device(device)
{
}

O_ODeviceQml::~O_ODeviceQml()
{
    // The QPointer turns null if the device was destroyed earlier, so it is not deleted twice.
    if (device && ownsDevice)
        device->deleteLater();
}

// Call it once per face: a second call would connect again and deliver every signal twice.
// Relaying connected does not change isOnline.
void O_ODeviceQml::relayDeviceSignals(O_ODeviceQml* face)
{
    O_ODevice* device = face->device;
    if (!device)
        return;
    connect(device, &O_ODevice::connected, face, &O_ODeviceQml::connected);
    connect(device, &O_ODevice::receiveHex, face, &O_ODeviceQml::receiveHex);
    connect(device, &O_ODevice::receiveUtf8, face, &O_ODeviceQml::receiveUtf8);
}

void O_ODeviceQml::set_isOnline(bool value)
{
    // Setting the same value again emits nothing, so QML bindings are not re-evaluated needlessly.
    if (isOnline == value)
        return;
    isOnline = value;
    emit isOnlineChanged();
}

// Runs the call in the device's thread with its own copies of the arguments; a
// call still pending when the device goes is dropped with the device's events.
template<typename Call>
void O_ODeviceQml::post(Call call)
{
    O_ODevice* target = device;
    // Without a device the call is dropped silently.
    if (!target)
        return;
    QMetaObject::invokeMethod(target, [target, call] { call(target); }, Qt::AutoConnection);
}

void O_ODeviceQml::writeNext()
{
    post([](O_ODevice* d) { d->writeNext(); });
}

void O_ODeviceQml::write(QString note, QString data, QString dataType, int timeout)
{
    // The lambda captures the arguments but not the face, so it can still run after the face is
    // gone.
    post([=](O_ODevice* d) { d->write(note, data, dataType, timeout); });
}

void O_ODeviceQml::write(QString note, QString data, QString dataType)
{
    write(note, data, dataType, defaultTimeout);
}

void O_ODeviceQml::write(QString note, QString data)
{
    // For example, write("n", "AB") is posted as write("n", "AB", "Utf8", 3000).
    write(note, data, utf8Type, defaultTimeout);
}

void O_ODeviceQml::addConditionHead(QString note, QString data, QString dataType)
{
    post([=](O_ODevice* d) { d->addConditionHead(note, data, dataType); });
}

void O_ODeviceQml::addConditionHead(QString note, QString data)
{
    addConditionHead(note, data, utf8Type);
}

void O_ODeviceQml::addConditionBack(QString note, QString data, QString dataType)
{
    post([=](O_ODevice* d) { d->addConditionBack(note, data, dataType); });
}

void O_ODeviceQml::addConditionBack(QString note, QString data)
{
    addConditionBack(note, data, utf8Type);
}

void O_ODeviceQml::addConditionExpectCounts(QString note, QString data, int count, QString dataType)
{
    post([=](O_ODevice* d) { d->addConditionExpectCounts(note, data, count, dataType); });
}

void O_ODeviceQml::addConditionExpectCounts(QString note, QString data, int count)
{
    addConditionExpectCounts(note, data, count, utf8Type);
}

void O_ODeviceQml::addConditionExpectSizes(QString note, int expectSize)
{
    post([=](O_ODevice* d) { d->addConditionExpectSizes(note, expectSize); });
}

void O_ODeviceQml::setConditionMinSize(QString note, int minSize)
{
    post([=](O_ODevice* d) { d->setConditionMinSize(note, minSize); });
}
