#include "O_OPLCWifiDirectDevice.h"

#include "O_ODeviceStatusInterface.h"

#include <QTcpServer>

O_OPLCWifiDirectDevice::O_OPLCWifiDirectDevice(QObject* parent)
    : QObject(parent)
{
}

O_OPLCWifiDirectDevice::~O_OPLCWifiDirectDevice()
{
    delete server;
}

void O_OPLCWifiDirectDevice::init() {}
bool O_OPLCWifiDirectDevice::createServer() { return false; }
void O_OPLCWifiDirectDevice::takeConnections() {}
void O_OPLCWifiDirectDevice::setOnline(bool) {}
void O_OPLCWifiDirectDevice::runAfterDownload() {}
