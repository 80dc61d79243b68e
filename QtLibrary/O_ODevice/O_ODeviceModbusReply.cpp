#include "O_ODeviceModbusReply.h"

#include "O_O.h"
#include "O_OGlobal.h"

namespace {

constexpr quint8 exceptionBit = 0x80;
constexpr int crcSize = 2;
// Unit identifier, function code and at most 252 bytes of data.
constexpr int maxTcpPduSize = 254;

bool isReadFunction(quint8 function)
{
    return function == 0x01 || function == 0x02 || function == 0x03;
}

bool isWriteFunction(quint8 function)
{
    return function == 0x05 || function == 0x06 || function == 0x0F || function == 0x10;
}

quint8 byteAt(const QByteArray& bytes, int index)
{
    return static_cast<quint8>(bytes.at(index));
}

} // namespace

namespace O_ODeviceModbusReply {

bool crcMatches(const QByteArray& frameWithCrc)
{
    const int body = frameWithCrc.size() - crcSize;
    return body >= 0 && O_O::crc16(frameWithCrc.left(body)) == frameWithCrc.mid(body);
}

bool hasKnownReply(quint8 function)
{
    return isReadFunction(function) || isWriteFunction(function);
}

int replySize(const QByteArray& frame, quint8 function)
{
    if (frame.size() < 2)
        return -1;
    const quint8 answered = byteAt(frame, 1);
    if (answered == (function | exceptionBit))
        return 3;
    if (answered != function)
        return -1;
    if (isReadFunction(function))
        return frame.size() >= 3 ? 3 + byteAt(frame, 2) : -1;
    if (isWriteFunction(function))
        return 6;
    return -1;
}

int findRtuReply(QByteArray& buffer, const QByteArray& request)
{
    if (request.size() < 2)
        return -1;
    const char address = request.at(0);
    const quint8 function = byteAt(request, 1);
    int keepFrom = -1;
    for (int p = 0; p < buffer.size(); ++p) {
        if (buffer.at(p) != address)
            continue;
        const QByteArray rest = buffer.mid(p);
        if (rest.size() >= 2 && byteAt(rest, 1) != function && byteAt(rest, 1) != (function | exceptionBit))
            continue;
        const int size = replySize(rest, function);
        if (size < 0 || rest.size() < size + crcSize) {
            if (keepFrom < 0)
                keepFrom = p;
            continue;
        }
        if (!crcMatches(rest.left(size + crcSize))) {
            O_ODEBUG << "reply with a wrong CRC dropped:" << rest.left(size + crcSize).toHex(' ');
            continue;
        }
        buffer.remove(0, p);
        return size;
    }
    buffer.remove(0, keepFrom < 0 ? buffer.size() : keepFrom);
    return -1;
}

int findTcpReply(QByteArray& buffer, const QByteArray& request)
{
    if (request.size() < mbapSize + 2)
        return -1;
    const QByteArray transaction = request.left(2);
    const char unit = request.at(mbapSize);
    const quint8 function = byteAt(request, mbapSize + 1);
    forever {
        if (buffer.size() < mbapSize)
            return -1;
        const int length = O_O::bytesToUShort(buffer.mid(4, 2));
        if (buffer.mid(2, 2) != _0000 || length < 3 || length > maxTcpPduSize) {
            // Not a header: the stream is out of step; look one byte further.
            buffer.remove(0, 1);
            continue;
        }
        if (buffer.size() < mbapSize + length)
            return -1;
        const QByteArray pdu = buffer.mid(mbapSize, length);
        if (buffer.startsWith(transaction) && pdu.at(0) == unit && replySize(pdu, function) == length) {
            buffer.remove(0, mbapSize);
            return length;
        }
        O_ODEBUG << "reply of another transaction dropped:" << buffer.left(mbapSize + length).toHex(' ');
        buffer.remove(0, mbapSize + length);
    }
}

}
