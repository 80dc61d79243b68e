#pragma once
// The Modbus master's search for the reply to its request in flight, on its
// own: what the slave sent is outside input (noise, late replies of earlier
// requests, cut frames, wrong checks), so this part is built alone and fed
// hostile input under the address and undefined-behaviour sanitizers.

#include <QByteArray>

namespace O_ODeviceModbusReply {

// The Modbus TCP header in front of every PDU.
constexpr int mbapSize = 6;

// True when the last two bytes are the Modbus CRC of the bytes before them.
bool crcMatches(const QByteArray& frameWithCrc);

// True for the functions whose reply has a known shape (01, 02, 03, 05, 06,
// 0F, 10).
bool hasKnownReply(quint8 function);

// Size of the reply (address, function, fields; no CRC) that starts `frame`,
// -1 when its first bytes do not tell it yet or it is no reply to `function`.
int replySize(const QByteArray& frame, quint8 function);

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
