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
    // The longest frame taken, in bytes; 0 is longestFrame.
    int longest = 0;
    // Set when the start in front can never become a frame (a separator
    // counted past its number, or no frame within the longest): the buffer
    // then holds only the bytes that show it, and more bytes change nothing
    // until the owner clears it. overLongest says it was the bound.
    bool blocked = false;
    bool overLongest = false;
};

// The longest frame of the links this framer serves, in bytes (characters
// of hex text count half): a Modbus TCP reply is 260 at most, an RTU reply
// 256, the controller's monitor reply 136, its information and the module's
// AT replies a few short lines. It is the bound a condition gets when it
// names none (`longest`); a device gives a condition its link's bound, or
// the one a page's condition names. A condition whose fixed size is larger
// allows that size.
constexpr int longestFrame = 4096;

// Takes the first complete frame off the front of buffer (bytes, or hex text
// as the condition says) and returns it: the shortest, at equal length the
// one of the earlier head. Bytes in front that start none are dropped. When
// no frame is complete yet it returns an empty array and the buffer keeps
// what may still become one. A start that matched a head stays in front
// until a frame completes or the owner clears the buffer, even when no frame
// can come of it any more (a separator counted past its number) or none has
// within the longest frame allowed (no longer frame is ever taken): then
// only the bytes that show it are kept, and `blocked` is set. A condition without heads, or with a
// size count other than its head count, frames nothing. Every byte is looked
// at a bounded number of times.
QByteArray takeFrame(QByteArray& buffer, Condition& condition);

}
