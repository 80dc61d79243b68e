#include "O_ODeviceModbusReply.h"

#include "O_O.h"
#include "O_OGlobal.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {

// A line per frame passed over: off unless "korvane.modbus.reply.debug=true".
const QLoggingCategory& lcModbusReply()
{
    static const QLoggingCategory category("korvane.modbus.reply", QtInfoMsg);
    return category;
}

constexpr quint8 exceptionBit = 0x80;
constexpr int crcSize = 2;
// Unit identifier, function code and at most 252 bytes of data.
constexpr int maxTcpPduSize = 254;

bool isReadFunction(quint8 function)
{
    return function == 0x01 || function == 0x02 || function == 0x03;
}

// Address or unit, function, start address and quantity.
constexpr int readRequestSize = 6;
// A reply's byte count is one byte.
constexpr int maxByteCount = 255;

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

int readByteCount(const QByteArray& request)
{
    if (request.size() < readRequestSize)
        return -1;
    const int quantity = (byteAt(request, 4) << 8) | byteAt(request, 5);
    switch (byteAt(request, 1)) {
    case 0x01:
    case 0x02:
        return (quantity + 7) / 8;
    case 0x03:
    case 0x04:
        return 2 * quantity;
    default:
        return -1;
    }
}

int replySize(const QByteArray& frame, const QByteArray& request)
{
    if (frame.size() < 2 || request.size() < 2)
        return -1;
    const quint8 function = byteAt(request, 1);
    const quint8 answered = byteAt(frame, 1);
    if (answered == (function | exceptionBit))
        return 3;
    if (answered != function)
        return -1;
    if (isReadFunction(function)) {
        // A late reply to an earlier read of the same unit has the same
        // address and function; its byte count tells it apart.
        const int count = readByteCount(request);
        return frame.size() >= 3 && count >= 0 && byteAt(frame, 2) == count ? 3 + count : -1;
    }
    if (isWriteFunction(function))
        return 6;
    return -1;
}

QList<ExpectedReply> expectedReplies(const QByteArray& request)
{
    QList<ExpectedReply> replies;
    if (request.size() < 2)
        return replies;
    const quint8 function = byteAt(request, 1);
    const QByteArray head = request.left(2);
    if (isReadFunction(function)) {
        // A count past one byte has no reply but the refusal.
        const int count = readByteCount(request);
        if (count >= 0 && count <= maxByteCount)
            replies.append({head + char(count), 3 + count});
    } else if (isWriteFunction(function)) {
        replies.append({head, 6});
    }
    replies.append({head.left(1) + char(function | exceptionBit), 3});
    return replies;
}

// One pass over the buffer: a candidate is read in place by its declared
// size, never copied, so a stream of address bytes costs at most one CRC of
// the longest reply per byte, and what is kept afterwards is shorter than
// the longest reply.
int findRtuReply(QByteArray& buffer, const QByteArray& request)
{
    if (request.size() < 2)
        return -1;
    const auto address = static_cast<quint8>(request.at(0));
    const quint8 function = byteAt(request, 1);
    const QByteArray pdu = request.left(request.size() - crcSize);
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.constData());
    const int total = buffer.size();
    int keepFrom = -1;
    for (int p = 0; p < total; ++p) {
        if (bytes[p] != address)
            continue;
        const int available = total - p;
        if (available >= 2 && bytes[p + 1] != function && bytes[p + 1] != (function | exceptionBit))
            continue;
        const int head = std::min(available, 3);
        const int size = replySize(QByteArray::fromRawData(buffer.constData() + p, head), pdu);
        if (size < 0 && head == 3) {
            qCDebug(lcModbusReply) << O_ODebugDetail::prefix(__FILE__, __func__, __LINE__).constData()
                                   << "reply with another byte count passed over:" << buffer.mid(p, 3).toHex(' ');
            continue;
        }
        if (size < 0 || available < size + crcSize) {
            if (keepFrom < 0)
                keepFrom = p;
            continue;
        }
        const quint16 crc = O_O::crc16(bytes + p, size);
        if (crc != ((bytes[p + size] << 8) | bytes[p + size + 1])) {
            qCDebug(lcModbusReply) << O_ODebugDetail::prefix(__FILE__, __func__, __LINE__).constData()
                                   << "reply with a wrong CRC dropped:" << buffer.mid(p, size + crcSize).toHex(' ');
            continue;
        }
        buffer.remove(0, p);
        return size;
    }
    buffer.remove(0, keepFrom < 0 ? total : keepFrom);
    return -1;
}

// Header by header: a header that fits is skipped whole with its frame, a
// byte that starts none is skipped alone; the bytes passed over go in one
// removal at the end.
int findTcpReply(QByteArray& buffer, const QByteArray& request)
{
    if (request.size() < mbapSize + 2)
        return -1;
    const char unit = request.at(mbapSize);
    const QByteArray requestPdu = request.mid(mbapSize);
    const char* bytes = buffer.constData();
    const int total = buffer.size();
    int p = 0;
    while (total - p >= mbapSize) {
        const int length = (static_cast<quint8>(bytes[p + 4]) << 8) | static_cast<quint8>(bytes[p + 5]);
        if (bytes[p + 2] != 0 || bytes[p + 3] != 0 || length < 3 || length > maxTcpPduSize) {
            // Not a header: the stream is out of step; look one byte further.
            ++p;
            continue;
        }
        if (total - p < mbapSize + length)
            break;
        const QByteArray pdu = QByteArray::fromRawData(bytes + p + mbapSize, length);
        if (bytes[p] == request.at(0) && bytes[p + 1] == request.at(1) && pdu.at(0) == unit
            && replySize(pdu, requestPdu) == length) {
            buffer.remove(0, p + mbapSize);
            return length;
        }
        qCDebug(lcModbusReply) << O_ODebugDetail::prefix(__FILE__, __func__, __LINE__).constData()
                               << "reply of another transaction dropped:" << buffer.mid(p, mbapSize + length).toHex(' ');
        p += mbapSize + length;
    }
    buffer.remove(0, p);
    return -1;
}

}
