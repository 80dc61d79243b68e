/*
 * Pins down the behaviour of O_OByteArray with Qt Test tables covering conversion of numbers and
 * lists to bytes, reading them back, swapping, checksums and fixed-width number texts. Each check
 * is a pair of slots: the one ending in _data adds named rows, and its partner fetches a row,
 * calls the class and compares. In the constructor and fixed-width tables the class is already
 * called while the rows are built, so the partner slot merely compares two byte arrays. The slots
 * share no state, so they can run in any order. Byte order is the thread through most tables:
 * integers are high byte first, floating-point values low byte first.
 */
#include "O_OBitArray.h"
#include "O_OByteArray.h"

#include <QTest>

#include <climits>
#include <functional>

namespace {

// Gives the bit array rows an O_OByteArray to start from. Tables that need a plain QByteArray
// column call QByteArray::fromHex directly instead.
O_OByteArray hex(const char* text)
{
    return O_OByteArray(QByteArray::fromHex(text));
}

// Turns a list of numbers into one space-separated text, so a single QString column can hold the
// expectation for every reader. An unsigned char promotes to int inside QString::number and prints
// as 255, not as a character. An empty list gives an empty string, which is how the "none" rows
// are written.
template<typename T>
QString joined(const QList<T>& list)
{
    QStringList parts;
    for (const T& value : list)
        parts << QString::number(value);
    return parts.join(QLatin1Char(' '));
}

// Overload for readers that already return text. As a non-template exact match it wins over the
// template above, whose QString::number call could not take a QByteArray. The elements are copied
// unchanged, so letter case stays visible to the comparison.
QString joined(const QList<QByteArray>& list)
{
    QStringList parts;
    for (const QByteArray& value : list)
        parts << QString::fromLatin1(value);
    return parts.join(QLatin1Char(' '));
}

}

// Qt Test runs the private slots found through the meta-object. A slot ending in _data is not a
// test of its own: it runs first to fill the table for the slot with the same base name. Renaming
// one of a pair therefore means renaming the other.
class tst_O_OByteArray : public QObject
{
    Q_OBJECT

private slots:
    void constructors_data();
    void constructors();
    void singleReaders_data();
    void singleReaders();
    void to_Float_data();
    void to_Float();
    void listReaders_data();
    void listReaders();
    void swaps_data();
    void swaps();
    void sums_data();
    void sums();
    void fixedWidthTexts_data();
    void fixedWidthTexts();
    void scaledDecimal_data();
    void scaledDecimal();
    void scaledHex_data();
    void scaledHex();
};

// The casts in these rows select the constructor overload and with it the number of bytes: 1 for
// char, 2 for short, 4 for int, 8 for long long. Dropping a cast would silently test the int
// overload, for example 00000001 instead of 01.
void tst_O_OByteArray::constructors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("char -1") << QByteArray(O_OByteArray(char(-1))) << QByteArray("ff");
    QTest::newRow("unsigned char") << QByteArray(O_OByteArray((unsigned char)0xab)) << QByteArray("ab");
    QTest::newRow("short -2") << QByteArray(O_OByteArray(short(-2))) << QByteArray("fffe");
    QTest::newRow("unsigned short") << QByteArray(O_OByteArray((unsigned short)0x1234)) << QByteArray("1234");
    QTest::newRow("int 1") << QByteArray(O_OByteArray(1)) << QByteArray("00000001");
    QTest::newRow("int -2") << QByteArray(O_OByteArray(-2)) << QByteArray("fffffffe");
    QTest::newRow("unsigned int") << QByteArray(O_OByteArray(0xdeadbeefu)) << QByteArray("deadbeef");
    QTest::newRow("long long -2") << QByteArray(O_OByteArray(-2LL)) << QByteArray("fffffffffffffffe");
    QTest::newRow("unsigned long long")
        << QByteArray(O_OByteArray(0x0102030405060708ULL)) << QByteArray("0102030405060708");
    // 1.0f has the bit pattern 3F800000, so low byte first it becomes 00 00 80 3F. This is the
    // opposite order to the integer rows above, and to_Float depends on it.
    QTest::newRow("float 1.0, low byte first") << QByteArray(O_OByteArray(1.0f)) << QByteArray("0000803f");
    QTest::newRow("double 1.0, low byte first") << QByteArray(O_OByteArray(1.0)) << QByteArray("000000000000f03f");
    // List elements are laid end to end with no count or separator, each in the width and byte
    // order of its single-value constructor.
    QTest::newRow("list of char") << QByteArray(O_OByteArray(QList<char>{1, -1})) << QByteArray("01ff");
    QTest::newRow("list of unsigned char")
        << QByteArray(O_OByteArray(QList<unsigned char>{0x10, 0x20})) << QByteArray("1020");
    QTest::newRow("list of short") << QByteArray(O_OByteArray(QList<short>{1, -1})) << QByteArray("0001ffff");
    QTest::newRow("list of unsigned short")
        << QByteArray(O_OByteArray(QList<unsigned short>{0xabcd, 2})) << QByteArray("abcd0002");
    QTest::newRow("list of int") << QByteArray(O_OByteArray(QList<int>{1, -2})) << QByteArray("00000001fffffffe");
    QTest::newRow("list of unsigned int")
        << QByteArray(O_OByteArray(QList<unsigned int>{0x01020304u})) << QByteArray("01020304");
    QTest::newRow("empty list") << QByteArray(O_OByteArray(QList<int>{})) << QByteArray("");
    // The empty element in the middle adds nothing, so 0102 and 03 end up adjacent.
    QTest::newRow("list of byte arrays")
        << QByteArray(O_OByteArray(QList<QByteArray>{QByteArray::fromHex("0102"), QByteArray(), QByteArray::fromHex("03")}))
        << QByteArray("010203");
    // Reading and writing in the same direction cancel out, so the three bytes come back
    // unchanged.
    QTest::newRow("bit array, right to left")
        << QByteArray(O_OByteArray(O_OBitArray(hex("8001c3"), O_OBitArray::RightToLeft))) << QByteArray("8001c3");
    // 01 is 00000001 in binary. Read left to right, its set bit comes last; written right to left,
    // the last bit lands in the highest position, giving 10000000, or 80.
    QTest::newRow("bit array read left to right, written right to left")
        << QByteArray(O_OByteArray(O_OBitArray(hex("01"), O_OBitArray::LeftToRight))) << QByteArray("80");
}

void tst_O_OByteArray::constructors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    // Comparing as hex keeps failure messages readable. QByteArray::toHex writes lower-case
    // digits, so the expected column must be lower case too.
    QCOMPARE(bytes.toHex(), expected);
}

// One row gives the result of every single-value reader for the same bytes. A reader takes its
// full width from the front when enough bytes are there, otherwise it falls back to a smaller
// width: 4 bytes, then 2, then 1, and 0 for an empty array. Signed readers extend the sign of the
// width actually read; unsigned readers fill with zeros.
void tst_O_OByteArray::singleReaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The underscores are needed because char, short and int are keywords. The narrow results are
    // held as int so that they are compared and printed as numbers.
    QTest::addColumn<int>("char_");
    QTest::addColumn<int>("uchar_");
    QTest::addColumn<int>("short_");
    QTest::addColumn<int>("ushort_");
    QTest::addColumn<int>("int_");
    QTest::addColumn<uint>("uint_");
    QTest::addColumn<qint64>("longlong");
    QTest::addColumn<quint64>("ulonglong");

    QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << 0 << 0 << 0u << qint64(0) << quint64(0);
    QTest::newRow("FF: signed readers see -1")
        << QByteArray::fromHex("ff") << -1 << 255 << -1 << 255 << -1 << 255u << qint64(-1) << quint64(255);
    QTest::newRow("7F") << QByteArray::fromHex("7f") << 127 << 127 << 127 << 127 << 127 << 127u << qint64(127)
                        << quint64(127);
    QTest::newRow("FF FE") << QByteArray::fromHex("fffe") << -1 << 255 << -2 << 65534 << -2 << 65534u
                           << qint64(-2) << quint64(65534);
    // With three bytes there is no four-byte value, so the 32- and 64-bit readers use FFFE and
    // ignore 03. Signed that is -2, unsigned 65534.
    QTest::newRow("3 bytes read as the first two, sign-extended")
        << QByteArray::fromHex("fffe03") << -1 << 255 << -2 << 65534 << -2 << 65534u << qint64(-2)
        << quint64(65534);
    QTest::newRow("3 bytes positive") << QByteArray::fromHex("010203") << 1 << 1 << 258 << 258 << 258 << 258u
                                      << qint64(258) << quint64(258);
    // The inner cast to int matters: it makes the value negative before it widens to 64 bits,
    // giving -2147483647. The unsigned column widens the same bits with zeros to 2147483649.
    QTest::newRow("4 bytes") << QByteArray::fromHex("80000001") << -128 << 128 << -32768 << 32768
                             << int(0x80000001u) << 0x80000001u << qint64(int(0x80000001u)) << quint64(0x80000001u);
    // Five to seven bytes are too few for a 64-bit value, so the first four are used: FFFFFFFE is
    // -2 signed and 4294967294 unsigned, and the trailing 01 plays no part.
    QTest::newRow("5 bytes: 64-bit readers fall back to 32 bits")
        << QByteArray::fromHex("fffffffe01") << -1 << 255 << -1 << 65535 << -2 << 0xfffffffeu << qint64(-2)
        << quint64(0xfffffffeu);
    QTest::newRow("8 bytes") << QByteArray::fromHex("fffffffffffffffe") << -1 << 255 << -1 << 65535 << -1
                             << 0xffffffffu << qint64(-2) << quint64(0xfffffffffffffffeULL);
    // The two 64-bit readers differ here. The signed one returns the first four bytes, 80000000,
    // as a negative 32-bit value, while the unsigned one takes the first eight and drops the 07.
    // Callers with longer buffers cannot treat them as interchangeable.
    QTest::newRow("9 bytes: signed 64-bit reads four, unsigned eight")
        << QByteArray::fromHex("800000000000000107") << -128 << 128 << -32768 << 32768 << int(0x80000000u)
        << 0x80000000u << qint64(int(0x80000000u)) << quint64(0x8000000000000001ULL);
}

void tst_O_OByteArray::singleReaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, char_);
    QFETCH(int, uchar_);
    QFETCH(int, short_);
    QFETCH(int, ushort_);
    QFETCH(int, int_);
    QFETCH(uint, uint_);
    QFETCH(qint64, longlong);
    QFETCH(quint64, ulonglong);

    const O_OByteArray array(bytes);
    QCOMPARE(int(array.to_Char()), char_);
    QCOMPARE(int(array.to_UChar()), uchar_);
    QCOMPARE(int(array.to_Short()), short_);
    QCOMPARE(int(array.to_UShort()), ushort_);
    QCOMPARE(array.to_Int(), int_);
    // to_Long and to_ULong share the 32-bit expectations, even on platforms where long has 64
    // bits. The 8-byte row shows the difference: the first four bytes give -1, whereas all eight
    // would give -2.
    QCOMPARE(array.to_Long(), int_);
    QCOMPARE(array.to_UInt(), uint_);
    QCOMPARE(array.to_ULong(), uint_);
    QCOMPARE(qint64(array.to_LongLong()), longlong);
    QCOMPARE(quint64(array.to_ULongLong()), ulonglong);
}

// A float needs four bytes, low byte first. Unlike the integer readers there is no fallback to a
// shorter width: one to three bytes give 0, just like an empty array.
void tst_O_OByteArray::to_Float_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<float>("value");

    QTest::newRow("1.0, low byte first") << QByteArray::fromHex("0000803f") << 1.0f;
    // A round trip through the float constructor. It proves that writer and reader agree, while
    // the literal bytes in the row above fix which order they agree on.
    QTest::newRow("-2.5") << QByteArray(O_OByteArray(-2.5f)) << -2.5f;
    QTest::newRow("bytes after the fourth are ignored") << QByteArray::fromHex("0000803f99") << 1.0f;
    QTest::newRow("three bytes give 0") << QByteArray::fromHex("00803f") << 0.0f;
    QTest::newRow("one byte gives 0") << QByteArray::fromHex("3f") << 0.0f;
    QTest::newRow("empty gives 0") << QByteArray() << 0.0f;
}

void tst_O_OByteArray::to_Float()
{
    QFETCH(QByteArray, bytes);
    QFETCH(float, value);
    QCOMPARE(O_OByteArray(bytes).to_Float(), value);
}

// The reader column holds a key of the map in listReaders, so a new row needs a matching entry
// there. Elements are cut from the front and an incomplete rest is dropped: five bytes hold two
// shorts, three bytes hold no int.
void tst_O_OByteArray::listReaders_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("toChars") << "toChars" << QByteArray::fromHex("01ff") << "1 -1";
    QTest::newRow("toUChars") << "toUChars" << QByteArray::fromHex("01ff") << "1 255";
    QTest::newRow("toShorts of 5 bytes: two values") << "toShorts" << QByteArray::fromHex("0001fffe07") << "1 -2";
    QTest::newRow("toShorts of 1 byte: none") << "toShorts" << QByteArray::fromHex("07") << "";
    QTest::newRow("toUShorts") << "toUShorts" << QByteArray::fromHex("0001fffe") << "1 65534";
    QTest::newRow("toInts of 3 bytes: none") << "toInts" << QByteArray::fromHex("010203") << "";
    QTest::newRow("toInts of 9 bytes") << "toInts" << QByteArray::fromHex("00000001fffffffe09") << "1 -2";
    QTest::newRow("toUInts") << "toUInts" << QByteArray::fromHex("fffffffe") << "4294967294";
    // Each word is high byte first, but the first word is the low half. 0001 0002 becomes
    // 00020001, which is 2 * 65536 + 1 = 131073.
    QTest::newRow("toUIntR: first word is the low half") << "toUIntR" << QByteArray::fromHex("00010002") << "131073";
    // 1234 5678 is read as 56781234, which is 1450709556. The remaining FFFF is only half an
    // element and is dropped.
    QTest::newRow("toUIntR of 6 bytes") << "toUIntR" << QByteArray::fromHex("12345678ffff") << "1450709556";
    QTest::newRow("toHexs16, lower case") << "toHexs16" << QByteArray::fromHex("abcd01") << "abcd";
    QTest::newRow("toHexs32, lower case") << "toHexs32" << QByteArray::fromHex("0a0b0c0dff") << "0a0b0c0d";
    QTest::newRow("empty") << "toUInts" << QByteArray() << "";
}

void tst_O_OByteArray::listReaders()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    const O_OByteArray a(bytes);
    // The map lets one test body serve readers with different return types, because each lambda
    // reduces its result to a QString. The lambdas capture the local array by reference and run
    // before it goes out of scope. Only the lambda picked by the row is called. Char values are
    // copied into an int list first.
    const QHash<QString, std::function<QString()>> readers{
        {"toChars", [&] { QList<int> l; for (char c : a.toChars()) l << c; return joined(l); }},
        {"toUChars", [&] { return joined(a.toUChars()); }},
        {"toShorts", [&] { return joined(a.toShorts()); }},
        {"toUShorts", [&] { return joined(a.toUShorts()); }},
        {"toInts", [&] { return joined(a.toInts()); }},
        {"toUInts", [&] { return joined(a.toUInts()); }},
        {"toUIntR", [&] { return joined(a.toUIntR()); }},
        {"toHexs16", [&] { return joined(a.toHexs16()); }},
        {"toHexs32", [&] { return joined(a.toHexs32()); }},
    };
    // QHash::value returns an empty std::function for an unknown key, and calling that would
    // throw. Checking first turns a mistyped reader name into an ordinary test failure.
    QVERIFY(readers.contains(reader));
    QCOMPARE(readers.value(reader)(), expected);
}

// The words column picks the method: false for swapBytesInPairs, true for swapWordsInPairs. An odd
// number of bytes leaves the whole array untouched in both, rather than swapping the complete
// pairs and keeping the rest.
void tst_O_OByteArray::swaps_data()
{
    QTest::addColumn<bool>("words");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("bytes: pairs swapped") << false << QByteArray::fromHex("01020304") << QByteArray("02010403");
    QTest::newRow("bytes: odd size unchanged") << false << QByteArray::fromHex("010203") << QByteArray("010203");
    QTest::newRow("bytes: empty unchanged") << false << QByteArray() << QByteArray("");
    QTest::newRow("words: one pair") << true << QByteArray::fromHex("01020304") << QByteArray("03040102");
    // Swapping words can lengthen the array. The third word, 0506, has no partner, so it is paired
    // with 0000 and the swap puts the zeros in front: six bytes become eight.
    QTest::newRow("words: lone last word pairs with a zero word")
        << true << QByteArray::fromHex("010203040506") << QByteArray("0304010200000506");
    QTest::newRow("words: a single word grows") << true << QByteArray::fromHex("0102") << QByteArray("00000102");
    QTest::newRow("words: two groups")
        << true << QByteArray::fromHex("0102030405060708") << QByteArray("0304010207080506");
    QTest::newRow("words: odd size unchanged") << true << QByteArray::fromHex("010203") << QByteArray("010203");
    QTest::newRow("words: empty unchanged") << true << QByteArray() << QByteArray("");
}

void tst_O_OByteArray::swaps()
{
    QFETCH(bool, words);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);

    O_OByteArray array(bytes);
    const QByteArray shared = array; // implicit sharing must not leak the edit
    if (words)
        array.swapWordsInPairs();
    else
        array.swapBytesInPairs();
    QCOMPARE(array.toHex(), expected);
    QCOMPARE(shared, bytes);
}

// The sum is taken modulo 256: FF + 02 is 257, which leaves 1. Its text form always has two digits
// in these rows, so an empty array gives "00" and not an empty text.
void tst_O_OByteArray::sums_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sum");
    QTest::addColumn<QByteArray>("lower");
    QTest::addColumn<QByteArray>("upper");

    QTest::newRow("FF 02 wraps to 1") << QByteArray::fromHex("ff02") << 1 << QByteArray("01") << QByteArray("01");
    QTest::newRow("single 0A") << QByteArray::fromHex("0a") << 0x0a << QByteArray("0a") << QByteArray("0A");
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray("00") << QByteArray("00");
    QTest::newRow("1..5") << QByteArray::fromHex("0102030405") << 15 << QByteArray("0f") << QByteArray("0F");
    // 300 * 171 is 51300, and 51300 - 200 * 256 leaves 100, or 64 in hex. With no letter among the
    // digits, both cases look the same.
    QTest::newRow("many bytes") << QByteArray(300, char(0xab)) << (300 * 0xab) % 256 << QByteArray("64")
                                << QByteArray("64");
}

void tst_O_OByteArray::sums()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, sum);
    QFETCH(QByteArray, lower);
    QFETCH(QByteArray, upper);

    const O_OByteArray array(bytes);
    // The cast to quint8 brings the result into 0 to 255, so sums from 80 upward match the column
    // whatever the signedness of the return type.
    QCOMPARE(int(quint8(array.sumU8())), sum);
    QCOMPARE(array.sumU8Hex(false), lower);
    QCOMPARE(array.sumU8Hex(true), upper);

    O_OByteArray withSum(bytes);
    // addSumU8 appends the sum as one raw byte and returns the array. For FF 02 that is FF 02 01,
    // and for an empty array a single 00.
    QCOMPARE(withSum.addSumU8(), O_OByteArray(bytes + char(sum)));
    O_OByteArray withHex(bytes);
    // This variant appends the sum as two ASCII digits, so FF 02 is followed by the characters
    // "01", bytes 30 31, and the array grows by two.
    withHex.addSumU8Hex(true);
    QCOMPARE(QByteArray(withHex), bytes + upper);
}

// Decimal texts are zero-padded to 3 characters for char, 5 for short and 10 for int, signed or
// not. The minus sign counts towards that width, so char -5 is "-05". The casts choose the
// overload and therefore the width.
void tst_O_OByteArray::fixedWidthTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("dec char 7") << O_OByteArray::numToDec(char(7)) << QByteArray("007");
    QTest::newRow("dec char -5") << O_OByteArray::numToDec(char(-5)) << QByteArray("-05");
    QTest::newRow("dec char -99 fills the field") << O_OByteArray::numToDec(char(-99)) << QByteArray("-99");
    // Three digits plus the sign no longer fit into 3 characters, so the text grows to 4 instead
    // of losing a digit. Code that relies on fixed columns has to allow for this, likewise for
    // shorts from -10000 down and ints from -1000000000 down.
    QTest::newRow("dec char -100 widens the text") << O_OByteArray::numToDec(char(-100)) << QByteArray("-100");
    QTest::newRow("dec char -128") << O_OByteArray::numToDec(char(-128)) << QByteArray("-128");
    QTest::newRow("dec unsigned char 255") << O_OByteArray::numToDec((unsigned char)255) << QByteArray("255");
    QTest::newRow("dec short -42") << O_OByteArray::numToDec(short(-42)) << QByteArray("-0042");
    QTest::newRow("dec short 32767") << O_OByteArray::numToDec(short(32767)) << QByteArray("32767");
    QTest::newRow("dec short -10000 widens") << O_OByteArray::numToDec(short(-10000)) << QByteArray("-10000");
    QTest::newRow("dec short -32768 widens") << O_OByteArray::numToDec(short(-32768)) << QByteArray("-32768");
    QTest::newRow("dec unsigned short 65535")
        << O_OByteArray::numToDec((unsigned short)65535) << QByteArray("65535");
    QTest::newRow("dec unsigned short 0") << O_OByteArray::numToDec((unsigned short)0) << QByteArray("00000");
    QTest::newRow("dec int 12") << O_OByteArray::numToDec(12) << QByteArray("0000000012");
    QTest::newRow("dec int -123456789 fills") << O_OByteArray::numToDec(-123456789) << QByteArray("-123456789");
    QTest::newRow("dec int -1234567890 widens")
        << O_OByteArray::numToDec(-1234567890) << QByteArray("-1234567890");
    // The magnitude 2147483648 does not fit into an int, so formatting by negating the value as an
    // int would overflow.
    QTest::newRow("dec int minimum widens") << O_OByteArray::numToDec(INT_MIN) << QByteArray("-2147483648");
    QTest::newRow("dec unsigned int maximum") << O_OByteArray::numToDec(4294967295u) << QByteArray("4294967295");
    QTest::newRow("dec unsigned int 0") << O_OByteArray::numToDec(0u) << QByteArray("0000000000");

    // Hex texts show the two's complement bits at the width of the argument type, in upper case: 2
    // digits for char, 4 for short, 8 for int. Widening a negative char to int first would print
    // FFFFFFFF here.
    QTest::newRow("hex char -1") << O_OByteArray::numToHex(char(-1)) << QByteArray("FF");
    QTest::newRow("hex unsigned char 10") << O_OByteArray::numToHex((unsigned char)10) << QByteArray("0A");
    QTest::newRow("hex short -2") << O_OByteArray::numToHex(short(-2)) << QByteArray("FFFE");
    QTest::newRow("hex unsigned short 0xabc") << O_OByteArray::numToHex((unsigned short)0xabc) << QByteArray("0ABC");
    QTest::newRow("hex int -1") << O_OByteArray::numToHex(-1) << QByteArray("FFFFFFFF");
    QTest::newRow("hex int 255") << O_OByteArray::numToHex(255) << QByteArray("000000FF");
    QTest::newRow("hex unsigned int") << O_OByteArray::numToHex(0xdeadbeefu) << QByteArray("DEADBEEF");
}

void tst_O_OByteArray::fixedWidthTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(text, expected);
}

// The value is limited to max and min, rounded to the given decimals, and its integer part padded
// to intDigits. Here the sign is extra and does not count: -3.14159 with 2 and 3 digits becomes
// "-03.142".
void tst_O_OByteArray::scaledDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("min");
    QTest::addColumn<int>("intDigits");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("negative, rounded") << -3.14159 << 10.0 << -10.0 << 2 << 3 << QByteArray("-03.142");
    QTest::newRow("above max is written as max") << 123.456 << 99.5 << 0.0 << 3 << 1 << QByteArray("099.5");
    QTest::newRow("below min is written as min") << -50.0 << 100.0 << -2.25 << 1 << 2 << QByteArray("-2.25");
    // The limits contradict each other on purpose. 5 is above max, so 1 is written, and the result
    // is not then raised to the min of 2.
    QTest::newRow("max is tested first") << 5.0 << 1.0 << 2.0 << 1 << 0 << QByteArray("1");
    // 0.125 is exact in binary, so this is a true tie at two decimals. Rounding half to even would
    // give 0.12.
    QTest::newRow("half rounds up") << 0.125 << 1.0 << 0.0 << 1 << 2 << QByteArray("0.13");
    // 0.29 * 100 comes out slightly below 29 in double arithmetic, so cutting off the fraction
    // instead of rounding would print 0.28.
    QTest::newRow("0.29 survives binary noise") << 0.29 << 1.0 << 0.0 << 1 << 2 << QByteArray("0.29");
    // With zero decimals the fraction is cut off, not rounded, and no decimal point is written:
    // -7.9 gives -07, not -08.
    QTest::newRow("no decimals truncates") << -7.9 << 10.0 << -10.0 << 2 << 0 << QByteArray("-07");
    QTest::newRow("no decimals, positive") << 7.9 << 10.0 << -10.0 << 3 << 0 << QByteArray("007");
    QTest::newRow("zero") << 0.0 << 10.0 << -10.0 << 2 << 1 << QByteArray("00.0");
    // Rounding has to happen before the number is split. 1.9996 at three decimals is 2000
    // thousandths, hence 2.000; rounding the fraction alone would produce 1000, which does not fit
    // into three digits.
    QTest::newRow("rounding carries into the integer")
        << 1.9996 << 10.0 << 0.0 << 1 << 3 << QByteArray("2.000");
    QTest::newRow("negative carry") << -0.96 << 10.0 << -10.0 << 2 << 1 << QByteArray("-01.0");
    QTest::newRow("carry widens the integer part") << 9.9996 << 10.0 << 0.0 << 1 << 3 << QByteArray("10.000");
    QTest::newRow("long integer part keeps every digit")
        << 12345.5 << 1e6 << 0.0 << 2 << 1 << QByteArray("12345.5");
    // 5000000000 is above 4294967295, the largest unsigned 32-bit value, so the integer part needs
    // a wider type.
    QTest::newRow("integer part beyond 32 bits")
        << 5000000000.25 << 1e12 << 0.0 << 3 << 2 << QByteArray("5000000000.25");
    QTest::newRow("negative decimals act as none") << 3.7 << 10.0 << 0.0 << 2 << -2 << QByteArray("03");
}

void tst_O_OByteArray::scaledDecimal()
{
    QFETCH(double, value);
    QFETCH(double, max);
    QFETCH(double, min);
    QFETCH(int, intDigits);
    QFETCH(int, decimals);
    QFETCH(QByteArray, expected);
    QCOMPARE(O_OByteArray::numToDec(value, max, min, intDigits, decimals), expected);
}

// Same parameters as the decimal form, but the integer part and the decimal fraction digits are
// each converted to hex and joined without a point. For 12.34 that is 12 as 0C and 34 as 22. A
// reader of the text must know both widths to split it again.
void tst_O_OByteArray::scaledHex_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("min");
    QTest::addColumn<int>("intDigits");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("12.34: 0C then 34 as hex") << 12.34 << 100.0 << 0.0 << 2 << 2 << QByteArray("0C22");
    QTest::newRow("above max is written as max") << 300.0 << 255.5 << 0.0 << 2 << 1 << QByteArray("FF5");
    QTest::newRow("below min is written as min") << 1.0 << 100.0 << 10.0 << 2 << 1 << QByteArray("0A0");
    // The fraction is padded to as many hex digits as there are decimals: 1.05 at three decimals
    // has the fraction 050, which is 50, or 32 in hex, written as 032 after the 1.
    QTest::newRow("fraction digits padded") << 1.05 << 100.0 << 0.0 << 1 << 3 << QByteArray("1032");
    QTest::newRow("rounding carries into the integer")
        << 1.9996 << 10.0 << 0.0 << 2 << 3 << QByteArray("02000");
    QTest::newRow("long integer part keeps every digit") << 4096.5 << 1e6 << 0.0 << 2 << 1 << QByteArray("10005");
    QTest::newRow("integer part beyond 32 bits")
        << 4294967296.0 << 1e12 << 0.0 << 2 << 1 << QByteArray("1000000000");
    QTest::newRow("no decimals: no fraction digit") << 12.2 << 100.0 << 0.0 << 2 << 0 << QByteArray("0C");
    // Unlike numToDec, which truncates when there are no decimals, the hex form rounds: 12.7
    // becomes 13, or 0D.
    QTest::newRow("no decimals: rounding carried") << 12.7 << 100.0 << 0.0 << 2 << 0 << QByteArray("0D");
    QTest::newRow("negative keeps its sign") << -12.34 << 100.0 << -100.0 << 2 << 2 << QByteArray("-0C22");
}

void tst_O_OByteArray::scaledHex()
{
    QFETCH(double, value);
    QFETCH(double, max);
    QFETCH(double, min);
    QFETCH(int, intDigits);
    QFETCH(int, decimals);
    QFETCH(QByteArray, expected);
    // max comes before min in the call. Both are doubles, so the compiler would not notice a swap.
    QCOMPARE(O_OByteArray::numToHex(value, max, min, intDigits, decimals), expected);
}

// Generates a main without an application object, which is enough as nothing here needs an event
// loop. The .moc include must follow because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(tst_O_OByteArray)
#include "tst_o_obytearray.moc"
