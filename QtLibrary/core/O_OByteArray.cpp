/*
 * Turns numbers, lists and bit arrays into bytes, reads bytes back as numbers, and renders numbers
 * as padded decimal or hex text. The scalar constructors are the base: the list constructors and
 * the integer hex texts are built on them, so a changed byte order in one shows in all three. The
 * readers choose a width by the array's size and hand shorter arrays down to a narrower reader.
 * Text from doubles takes its own path: the value is bounded, tested for being finite, split into
 * whole and fraction, and each part is padded separately.
 */
#include "O_OByteArray.h"

#include "O_O.h"
#include "O_OBitArray.h"

#include <QtEndian>

#include <cmath>

namespace {

template<typename T>
QByteArray bigEndian(T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    // The length is passed because the bytes usually contain zeros: the 64-bit value 1 is seven
    // zero bytes and then 01, and would be empty if read as a C string.
    return QByteArray(bytes, sizeof(T));
}

template<typename T>
QByteArray littleEndian(T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, sizeof(T));
}

// The element type picks the scalar constructor, so each element is laid out exactly as that value
// would be alone. Nothing separates the elements, and an empty list gives an empty array.
template<typename T>
QByteArray joined(const QList<T>& list)
{
    QByteArray bytes;
    bytes.reserve(list.size() * int(sizeof(T)));
    for (const T& value : list)
        bytes += O_OByteArray(value);
    return bytes;
}

// printf's "%0*lld": the minus sign counts towards the width, and a value that
// needs more characters than the width gets them all.
QByteArray decField(qint64 value, int width)
{
    // Negated as unsigned, because the most negative qint64 has no positive counterpart and
    // negating it as signed would overflow.
    const QByteArray digits = QByteArray::number(value < 0 ? -quint64(value) : quint64(value));
    if (value >= 0)
        return digits.rightJustified(width, '0');
    // One place of the width goes to the minus sign: -42 in a field of five is -0042, while -32768
    // needs six characters and gets them.
    return '-' + digits.rightJustified(width - 1, '0');
}

// All the digits of a non-negative whole number held in a double, however large.
QByteArray wholeDigits(double whole, int base)
{
    if (base == 10)
        return QByteArray::number(whole, 'f', 0);
    static const char digitChars[] = "0123456789ABCDEF";
    QByteArray digits;
    // Dividing by a power of two is exact, so no digit is lost to rounding.
    for (; whole >= 1; whole = std::floor(whole / base))
        digits.prepend(digitChars[int(std::fmod(whole, base))]);
    // Zero never enters the loop, so its single digit is supplied here.
    return digits.isEmpty() ? QByteArray("0") : digits;
}

// NaN fails both comparisons and comes back unchanged, so callers must still test for a finite
// result. An infinity is replaced by the bound on its side. The upper bound is tested first and
// wins if the two bounds are crossed.
double bounded(double value, double max, double min)
{
    if (value > max)
        return max;
    if (min > value)
        return min;
    return value;
}

// The bounded value split into sign, integer part and the fraction rounded to
// the given number of digits; a fraction that rounds up to a whole one is
// carried into the integer part (1.9996 to three digits is 2.000, not 1.1000).
struct ScaledParts {
    bool negative = false;
    double whole = 0;
    double fraction = 0;
};

// For 1.9996 and three decimals, whole is 1, scale is 1000 and the fraction becomes floor(999.6 +
// 0.5) = 1000; that reaches the scale, so whole becomes 2 and the fraction 0. With no decimals the
// scale is 1, and the same carry rounds the value itself: 2.5 gives whole 3. Working on the
// magnitude makes halves round away from zero for both signs.
ScaledParts splitRounded(double value, int decimals)
{
    ScaledParts parts;
    parts.negative = value < 0;
    const double magnitude = std::fabs(value);
    parts.whole = std::floor(magnitude);
    const double scale = std::pow(10.0, decimals);
    parts.fraction = std::floor((magnitude - parts.whole) * scale + 0.5);
    if (parts.fraction >= scale) {
        parts.whole += 1;
        parts.fraction -= scale;
    }
    return parts;
}

}

O_OByteArray::O_OByteArray(const QByteArray& bytes) : QByteArray(bytes) {}

O_OByteArray::O_OByteArray(char value) : QByteArray(O_O::charToByte(value)) {}
O_OByteArray::O_OByteArray(unsigned char value) : QByteArray(O_O::ucharToByte(value)) {}
O_OByteArray::O_OByteArray(short value) : QByteArray(O_O::shortToByte(value)) {}
O_OByteArray::O_OByteArray(unsigned short value) : QByteArray(O_O::ushortToByte(value)) {}
O_OByteArray::O_OByteArray(int value) : QByteArray(O_O::intToByte(value)) {}
O_OByteArray::O_OByteArray(unsigned int value) : QByteArray(O_O::uintToByte(value)) {}
O_OByteArray::O_OByteArray(long long value) : QByteArray(bigEndian<qint64>(value)) {}
O_OByteArray::O_OByteArray(unsigned long long value) : QByteArray(bigEndian<quint64>(value)) {}
O_OByteArray::O_OByteArray(float value) : QByteArray(O_O::floatToByte(value)) {}
// Unlike the integers, a double goes least significant byte first: 1.0 is six zero bytes, then F0
// 3F.
O_OByteArray::O_OByteArray(double value) : QByteArray(littleEndian(value)) {}

O_OByteArray::O_OByteArray(const O_OBitArray& bits)
    : QByteArray(bits.toByteArray(O_OBitArray::RightToLeft))
{
}

O_OByteArray::O_OByteArray(const QList<char>& list) : QByteArray(joined(list)) {}
O_OByteArray::O_OByteArray(const QList<unsigned char>& list) : QByteArray(joined(list)) {}
O_OByteArray::O_OByteArray(const QList<short>& list) : QByteArray(joined(list)) {}
O_OByteArray::O_OByteArray(const QList<unsigned short>& list) : QByteArray(joined(list)) {}
O_OByteArray::O_OByteArray(const QList<int>& list) : QByteArray(joined(list)) {}
O_OByteArray::O_OByteArray(const QList<unsigned int>& list) : QByteArray(joined(list)) {}

// The parts are strung together without lengths or separators, so their boundaries cannot be
// recovered from the result.
O_OByteArray::O_OByteArray(const QList<QByteArray>& list)
{
    for (const QByteArray& part : list)
        append(part);
}

char O_OByteArray::to_Char() const
{
    return O_O::bytesToChar(*this);
}

unsigned char O_OByteArray::to_UChar() const
{
    return O_O::bytesToUChar(*this);
}

short O_OByteArray::to_Short() const
{
    // A lone byte is a signed 8-bit value here, unlike O_O::bytesToShort.
    if (size() == 1)
        return static_cast<qint8>(at(0));
    return O_O::bytesToShort(*this);
}

unsigned short O_OByteArray::to_UShort() const
{
    return O_O::bytesToUShort(*this);
}

// Fewer than four bytes are read as a short and widened with its sign, so a lone FF byte gives -1.
int O_OByteArray::to_Int() const
{
    return size() >= 4 ? O_O::bytesToInt(*this) : to_Short();
}

// Has its own fallback through to_UShort, so a short array is widened with zeros and not with a
// sign.
unsigned int O_OByteArray::to_UInt() const
{
    return size() >= 4 ? O_O::bytesToUInt(*this) : to_UShort();
}

// Four bytes wide whatever the platform's long is, hence the same as to_Int.
int O_OByteArray::to_Long() const
{
    return to_Int();
}

unsigned int O_OByteArray::to_ULong() const
{
    return to_UInt();
}

long long O_OByteArray::to_LongLong() const
{
    return size() == 8 ? O_O::bytesTolonglong(*this) : to_Int();
}

unsigned long long O_OByteArray::to_ULongLong() const
{
    // A longer array is cut to its first eight bytes before the conversion; four to seven bytes
    // are read as a 32-bit value.
    return size() >= 8 ? O_O::bytesToUlonglong(left(8)) : to_UInt();
}

float O_OByteArray::to_Float() const
{
    return size() >= 4 ? O_O::bytesToFloat(*this) : 0.0f;
}

QBitArray O_OByteArray::toBits(int dir) const
{
    return O_OBitArray::formByteArray(*this, dir == 0 ? O_OBitArray::LeftToRight : O_OBitArray::RightToLeft);
}

QList<char> O_OByteArray::toChars() const
{
    return O_O::convertToChars(*this);
}

QList<unsigned char> O_OByteArray::toUChars() const
{
    return O_O::convertToUChars(*this);
}

QList<short> O_OByteArray::toShorts() const
{
    return O_O::convertToShorts(*this);
}

QList<unsigned short> O_OByteArray::toUShorts() const
{
    return O_O::convertToUShorts(*this);
}

QList<int> O_OByteArray::toInts() const
{
    return O_O::convertToInts(*this);
}

QList<unsigned int> O_OByteArray::toUInts() const
{
    return O_O::convertToUInts(*this);
}

QList<unsigned int> O_OByteArray::toUIntR() const
{
    return O_O::convertToUIntR(*this);
}

QList<QByteArray> O_OByteArray::toHexs16() const
{
    QList<QByteArray> list;
    for (const QString& hex : O_O::convertToHexs16(*this))
        list << hex.toLatin1();
    return list;
}

QList<QByteArray> O_OByteArray::toHexs32() const
{
    QList<QByteArray> list;
    for (const QString& hex : O_O::convertToHexs32(*this))
        list << hex.toLatin1();
    return list;
}

// 01 02 03 04 becomes 02 01 04 03, and a second call restores it. An array of odd length is left
// untouched, not swapped in part.
void O_OByteArray::swapBytesInPairs()
{
    if (isEmpty() || size() % 2 != 0)
        return;
    char* p = data();
    for (int k = 0; k < size(); k += 2)
        std::swap(p[k], p[k + 1]);
}

// Exchanges 16-bit words and keeps the byte order inside each: 01 02 03 04 becomes 03 04 01 02.
// Six bytes 01 to 06 become 03 04 01 02 00 00 05 06. An odd length changes nothing.
void O_OByteArray::swapWordsInPairs()
{
    if (isEmpty() || size() % 2 != 0)
        return;
    // A lone last word pairs with a zero word, so the array grows by two.
    if (size() % 4 == 2)
        append(2, '\0');
    // Taken only after the append, which may move the buffer. The size is now a multiple of four,
    // so p[k + 3] stays inside the array.
    char* p = data();
    for (int k = 0; k < size(); k += 4) {
        std::swap(p[k], p[k + 2]);
        std::swap(p[k + 1], p[k + 3]);
    }
}

char O_OByteArray::sumU8() const
{
    // Eight bits wide so that the sum wraps modulo 256: FF and 02 add up to 01. An empty array
    // sums to 0.
    quint8 sum = 0;
    for (const char byte : *this)
        sum += quint8(byte);
    return char(sum);
}

QByteArray O_OByteArray::sumU8Hex(bool upperCase) const
{
    const QByteArray hex = QByteArray(1, sumU8()).toHex();
    return upperCase ? hex.toUpper() : hex;
}

// The sum is formed before it is appended, so it covers only what the array held until then. A
// second call would count the first sum as data.
O_OByteArray& O_OByteArray::addSumU8()
{
    append(sumU8());
    return *this;
}

// Adds two text characters, yet the sum is taken over the array's bytes as they stand, not over
// their hex form.
O_OByteArray& O_OByteArray::addSumU8Hex(bool upperCase)
{
    append(sumU8Hex(upperCase));
    return *this;
}

// The widths 3, 5 and 10 are the digits of the largest unsigned 8-, 16- and 32-bit values: 255,
// 65535 and 4294967295.
QByteArray O_OByteArray::numToDec(char value) { return decField(value, 3); }
QByteArray O_OByteArray::numToDec(unsigned char value) { return decField(value, 3); }
QByteArray O_OByteArray::numToDec(short value) { return decField(value, 5); }
QByteArray O_OByteArray::numToDec(unsigned short value) { return decField(value, 5); }
QByteArray O_OByteArray::numToDec(int value) { return decField(value, 10); }
QByteArray O_OByteArray::numToDec(unsigned int value) { return decField(value, 10); }

// The bytes in upper-case hex: two's complement for negative values by construction.
QByteArray O_OByteArray::numToHex(char value) { return O_OByteArray(value).toHex().toUpper(); }
QByteArray O_OByteArray::numToHex(unsigned char value) { return O_OByteArray(value).toHex().toUpper(); }
QByteArray O_OByteArray::numToHex(short value) { return O_OByteArray(value).toHex().toUpper(); }
QByteArray O_OByteArray::numToHex(unsigned short value) { return O_OByteArray(value).toHex().toUpper(); }
QByteArray O_OByteArray::numToHex(int value) { return O_OByteArray(value).toHex().toUpper(); }
QByteArray O_OByteArray::numToHex(unsigned int value) { return O_OByteArray(value).toHex().toUpper(); }

QByteArray O_OByteArray::numToDec(double value, double max, double min, int intDigits, int decimals)
{
    const double v = bounded(value, max, min);
    // Catches NaN, and an infinity that the bounds themselves let through; the caller gets an
    // empty text.
    if (!std::isfinite(v))
        return QByteArray();
    const QByteArray sign = v < 0 ? QByteArrayLiteral("-") : QByteArray();
    if (decimals <= 0) {
        // Without decimals the fraction is cut off, not rounded.
        return sign + wholeDigits(std::floor(std::fabs(v)), 10).rightJustified(intDigits, '0');
    }
    const ScaledParts parts = splitRounded(v, decimals);
    // The fraction is a whole number here, so it needs its leading zeros back: 2.05 with two
    // decimals has fraction 5, written as 05. The sign stands outside the padding, so -3.14159
    // with three integer digits and two decimals is -003.14.
    return sign + wholeDigits(parts.whole, 10).rightJustified(intDigits, '0') + '.'
        + wholeDigits(parts.fraction, 10).rightJustified(decimals, '0');
}

// Writes both parts in hex with no point between them, so a reader must know the widths. The
// fraction is still counted in decimal steps: 10.25 with two and two digits gives 0A for 10 and 19
// for 25, together 0A19. A fraction below 10^decimals always fits in that many hex digits.
QByteArray O_OByteArray::numToHex(double value, double max, double min, int intDigits, int decimals)
{
    const double v = bounded(value, max, min);
    if (!std::isfinite(v))
        return QByteArray();
    // A negative count is taken as none. The value is then rounded to a whole number, where the
    // decimal form cuts it: 9.5 gives A here and 9 there.
    decimals = qMax(0, decimals);
    const ScaledParts parts = splitRounded(v, decimals);
    // The form has no sign of its own; a negative value keeps its minus sign
    // rather than turning into an unrelated two's-complement pattern.
    QByteArray text = parts.negative ? QByteArrayLiteral("-") : QByteArray();
    text += wholeDigits(parts.whole, 16).rightJustified(intDigits, '0');
    if (decimals > 0)
        text += wholeDigits(parts.fraction, 16).rightJustified(decimals, '0');
    return text;
}
