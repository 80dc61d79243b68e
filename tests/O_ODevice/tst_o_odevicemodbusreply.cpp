// The reply searches over a whole mebibyte of what a hostile or broken peer
// streams: each stream is built to make a search that copies the rest of the
// buffer per candidate, or steps byte by byte with a removal, take minutes.
// Here only the results are judged (their cost is measured in bench/): the
// reply behind the stream is found, nothing in front of it is kept, and a
// stream without a reply leaves less than one reply's worth behind. And a
// reply is the request's only when its byte count is the one asked for.

#include "O_ODeviceModbusReply.h"
#include "ReferenceCrc.h"

#include <QRandomGenerator>
#include <QTest>

using TestSupport::withReferenceCrc;

namespace {

constexpr int streamSize = 1 << 20;
constexpr int chunkSize = 4096;
// Address, function, byte count, 255 bytes of data, CRC: the longest RTU
// reply there is; a TCP frame is its 6 bytes of header and 254 of PDU.
constexpr int longestRtuReply = 3 + 255 + 2;
constexpr int longestTcpFrame = 6 + 254;
constexpr char slave = 0x01;

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// `pattern` over and over, cut at streamSize.
QByteArray repeated(const QByteArray& pattern)
{
    QByteArray stream;
    stream.reserve(streamSize + pattern.size());
    while (stream.size() < streamSize)
        stream += pattern;
    stream.truncate(streamSize);
    return stream;
}

QByteArray randomStream(quint32 seed)
{
    QByteArray stream(streamSize, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32*>(stream.data()), streamSize / int(sizeof(quint32)));
    return stream;
}

QByteArray mbap(quint16 transaction, const QByteArray& pdu)
{
    QByteArray frame;
    frame.append(char(transaction >> 8)).append(char(transaction & 0xFF)).append(2, '\0');
    frame.append(char(pdu.size() >> 8)).append(char(pdu.size() & 0xFF));
    return frame + pdu;
}

const QByteArray rtuRequest = withReferenceCrc(hex("010300000002"));
const QByteArray rtuReply = withReferenceCrc(hex("01030400010002"));
const QByteArray tcpRequest = mbap(0x1234, hex("010300000002"));
const QByteArray tcpPdu = hex("01030400010002");

using Search = int (*)(QByteArray&, const QByteArray&);

} // namespace

class tst_O_ODeviceModbusReply : public QObject
{
    Q_OBJECT

    static void streams();

private slots:
    void rtuReplyFoundBehindAMebibyte_data();
    void rtuReplyFoundBehindAMebibyte();
    void rtuStreamInChunksKeepsLessThanAReply_data();
    void rtuStreamInChunksKeepsLessThanAReply();
    void tcpReplyFoundBehindAMebibyte_data();
    void tcpReplyFoundBehindAMebibyte();
    void tcpStreamInChunksKeepsLessThanAFrame_data();
    void tcpStreamInChunksKeepsLessThanAFrame();
    void replyOfAnotherByteCountIsPassedOver_data();
    void replyOfAnotherByteCountIsPassedOver();
};

void tst_O_ODeviceModbusReply::rtuReplyFoundBehindAMebibyte_data()
{
    QTest::addColumn<QByteArray>("stream");

    QTest::newRow("the slave's address, over and over") << QByteArray(streamSize, slave);
    QTest::newRow("address and function, never a byte count") << repeated(hex("0103"));
    // Every third byte starts a reply of the longest size whose CRC fails.
    QTest::newRow("longest replies with wrong CRCs, overlapping") << repeated(hex("0103ff"));
    QTest::newRow("exceptions with wrong CRCs") << repeated(hex("01830200"));
    QTest::newRow("good replies to another slave") << repeated(withReferenceCrc(hex("02030400010002")));
    QTest::newRow("random bytes") << randomStream(0x104a);
}

// The whole stream arrives at once, as a socket that was not read for a
// while hands it over.
void tst_O_ODeviceModbusReply::rtuReplyFoundBehindAMebibyte()
{
    QFETCH(QByteArray, stream);
    QByteArray buffer = stream + rtuReply;
    const int size = O_ODeviceModbusReply::findRtuReply(buffer, rtuRequest);
    QCOMPARE(size, rtuReply.size() - 2);
    // Replies that the stream's last bytes start overlap the good one and
    // never complete: it is found where it begins, nothing before it kept.
    QCOMPARE(buffer.toHex(' '), rtuReply.toHex(' '));
}

void tst_O_ODeviceModbusReply::streams()
{
    QTest::addColumn<QByteArray>("stream");

    QTest::newRow("the slave's address") << QByteArray(streamSize, slave);
    QTest::newRow("longest replies with wrong CRCs") << repeated(hex("0103ff"));
    QTest::newRow("zeros") << QByteArray(streamSize, '\0');
    QTest::newRow("headers of the longest frame, never complete") << repeated(hex("0000000000fe01"));
    QTest::newRow("random bytes") << randomStream(0x104b);
}

void tst_O_ODeviceModbusReply::rtuStreamInChunksKeepsLessThanAReply_data()
{
    streams();
}

// The device's buffer between two reads never holds more than what may
// still grow into one reply, however long the peer streams.
void tst_O_ODeviceModbusReply::rtuStreamInChunksKeepsLessThanAReply()
{
    QFETCH(QByteArray, stream);
    QByteArray buffer;
    for (int at = 0; at < stream.size(); at += chunkSize) {
        buffer += stream.mid(at, chunkSize);
        if (O_ODeviceModbusReply::findRtuReply(buffer, rtuRequest) >= 0)
            QFAIL(qPrintable("a reply found in noise: " + buffer.left(16).toHex(' ')));
        QVERIFY2(buffer.size() < longestRtuReply, qPrintable(QStringLiteral("%1 bytes kept at byte %2")
                                                                 .arg(buffer.size())
                                                                 .arg(at)));
    }
    buffer += rtuReply;
    QCOMPARE(O_ODeviceModbusReply::findRtuReply(buffer, rtuRequest), rtuReply.size() - 2);
    QVERIFY(buffer.startsWith(rtuReply));
}

void tst_O_ODeviceModbusReply::tcpReplyFoundBehindAMebibyte_data()
{
    QTest::addColumn<QByteArray>("stream");

    QTest::newRow("zeros: a header that is never one") << QByteArray(streamSize, '\0');
    QTest::newRow("one past the largest PDU, over and over") << repeated(hex("1234000000ff"));
    // Whole frames, each taken by its length and dropped.
    QTest::newRow("replies of another transaction") << repeated(mbap(0x1233, tcpPdu));
    QTest::newRow("shortest frames of another unit") << repeated(mbap(0x1234, hex("028302")));
    QTest::newRow("random bytes") << randomStream(0x104c);
}

void tst_O_ODeviceModbusReply::tcpReplyFoundBehindAMebibyte()
{
    QFETCH(QByteArray, stream);
    // Out of step by one byte, the stream must not swallow the reply's
    // header into a frame of its own: a cut frame is closed off by padding.
    QByteArray buffer = stream + QByteArray(longestTcpFrame, '\xff') + mbap(0x1234, tcpPdu);
    QCOMPARE(O_ODeviceModbusReply::findTcpReply(buffer, tcpRequest), tcpPdu.size());
    QCOMPARE(buffer.toHex(' '), tcpPdu.toHex(' '));
}

void tst_O_ODeviceModbusReply::tcpStreamInChunksKeepsLessThanAFrame_data()
{
    streams();
}

void tst_O_ODeviceModbusReply::tcpStreamInChunksKeepsLessThanAFrame()
{
    QFETCH(QByteArray, stream);
    QByteArray buffer;
    for (int at = 0; at < stream.size(); at += chunkSize) {
        buffer += stream.mid(at, chunkSize);
        if (O_ODeviceModbusReply::findTcpReply(buffer, tcpRequest) >= 0)
            QFAIL(qPrintable("a reply found in noise: " + buffer.left(16).toHex(' ')));
        QVERIFY2(buffer.size() < longestTcpFrame, qPrintable(QStringLiteral("%1 bytes kept at byte %2")
                                                                 .arg(buffer.size())
                                                                 .arg(at)));
    }
}

void tst_O_ODeviceModbusReply::replyOfAnotherByteCountIsPassedOver_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<QByteArray>("request"); // address, function, start, quantity
    QTest::addColumn<QByteArrayList>("late"); // whole replies to earlier reads, in front
    QTest::addColumn<QByteArray>("reply"); // the request's own; empty: none comes

    for (const bool tcp : {false, true}) {
        const QByteArray link = tcp ? "TCP: " : "RTU: ";
        const auto row = [&link](const char* name) -> QTestData& { return QTest::newRow((link + name).constData()); };
        row("03 of 2 registers behind the reply of 1")
            << tcp << hex("010300000002") << QByteArrayList{hex("0103021234")} << hex("01030400010002");
        row("03 of 1 register behind the reply of 2")
            << tcp << hex("010300000001") << QByteArrayList{hex("01030400010002")} << hex("0103021234");
        row("03 behind replies of 0 and 125 registers")
            << tcp << hex("010300000002") << QByteArrayList{hex("010300"), hex("0103fa") + QByteArray(250, '\x5a')}
            << hex("01030400010002");
        row("01 of 9 coils (2 bytes) behind the reply of 8")
            << tcp << hex("010100000009") << QByteArrayList{hex("010101ff")} << hex("01010201ff");
        row("02 of 8 inputs (1 byte) behind the reply of 16")
            << tcp << hex("010200000008") << QByteArrayList{hex("01020255aa")} << hex("01020155");
        row("03 only a reply of another count: nothing taken, nothing kept")
            << tcp << hex("010300000002") << QByteArrayList{hex("0103021234")} << QByteArray();
    }
}

// A reply to an earlier read of the same unit, come late, has the request's
// address and function and a good check: only its byte count tells that it
// does not answer. It is passed over and the request's own reply is taken.
void tst_O_ODeviceModbusReply::replyOfAnotherByteCountIsPassedOver()
{
    QFETCH(bool, tcp);
    QFETCH(QByteArray, request);
    QFETCH(QByteArrayList, late);
    QFETCH(QByteArray, reply);
    constexpr quint16 transaction = 0x1234;
    const auto framed = [tcp](const QByteArray& pdu) { return tcp ? mbap(transaction, pdu) : withReferenceCrc(pdu); };
    QByteArray buffer;
    for (const QByteArray& pdu : late)
        buffer += framed(pdu);
    if (!reply.isEmpty())
        buffer += framed(reply);
    const Search search = tcp ? &O_ODeviceModbusReply::findTcpReply : &O_ODeviceModbusReply::findRtuReply;

    const int size = search(buffer, framed(request));
    if (reply.isEmpty()) {
        QCOMPARE(size, -1);
        QCOMPARE(buffer.toHex(' '), QByteArray());
        return;
    }
    QCOMPARE(size, reply.size());
    QVERIFY2(buffer.startsWith(tcp ? reply : withReferenceCrc(reply)), qPrintable(buffer.toHex(' ')));
}

QTEST_APPLESS_MAIN(tst_O_ODeviceModbusReply)
#include "tst_o_odevicemodbusreply.moc"
