/*
 * Pins the fixed byte strings of the PLC frames and the global constants to values written out by
 * hand, so that an accidental edit of a header shows up as a failing row. Both tables work alike:
 * a _data slot pairs each constant with its expected bytes, and the test slot compares the two as
 * hex text. The one request that ends in a checksum is also checked against a separate CRC
 * routine, which catches a change made to its body alone. The tests share no state and can run in
 * any order.
 */
#include <QTest>

#include "O_OGlobal.h"
#include "PLC.h"
#include "ReferenceCrc.h"

namespace {

// Builds the padding by count, because a string literal read as a C string would end at its first
// zero byte.
QByteArray zeros(int count)
{
    return QByteArray(count, '\0');
}

}

class tst_Constants : public QObject
{
    Q_OBJECT

private slots:
    void frameTemplates_data();
    void frameTemplates();
    void monitorRequestCarriesItsCrc();
    void globalHeaderConstants_data();
    void globalHeaderConstants();
};

void tst_Constants::frameTemplates_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");
    // The length is given separately from the expected bytes, so a miscounted padding in a row
    // fails too. For PLCUpload it is 2 bytes of EFA3 plus 12 zeros, 14 in all.
    QTest::addColumn<int>("length");

    QTest::newRow("GetInformation") << PLC::GetInformation << QByteArray("get information") << 15;
    QTest::newRow("CheckDevice") << PLC::CheckDevice << QByteArray("get information") << 15;
    QTest::newRow("PLCUpload") << PLC::PLCUpload << QByteArray::fromHex("EFA3") + zeros(12) << 14;
    QTest::newRow("PLCUploadQuit") << PLC::PLCUploadQuit << QByteArray::fromHex("EFB3") + zeros(12) << 14;
    QTest::newRow("PLCUploadOne") << PLC::PLCUploadOne << QByteArray::fromHex("EFD3") + zeros(13) << 15;
    QTest::newRow("PLCFormat") << PLC::PLCFormat << QByteArray::fromHex("F888") + zeros(12) << 14;
    QTest::newRow("PLCRestart") << PLC::PLCRestart << QByteArray::fromHex("F9A0") + zeros(12) << 14;
    QTest::newRow("MCOM_RUN") << PLC::MCOM_RUN << QByteArray("MCOM_RUN") << 8;
    QTest::newRow("PLCForceRun") << PLC::PLCForceRun << QByteArray("MCOM_RUN") << 8;
    QTest::newRow("PLCMonitorPointer") << PLC::PLCMonitorPointer << QByteArray::fromHex("FA03C7380014ECF7") << 8;
    QTest::newRow("PLCScreenOpen") << PLC::PLCScreenOpen << QByteArray::fromHex("FA060088") + zeros(12) << 16;
    QTest::newRow("PLCScreenClose") << PLC::PLCScreenClose << QByteArray::fromHex("FA060033") + zeros(12) << 16;
    // The longest template: 2 bytes and 28 zeros make 30.
    QTest::newRow("PLCErrorTime") << PLC::PLCErrorTime << QByteArray::fromHex("E3DA") + zeros(28) << 30;
    QTest::newRow("UpgradeSure") << PLC::UpgradeSure << QByteArray("upload finish") << 13;
    QTest::newRow("PLCDebug") << PLC::PLCDebug << QByteArray::fromHex("EFC3") + zeros(12) << 14;
    QTest::newRow("PLCNextStep") << PLC::PLCNextStep << QByteArray::fromHex("EFA5") + zeros(12) << 14;
    QTest::newRow("PLCBackStep") << PLC::PLCBackStep << QByteArray::fromHex("EFA5") + zeros(12) << 14;
    QTest::newRow("PLCQuicken") << PLC::PLCQuicken << QByteArray::fromHex("EFA5") + zeros(12) << 14;
}

void tst_Constants::frameTemplates()
{
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    QFETCH(int, length);

    // The size goes first, since a wrong count of zeros is easier to read as two numbers than as
    // two long hex strings.
    QCOMPARE(actual.size(), length);
    QCOMPARE(actual.toHex(' '), expected.toHex(' '));
}

void tst_Constants::monitorRequestCarriesItsCrc()
{
    const QByteArray frame = PLC::PLCMonitorPointer;
    // Unit FA, function 03, start register C738, 20 registers.
    QCOMPARE(frame.left(6).toHex(), QByteArray("fa03c7380014"));
    // The first six bytes are what the checksum covers, the last two (ECF7) are the checksum in
    // the order it is sent.
    QCOMPARE(TestSupport::referenceCrc16(frame.left(6)).toHex(), frame.right(2).toHex());
}

void tst_Constants::globalHeaderConstants_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("modbus01 read coils") << modbus01 << QByteArray::fromHex("01");
    QTest::newRow("modbus02 read discrete inputs") << modbus02 << QByteArray::fromHex("02");
    QTest::newRow("modbus03 read holding registers") << modbus03 << QByteArray::fromHex("03");
    QTest::newRow("modbus05 write single coil") << modbus05 << QByteArray::fromHex("05");
    QTest::newRow("modbus06 write single register") << modbus06 << QByteArray::fromHex("06");
    QTest::newRow("modbus0F write multiple coils") << modbus0F << QByteArray::fromHex("0F");
    QTest::newRow("modbus10 write multiple registers") << modbus10 << QByteArray::fromHex("10");
    // The constants made of zeros differ only in length, which the hex text shows: two bytes here
    // and four in the next row, where an empty array would give no text.
    QTest::newRow("_0000") << _0000 << QByteArray::fromHex("0000");
    QTest::newRow("_00000000") << _00000000 << QByteArray::fromHex("00000000");
    QTest::newRow("FF00 coil on") << FF00 << QByteArray::fromHex("FF00");
    QTest::newRow("KvIP on loopback until a broker is named") << KvIP << QByteArray("127.0.0.1");
    // The port is held as text, so the row expects the four digits and not a number.
    QTest::newRow("KvPort") << KvPort << QByteArray("1884");
}

void tst_Constants::globalHeaderConstants()
{
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    QCOMPARE(actual.toHex(' '), expected.toHex(' '));
}

// No application object is created, as comparing byte arrays needs no event loop.
QTEST_APPLESS_MAIN(tst_Constants)
#include "tst_constants.moc"
