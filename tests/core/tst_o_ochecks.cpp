/*
 * Checks the frame checksums in O_O: the Modbus CRC-16, the plcCheckCode family and the length
 * header added by the NetWorkstr functions. Known frames with literal results fix the values, and
 * a separate reference implementation confirms the CRC for generated data of up to 70002 bytes.
 * The same calculation is reached through raw pointers, byte arrays and hex text, so the tests
 * also compare these forms with each other. Expected CRCs are written in wire order, low byte
 * first.
 */
#include <QTest>

#include "O_O.h"
#include "ReferenceCrc.h"

namespace {

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// Builds repeatable test data. i * 131 + 7 alone would repeat every 256 bytes; mixing in i >> 8
// changes the next block, so byte 0 is 7 and byte 256 is 6. The loop writes every position, which
// is why the buffer may start uninitialized.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + 7) ^ (i >> 8));
    return bytes;
}

// Reaches the overload that takes a pointer and a length and returns a number, where the
// QByteArray overload returns two bytes.
quint16 rawCrc(const QByteArray& bytes)
{
    return O_O::crc16(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

} // namespace

class tst_O_OChecks : public QObject
{
    Q_OBJECT

private slots:
    void crcOfModbusFrames_data();
    void crcOfModbusFrames();
    void crcOfEmptyInput();
    void crcCoversLongFrames_data();
    void crcCoversLongFrames();
    void crcTextForms_data();
    void crcTextForms();
    void isCRC16TureIgnoresCase_data();
    void isCRC16TureIgnoresCase();
    void networkHeader();
    void checkCodeOfBytes_data();
    void checkCodeOfBytes();
    void checkCodeOfText_data();
    void checkCodeOfText();
    void checkCodeFrames();
};

void tst_O_OChecks::crcOfModbusFrames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("crc");

    QTest::newRow("read one holding register") << hex("010300000001") << hex("840A");
    QTest::newRow("read three registers from unit 17") << hex("1103006B0003") << hex("7687");
    QTest::newRow("controller monitor request") << hex("FA03C7380014") << hex("ECF7");
    QTest::newRow("write single register") << hex("010600010003") << hex("980B");
    QTest::newRow("write single coil on") << hex("01050000FF00") << hex("8C3A");
    QTest::newRow("write multiple registers") << hex("01100001000204000A0102") << hex("9230");
    // The usual check input for CRC algorithms. The Modbus variant gives 4B37, which appears here
    // low byte first as 374B.
    QTest::newRow("ASCII 1 to 9") << QByteArray("123456789") << hex("374B");
}

void tst_O_OChecks::crcOfModbusFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, crc);

    QCOMPARE(O_O::crc16(frame).toHex(), crc.toHex());
    // byteCRC16 returns the whole frame with the CRC appended, whereas crc16 returns the two CRC
    // bytes alone.
    QCOMPARE(O_O::byteCRC16(frame).toHex(), (frame + crc).toHex());
    // Raw form: first wire byte in the high half, so writing it big-endian
    // gives the wire order.
    QCOMPARE(O_O::ushortToByte(rawCrc(frame)).toHex(), crc.toHex());
    QCOMPARE(O_O::LongtoHex(rawCrc(frame)), QString::fromLatin1(crc.toHex().toUpper()));
    // A frame followed by its CRC leaves a zero remainder.
    QCOMPARE(rawCrc(frame + crc), quint16(0));
}

// The forms differ on empty input. The byte array functions return nothing, so no CRC is appended
// to an empty frame, while the raw function returns its start value FFFF. A length of 0 is
// accepted with a null pointer as well as a valid one.
void tst_O_OChecks::crcOfEmptyInput()
{
    QVERIFY(O_O::crc16(QByteArray()).isEmpty());
    QVERIFY(O_O::byteCRC16(QByteArray()).isEmpty());
    QCOMPARE(O_O::crc16(nullptr, 0), quint16(0xFFFF));
    const unsigned char byte = 0x01;
    QCOMPARE(O_O::crc16(&byte, 0), quint16(0xFFFF));
}

// The sizes sit around the points where a narrow counter would wrap. Held in 16 bits, 65536 turns
// into 0 and 70000 into 4464, so a CRC over only part of the frame would show up here.
void tst_O_OChecks::crcCoversLongFrames_data()
{
    QTest::addColumn<int>("size");

    QTest::newRow("one byte") << 1;
    QTest::newRow("three bytes") << 3;
    QTest::newRow("255 bytes") << 255;
    QTest::newRow("256 bytes") << 256;
    QTest::newRow("257 bytes") << 257;
    QTest::newRow("6 KiB image") << 6 * 1024;
    QTest::newRow("exactly 65536 bytes, beyond a 16-bit count") << 65536;
    QTest::newRow("70000 bytes, beyond a 16-bit count") << 70000;
    QTest::newRow("70002 bytes") << 70002;
}

void tst_O_OChecks::crcCoversLongFrames()
{
    QFETCH(int, size);

    const QByteArray frame = pattern(size);
    // Computed independently of O_O, since literal results for frames this long would be
    // impractical to write down.
    const QByteArray expected = TestSupport::referenceCrc16(frame);
    QCOMPARE(O_O::crc16(frame).toHex(), expected.toHex());
    QCOMPARE(O_O::ushortToByte(rawCrc(frame)).toHex(), expected.toHex());
}

void tst_O_OChecks::crcTextForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("crc");
    QTest::addColumn<QString>("withCrc");
    QTest::addColumn<QByteArray>("frame");

    QTest::newRow("read one holding register")
        << QStringLiteral("010300000001") << QStringLiteral("840A") << QStringLiteral("010300000001840A")
        << hex("010300000001840A");
    // Blanks are skipped for the calculation but stay in the returned text, and the CRC is
    // attached without a blank. The byte form contains no trace of them.
    QTest::newRow("blanks kept in the prefix")
        << QStringLiteral("01 03 00 00 00 01") << QStringLiteral("840A")
        << QStringLiteral("01 03 00 00 00 01840A") << hex("010300000001840A");
    QTest::newRow("lower-case digits") << QStringLiteral("fa03c7380014") << QStringLiteral("ECF7")
                                       << QStringLiteral("fa03c7380014ECF7") << hex("FA03C7380014ECF7");
    QTest::newRow("empty") << QString() << QString() << QString() << QByteArray();
    QTest::newRow("only blanks") << QStringLiteral("   ") << QString() << QStringLiteral("   ") << QByteArray();
    // One digit is not a complete byte, so the CRC keeps its start value FFFF. The text form still
    // carries the "A", but the byte form drops it and holds just FF FF.
    QTest::newRow("single digit leaves the registers untouched")
        << QStringLiteral("A") << QStringLiteral("FFFF") << QStringLiteral("AFFFF") << hex("FFFF");
}

void tst_O_OChecks::crcTextForms()
{
    QFETCH(QString, text);
    QFETCH(QString, crc);
    QFETCH(QString, withCrc);
    QFETCH(QByteArray, frame);

    QCOMPARE(O_O::crc16str(text), crc);
    QCOMPARE(O_O::str_crc16str(text), withCrc);
    QCOMPARE(O_O::byte_crc16str(text).toHex(), frame.toHex());
}

void tst_O_OChecks::isCRC16TureIgnoresCase_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("crc");
    QTest::addColumn<bool>("matches");

    QTest::newRow("lower-case crc") << QStringLiteral("010300000001") << QStringLiteral("840a") << true;
    QTest::newRow("upper-case crc") << QStringLiteral("010300000001") << QStringLiteral("840A") << true;
    QTest::newRow("mixed case, blanks in data") << QStringLiteral("01 03 00 00 00 01") << QStringLiteral("840a")
                                                << true;
    QTest::newRow("wrong crc") << QStringLiteral("010300000001") << QStringLiteral("840B") << false;
    // The right two bytes in the wrong order must be rejected; ignoring case does not extend to
    // ignoring byte order.
    QTest::newRow("bytes swapped") << QStringLiteral("010300000001") << QStringLiteral("0A84") << false;
    QTest::newRow("crc of another frame") << QStringLiteral("010300000002") << QStringLiteral("840A") << false;
}

void tst_O_OChecks::isCRC16TureIgnoresCase()
{
    QFETCH(QString, data);
    QFETCH(QString, crc);
    QFETCH(bool, matches);
    QCOMPARE(O_O::isCRC16Ture(data, crc), matches);
}

// The header is six bytes: four zero bytes, then the data length as two bytes, high byte first.
// Six data bytes give 0006. Blanks are removed from the text, and empty input still yields a
// header, with length 0.
void tst_O_OChecks::networkHeader()
{
    QCOMPARE(O_O::str_NetWorkstr(QStringLiteral("01 03 00 00 00 01")), QStringLiteral("000000000006010300000001"));
    QCOMPARE(O_O::byte_NetWorkstr(QStringLiteral("01 03 00 00 00 01")).toHex(),
             hex("000000000006010300000001").toHex());
    QCOMPARE(O_O::str_NetWorkstr(QString()), QStringLiteral("000000000000"));
}

// The code is computed over 16-bit words but is not their plain sum: 1357 + 2468 would be 37BF,
// while the row expects 4E74. Input without a complete word gives 0000, but empty input gives no
// code at all.
void tst_O_OChecks::checkCodeOfBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("code");

    QTest::newRow("two words") << hex("13572468") << hex("4E74");
    // The odd byte 99 does not affect the code, yet byte_plcCheck keeps it in the frame, so the
    // result is 13572468 99 4E74.
    QTest::newRow("odd trailing byte ignored as devices do") << hex("1357246899") << hex("4E74");
    QTest::newRow("sum wraps to zero") << hex("FFFF0001") << hex("0000");
    QTest::newRow("single byte") << hex("AB") << hex("0000");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("6 KiB image")
        << [] {
               QByteArray image(6144, Qt::Uninitialized);
               for (int i = 0; i < image.size(); ++i)
                   image[i] = char(i * 7 + 3);
               return image;
           }()
        << hex("B800");
}

void tst_O_OChecks::checkCodeOfBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, code);

    QCOMPARE(O_O::plcCheckCode(bytes).toHex(), code.toHex());
    QCOMPARE(O_O::byte_plcCheck(bytes).toHex(), (bytes + code).toHex());
}

void tst_O_OChecks::checkCodeOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");

    QTest::newRow("two words") << QStringLiteral("13572468") << QStringLiteral("4E74");
    QTest::newRow("blanks between bytes") << QStringLiteral("ED DA 00 01") << QStringLiteral("931C");
    // Seven digits hold one complete word, 1357; the remaining 246 is left out of the code. Text
    // is therefore consumed four digits at a time, after removing blanks.
    QTest::newRow("trailing three digits ignored") << QStringLiteral("1357246") << QStringLiteral("7404");
    // Too few digits still count as input and give 0000, unlike the blank and empty rows below,
    // which give an empty text.
    QTest::newRow("no complete word") << QStringLiteral("ABC") << QStringLiteral("0000");
    QTest::newRow("only blanks") << QStringLiteral("   ") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("lower-case digits") << QStringLiteral("edda0001") << QStringLiteral("931C");
}

void tst_O_OChecks::checkCodeOfText()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(O_O::plcCheckCode(text), code);
}

// The text form keeps the caller's blanks and appends the code directly, while the byte form
// returns the pure bytes. Both stay empty for empty input instead of returning a lone code.
void tst_O_OChecks::checkCodeFrames()
{
    QCOMPARE(O_O::str_plcCheckCode(QStringLiteral("13 57 24 68")), QStringLiteral("13 57 24 684E74"));
    QCOMPARE(O_O::byte_plcCheckCode(QStringLiteral("13 57 24 68")).toHex(), hex("135724684E74").toHex());
    QCOMPARE(O_O::str_plcCheckCode(QString()), QString());
    QVERIFY(O_O::byte_plcCheckCode(QString()).isEmpty());
}

// As no application object is created, these functions must keep working without one.
QTEST_APPLESS_MAIN(tst_O_OChecks)
#include "tst_o_ochecks.moc"
