/*
 * Pins down how O_O turns numbers, bytes, hex text and bit lists into one another, including what
 * comes back for short, overlong or invalid input. The rows of a data function hold the input and
 * the expected values, or an already computed result where functions with different signatures
 * share one comparison. Byte order is the main theme: integers are big-endian, floats exist in
 * both orders, and one splitter swaps 16-bit words. The lenient rules for bad input are fixed here
 * as well, so changing one of them in O_O shows up as a failing row.
 */
#include <QMetaEnum>
#include <cstring>
#include <QTest>

#include "O_O.h"

namespace {

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// Reads up to the closing zero character; '1' gives true and any other character false.
QList<bool> boolsOf(const char* bits)
{
    QList<bool> list;
    for (const char* p = bits; *p; ++p)
        list.append(*p == '1');
    return list;
}

// Brings a QBitArray into the same form as the expected text, so both kinds of result are compared
// as lists.
QList<bool> boolsOf(const QBitArray& bits)
{
    QList<bool> list;
    for (int i = 0; i < bits.size(); ++i)
        list.append(bits.testBit(i));
    return list;
}

// Copies the bit pattern instead of converting the value. QCOMPARE compares floats with a
// tolerance, while the patterns must match exactly; memcpy also avoids reading a float through a
// pointer of another type.
uint bitsOf(float value)
{
    uint bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

class tst_O_OConversions : public QObject
{
    Q_OBJECT

private slots:
    void enumerationsAreReflected_data();
    void enumerationsAreReflected();
    void numbersToBigEndianBytes_data();
    void numbersToBigEndianBytes();
    void shortReaders_data();
    void shortReaders();
    void wideReaders_data();
    void wideReaders();
    void floatReaders_data();
    void floatReaders();
    void floatRoundTrip();
    void hexTextToBytes_data();
    void hexTextToBytes();
    void convertHexChar_data();
    void convertHexChar();
    void numbersToHexText_data();
    void numbersToHexText();
    void hexTextToNumberText_data();
    void hexTextToNumberText();
    void strToIntReadsOneNumber_data();
    void strToIntReadsOneNumber();
    void splittersDropIncompleteGroups();
    void splittersOfEmptyArrayAreEmpty();
    void bitOrders_data();
    void bitOrders();
    void minToMaxEqualsLittleOrder();
};

void tst_O_OConversions::enumerationsAreReflected_data()
{
    QTest::addColumn<QByteArray>("enumeration");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("value");

    QTest::newRow("ElectricPower Current") << QByteArray("ElectricPower") << QByteArray("Current") << 1;
    QTest::newRow("Number Ten") << QByteArray("Number") << QByteArray("Ten") << 10;
    QTest::newRow("Sequence End") << QByteArray("Sequence") << QByteArray("End") << 6;
    QTest::newRow("Sequence Afterwards") << QByteArray("Sequence") << QByteArray("Afterwards") << 4;
    QTest::newRow("Edit Redo") << QByteArray("Edit") << QByteArray("Redo") << 5;
    QTest::newRow("Edit Copy") << QByteArray("Edit") << QByteArray("Copy") << 0;
}

void tst_O_OConversions::enumerationsAreReflected()
{
    QFETCH(QByteArray, enumeration);
    QFETCH(QByteArray, key);
    QFETCH(int, value);

    // The enumerations are looked up by name at run time, so renaming one or no longer registering
    // it with the meta-object system breaks this test though the code still compiles.
    const QMetaObject& meta = O_O::staticMetaObject;
    const int index = meta.indexOfEnumerator(enumeration.constData());
    QVERIFY2(index >= 0, enumeration.constData());
    bool ok = false;
    QCOMPARE(meta.enumerator(index).keyToValue(key.constData(), &ok), value);
    // keyToValue() returns -1 for an unknown key, so ok tells whether the key was really found.
    QVERIFY(ok);
}

// The conversions run while the rows are built, since their argument types differ; the test
// function only compares bytes.
void tst_O_OConversions::numbersToBigEndianBytes_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("ucharToByte 0xAB") << O_O::ucharToByte(0xAB) << hex("AB");
    QTest::newRow("charToByte -1") << O_O::charToByte(-1) << hex("FF");
    // In 16 bits -2 is 65536 - 2 = 65534, which is FFFE.
    QTest::newRow("shortToByte -2") << O_O::shortToByte(-2) << hex("FFFE");
    QTest::newRow("ushortToByte 0x1234") << O_O::ushortToByte(0x1234) << hex("1234");
    QTest::newRow("intToByte -2 two's complement") << O_O::intToByte(-2) << hex("FFFFFFFE");
    QTest::newRow("uintToByte 0x01020304") << O_O::uintToByte(0x01020304u) << hex("01020304");
    // 1.0 has the pattern 3F800000. Unlike the integer writers, floatToByte puts the lowest byte
    // first; floatToByteB keeps the high byte in front.
    QTest::newRow("floatToByte 1.0 low byte first") << O_O::floatToByte(1.0f) << hex("0000803F");
    QTest::newRow("floatToByteB 1.0 high byte first") << O_O::floatToByteB(1.0f) << hex("3F800000");
    QTest::newRow("floatToByteB -2.5") << O_O::floatToByteB(-2.5f) << hex("C0200000");
}

void tst_O_OConversions::numbersToBigEndianBytes()
{
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    // Compared as hex digits, so a failure shows readable bytes.
    QCOMPARE(actual.toHex(), expected.toHex());
}

// One input goes through all the narrow readers, which shows where they differ on sign and on
// missing bytes.
void tst_O_OConversions::shortReaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("asChar");
    QTest::addColumn<int>("asUChar");
    QTest::addColumn<int>("asShort");
    QTest::addColumn<int>("asUShort");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<uint>("asUInt");

    QTest::newRow("empty gives zero") << QByteArray() << 0 << 0 << 0 << 0 << 0 << 0u;
    // Only the char reader takes the top bit as a sign: a single byte read as short or int stays
    // 128.
    QTest::newRow("one byte 80 unsigned") << hex("80") << -128 << 128 << 128 << 128 << 128 << 128u;
    // With two bytes the int reader extends the 16-bit sign and gives -2, while the unsigned one
    // gives 65534.
    QTest::newRow("FF FE signed 16 bit") << hex("FFFE") << -1 << 255 << -2 << 65534 << -2 << 65534u;
    // The int readers see 01020300, which is 16909056, not 010203; the short readers use just the
    // first two bytes, 0102 = 258.
    QTest::newRow("three bytes read as if zero followed")
        << hex("010203") << 1 << 1 << 258 << 258 << 16909056 << 16909056u;
    // Filled up to FF000000, the top bit lands in the sign bit of the int.
    QTest::newRow("three bytes high bit") << hex("FF0000") << -1 << 255 << -256 << 65280 << -16777216 << 0xFF000000u;
    QTest::newRow("four bytes big-endian") << hex("01020304") << 1 << 1 << 258 << 258 << 16909060 << 16909060u;
    QTest::newRow("extra bytes ignored") << hex("FFFFFFFFAA") << -1 << 255 << -1 << 65535 << -1 << 0xFFFFFFFFu;
}

void tst_O_OConversions::shortReaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, asChar);
    QFETCH(int, asUChar);
    QFETCH(int, asShort);
    QFETCH(int, asUShort);
    QFETCH(int, asInt);
    QFETCH(uint, asUInt);

    // The casts to int give both sides of QCOMPARE one type and make a failing char print as a
    // number.
    QCOMPARE(int(O_O::bytesToChar(bytes)), asChar);
    QCOMPARE(int(O_O::bytesToUChar(bytes)), asUChar);
    QCOMPARE(int(O_O::bytesToShort(bytes)), asShort);
    QCOMPARE(int(O_O::bytesToUShort(bytes)), asUShort);
    QCOMPARE(O_O::bytesToInt(bytes), asInt);
    QCOMPARE(O_O::bytesToUInt(bytes), asUInt);
    // On platforms where unsigned long has 64 bits, the result must still equal the 32-bit value.
    QCOMPARE(O_O::bytesToUlong(bytes), static_cast<unsigned long>(asUInt));
}

// Lengths of five to seven bytes and of nine give a value with all bits set, which is -1 in the
// signed reader, instead of a partly read number.
void tst_O_OConversions::wideReaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qulonglong>("asUlonglong");
    QTest::addColumn<qlonglong>("asLonglong");

    const qulonglong allSet = ~0ULL;
    QTest::newRow("empty") << QByteArray() << 0ULL << 0LL;
    // The signed reader does not extend the sign of a short input: FFFE is 65534 here, but -2 from
    // bytesToInt.
    QTest::newRow("two bytes") << hex("FFFE") << 65534ULL << 65534LL;
    QTest::newRow("four bytes") << hex("01020304") << 16909060ULL << 16909060LL;
    // Four bytes fit into 64 bits with room to spare, so the top bit is an ordinary digit.
    QTest::newRow("four bytes never negative") << hex("FFFFFFFF") << 4294967295ULL << 4294967295LL;
    QTest::newRow("five bytes") << hex("0102030405") << allSet << -1LL;
    QTest::newRow("six bytes") << hex("010203040506") << allSet << -1LL;
    QTest::newRow("seven bytes") << hex("01020304050607") << allSet << -1LL;
    QTest::newRow("eight bytes big-endian") << hex("0102030405060708") << 0x0102030405060708ULL
                                            << 0x0102030405060708LL;
    // Only at the full eight bytes does the top bit make the signed result negative.
    QTest::newRow("eight bytes two's complement") << hex("FFFFFFFFFFFFFFFE") << 0xFFFFFFFFFFFFFFFEULL << -2LL;
    QTest::newRow("nine bytes") << hex("010203040506070809") << allSet << -1LL;
}

void tst_O_OConversions::wideReaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qulonglong, asUlonglong);
    QFETCH(qlonglong, asLonglong);

    QCOMPARE(O_O::bytesToUlonglong(bytes), asUlonglong);
    QCOMPARE(O_O::bytesTolonglong(bytes), asLonglong);
}

// The same bytes are read in both orders, and the expected values are bit patterns because the
// wrong order often yields a tiny number that a tolerant comparison could confuse with another.
void tst_O_OConversions::floatReaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("littleBits");
    QTest::addColumn<uint>("bigBits");

    QTest::newRow("empty gives zero") << QByteArray() << 0u << 0u;
    // Fewer than four bytes give 0.0; nothing is filled up as in the integer readers.
    QTest::newRow("one byte gives zero") << hex("3F") << 0u << 0u;
    QTest::newRow("three bytes give zero, not a read past the end") << hex("3F8000") << 0u << 0u;
    QTest::newRow("0000803F is 1.0 low byte first") << hex("0000803F") << 0x3F800000u << 0x0000803Fu;
    QTest::newRow("3F800000 is 1.0 high byte first") << hex("3F800000") << 0x0000803Fu << 0x3F800000u;
    // Only the first four bytes count: read low byte first they form C1200000, which is -10.0.
    QTest::newRow("fifth byte ignored") << hex("000020C1FF") << 0xC1200000u << 0x000020C1u;
}

void tst_O_OConversions::floatReaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, littleBits);
    QFETCH(uint, bigBits);

    QCOMPARE(bitsOf(O_O::bytesToFloat(bytes)), littleBits);
    QCOMPARE(bitsOf(O_O::bytesToFloatB(bytes)), bigBits);
}

void tst_O_OConversions::floatRoundTrip()
{
    // Zero, negative, very large and very small values go through both byte orders, each reader
    // paired with its own writer.
    for (const float value : {0.0f, -0.5f, 3.14159f, 1e30f, -1e-30f}) {
        QCOMPARE(O_O::bytesToFloat(O_O::floatToByte(value)), value);
        QCOMPARE(O_O::bytesToFloatB(O_O::floatToByteB(value)), value);
    }
    // 4 + 4 + 1 bytes hold two floats; the single byte left over is dropped.
    const QList<float> little = O_O::convertToFloats(O_O::floatToByte(1.5f) + O_O::floatToByte(-2.0f) + hex("01"));
    // The parentheses keep the macro from taking the comma inside the braces as a separator
    // between its arguments.
    QCOMPARE(little, (QList<float>{1.5f, -2.0f}));
    const QList<float> big = O_O::convertToFloatsB(O_O::floatToByteB(1.5f) + hex("3F80"));
    QCOMPARE(big, QList<float>{1.5f});
}

// A byte is high * 16 + low, cut to 8 bits, and an invalid digit counts as -1. Bad text therefore
// still gives bytes, and the rows fix which ones.
void tst_O_OConversions::hexTextToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("blanks dropped") << QStringLiteral("01 03 0a") << hex("01030A");
    QTest::newRow("odd last digit ignored") << QStringLiteral("ABC") << hex("AB");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("only blanks") << QStringLiteral("   ") << QByteArray();
    QTest::newRow("both cases") << QStringLiteral("aBcD") << hex("ABCD");
    // -1 * 16 + 1 = -15, which is F1 in 8 bits.
    QTest::newRow("invalid high digit counts -1") << QStringLiteral("G1") << hex("F1");
    // 1 * 16 - 1 = 15, which is 0F.
    QTest::newRow("invalid low digit counts -1") << QStringLiteral("1G") << hex("0F");
    // -16 - 1 = -17, which is EF.
    QTest::newRow("both invalid") << QStringLiteral("GG") << hex("EF");
    // Only the blank is removed. The tab takes the place of a digit, so the first pair gives 0 *
    // 16 - 1 = -1, or FF, and 12 follows as its own pair.
    QTest::newRow("tab is not a blank") << QStringLiteral("0\t12") << hex("FF12");
    QTest::newRow("character above 255 counts as code 0") << QStringLiteral("中1") << hex("F1");
    QTest::newRow("Latin-1 letter is invalid") << QStringLiteral("é0") << hex("F0");
}

void tst_O_OConversions::hexTextToBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    // Kept to show that removing the blanks leaves the caller's string unchanged.
    const QString before = text;
    QCOMPARE(O_O::QString2Hex(text).toHex(), expected.toHex());
    QCOMPARE(text, before);
}

void tst_O_OConversions::convertHexChar_data()
{
    QTest::addColumn<char>("c");
    QTest::addColumn<int>("value");

    QTest::newRow("0") << '0' << 0;
    QTest::newRow("9") << '9' << 9;
    QTest::newRow("A") << 'A' << 10;
    QTest::newRow("f") << 'f' << 15;
    // -1 is the mark for no hex digit; the byte values of invalid pairs above follow from it.
    QTest::newRow("G") << 'G' << -1;
    QTest::newRow("blank") << ' ' << -1;
    QTest::newRow("NUL") << '\0' << -1;
}

void tst_O_OConversions::convertHexChar()
{
    QFETCH(char, c);
    QFETCH(int, value);
    QCOMPARE(int(O_O::ConvertHexChar(c)), value);
}

void tst_O_OConversions::numbersToHexText_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // Four digits are the least, and from 65536 on there are eight; no length in between occurs in
    // these rows.
    QTest::newRow("LongtoHex 0") << O_O::LongtoHex(0) << QStringLiteral("0000");
    QTest::newRow("LongtoHex 0x1a upper case") << O_O::LongtoHex(0x1a) << QStringLiteral("001A");
    QTest::newRow("LongtoHex 65535") << O_O::LongtoHex(65535) << QStringLiteral("FFFF");
    QTest::newRow("LongtoHex 65536 eight digits") << O_O::LongtoHex(65536) << QStringLiteral("00010000");
    QTest::newRow("LongtoHex 0xABCDEF12") << O_O::LongtoHex(0xABCDEF12ul) << QStringLiteral("ABCDEF12");
    QTest::newRow("intToHex 255 width 4") << O_O::intToHex(255, 4) << QStringLiteral("00ff");
    // The negative number is widened with its sign to 64 bits, so 16 digits appear. The width is a
    // minimum and cuts nothing off.
    QTest::newRow("intToHex -1 widened to 64 bits") << O_O::intToHex(-1, 4) << QStringLiteral("ffffffffffffffff");
    QTest::newRow("intToHex width smaller than digits") << O_O::intToHex(0x12345, 2) << QStringLiteral("12345");
    QTest::newRow("intToHex 0 width 0") << O_O::intToHex(0, 0) << QStringLiteral("0");
    QTest::newRow("byte2HexStr lower case") << O_O::byte2HexStr(hex("01AB00")) << QStringLiteral("01ab00");
    QTest::newRow("byte2HexStr empty") << O_O::byte2HexStr(QByteArray()) << QString();
}

void tst_O_OConversions::numbersToHexText()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// Except for strToIntStr, these functions turn the text into bytes first and then follow the byte
// readers, so their rules for short and overlong input return here.
void tst_O_OConversions::hexTextToNumberText_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    QTest::newRow("strToUIntStr 00FF") << O_O::strToUIntStr(QStringLiteral("00FF")) << QStringLiteral("255");
    // The blank is dropped before pairing, so the bytes are 12 34 and the value is 0x1234 = 4660.
    QTest::newRow("strToUIntStr pairs across blanks") << O_O::strToUIntStr(QStringLiteral("12 34"))
                                                      << QStringLiteral("4660");
    QTest::newRow("strToShortStr FFFE") << O_O::strToShortStr(QStringLiteral("FFFE")) << QStringLiteral("-2");
    QTest::newRow("strToUShortStr FFFE") << O_O::strToUShortStr(QStringLiteral("FFFE")) << QStringLiteral("65534");
    QTest::newRow("strToUlongStr FFFFFFFF") << O_O::strToUlongStr(QStringLiteral("FFFFFFFF"))
                                            << QStringLiteral("4294967295");
    // Six bytes are no accepted length, and the all-set value appears as the largest 64-bit
    // number.
    QTest::newRow("strToUlonglongStr six bytes all set")
        << O_O::strToUlonglongStr(QStringLiteral("010203040506")) << QStringLiteral("18446744073709551615");
    QTest::newRow("strTolonglongStr eight bytes -2")
        << O_O::strTolonglongStr(QStringLiteral("FFFFFFFFFFFFFFFE")) << QStringLiteral("-2");
    QTest::newRow("strTolonglongStr six bytes -1") << O_O::strTolonglongStr(QStringLiteral("010203040506"))
                                                   << QStringLiteral("-1");
    // Read as one signed hex number, not as bytes: -0x10 is -16.
    QTest::newRow("strToIntStr signed") << O_O::strToIntStr(QStringLiteral("-10")) << QStringLiteral("-16");
    QTest::newRow("strToUInt of three bytes") << QString::number(O_O::strToUInt(QStringLiteral("010203")))
                                              << QStringLiteral("16909056");
    // One byte is not sign-extended, so FF gives 255 and not -1.
    QTest::newRow("strToShort one byte") << QString::number(O_O::strToShort(QStringLiteral("FF")))
                                         << QStringLiteral("255");
    QTest::newRow("strToUShort empty") << QString::number(O_O::strToUShort(QString())) << QStringLiteral("0");
    QTest::newRow("strToUlonglong of 01020304")
        << QString::number(O_O::strToUlonglong(QStringLiteral("01020304"))) << QStringLiteral("16909060");
}

void tst_O_OConversions::hexTextToNumberText()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// strToInt reads the text as a single hex number, and 0 stands for failure as well as for a real
// zero, so a caller cannot tell them apart by the result.
void tst_O_OConversions::strToIntReadsOneNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("largest int") << QStringLiteral("7fffffff") << 2147483647;
    // 0x80000000 is one more than the largest int; it is refused and not wrapped to a negative
    // number.
    QTest::newRow("too large gives 0") << QStringLiteral("80000000") << 0;
    // Blanks are accepted only around the number, unlike in the functions that read pairs of
    // digits.
    QTest::newRow("inner blank gives 0") << QStringLiteral("12 34") << 0;
    QTest::newRow("blanks around and sign") << QStringLiteral(" -1a ") << -26;
    QTest::newRow("not hex gives 0") << QStringLiteral("xyz") << 0;
    QTest::newRow("empty gives 0") << QString() << 0;
    QTest::newRow("upper case") << QStringLiteral("FF") << 255;
}

void tst_O_OConversions::strToIntReadsOneNumber()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(O_O::strToInt(text), value);
}

// Each input with bytes left over shows that the splitters return whole groups only and neither
// fill up nor report the rest.
void tst_O_OConversions::splittersDropIncompleteGroups()
{
    QCOMPARE(O_O::convertToChars(hex("FF01")), (QList<char>{char(-1), char(1)}));
    QCOMPARE(O_O::convertToUChars(hex("FF01")), (QList<unsigned char>{255, 1}));
    QCOMPARE(O_O::convertToShorts(hex("FFFE0102AA")), (QList<short>{-2, 258}));
    QCOMPARE(O_O::convertToUShorts(hex("FFFE0102AA")), (QList<unsigned short>{65534, 258}));
    // 11 bytes hold two groups of four; the last three bytes are dropped.
    QCOMPARE(O_O::convertToInts(hex("FFFFFFFE00000001AABBCC")), (QList<int>{-2, 1}));
    QCOMPARE(O_O::convertToUInts(hex("FFFFFFFE000000")), QList<unsigned int>{0xFFFFFFFEu});
    // The 16-bit words are swapped, the bytes inside them are not: 0001 0002 becomes 0x00020001 =
    // 131073.
    QCOMPARE(O_O::convertToUIntR(hex("00010002")), QList<unsigned int>{131073u});
    QCOMPARE(O_O::convertToUIntR(hex("1234ABCD00")), QList<unsigned int>{0xABCD1234u});
    QCOMPARE(O_O::convertToULongLong(hex("FFFFFFFFFFFFFFFE01")), QList<unsigned long long>{0xFFFFFFFFFFFFFFFEull});
    QCOMPARE(O_O::convertToHexs16(hex("0A0BFF")), QList<QString>{QStringLiteral("0a0b")});
    // Groups of four bytes become eight lower-case digits in the order of the bytes, with no swap.
    QCOMPARE(O_O::convertToHexs32(hex("0A0B0C0DFFEEDDCC11")),
             (QList<QString>{QStringLiteral("0a0b0c0d"), QStringLiteral("ffeeddcc")}));
}

// Input shorter than one group counts as empty too, which is why some calls pass one byte less
// than a group needs.
void tst_O_OConversions::splittersOfEmptyArrayAreEmpty()
{
    const QByteArray empty;
    QVERIFY(O_O::convertToChars(empty).isEmpty());
    QVERIFY(O_O::convertToUChars(empty).isEmpty());
    QVERIFY(O_O::convertToShorts(hex("01")).isEmpty());
    QVERIFY(O_O::convertToUShorts(empty).isEmpty());
    QVERIFY(O_O::convertToInts(hex("010203")).isEmpty());
    QVERIFY(O_O::convertToUInts(empty).isEmpty());
    QVERIFY(O_O::convertToUIntR(hex("010203")).isEmpty());
    QVERIFY(O_O::convertToULongLong(hex("01020304050607")).isEmpty());
    QVERIFY(O_O::convertToFloats(hex("010203")).isEmpty());
    QVERIFY(O_O::convertToFloatsB(empty).isEmpty());
    QVERIFY(O_O::convertToHexs16(hex("01")).isEmpty());
    QVERIFY(O_O::convertToHexs32(empty).isEmpty());
    QCOMPARE(O_O::convertToBitsB(empty).size(), 0);
    QCOMPARE(O_O::convertToBitsL(empty).size(), 0);
    QVERIFY(O_O::convertToBoolsBMinToMax(empty).isEmpty());
}

// The B order lists the bytes as they come, highest bit first. The L order takes the array as one
// big-endian number and lists it from its lowest bit, so the last byte comes first.
void tst_O_OConversions::bitOrders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("bitsB");
    QTest::addColumn<QString>("bitsL");

    QTest::newRow("A0 most significant bit first")
        << hex("A0") << QStringLiteral("10100000") << QStringLiteral("00000101");
    // 0x0180 has bits 7 and 8 set, which reads the same from both ends, so this row alone cannot
    // tell the orders apart.
    QTest::newRow("01 80 sets bits 7 and 8 little order")
        << hex("0180") << QStringLiteral("0000000110000000") << QStringLiteral("0000000110000000");
    // 0x0102 has bits 1 and 8 set: places 1 and 8 in the L order, but 7 and 14 in the B order.
    QTest::newRow("01 02 bytes in order vs whole number")
        << hex("0102") << QStringLiteral("0000000100000010") << QStringLiteral("0100000010000000");
}

void tst_O_OConversions::bitOrders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, bitsB);
    QFETCH(QString, bitsL);

    // The temporary array from toLatin1() lives until the end of the whole statement, so the
    // pointer passed to boolsOf stays valid while it is read.
    QCOMPARE(boolsOf(O_O::convertToBitsB(bytes)), boolsOf(bitsB.toLatin1().constData()));
    QCOMPARE(boolsOf(O_O::convertToBitsL(bytes)), boolsOf(bitsL.toLatin1().constData()));
    // The list functions must give the same order as their bit array counterparts.
    QCOMPARE(O_O::convertToBoolsB(bytes), boolsOf(bitsB.toLatin1().constData()));
    QCOMPARE(O_O::convertToBoolsL(bytes), boolsOf(bitsL.toLatin1().constData()));
}

void tst_O_OConversions::minToMaxEqualsLittleOrder()
{
    // Six different bytes make a wrong byte order visible, and 01 reads differently from its two
    // ends, so a wrong bit order shows as well.
    const QByteArray bytes = hex("C3A5015AFF00");
    QCOMPARE(O_O::convertToBoolsBMinToMax(bytes), O_O::convertToBoolsL(bytes));
    // 6 * 8 bits: the equality above would also hold for two empty lists, so the size is checked
    // too.
    QCOMPARE(O_O::convertToBoolsBMinToMax(bytes).size(), 48);
}

// Runs the cases without an application object, as the conversions need no event loop.
QTEST_APPLESS_MAIN(tst_O_OConversions)
#include "tst_o_oconversions.moc"
