#pragma once
// The Modbus master's search for the reply to its request in flight, on its
// own: what the slave sent is outside input (noise, late replies of earlier
// requests, cut frames, wrong checks), so this part is built alone and fed
// hostile input under the address and undefined-behaviour sanitizers. A reply
// is taken only when its address, its function and, for a read, its byte
// count answer the request, as an independent master (libmodbus) checks it.

#include <QByteArray>
#include <QList>

namespace O_ODeviceModbusReply {

// The Modbus TCP header in front of every PDU.
constexpr int mbapSize = 6;

// True when the last two bytes are the Modbus CRC of the bytes before them.
bool crcMatches(const QByteArray& frameWithCrc);

// True for the functions whose reply has a known shape (01, 02, 03, 05, 06,
// 0F, 10).
bool hasKnownReply(quint8 function);

// The byte count a read reply must carry for `request` (address or unit
// first, no Modbus TCP header): ceil(quantity / 8) for 01 and 02, twice the
// quantity for 03 and 04; -1 for any other request.
int readByteCount(const QByteArray& request);

// Size of the reply (address, function, fields; no CRC) to `request`
// (address or unit first) that starts `frame`; -1 when its first bytes do not
// tell it yet or it is no reply to the request: another function, or a read
// whose byte count is not the one the request asked for.
int replySize(const QByteArray& frame, const QByteArray& request);

// A reply as a framer looks for it: the bytes it starts with and its size
// without CRC.
struct ExpectedReply {
    QByteArray head;
    int size = 0;
};

// The replies that answer `request` (address or unit first): the answer of
// a function of known shape (a read by its address, function and byte
// count) and the refusal (exception) of any function.
QList<ExpectedReply> expectedReplies(const QByteArray& request);

// RTU: looks for the reply to `request` (a frame with CRC) in `buffer`. When a
// whole reply with a right CRC is there, what lies in front of it is dropped
// and its size (without CRC) is returned. Otherwise -1; the buffer then keeps
// only what may still grow into the reply. A reply with a wrong CRC is passed
// over, so the request runs into its time-out and is sent again.
int findRtuReply(QByteArray& buffer, const QByteArray& request);

// TCP: takes each reply whole by the length in its header. When the reply of
// the request's transaction is complete, its header is dropped and the
// length of its PDU returned; replies of other transactions (late replies to
// an earlier send) and bytes out of step are dropped. -1 while none is
// complete.
int findTcpReply(QByteArray& buffer, const QByteArray& request);

}
