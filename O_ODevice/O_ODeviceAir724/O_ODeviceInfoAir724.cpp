/*
 * Merges a module's information reply into the stored details key by key, so a partial reply
 * changes only what it names, and builds a one-line label from them.
 */
#include "O_ODeviceInfoAir724.h"

#include "O_OGlobal.h"

#include <QJsonValue>

namespace {

void takeText(const QJsonObject& object, const char* key, QString& member)
{
    const QString name = QLatin1String(key);
    // Only a missing key leaves the member alone: a present key whose value is not a JSON string
    // reads as empty text and replaces the old value.
    if (object.contains(name))
        member = object.value(name).toString();
}

void takeVersion(const QJsonObject& object, const char* key, QVersionNumber& member)
{
    const QString name = QLatin1String(key);
    // Text that does not begin with a number gives a null version, which replaces the 3.2 default
    // too.
    if (object.contains(name))
        member = QVersionNumber::fromString(object.value(name).toString());
}

} // namespace

O_ODeviceInfoAir724::O_ODeviceInfoAir724(QObject* parent)
    : QObject(parent)
{
}

void O_ODeviceInfoAir724::setDeviceInfo(const QJsonObject& object)
{
    takeText(object, "firmwareName", firmwareName);
    takeText(object, "serialNumber", serialNumber);
    takeText(object, "imei", imei);
    takeText(object, "modelType", modelType);
    takeText(object, "muid", muid);
    takeText(object, "o_oFirmwareName", o_oFirmwareName);
    takeVersion(object, "o_oVersion", o_oVersion);
    takeText(object, "kvScriptName", kvScriptName);
    takeVersion(object, "kvVersion", kvVersion);
    O_ODEBUG << "setDeviceInfo====" << object;
}

QString O_ODeviceInfoAir724::mergeInformation() const
{
    return modelType + QLatin1Char('-') + o_oVersion.toString() + QLatin1Char('(') + imei + QLatin1Char(')');
}
