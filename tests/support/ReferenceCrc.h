#pragma once
// The Modbus CRC-16 (reflected polynomial 0xA001, start 0xFFFF) written out
// bit by bit, the slow way: an independent reference for the library's
// table-driven CRC and for the simulators, which must not borrow the code
// they are there to check.

#include <QByteArray>

namespace TestSupport {
// The two check bytes in wire order (low byte first).
QByteArray referenceCrc16(const QByteArray& bytes);
// bytes followed by their check bytes.
QByteArray withReferenceCrc(const QByteArray& bytes);
}
