/*
 * Assembles Modbus requests by plain concatenation, so callers must keep counts and data lengths
 * within the protocol's limits. A body from one of the four builders then goes through either
 * withCrc or withTcpHeader.
 */
#include "O_ODeviceModbusFrame.h"

#include "O_O.h"

namespace O_ODeviceModbusFrame {

QByteArray read03(const QByteArray& address, ushort registerAddress, ushort num)
{
    return address + QByteArray(1, '\x03') + O_O::ushortToByte(registerAddress) + O_O::ushortToByte(num);
}

QByteArray write05(const QByteArray& address, ushort registerAddress, bool on)
{
    return address + QByteArray(1, '\x05') + O_O::ushortToByte(registerAddress)
           + (on ? QByteArray::fromHex("FF00") : QByteArray(2, '\0'));
}

QByteArray write06(const QByteArray& address, ushort registerAddress, ushort value)
{
    return address + QByteArray(1, '\x06') + O_O::ushortToByte(registerAddress) + O_O::ushortToByte(value);
}

QByteArray write10(const QByteArray& address, ushort registerAddress, const QByteArray& data)
{
    // Four data bytes give quantity 2 and byte count 4.
    return address + QByteArray(1, '\x10') + O_O::ushortToByte(registerAddress)
           + O_O::ushortToByte(ushort(data.size() / 2)) + QByteArray(1, char(data.size() & 0xFF)) + data;
}

QByteArray withCrc(const QByteArray& frame)
{
    return O_O::byteCRC16(frame);
}

QByteArray withTcpHeader(const QByteArray& frame)
{
    // A read with a one-byte address is 6 bytes long, so the length field holds 6.
    return QByteArray(4, '\0') + O_O::ushortToByte(ushort(frame.size())) + frame;
}

}
