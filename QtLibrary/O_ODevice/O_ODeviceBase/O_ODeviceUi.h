#pragma once

#include "O_ODeviceModbusBase.h"

#include <QList>
#include <QMetaType>
#include <QPointer>

// What a reply of O_ODeviceUi is for: the QML object that asked, the
// registers and the kind of request. Carried by value in the request's
// variant, so it goes with its request.
struct UiBinding
{
    QPointer<QObject> object;
    ushort registerAddress = 0;
    ushort num = 0;
    int kind = 0; // O_ODeviceBase::Bit, Short or SetBit
};
Q_DECLARE_METATYPE(UiBinding)

// The older Modbus device that ties a read or write to a QML object: one
// device serves many controls, each recognising its replies by the object
// the signal carries.
class O_ODeviceUi : public O_ODeviceModbus
{
    Q_OBJECT
public:
    explicit O_ODeviceUi(QObject* parent = nullptr);

    Q_INVOKABLE void bind(QObject* object, QString bindType, ushort registerAddress, ushort num);
    Q_INVOKABLE void bind03Bit(QObject* object, ushort registerAddress, ushort num);
    Q_INVOKABLE void set05(QObject* object, ushort registerAddress, bool num);
    QString createModbusPureReceive(QObject* object, ushort registerAddress, ushort num);

    void dealWithModbus03() override;
    void dealWithModbus05() override;

signals:
    void received03Bit(QObject* object, ushort registerAddress, ushort num, QList<bool> data);
    void received03Short(QObject* object, ushort registerAddress, ushort num, QList<short> data);
    void received05(QObject* object, ushort registerAddress, ushort num);

private:
    bool currentBinding(UiBinding& binding) const;
};
