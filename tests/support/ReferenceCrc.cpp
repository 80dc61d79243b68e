/*
 * Computes the CRC by shifting each byte through bit by bit.
 */
#include "ReferenceCrc.h"

namespace TestSupport {

QByteArray referenceCrc16(const QByteArray& bytes)
{
    quint16 crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    // For the single byte 0xFF, crc goes from 0xFF00 to 0x00FF, giving FF 00.
    QByteArray wire;
    wire.append(char(crc & 0xFF));
    wire.append(char(crc >> 8));
    return wire;
}

QByteArray withReferenceCrc(const QByteArray& bytes)
{
    return bytes + referenceCrc16(bytes);
}

}
