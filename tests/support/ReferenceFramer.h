#pragma once
// The device base's framer written out the slow way, length by length: the
// candidate grows one unit a pass, every head, tail and separator count is
// tried again on it, and noise goes one unit at a time. Quadratic, and plain
// enough to read against the rules: the reference the library's scan must
// find the same frames as.

// Header only: the framer's header comes with the parsers under test.

#include "O_ODeviceFramer.h"

#include <QVector>

namespace ReferenceFramerDetail {

inline int occurrences(const QByteArray& haystack, const QByteArray& needle)
{
    int count = 0;
    for (int from = haystack.indexOf(needle); from != -1; from = haystack.indexOf(needle, from + 1))
        ++count;
    return count;
}

enum HeadState { Untested = -1, Mismatch = 0, Growing = 1, Complete = 2 };

} // namespace ReferenceFramerDetail

namespace TestSupport {

// What O_ODeviceFramer::takeFrame returns and leaves in the buffer, except
// that it keeps every byte behind a start no frame can come of, and takes
// frames longer than the longest one allowed.
inline QByteArray referenceTakeFrame(QByteArray& buffer, O_ODeviceFramer::Condition& condition)
{
    using namespace ReferenceFramerDetail;
    QList<QByteArray>& headBytes = condition.headBytes;
    QList<QByteArray>& backBytes = condition.backBytes;
    QList<int>& expectSizes = condition.expectSizes;
    int& minSize = condition.minSize;
    bool& isModbus = condition.isModbus;

    condition.trailerFailed = false;
    if (headBytes.isEmpty() || expectSizes.size() != headBytes.size() || buffer.isEmpty()
        || minSize > buffer.size())
        return QByteArray();

    // One byte: one unit of bytes, two characters of hex text.
    const int step = condition.hexText ? 2 : 1;
    if (condition.hexText) {
        // Replies arrive as lower-case digits; a request may have used capitals.
        for (QByteArray& head : headBytes)
            head = head.toLower();
        for (QByteArray& back : backBytes)
            back = back.toLower();
        QMap<QByteArray, int> counts;
        for (auto count = condition.expectCounts.cbegin(); count != condition.expectCounts.cend(); ++count)
            counts.insert(count.key().toLower(), count.value());
        condition.expectCounts = counts;
    }
    auto firstLength = [&minSize, step] { return qMax(step, minSize - minSize % step); };

    QVector<int> states(headBytes.size(), Untested);
    // A frame is at least one byte long, whatever minimum a page has set.
    int tested = firstLength();
    forever {
        if (headBytes.isEmpty() || buffer.isEmpty() || tested > buffer.size())
            return QByteArray();
        int passLength = tested;
        const QByteArray candidate = condition.hexText ? buffer.left(tested).toLower() : buffer.left(tested);
        for (int j = 0; j < headBytes.size();) {
            if (states[j] == Mismatch || states[j] == Complete) {
                ++j;
                continue;
            }
            if (headBytes[j].isEmpty() || headBytes[j].size() % step != 0) {
                headBytes.removeAt(j);
                states.removeAt(j);
                expectSizes.removeAt(j);
                if (j < backBytes.size())
                    backBytes.removeAt(j);
                continue;
            }
            if (!candidate.startsWith(headBytes[j].left(tested))) {
                states[j] = Mismatch;
                ++j;
                continue;
            }
            if (expectSizes[j] != -1 && expectSizes[j] > tested) {
                states[j] = Growing;
                ++j;
                continue;
            }
            states[j] = Complete;
            // A page may give fewer tails than heads; a head without a tail has none.
            if (j < backBytes.size() && !candidate.endsWith(backBytes[j]))
                states[j] = Growing;
            if (states[j] == Complete) {
                for (auto count = condition.expectCounts.cbegin(); count != condition.expectCounts.cend();
                     ++count) {
                    // An empty separator (a page's empty or invalid hex text)
                    // counts nothing; searching for it never advances.
                    if (count.key().isEmpty())
                        continue;
                    if (occurrences(candidate, count.key()) != count.value())
                        states[j] = Growing;
                }
            }
            // Modbus: the third byte of a read reply counts the data bytes.
            if (isModbus && expectSizes[j] == -1) {
                if (passLength == 2 * step) {
                    states[j] = Growing;
                } else if (passLength == 3 * step) {
                    const QByteArray countField = candidate.mid(2 * step, step);
                    const int dataCount = static_cast<unsigned char>(
                        condition.hexText ? QByteArray::fromHex(countField).append('\0').at(0) : countField.at(0));
                    expectSizes[j] = (dataCount + 3) * step;
                    isModbus = false;
                    minSize = expectSizes[j];
                    states[j] = Growing;
                    passLength = minSize - step;
                }
            }
            if (states[j] == Complete) {
                const int trailer = condition.trailerSize > 0 ? condition.trailerSize : 0;
                if (buffer.size() < tested + trailer)
                    return QByteArray(); // the check is still on its way
                if (trailer > 0 && condition.trailerCheck && !condition.trailerCheck(buffer.left(tested + trailer))) {
                    buffer.remove(0, tested + trailer);
                    condition.trailerFailed = true;
                    return QByteArray();
                }
                buffer.remove(0, tested);
                return candidate;
            }
            ++j;
        }
        if (states.contains(Growing)) {
            tested = passLength + step;
        } else {
            // Noise or the rest of an earlier reply in front: drop one byte and look again.
            buffer.remove(0, step);
            tested = firstLength();
            states.fill(Untested);
        }
    }
}

}
