#pragma once
// An older Modbus device on a fixed port, as the registry makes one: the
// device of the older port manager's point-mode tests.

#include "O_ODeviceUi.h"
#include "O_OSerialPort.h"

inline O_ODeviceUi* pointDevice(const QString& port, const QString& baud = QStringLiteral("115200"),
                                QObject* parent = nullptr)
{
    auto* device = new O_ODeviceUi(parent);
    device->setCommunicationMode(O_ODeviceBase::SerialPortPoint);
    device->serialPort->setPointCom(port, baud, QStringLiteral("8"), QStringLiteral("N"), QStringLiteral("1"));
    return device;
}
