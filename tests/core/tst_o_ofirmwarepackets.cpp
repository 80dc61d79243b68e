#include "O_OFirmwarePackets.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

using Packets = O_OFirmwarePackets;

// A file whose bytes tell their offset, so that a packet shows which part of
// the file it carries.
QByteArray firmwareFile(int size)
{
    QByteArray file(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        file[i] = char((i * 31 + i / 256) & 0xFF);
    return file;
}

quint16 be16(const QByteArray& bytes, int at)
{
    return quint16(quint8(bytes.at(at)) << 8 | quint8(bytes.at(at + 1)));
}

} // namespace

// Firmware files cut into update packets: which packet carries what, the
// frame around it, and the check code the controller verifies.
class tst_O_OFirmwarePackets : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void workedCheckCodes_data();
    void workedCheckCodes();
    void seededRandomPackets();
    void numberByteWraps();
};

void tst_O_OFirmwarePackets::layout_data()
{
    QTest::addColumn<int>("fileSize");
    // By packet: -1 random, else the file offset it starts at.
    QTest::addColumn<QList<int>>("carries");
    QTest::addColumn<int>("lastFileBytes");

    QTest::newRow("empty file: no packet") << 0 << QList<int>() << 0;
    QTest::newRow("one byte") << 1 << QList<int>{0} << 1;
    QTest::newRow("exactly one packet of file, no random packet") << 6144 << QList<int>{0} << 6144;
    QTest::newRow("one byte more: random first") << 6145 << QList<int>{-1, 0, 6144} << 1;
    QTest::newRow("12288 bytes: random, two full, no FF") << 12288 << QList<int>{-1, 0, 6144} << 6144;
    QTest::newRow("20000 bytes") << 20000 << QList<int>{-1, 0, 6144, 12288, 18432} << 1568;
    QTest::newRow("60000 bytes: packet 10 random too")
            << 60000 << QList<int>{-1, 0, 6144, 12288, 18432, 24576, 30720, 36864, 43008, -1, 49152, 55296} << 4704;
    // Packet 10's turn with at most one packet of file left: file data.
    QTest::newRow("packet 10 takes the last bytes") << 8 * 6144 + 100
            << QList<int>{-1, 0, 6144, 12288, 18432, 24576, 30720, 36864, 43008, 49152} << 100;
}

void tst_O_OFirmwarePackets::layout()
{
    QFETCH(int, fileSize);
    QFETCH(QList<int>, carries);
    QFETCH(int, lastFileBytes);
    const QByteArray file = firmwareFile(fileSize);
    QRandomGenerator random(7);
    const QList<QByteArray> packets = Packets::cut(file, &random);
    QCOMPARE(packets.size(), carries.size());
    for (int i = 0; i < packets.size(); ++i) {
        const QByteArray& p = packets.at(i);
        const QByteArray tag = QByteArray::number(i + 1);
        QVERIFY2(p.size() == Packets::PacketSize, tag);
        QVERIFY2(p.startsWith(QByteArray::fromHex("EEEE00")), tag);
        QVERIFY2(quint8(p.at(3)) == i + 1, tag);
        const QByteArray data = p.mid(4, Packets::PayloadSize);
        const int offset = carries.at(i);
        if (offset < 0) {
            QVERIFY2(!file.contains(data.left(64)), tag);
            continue;
        }
        const bool last = i == packets.size() - 1;
        const int n = last ? lastFileBytes : Packets::PayloadSize;
        QVERIFY2(data.left(n) == file.mid(offset, n), tag);
        QVERIFY2(data.mid(n) == QByteArray(Packets::PayloadSize - n, char(0xFF)), tag);
    }
}

void tst_O_OFirmwarePackets::workedCheckCodes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<quint16>("checkCode");
    // EEEE + 0001 = EEEF; >> 1 = 7777; * 12 = 59994: 9994.
    QTest::newRow("zeros, packet 1") << 1 << QByteArray(6144, 0) << quint16(0x9994);
    // EEEE + 002C = EF1A; >> 1 = 778D; * 12 = 59A9C: 9A9C.
    QTest::newRow("zeros, packet 44") << 44 << QByteArray(6144, 0) << quint16(0x9A9C);
    // EEEE + 0001 + 00FF + 3071 * FFFF (= F401) = E3EF; >> 1 = 71F7;
    // * 12 = 55794: 5794. The FF filling counts.
    QTest::newRow("one zero byte filled up with FF") << 1 << QByteArray(1, 0) << quint16(0x5794);
}

void tst_O_OFirmwarePackets::workedCheckCodes()
{
    QFETCH(int, number);
    QFETCH(QByteArray, payload);
    QFETCH(quint16, checkCode);
    const QByteArray p = Packets::packet(number, payload);
    QCOMPARE(p.size(), Packets::PacketSize);
    QCOMPARE(be16(p, Packets::PacketSize - 2), checkCode);
}

void tst_O_OFirmwarePackets::seededRandomPackets()
{
    const QByteArray file = firmwareFile(60000);
    QRandomGenerator a(2026);
    QRandomGenerator b(2026);
    QRandomGenerator c(2027);
    const QList<QByteArray> first = Packets::cut(file, &a);
    const QList<QByteArray> again = Packets::cut(file, &b);
    const QList<QByteArray> other = Packets::cut(file, &c);
    // A seed gives the same update; another seed changes packets 1 and 10
    // only, each with its own check code.
    QCOMPARE(again, first);
    for (int i = 0; i < first.size(); ++i) {
        const bool random = i == 0 || i == 9;
        QVERIFY2((other.at(i) != first.at(i)) == random, qPrintable(QString::number(i + 1)));
    }
    QVERIFY(first.at(0).mid(4, Packets::PayloadSize) != first.at(9).mid(4, Packets::PayloadSize));
    // The check code of a random packet is that of its bytes as a packet.
    for (int i : {0, 9})
        QCOMPARE(Packets::packet(i + 1, first.at(i).mid(4, Packets::PayloadSize)), first.at(i));
}

void tst_O_OFirmwarePackets::numberByteWraps()
{
    // Packet 300 carries 2C, 300 modulo 256.
    QCOMPARE(quint8(Packets::packet(300, QByteArray(10, 1)).at(3)), quint8(0x2C));
    const QByteArray file = firmwareFile(300 * 6144);
    QRandomGenerator random(1);
    const QList<QByteArray> packets = Packets::cut(file, &random);
    QCOMPARE(packets.size(), 302);
    QCOMPARE(quint8(packets.at(299).at(3)), quint8(0x2C));
    QCOMPARE(quint8(packets.at(255).at(3)), quint8(0x00));
}

QTEST_MAIN(tst_O_OFirmwarePackets)
#include "tst_o_ofirmwarepackets.moc"
