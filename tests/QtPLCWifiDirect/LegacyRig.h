#pragma once
// The older Modbus master on its two real links: group 0 of an administrator
// on a QSerialPort at one end of a pty, or an O_OTcpClient2 on loopback.

#include "O_ODeviceModbusBase.h"
#include "O_OTcpSocket2.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"

#include <QSerialPort>

// Keeps what each hook of the master was given.
class RecordingModbus : public O_ODeviceModbus
{
public:
    QList<QList<ushort>> reads;
    QList<QByteArray> echoes; // 05, 06 and 10: register address and value
    void dealWithModbus03() override { reads.append(convertToUShorts()); }
    void dealWithModbus05() override { echoes.append(frame); }
    void dealWithModbus06() override { echoes.append(frame); }
    void dealWithModbus10() override { echoes.append(frame); }
};

struct LegacySerial {
    QSerialPort port;
    QtComAdmin admin;
    RecordingModbus device;

    bool open(const QString& path, qint32 baudRate = 115200)
    {
        port.setPortName(path);
        if (!port.open(QIODevice::ReadWrite) || !port.setBaudRate(baudRate))
            return false;
        admin.setCurrentIndex(0);
        QObject::connect(&admin, &QtComAdmin::write, &port, [this](const QByteArray& bytes) { port.write(bytes); });
        QObject::connect(&port, &QSerialPort::readyRead, &admin, [this] { admin.receive(port.readAll()); });
        device.priorityGroup = admin.addDevices(0, &device);
        device.qtComAdmin = &admin;
        return true;
    }
    ~LegacySerial() { admin.clear(); }
};
