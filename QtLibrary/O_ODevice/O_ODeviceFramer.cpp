#include "O_ODeviceFramer.h"

#include <QVector>

#include <algorithm>
#include <cstring>

namespace {

enum HeadState { Untested = -1, Mismatch = 0, Growing = 1, Complete = 2 };

using Positions = std::vector<int>;

// The first length tried at a start. A frame is at least one unit long,
// whatever minimum a page has set.
int firstLengthOf(int minSize, int step)
{
    return std::max(step, minSize - minSize % step);
}

// Every end position (exclusive) of `needle` in `text`, overlapping ones
// too, that falls on a unit boundary.
Positions endsOf(const QByteArray& text, const QByteArray& needle, int step)
{
    Positions ends;
    for (int from = text.indexOf(needle); from != -1; from = text.indexOf(needle, from + 1)) {
        const int end = from + needle.size();
        if (end % step == 0)
            ends.push_back(end);
    }
    return ends;
}

// Occurrences of one counted separator, read by the window they fall in.
struct Count {
    QByteArray key;
    int expected = 0;
    Positions ends; // every occurrence, on any character

    // Occurrences wholly inside [start, end).
    int within(int start, int end) const
    {
        const auto first = std::lower_bound(ends.cbegin(), ends.cend(), start + key.size());
        const auto last = std::upper_bound(first, ends.cend(), end);
        return int(last - first);
    }
    // Index in `ends` of the first occurrence that starts at or after `start`.
    int firstFrom(int start) const
    {
        return int(std::lower_bound(ends.cbegin(), ends.cend(), start + key.size()) - ends.cbegin());
    }
};

// The scan of one call. The text is looked at in place (lower-cased once for
// hex text): every start position costs its heads' first units, and where a
// head has matched whole, where the frame ends is looked up in the tail and
// separator positions, found once per call, instead of growing the candidate
// a unit at a time.
class Scan
{
public:
    Scan(const QByteArray& text, O_ODeviceFramer::Condition& condition, int step)
        : text(text)
        , data(text.constData())
        , size(text.size())
        , condition(condition)
        , step(step)
    {
        for (const QByteArray& head : qAsConst(condition.headBytes))
            literalLimit = std::max(literalLimit, head.size());
        // The byte-count rule reads the third unit: up to there every length
        // is tried as it comes.
        literalLimit = std::max(literalLimit, 3 * step);
        // The longest frame the condition allows: a link's longest, or a
        // size the condition names, and always past the literal lengths
        // (and the byte count's size), so that a start is judged whole.
        const int longest = condition.longest > 0 ? condition.longest : O_ODeviceFramer::longestFrame;
        limit = std::max<qint64>(qint64(longest) * step, literalLimit + step);
        for (int expected : qAsConst(condition.expectSizes))
            limit = std::max(limit, onGrid(expected));
        for (auto count = condition.expectCounts.cbegin(); count != condition.expectCounts.cend(); ++count) {
            // An empty separator (a page's empty or invalid hex text) counts nothing.
            if (!count.key().isEmpty())
                counts.push_back({count.key(), count.value(), Positions()});
        }
        tailEnds.resize(condition.headBytes.size());
        tailsFound.resize(condition.headBytes.size());
        for (const QByteArray& head : qAsConst(condition.headBytes))
            startsAHead[uchar(head.at(0))] = true;
    }

    // Whether `start` is noise at first sight: judged (not waiting for the
    // minimum), and its first byte begins no head. Noise is the bulk of what
    // a confused peer sends, and costs one table look-up a unit.
    bool isNoise(int start) const
    {
        return firstLength() <= size - start && !startsAHead[uchar(data[start])];
    }

    enum Outcome { Frame, Wait, Drop, Blocked };
    // The last Blocked came of the longest frame allowed.
    bool overLongest = false;

    // What lies at `start`: a frame (its length), more bytes to wait for, a
    // unit to drop, or a start that blocks the buffer until its owner clears
    // it (no frame can come of it: the length that shows it).
    Outcome at(int start, int* length)
    {
        s = start;
        const int heads = condition.headBytes.size();
        states.fill(Untested, heads);
        compared.fill(0, heads);
        int tested = firstLength();
        while (tested <= literalLimit) {
            if (tested > size - s)
                return Wait;
            int passLength = tested;
            for (int j = 0; j < heads; ++j) {
                if (states[j] == Mismatch)
                    continue;
                if (!prefixMatches(j, tested)) {
                    states[j] = Mismatch;
                    continue;
                }
                const int expected = condition.expectSizes[j];
                if (expected != -1 && expected > tested) {
                    states[j] = Growing;
                    continue;
                }
                states[j] = endsHere(j, tested) ? Complete : Growing;
                // Modbus: the third unit of a read reply counts the data bytes.
                if (condition.isModbus && expected == -1) {
                    if (passLength == 2 * step) {
                        states[j] = Growing;
                    } else if (passLength == 3 * step) {
                        const int dataCount = byteCount();
                        condition.expectSizes[j] = (dataCount + 3) * step;
                        condition.isModbus = false;
                        condition.minSize = condition.expectSizes[j];
                        states[j] = Growing;
                        passLength = condition.minSize - step;
                    }
                }
                if (states[j] == Complete) {
                    *length = tested;
                    return Frame;
                }
            }
            if (!states.contains(Growing))
                return Drop;
            tested = passLength + step;
        }
        return past(tested, length);
    }

private:
    // One byte: one unit of bytes, two characters of hex text.
    int firstLength() const { return firstLengthOf(condition.minSize, step); }

    // Whether the text at the start agrees with head j on the first `length`
    // units (the whole head when it is shorter); only what was not compared
    // at a shorter length is compared now.
    bool prefixMatches(int j, int length)
    {
        const QByteArray& head = condition.headBytes.at(j);
        const int upTo = std::min(length, int(head.size()));
        if (upTo > compared[j]) {
            if (std::memcmp(data + s + compared[j], head.constData() + compared[j], size_t(upTo - compared[j])) != 0)
                return false;
            compared[j] = upTo;
        }
        return true;
    }

    const QByteArray* tailOf(int j) const
    {
        // A page may give fewer tails than heads; a head without a tail has none.
        return j < condition.backBytes.size() ? &condition.backBytes.at(j) : nullptr;
    }

    // Tail and counts of head j, for the candidate of `length` units.
    bool endsHere(int j, int length)
    {
        const QByteArray* tail = tailOf(j);
        if (tail
            && (tail->size() > length
                || std::memcmp(data + s + length - tail->size(), tail->constData(), size_t(tail->size())) != 0))
            return false;
        bool exact = true;
        for (Count& count : countsFound()) {
            if (count.within(s, s + length) != count.expected)
                exact = false;
        }
        return exact;
    }

    int byteCount() const
    {
        const QByteArray field = QByteArray::fromRawData(data + s + 2 * step, step);
        return static_cast<unsigned char>(step == 1 ? field.at(0) : QByteArray::fromHex(field).append('\0').at(0));
    }

    std::vector<Count>& countsFound()
    {
        if (!countsListed) {
            for (Count& count : counts)
                count.ends = endsOf(text, count.key, 1);
            countsListed = true;
        }
        return counts;
    }

    const Positions& tailEndsOf(int j)
    {
        if (!tailsFound[j]) {
            tailEnds[j] = endsOf(text, *tailOf(j), step);
            tailsFound[j] = true;
        }
        return tailEnds[j];
    }

    // Past the first units every head still in the running has matched
    // whole, and only its size, its tail and the counts decide where its
    // frame ends: that is looked up rather than tried length by length.
    // The shortest frame wins, the earlier head at equal length.
    Outcome past(int tested, int* length)
    {
        const int available = size - s;
        if (tested > available)
            return Wait;
        bool alive = false;
        bool open = false;
        qint64 proof = tested;
        qint64 best = -1;
        for (int j = 0; j < states.size(); ++j) {
            if (states[j] == Mismatch || !prefixMatches(j, tested))
                continue;
            alive = true;
            const qint64 end = frameLength(j, tested, &open, &proof);
            if (end >= 0 && (best < 0 || end < best))
                best = end;
        }
        if (!alive)
            return Drop;
        if (best >= 0 && best <= limit) {
            *length = int(best);
            return Frame;
        }
        // No frame within the longest one the condition allows: none is
        // taken past it, so the start blocks as one that cannot end does.
        if (best >= 0 || (open && available >= limit)) {
            overLongest = true;
            *length = int(limit);
            return Blocked;
        }
        if (open)
            return Wait;
        *length = int(std::min<qint64>(std::min<qint64>(onGrid(proof), available), limit));
        return Blocked;
    }

    qint64 onGrid(qint64 length) const { return (length + step - 1) / step * step; }

    // The length at which head j completes, -1 when it does not within the
    // text. `open` is set when it still may with more bytes; otherwise it
    // never will (a separator counted past its number: more bytes only add
    // to it), and `proof` is raised to the length that shows it.
    qint64 frameLength(int j, int tested, bool* open, qint64* proof)
    {
        const int available = size - s;
        const int expected = condition.expectSizes[j];
        qint64 from = onGrid(std::max<qint64>(tested, expected));
        const QByteArray* tail = tailOf(j);
        const bool hasTail = tail && !tail->isEmpty();
        if (!hasTail && counts.empty()) {
            if (from <= available)
                return from;
            *open = true;
            return -1;
        }
        // Lengths at which every separator is counted its number of times: [from, until).
        qint64 until = -1;
        bool countsReached = true;
        for (const Count& count : countsFound()) {
            if (count.expected < 0)
                return -1; // never counted a negative number of times; `tested` shows it
            const int first = count.firstFrom(s);
            const int last = first + count.expected; // the first occurrence too many
            if (count.expected > 0) {
                if (last - 1 < int(count.ends.size()))
                    from = std::max<qint64>(from, count.ends[size_t(last - 1)] - s);
                else
                    countsReached = false;
            }
            if (last < int(count.ends.size())) {
                const qint64 over = count.ends[size_t(last)] - s;
                until = until < 0 ? over : std::min(until, over);
            }
        }
        from = onGrid(from);
        if (countsReached && (until < 0 || from < until)) {
            if (!hasTail) {
                if (from <= available)
                    return from;
            } else {
                const Positions& ends = tailEndsOf(j);
                const qint64 lowest = s + std::max<qint64>(from, tail->size());
                const auto end = std::lower_bound(ends.cbegin(), ends.cend(), lowest);
                if (end != ends.cend() && (until < 0 || *end - s < until))
                    return *end - s;
            }
        }
        if (until < 0) {
            *open = true;
            return -1;
        }
        *proof = std::max(*proof, until);
        return -1;
    }

    const QByteArray& text;
    const char* data;
    const int size;
    O_ODeviceFramer::Condition& condition;
    const int step;
    int literalLimit = 0;
    qint64 limit = 0;
    int s = 0;
    QVector<int> states;
    QVector<int> compared;
    std::vector<Count> counts;
    bool countsListed = false;
    std::vector<Positions> tailEnds;
    std::vector<bool> tailsFound;
    bool startsAHead[256] = {};
};

} // namespace

namespace O_ODeviceFramer {

QByteArray takeFrame(QByteArray& buffer, Condition& condition)
{
    QList<QByteArray>& headBytes = condition.headBytes;
    QList<QByteArray>& backBytes = condition.backBytes;
    QList<int>& expectSizes = condition.expectSizes;

    condition.trailerFailed = false;
    condition.blocked = false;
    condition.overLongest = false;
    if (headBytes.isEmpty() || expectSizes.size() != headBytes.size() || buffer.isEmpty()
        || condition.minSize > buffer.size())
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
    // A head that cannot start a frame leaves with its size and tail.
    for (int j = 0; j < headBytes.size();) {
        if (!headBytes[j].isEmpty() && headBytes[j].size() % step == 0) {
            ++j;
            continue;
        }
        headBytes.removeAt(j);
        expectSizes.removeAt(j);
        if (j < backBytes.size())
            backBytes.removeAt(j);
    }
    if (headBytes.isEmpty()) {
        // The front unit matched no head, as noise does, and goes.
        if (firstLengthOf(condition.minSize, step) <= buffer.size())
            buffer.remove(0, step);
        return QByteArray();
    }

    const QByteArray text = condition.hexText ? buffer.toLower() : buffer;
    Scan scan(text, condition, step);
    int start = 0;
    int length = 0;
    forever {
        if (scan.isNoise(start)) {
            start += step;
            continue;
        }
        switch (scan.at(start, &length)) {
        case Scan::Drop:
            // Noise or the rest of an earlier reply in front: one unit goes.
            start += step;
            continue;
        case Scan::Wait:
            buffer.remove(0, start);
            return QByteArray();
        case Scan::Blocked:
            // Nothing comes of the bytes past what shows it: they are not kept.
            buffer.remove(0, start);
            buffer.truncate(length);
            condition.blocked = true;
            condition.overLongest = scan.overLongest;
            return QByteArray();
        case Scan::Frame:
            break;
        }
        const int trailer = condition.trailerSize > 0 ? condition.trailerSize : 0;
        if (buffer.size() - start < length + trailer) {
            buffer.remove(0, start);
            return QByteArray(); // the check is still on its way
        }
        if (trailer > 0 && condition.trailerCheck && !condition.trailerCheck(buffer.mid(start, length + trailer))) {
            buffer.remove(0, start + length + trailer);
            condition.trailerFailed = true;
            return QByteArray();
        }
        const QByteArray frame = text.mid(start, length);
        buffer.remove(0, start + length);
        return frame;
    }
}

}
