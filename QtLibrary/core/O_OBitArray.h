#pragma once
// The bits of a byte array in one of two reading directions, cut, shifted and
// turned back into bytes.

#include <QBitArray>
#include <QByteArray>
#include <QList>

class O_OByteArray;

class O_OBitArray
{
public:
    enum Dir {
        LeftToRight = 0, // bytes in order, each most significant bit first
        RightToLeft = 1, // the bytes as one big-endian number, bit k of weight 2^k
    };

    // Any value other than LeftToRight reads as RightToLeft.
    O_OBitArray(const O_OByteArray& bytes, Dir dir);
    explicit O_OBitArray(const QBitArray& bits);

    static QBitArray formByteArray(const O_OByteArray& bytes, Dir dir);
    static QBitArray formBoolList(const QList<bool>& list);

    // floor(bit count / 8) bytes; the bits of an incomplete last byte are dropped.
    QByteArray toByteArray(Dir dir) const;

    QBitArray left(int n) const;
    // The last n bits, last bit first.
    QBitArray rigth(int n) const;
    // Always as many bits as this array: the selected bits, then false bits.
    QBitArray mid(int pos, int len) const;

    // Moves the bits towards the end, growing by n (a negative n drops bits).
    QBitArray operator<<(int n) const;
    // mid(n, -1): moves the bits towards the start, keeping the size.
    QBitArray operator>>(int n) const;

    QList<bool> toBoolList() const;

private:
    QBitArray m_bits;
};
