/*
 * Puts a Modbus device behind calls that QML can make from its own thread. Each invokable method
 * captures its arguments by value in a lambda and hands it to postModbus, which runs it against
 * the device in the device's thread, so no result comes back to the caller directly. Replies
 * return as signals, which relayModbusSignals connects from the device to this object. The address
 * and mode setters report a refusal through the message signal of O_ODeviceCreator.
 */
#include "O_ODeviceModbusPlusQml.h"

#include "O_ODeviceCreator.h"
#include "O_ODeviceModbusPlus.h"

#include <QMetaObject>

namespace {

const QString badAddressText = QStringLiteral("Modbus地址超出范围(0-255)");
const QString fixedModeText = QStringLiteral("Modbus通讯模式不可更改");

// Compares without regard to case or surrounding blanks: " ModbusTCP " becomes "modbustcp" and
// names the TCP mode. A mode other than ModbusTCP is judged by the RTU names, and plain "modbus"
// counts as RTU.
bool namesMode(const QString& text, int mode)
{
    const QString name = text.trimmed().toLower();
    if (mode == O_ODevice::ModbusTCP)
        return name == QLatin1String("tcp") || name == QLatin1String("modbustcp");
    return name == QLatin1String("rtu") || name == QLatin1String("modbus") || name == QLatin1String("modbusrtu");
}

} // namespace

O_ODeviceModbusPlusQml::O_ODeviceModbusPlusQml(O_ODeviceModbusPlus* device, QObject* parent)
    : O_ODeviceQml(device, parent)
{
}

// Call it once per front: a second call would connect the same signals again and deliver the
// replies twice. The signals cross from the device's thread to the front's by Qt's automatic
// connection type.
void O_ODeviceModbusPlusQml::relayModbusSignals(O_ODeviceModbusPlusQml* front)
{
    auto* device = qobject_cast<O_ODeviceModbusPlus*>(front->device.data());
    // A front whose device is gone or of another class gets no connections and no message.
    if (!device)
        return;
    connect(device, &O_ODeviceModbusPlus::received05, front, &O_ODeviceModbusPlusQml::received05);
    connect(device, &O_ODeviceModbusPlus::received06, front, &O_ODeviceModbusPlusQml::received06);
    connect(device, &O_ODeviceModbusPlus::received10, front, &O_ODeviceModbusPlusQml::received10);
    connect(device, &O_ODeviceModbusPlus::received03Bit, front, &O_ODeviceModbusPlusQml::received03Bit);
    connect(device, &O_ODeviceModbusPlus::received03UShort, front, &O_ODeviceModbusPlusQml::received03UShort);
    connect(device, &O_ODeviceModbusPlus::received03UInt, front, &O_ODeviceModbusPlusQml::received03UInt);
}

// Runs the call in the device's thread with its own copies of the arguments.
template<typename Call>
void O_ODeviceModbusPlusQml::postModbus(Call call)
{
    auto* target = qobject_cast<O_ODeviceModbusPlus*>(device.data());
    // With no Modbus device left the call is dropped silently, so QML gets neither a reply nor an
    // error.
    if (!target)
        return;
    // The device is the context object, so a call still queued when the device is deleted is
    // discarded and the raw pointer is not used. In the device's own thread the call runs at once.
    QMetaObject::invokeMethod(target, [target, call] { call(target); }, Qt::AutoConnection);
}

void O_ODeviceModbusPlusQml::set05(QString note, ushort registerAddress, ushort ON, int timeout, int intervalTime)
{
    postModbus([=](O_ODeviceModbusPlus* d) { d->set05(note, registerAddress, ON, timeout, intervalTime); });
}

void O_ODeviceModbusPlusQml::set06(QString note, ushort registerAddress, ushort num, int timeout, int intervalTime)
{
    postModbus([=](O_ODeviceModbusPlus* d) { d->set06(note, registerAddress, num, timeout, intervalTime); });
}

void O_ODeviceModbusPlusQml::set10(QString note, ushort registerAddress, QString sendData, int timeout,
                                   int intervalTime)
{
    postModbus([=](O_ODeviceModbusPlus* d) { d->set10(note, registerAddress, sendData, timeout, intervalTime); });
}

void O_ODeviceModbusPlusQml::bind03Bit(QString note, ushort registerAddress, ushort num, int loopTime, int timeout,
                                       int intervalTime)
{
    postModbus([=](O_ODeviceModbusPlus* d) {
        d->bind03Bit(note, registerAddress, num, loopTime, timeout, intervalTime);
    });
}

void O_ODeviceModbusPlusQml::bind03UShort(QString note, ushort registerAddress, ushort num, int loopTime,
                                          int timeout, int intervalTime)
{
    postModbus([=](O_ODeviceModbusPlus* d) {
        d->bind03UShort(note, registerAddress, num, loopTime, timeout, intervalTime);
    });
}

void O_ODeviceModbusPlusQml::bind03UInt(QString note, ushort registerAddress, ushort num, int loopTime,
                                        int timeout, int intervalTime)
{
    postModbus([=](O_ODeviceModbusPlus* d) {
        d->bind03UInt(note, registerAddress, num, loopTime, timeout, intervalTime);
    });
}

void O_ODeviceModbusPlusQml::clearNote(QString note)
{
    postModbus([=](O_ODeviceModbusPlus* d) { d->clearNote(note); });
}

void O_ODeviceModbusPlusQml::clearAddress(ushort registerAddress)
{
    postModbus([=](O_ODeviceModbusPlus* d) { d->clearAddress(registerAddress); });
}

void O_ODeviceModbusPlusQml::setModbusAddress(ushort address)
{
    // The check and the message both happen in the device's thread, after this method has
    // returned.
    postModbus([=](O_ODeviceModbusPlus* d) {
        if (!d->setModbusAddress(address))
            emit O_ODeviceCreator::instance()->message(badAddressText + QStringLiteral(": ")
                                                       + QString::number(address));
    });
}

void O_ODeviceModbusPlusQml::setModbusMode(QString mode)
{
    // Changes nothing on the device: a text that fits its mode passes silently, another one brings
    // the message. With a TCP device "tcp" is accepted and "rtu" is refused.
    postModbus([=](O_ODeviceModbusPlus* d) {
        if (!namesMode(mode, d->modbusMode))
            emit O_ODeviceCreator::instance()->message(fixedModeText + QStringLiteral(": ") + mode);
    });
}
