#pragma once
// A byte array with the device links' number conventions built in: integers
// big-endian, floating-point patterns least significant byte first.

#include <QByteArray>
#include <QList>

class O_OBitArray;

class O_OByteArray : public QByteArray
{
public:
    using QByteArray::QByteArray;
    O_OByteArray() = default;
    O_OByteArray(const QByteArray& bytes);

    explicit O_OByteArray(char value);
    explicit O_OByteArray(unsigned char value);
    explicit O_OByteArray(short value);
    explicit O_OByteArray(unsigned short value);
    explicit O_OByteArray(int value);
    explicit O_OByteArray(unsigned int value);
    explicit O_OByteArray(long long value);
    explicit O_OByteArray(unsigned long long value);
    explicit O_OByteArray(float value);
    explicit O_OByteArray(double value);
    explicit O_OByteArray(const O_OBitArray& bits);
    explicit O_OByteArray(const QList<char>& list);
    explicit O_OByteArray(const QList<unsigned char>& list);
    explicit O_OByteArray(const QList<short>& list);
    explicit O_OByteArray(const QList<unsigned short>& list);
    explicit O_OByteArray(const QList<int>& list);
    explicit O_OByteArray(const QList<unsigned int>& list);
    explicit O_OByteArray(const QList<QByteArray>& list);

    // Readers from the first byte on; shorter arrays fall back to the next
    // narrower reader.
    char to_Char() const;
    unsigned char to_UChar() const;
    short to_Short() const;
    unsigned short to_UShort() const;
    int to_Int() const;
    unsigned int to_UInt() const;
    int to_Long() const;
    unsigned int to_ULong() const;
    long long to_LongLong() const;
    unsigned long long to_ULongLong() const;
    // 0 for fewer than four bytes.
    float to_Float() const;
    // 0 reads LeftToRight, any other value RightToLeft.
    QBitArray toBits(int dir) const;

    // Whole groups from the start; a trailing partial group is ignored.
    QList<char> toChars() const;
    QList<unsigned char> toUChars() const;
    QList<short> toShorts() const;
    QList<unsigned short> toUShorts() const;
    QList<int> toInts() const;
    QList<unsigned int> toUInts() const;
    // Two big-endian words, the first one being the low half.
    QList<unsigned int> toUIntR() const;
    QList<QByteArray> toHexs16() const;
    QList<QByteArray> toHexs32() const;

    void swapBytesInPairs();
    void swapWordsInPairs();

    char sumU8() const;
    QByteArray sumU8Hex(bool upperCase) const;
    O_OByteArray& addSumU8();
    O_OByteArray& addSumU8Hex(bool upperCase);

    // Zero-padded to the field width; a value that needs more characters gets them.
    static QByteArray numToDec(char value);
    static QByteArray numToDec(unsigned char value);
    static QByteArray numToDec(short value);
    static QByteArray numToDec(unsigned short value);
    static QByteArray numToDec(int value);
    static QByteArray numToDec(unsigned int value);
    static QByteArray numToHex(char value);
    static QByteArray numToHex(unsigned char value);
    static QByteArray numToHex(short value);
    static QByteArray numToHex(unsigned short value);
    static QByteArray numToHex(int value);
    static QByteArray numToHex(unsigned int value);

    // The value bounded to [min, max], integer part and rounded fraction.
    static QByteArray numToDec(double value, double max, double min, int intDigits, int decimals);
    static QByteArray numToHex(double value, double max, double min, int intDigits, int decimals);
};
