/*
 * Builds a one-line label from the device fields' current values.
 */
#include "O_ODeviceInfo.h"

O_ODeviceInfo::O_ODeviceInfo(QObject* parent)
    : QObject(parent)
{
}

QString O_ODeviceInfo::mergeInformation() const
{
    return type + QLatin1Char('-') + versionText + QLatin1Char('(') + model + QLatin1Char(')');
}
