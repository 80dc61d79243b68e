// The task tables' entry points for the PLC-Plus driver. They belong to the
// table but live here: the driver's library stands above the tables', and
// only here are both known.

#include "O_ODevicePLCPlus.h"
#include "O_OTaskTableModel.h"

#include <QJsonObject>
#include <QThread>

namespace {

// The driver's identity is its own thread's to read.
bool onDeviceThread(const O_ODevicePLCPlus* device, int task)
{
    if (!device || device->thread() == QThread::currentThread())
        return true;
    qWarning("task %d: the controller's identity was asked outside the driver's thread", task);
    return false;
}

} // namespace

QString O_OTaskTableModel::centralToStm32(O_ODevicePLCPlus* device, bool flag)
{
    if (!onDeviceThread(device, taskNumber))
        return QString();
    const QVersionNumber firmware = device ? device->deviceInfo.version : QVersionNumber(3, 2);
    const QString typeText = device ? device->deviceInfo.type : QString();
    return encodeFor(firmware, typeText, false, flag);
}

void O_OTaskTableModel::stm32ToCentral(O_ODevicePLCPlus* device, QString& image)
{
    if (!onDeviceThread(device, taskNumber))
        return;
    const QVersionNumber firmware = device ? device->deviceInfo.version : QVersionNumber(3, 2);
    const QString typeText = device ? device->deviceInfo.type : QString();
    const QJsonObject annotations = device ? device->annotationDocument.object() : QJsonObject();
    const QString copy = image;
    auto apply = [this, firmware, typeText, annotations, copy] {
        applyImage(copy, imageContext(firmware, typeText), annotations);
    };
    if (thread() == QThread::currentThread())
        apply();
    else
        QMetaObject::invokeMethod(this, apply, Qt::QueuedConnection);
}
