#pragma once

#include "O_OSqlTableModelBase2.h"

// The serial-port table "SerialPort" of the older device list; the older
// screens never store anything in it.
class O_OSerialPortModel : public O_OSqlTableModelBase2
{
    Q_OBJECT
public:
    static const QString tableName;

    O_OSerialPortModel();

    void createSerialPort(const QString&, int, int, int, int) {}
    void insertRowSerialPort(const QString&, int, int, int, int) {}
    void insertRowSerialPort(const QString&, const QString&, int, int, int, int) {}
};
