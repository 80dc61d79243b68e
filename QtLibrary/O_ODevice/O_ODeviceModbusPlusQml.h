#pragma once
// The QML front of a Modbus device in worker thread 0: every call is posted to
// the device with copies of its arguments; the device's replies are relayed
// back by the connections its builder makes.

#include "O_ODeviceQml.h"

#include <QList>

class O_ODeviceModbusPlus;

class O_ODeviceModbusPlusQml : public O_ODeviceQml
{
    Q_OBJECT

public:
    static constexpr int defaultTimeout = 3000;
    static constexpr int defaultIntervalTime = 20;

    O_ODeviceModbusPlusQml(O_ODeviceModbusPlus* device, QObject* parent);

    // For builders: relays the device's Modbus replies to the front.
    static void relayModbusSignals(O_ODeviceModbusPlusQml* front);

signals:
    void received05(QString note, ushort registerAddress, ushort ON, QString data);
    void received06(QString note, ushort registerAddress, ushort num, QString data);
    void received10(QString note, ushort registerAddress, QString sendData, QString data);
    void received03Bit(QString note, ushort registerAddress, ushort num, QList<bool> data);
    void received03UShort(QString note, ushort registerAddress, ushort num, QList<ushort> data);
    void received03UInt(QString note, ushort registerAddress, ushort num, QList<uint> data);

public:
    Q_INVOKABLE void set05(QString note, ushort registerAddress, ushort ON, int timeout = defaultTimeout,
                           int intervalTime = defaultIntervalTime);
    Q_INVOKABLE void set06(QString note, ushort registerAddress, ushort num, int timeout = defaultTimeout,
                           int intervalTime = defaultIntervalTime);
    Q_INVOKABLE void set10(QString note, ushort registerAddress, QString sendData, int timeout = defaultTimeout,
                           int intervalTime = defaultIntervalTime);
    Q_INVOKABLE void bind03Bit(QString note, ushort registerAddress, ushort num, int loopTime,
                               int timeout = defaultTimeout, int intervalTime = defaultIntervalTime);
    Q_INVOKABLE void bind03UShort(QString note, ushort registerAddress, ushort num, int loopTime,
                                  int timeout = defaultTimeout, int intervalTime = defaultIntervalTime);
    Q_INVOKABLE void bind03UInt(QString note, ushort registerAddress, ushort num, int loopTime,
                                int timeout = defaultTimeout, int intervalTime = defaultIntervalTime);
    Q_INVOKABLE void clearNote(QString note);
    Q_INVOKABLE void clearAddress(ushort registerAddress);
    // An address above 255 is refused with a message.
    Q_INVOKABLE void setModbusAddress(ushort address);
    // The framing is fixed when the device is made: a text that names another
    // one is refused with a message.
    Q_INVOKABLE void setModbusMode(QString mode);

private:
    template<typename Call>
    void postModbus(Call call);
};
