#include "O_OSerialPortDevice.h"

#include "O_ODeviceStatusInterface.h"

O_OSerialPortDevice::O_OSerialPortDevice(QObject* parent)
    : QSerialPort(parent)
{
}

void O_OSerialPortDevice::init()
{
}
