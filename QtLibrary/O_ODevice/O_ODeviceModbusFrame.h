#pragma once
// The Modbus request frames both device stacks send: the PDU of the
// functions 03, 05, 06 and 10 behind the slave address, closed by the CRC
// (RTU) or opened by the Modbus TCP header.

#include <QByteArray>

namespace O_ODeviceModbusFrame {

// A function-10 write carries at most 123 registers (246 data bytes).
constexpr int maxWriteBytes = 246;

QByteArray read03(const QByteArray& address, ushort registerAddress, ushort num);
QByteArray write05(const QByteArray& address, ushort registerAddress, bool on);
QByteArray write06(const QByteArray& address, ushort registerAddress, ushort value);
// Quantity data size / 2, byte count the low byte of the data size.
QByteArray write10(const QByteArray& address, ushort registerAddress, const QByteArray& data);

QByteArray withCrc(const QByteArray& frame);
// Transaction and protocol id 0, then the frame's length.
QByteArray withTcpHeader(const QByteArray& frame);

}
