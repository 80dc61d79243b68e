/*
 * Turns numbers into bytes and back, reads and writes hex text, and cuts byte arrays into lists of
 * numbers, hex strings or bits. The conversions are static and keep no state between calls.
 * Multi-byte values are big-endian, except that floatToByte, bytesToFloat and convertToFloats are
 * little-endian and convertToUIntR swaps the two words. Apart from strToInt and strToIntStr, hex
 * text is first turned into bytes by QString2Hex and then read by the byte reader of the wanted
 * type, so that reader's length rules decide what short or long text gives.
 */
#include "O_O.h"

#include <QRegularExpressionValidator>
#include <QtEndian>

#include <cstring>

// Compiled before main; each validator is defined after its expression so the
// expression exists when the validator copies it.
const QRegularExpression O_O::strExp(QStringLiteral(R"(["'][^\n"]*["'])"));
const QRegularExpression O_O::emptyExp(QStringLiteral(" +"));
const QRegularExpression O_O::annotation0(QStringLiteral(R"(/\*.*\*/)"));
const QRegularExpression O_O::annotation1(QStringLiteral(R"(//.*\n$)"));
const QRegularExpression O_O::emptyChar(QStringLiteral(R"(\s)"));
const QRegularExpression O_O::id(QStringLiteral(R"(id:.*?\n)"));
const QRegularExpression O_O::leftBracket(QStringLiteral(R"(\{)"));
const QRegularExpression O_O::rightBracket(QStringLiteral(R"(\})"));
const QRegularExpression O_O::decExp(QStringLiteral("^[0-9]+$"));
// Both letter cases pass; like decExp it needs at least one digit and takes no sign or prefix.
const QRegularExpression O_O::hexExp(QStringLiteral("^[0-9a-fA-F]+$"));
// Matches a run of ASCII punctuation or white space; the underscore is the one ASCII punctuation
// mark not in the set.
const QRegularExpression O_O::symbol(QStringLiteral(
    R"([\`\~\!\@\#\$\%\^\&\*\(\)\+\{\}\|\:\"\<\>\?\,\.\/\;\'\[\]\-\=\s\\]+)"));
// The validators have no parent, so no QObject deletes them and they last for the whole run.
QRegularExpressionValidator* const O_O::decValidator = new QRegularExpressionValidator(O_O::decExp);
QRegularExpressionValidator* const O_O::hexValidator = new QRegularExpressionValidator(O_O::hexExp);

namespace {

// The cast keeps a byte above 0x7F from being sign-extended when it is widened: 0xFF must become
// 255, not -1.
inline quint8 at(const QByteArray& bytes, int i)
{
    return static_cast<quint8>(bytes.at(i));
}

// Reads through a plain byte pointer, so the address need not be aligned; the caller guarantees
// two readable bytes.
inline quint16 be16(const char* p)
{
    return qFromBigEndian<quint16>(p);
}

inline quint32 be32(const char* p)
{
    return qFromBigEndian<quint32>(p);
}

// The leading bytes read as the unsigned 32-bit value that the shorter
// readers share: one byte as is, two as a word, three as if a zero followed.
quint32 leadingUInt(const QByteArray& bytes)
{
    switch (bytes.size()) {
    case 0:
        return 0;
    case 1:
        return at(bytes, 0);
    case 2:
        return be16(bytes.constData());
    case 3:
        // The three bytes fill the high end: 01 02 03 gives 0x01020300, not 0x00010203. Each is
        // widened before the shift so that the top bit stays unsigned.
        return quint32(at(bytes, 0)) << 24 | quint32(at(bytes, 1)) << 16 | quint32(at(bytes, 2)) << 8;
    default:
        // Bytes after the fourth are ignored.
        return be32(bytes.constData());
    }
}

float floatFromBits(quint32 bits)
{
    float value;
    // Copying the bytes keeps the bit pattern without breaking the aliasing rules, as a pointer
    // cast would.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

quint32 bitsFromFloat(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename T, int Size, typename Read>
QList<T> split(const QByteArray& bytes, Read read)
{
    QList<T> list;
    // The division rounds down, so read is handed only whole groups: ten bytes with a Size of 4
    // make two groups, and the last two bytes are left out.
    const int groups = bytes.size() / Size;
    list.reserve(groups);
    for (int i = 0; i < groups; ++i)
        list.append(read(bytes.constData() + i * Size));
    return list;
}

} // namespace

O_O::O_O(QObject* parent)
    : QObject(parent)
{
}

// ---- numbers to bytes ----

QByteArray O_O::ucharToByte(unsigned char value)
{
    return QByteArray(1, char(value));
}

QByteArray O_O::charToByte(char value)
{
    return QByteArray(1, value);
}

QByteArray O_O::shortToByte(short value)
{
    // The cast keeps the two's complement pattern: -2 becomes FF FE.
    return ushortToByte(static_cast<unsigned short>(value));
}

QByteArray O_O::ushortToByte(unsigned short value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToBigEndian<quint16>(value, bytes.data());
    return bytes;
}

QByteArray O_O::intToByte(int value)
{
    return uintToByte(static_cast<unsigned int>(value));
}

QByteArray O_O::uintToByte(unsigned int value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

QByteArray O_O::floatToByte(float value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    // 1.0f has the pattern 0x3F800000 and comes out as 00 00 80 3F; floatToByteB gives 3F 80 00
    // 00.
    qToLittleEndian<quint32>(bitsFromFloat(value), bytes.data());
    return bytes;
}

QByteArray O_O::floatToByteB(float value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(bitsFromFloat(value), bytes.data());
    return bytes;
}

// ---- bytes to numbers ----

char O_O::bytesToChar(const QByteArray& bytes)
{
    return bytes.isEmpty() ? 0 : bytes.at(0);
}

unsigned char O_O::bytesToUChar(const QByteArray& bytes)
{
    return bytes.isEmpty() ? 0 : at(bytes, 0);
}

short O_O::bytesToShort(const QByteArray& bytes)
{
    // A single byte is not sign-extended: FF gives 255, while FF FF gives -1.
    return static_cast<short>(bytesToUShort(bytes));
}

unsigned short O_O::bytesToUShort(const QByteArray& bytes)
{
    switch (bytes.size()) {
    case 0:
        return 0;
    case 1:
        return at(bytes, 0);
    default:
        return be16(bytes.constData());
    }
}

int O_O::bytesToInt(const QByteArray& bytes)
{
    // Two bytes are a signed word and keep their sign: FF FE gives -2. bytesToUInt gives 65534 for
    // the same input. The other lengths share the unsigned reading, so one byte FF is 255 here.
    if (bytes.size() == 2)
        return static_cast<short>(be16(bytes.constData()));
    return static_cast<int>(leadingUInt(bytes));
}

unsigned int O_O::bytesToUInt(const QByteArray& bytes)
{
    return leadingUInt(bytes);
}

unsigned long O_O::bytesToUlong(const QByteArray& bytes)
{
    // The value never exceeds 32 bits, even where unsigned long is 64 bits wide.
    return leadingUInt(bytes);
}

unsigned long long O_O::bytesToUlonglong(const QByteArray& bytes)
{
    if (bytes.size() <= 4)
        return leadingUInt(bytes);
    if (bytes.size() == 8)
        return qFromBigEndian<quint64>(bytes.constData());
    // Lengths of five to seven, or above eight, have no reading and give all ones. Eight bytes of
    // FF give the same value, so the result alone does not tell the two apart.
    return ~0ULL;
}

long long O_O::bytesTolonglong(const QByteArray& bytes)
{
    // Four bytes or fewer are read unsigned, so FF FF FF FF gives 4294967295; only the eight-byte
    // form can carry a negative number.
    if (bytes.size() <= 4)
        return leadingUInt(bytes);
    if (bytes.size() == 8)
        return qFromBigEndian<qint64>(bytes.constData());
    return -1;
}

// A short array has no bit pattern to read; 0 rather than bytes past the end.
float O_O::bytesToFloat(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return 0.0f;
    return floatFromBits(qFromLittleEndian<quint32>(bytes.constData()));
}

float O_O::bytesToFloatB(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return 0.0f;
    return floatFromBits(be32(bytes.constData()));
}

// ---- hexadecimal text ----

QByteArray O_O::QString2Hex(QString text)
{
    text.remove(QLatin1Char(' '));
    // An odd last digit is dropped: "123" gives the single byte 12.
    const int count = text.size() / 2;
    QByteArray bytes(count, Qt::Uninitialized);
    const auto digit = [](QChar c) -> int {
        // A character above 0xFF becomes zero, which is no digit. Cutting it to eight bits could
        // make it one: U+0130 would turn into "0".
        return ConvertHexChar(c.unicode() > 0xFF ? char(0) : char(c.unicode()));
    };
    for (int i = 0; i < count; ++i) {
        const int high = digit(text.at(2 * i));
        const int low = digit(text.at(2 * i + 1));
        // The mask gives the same byte whether char is signed or not. A character that is no digit
        // counts as -1, so "1G" gives 16 - 1 = 0x0F.
        bytes[i] = char((16 * high + low) & 0xFF);
    }
    return bytes;
}

char O_O::ConvertHexChar(char c)
{
    if (c >= '0' && c <= '9')
        return char(c - '0');
    if (c >= 'A' && c <= 'F')
        return char(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return char(c - 'a' + 10);
    return char(-1);
}

QString O_O::byte2HexStr(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QString O_O::LongtoHex(unsigned long value)
{
    const quint32 v = quint32(value);
    // Only the low 32 bits are shown, in four digits or eight: 0x1F gives "001F" and 0x12345 gives
    // "00012345".
    const int width = v <= 0xFFFF ? 4 : 8;
    return QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
}

QString O_O::intToHex(int value, int width)
{
    // A negative value is widened to 64 bits first, so -1 gives sixteen f digits whatever the
    // width. The width only pads and never shortens: 10 with width 4 gives "000a".
    const QString digits = value < 0 ? QString::number(quint64(qint64(value)), 16)
                                     : QString::number(value, 16);
    return digits.rightJustified(width, QLatin1Char('0'));
}

int O_O::strToInt(QString text)
{
    bool ok = false;
    // Parses the text as one number instead of as byte pairs, so an odd digit count works: "123"
    // gives 291, where strToUInt sees only the byte 12 and gives 18. Text that does not parse or
    // exceeds an int, such as "FFFFFFFF", gives 0.
    const int value = text.toUtf8().toInt(&ok, 16);
    return ok ? value : 0;
}

unsigned int O_O::strToUInt(QString text)
{
    return bytesToUInt(QString2Hex(text));
}

unsigned long O_O::strToUlong(QString text)
{
    return bytesToUlong(QString2Hex(text));
}

short O_O::strToShort(QString text)
{
    return bytesToShort(QString2Hex(text));
}

unsigned short O_O::strToUShort(QString text)
{
    return bytesToUShort(QString2Hex(text));
}

unsigned long long O_O::strToUlonglong(QString text)
{
    return bytesToUlonglong(QString2Hex(text));
}

long long O_O::strTolonglong(QString text)
{
    return bytesTolonglong(QString2Hex(text));
}

QString O_O::strToIntStr(QString text)
{
    return QString::number(strToInt(text));
}

QString O_O::strToShortStr(QString text)
{
    // The type chosen decides the sign: "FFFE" gives "-2" here and "65534" from strToUShortStr.
    return QString::number(strToShort(text));
}

QString O_O::strTolonglongStr(QString text)
{
    return QString::number(strTolonglong(text));
}

QString O_O::strToUIntStr(QString text)
{
    return QString::number(strToUInt(text));
}

QString O_O::strToUShortStr(QString text)
{
    return QString::number(strToUShort(text));
}

QString O_O::strToUlongStr(QString text)
{
    return QString::number(strToUlong(text));
}

QString O_O::strToUlonglongStr(QString text)
{
    return QString::number(strToUlonglong(text));
}

// ---- splitting ----

QList<char> O_O::convertToChars(const QByteArray& bytes)
{
    return split<char, 1>(bytes, [](const char* p) { return *p; });
}

QList<unsigned char> O_O::convertToUChars(const QByteArray& bytes)
{
    return split<unsigned char, 1>(bytes, [](const char* p) { return static_cast<unsigned char>(*p); });
}

QList<short> O_O::convertToShorts(const QByteArray& bytes)
{
    return split<short, 2>(bytes, [](const char* p) { return static_cast<short>(be16(p)); });
}

QList<unsigned short> O_O::convertToUShorts(const QByteArray& bytes)
{
    return split<unsigned short, 2>(bytes, [](const char* p) { return be16(p); });
}

QList<int> O_O::convertToInts(const QByteArray& bytes)
{
    return split<int, 4>(bytes, [](const char* p) { return static_cast<int>(be32(p)); });
}

QList<unsigned int> O_O::convertToUInts(const QByteArray& bytes)
{
    return split<unsigned int, 4>(bytes, [](const char* p) { return be32(p); });
}

// Controllers put the low word of a 32-bit register pair first.
QList<unsigned int> O_O::convertToUIntR(const QByteArray& bytes)
{
    return split<unsigned int, 4>(bytes, [](const char* p) {
        // The bytes 56 78 12 34 give 0x12345678: the second word is shifted to the top and the
        // first fills the low half.
        return quint32(be16(p + 2)) << 16 | be16(p);
    });
}

QList<unsigned long long> O_O::convertToULongLong(const QByteArray& bytes)
{
    return split<unsigned long long, 8>(bytes, [](const char* p) { return qFromBigEndian<quint64>(p); });
}

QList<float> O_O::convertToFloats(const QByteArray& bytes)
{
    return split<float, 4>(bytes, [](const char* p) {
        return floatFromBits(qFromLittleEndian<quint32>(p));
    });
}

QList<float> O_O::convertToFloatsB(const QByteArray& bytes)
{
    return split<float, 4>(bytes, [](const char* p) { return floatFromBits(be32(p)); });
}

QList<QString> O_O::convertToHexs16(const QByteArray& bytes)
{
    return split<QString, 2>(bytes, [](const char* p) {
        return QString::fromLatin1(QByteArray(p, 2).toHex());
    });
}

QList<QString> O_O::convertToHexs32(const QByteArray& bytes)
{
    return split<QString, 4>(bytes, [](const char* p) {
        return QString::fromLatin1(QByteArray(p, 4).toHex());
    });
}

// ---- bits ----

QBitArray O_O::convertToBitsB(const QByteArray& bytes)
{
    QBitArray bits(bytes.size() * 8);
    for (int j = 0; j < bytes.size(); ++j) {
        const quint8 byte = at(bytes, j);
        // The mask moves down from 0x80, so a first byte of 0x80 sets bit 0 of the result and 0x01
        // sets bit 7.
        for (int m = 0; m < 8; ++m)
            bits.setBit(8 * j + m, byte & (0x80 >> m));
    }
    return bits;
}

QBitArray O_O::convertToBitsL(const QByteArray& bytes)
{
    const int n = bytes.size();
    QBitArray bits(n * 8);
    // Starts at the last byte, which holds the lowest bits. The bytes 01 02 are the number 0x0102,
    // so bits 1 and 8 are set.
    for (int k = 0; k < n * 8; ++k)
        bits.setBit(k, at(bytes, n - 1 - k / 8) & (1 << (k % 8)));
    return bits;
}

QList<bool> O_O::convertToBoolsB(const QByteArray& bytes)
{
    const QBitArray bits = convertToBitsB(bytes);
    QList<bool> list;
    list.reserve(bits.size());
    for (int k = 0; k < bits.size(); ++k)
        list.append(bits.testBit(k));
    return list;
}

QList<bool> O_O::convertToBoolsL(const QByteArray& bytes)
{
    const QBitArray bits = convertToBitsL(bytes);
    QList<bool> list;
    list.reserve(bits.size());
    for (int k = 0; k < bits.size(); ++k)
        list.append(bits.testBit(k));
    return list;
}

QList<bool> O_O::convertToBoolsBMinToMax(const QByteArray& bytes)
{
    QList<bool> list = convertToBoolsB(bytes);
    // Reversing the whole list puts the last byte's lowest bit first, the same order as
    // convertToBoolsL.
    std::reverse(list.begin(), list.end());
    return list;
}
