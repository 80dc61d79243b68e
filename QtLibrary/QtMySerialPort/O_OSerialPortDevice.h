#pragma once

#include <QPointer>
#include <QSerialPort>

class O_OSerialPortComAdmin;

// A serial link of the first generation: the port carries the bytes of one
// controller handler. Its owner names, configures and opens the port, then
// calls init once.
class O_OSerialPortDevice : public QSerialPort
{
    Q_OBJECT
public:
    explicit O_OSerialPortDevice(QObject* parent = nullptr);

    // Made by init; a child of the port, so it goes with its link.
    O_OSerialPortComAdmin* handler = nullptr;
    // The status object of this port's row in the device list, set by that
    // row; a row that goes leaves null behind.
    QPointer<QObject> statusInterface;

    void init();
};
