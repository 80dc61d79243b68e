/*
 * Holds a bit array and converts it to and from bytes and bool lists. Dir picks the bit order for
 * both byte conversions, so the same value must be used each way to get the bytes back. Cutting
 * and shifting return new arrays and leave the held bits alone.
 */
#include "O_OBitArray.h"

#include "O_O.h"
#include "O_OByteArray.h"

O_OBitArray::O_OBitArray(const O_OByteArray& bytes, Dir dir)
    : m_bits(formByteArray(bytes, dir))
{
}

O_OBitArray::O_OBitArray(const QBitArray& bits)
    : m_bits(bits)
{
}

QBitArray O_OBitArray::formByteArray(const O_OByteArray& bytes, Dir dir)
{
    return dir == LeftToRight ? O_O::convertToBitsB(bytes) : O_O::convertToBitsL(bytes);
}

QBitArray O_OBitArray::formBoolList(const QList<bool>& list)
{
    QBitArray bits(list.size());
    for (int i = 0; i < list.size(); ++i)
        bits.setBit(i, list.at(i));
    return bits;
}

QByteArray O_OBitArray::toByteArray(Dir dir) const
{
    // Bits beyond the last whole byte are dropped: 12 bits give one byte.
    const int m = m_bits.size() / 8;
    QByteArray bytes(m, '\0');
    for (int j = 0; j < m; ++j) {
        // In the other order the bytes are filled from the back: of 16 bits, byte 0 takes bits 8
        // to 15.
        const int first = 8 * (dir == LeftToRight ? j : m - 1 - j);
        quint8 byte = 0;
        for (int i = 0; i < 8; ++i) {
            if (m_bits.testBit(first + i))
                byte |= dir == LeftToRight ? quint8(0x80 >> i) : quint8(1 << i);
        }
        bytes[j] = char(byte);
    }
    return bytes;
}

QBitArray O_OBitArray::left(int n) const
{
    const int count = qBound(0, n, m_bits.size());
    QBitArray result(count);
    for (int i = 0; i < count; ++i)
        result.setBit(i, m_bits.testBit(i));
    return result;
}

QBitArray O_OBitArray::rigth(int n) const
{
    const int count = qBound(0, n, m_bits.size());
    QBitArray result(count);
    // Counts back from the end, so the order is reversed: rigth(3) of 1,0,0,1,1,0 gives 0,1,1.
    for (int i = 0; i < count; ++i)
        result.setBit(i, m_bits.testBit(m_bits.size() - 1 - i));
    return result;
}

QBitArray O_OBitArray::mid(int pos, int len) const
{
    const int size = m_bits.size();
    if (pos < 0 || pos >= size)
        return QBitArray();
    // The result keeps the full size, not len: mid(2, 3) of eight bits gives three copied bits and
    // five false ones.
    QBitArray result(size);
    if (len == -1 || len > size)
        len = size;
    else if (len <= 0)
        return result;
    for (int e = 0; pos + e < size && e < len; ++e)
        result.setBit(e, m_bits.testBit(pos + e));
    return result;
}

QBitArray O_OBitArray::operator<<(int n) const
{
    const int size = m_bits.size();
    const qint64 grown = qint64(size) + n;
    if (grown <= 0)
        return QBitArray();
    QBitArray result(static_cast<int>(grown));
    // A positive n puts n false bits in front, so 1,1 shifted by 2 gives 0,0,1,1. A negative n
    // drops leading bits instead.
    for (int i = qMax(0, n); i < grown; ++i)
        result.setBit(i, m_bits.testBit(i - n));
    return result;
}

QBitArray O_OBitArray::operator>>(int n) const
{
    // Shifting every bit out leaves the array's size with all bits false,
    // where mid() alone would give an empty array.
    if (n >= m_bits.size())
        return QBitArray(m_bits.size());
    // The size stays and the tail is filled with false: 1,0,1 shifted by 1 gives 0,1,0. A negative
    // n gives an empty array.
    return mid(n, -1);
}

QList<bool> O_OBitArray::toBoolList() const
{
    QList<bool> list;
    list.reserve(m_bits.size());
    for (int i = 0; i < m_bits.size(); ++i)
        list << m_bits.testBit(i);
    return list;
}
