/*
 * Passes the parent to QObject; the completion handler ignores its arguments.
 */
#include "O_OPLCWifiDirectQmlInterface.h"

O_OPLCWifiDirectQmlInterface::O_OPLCWifiDirectQmlInterface(QObject* parent)
    : QObject(parent)
{
}

void O_OPLCWifiDirectQmlInterface::onCompletedInterface(QString&, QString&, QString&)
{
}
