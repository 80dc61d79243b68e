#pragma once
// The device base's framer on its own: cuts the first complete frame out of
// the bytes a link has delivered, by the condition in force. It needs nothing
// but Qt Core, so that it can be built alone and fed hostile input under the
// address and undefined-behaviour sanitizers.

#include <QByteArray>
#include <QList>
#include <QMap>

#include <functional>

namespace O_ODeviceFramer {

// The condition in force. The framer changes it as it works: an empty head
// leaves with its size and tail, and the Modbus byte count fixes the size of
// an open head (and the minimum size) once the third byte has arrived.
struct Condition {
    QList<QByteArray> headBytes;
    QList<QByteArray> backBytes;
    QMap<QByteArray, int> expectCounts;
    QList<int> expectSizes;
    int minSize = 1;
    bool isModbus = false;
    // The buffer is hex text, two characters a byte: sizes and the minimum
    // count characters, the framer steps a byte (two characters) at a time,
    // heads of odd length frame nothing, and case does not matter.
    bool hexText = false;
    // A check that follows a frame without being part of it (a CRC): the
    // frame is taken only once trailerSize more units have arrived and
    // trailerCheck accepts the frame with them; a refused frame goes with
    // its trailer and trailerFailed is set. The trailer stays in the buffer.
    int trailerSize = 0;
    std::function<bool(const QByteArray& frameWithTrailer)> trailerCheck;
    bool trailerFailed = false;
};

// Takes the first complete frame off the front of buffer (bytes, or hex text
// as the condition says) and returns it;
// bytes in front that start none are dropped. When no frame is complete yet
// it returns an empty array and the buffer keeps what may still become one.
// A condition without heads, or with a size count other than its head count,
// frames nothing.
QByteArray takeFrame(QByteArray& buffer, Condition& condition);

}
