/*
 * Checks on made-up bytes how replies are cut out of a stream, how a Modbus request meets its
 * reply, and how a search over slave addresses reports its finds. The framing test calls
 * takeFrame() directly on a buffer. The Modbus and search tests join a handler to a FakeTransport
 * with wire(): a request leaves by the write signal, and the reply bytes come back through
 * slot_dealWithData(). The wiring has to stand before the first request, and a spy before the step
 * whose signals it counts.
 */
#include <QTest>
#include <QSignalSpy>
#include <QTimer>

#include "FakeTransport.h"
#include "KTry.h"
#include "O_O.h"
#include "O_OComAdminBase.h"
#include "O_ODeviceFramer.h"
#include "O_OSearcher.h"

namespace {

// fromHex() skips characters that are not hex digits, so the blank inside the TCP header row does
// no harm.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// A Modbus handler of the first generation that keeps what it is handed.
class ModbusHandler : public O_OComAdminBase
{
public:
    QStringList frames;
    // Both hooks append here, so a test sees the payload as they got it: for the reply
    // 010304000a000b with its CRC that is 000a000b, without address, function code, byte count and
    // CRC.
    QStringList reads;
    bool createCondition() override { return createModbusCondition(); }
    void dealWithDatas() override
    {
        // Copied first, so that nothing dealWithModbus() does to the member can alter the record.
        frames.append(frame);
        dealWithModbus();
    }
    bool dealWithModbus03() override
    {
        // Copied before popAndWrite() moves the queue on; the rows that reach this hook expect an
        // empty queue afterwards.
        reads.append(frame);
        popAndWrite();
        return true;
    }
    bool dealWithModbus06() override
    {
        reads.append(frame);
        popAndWrite();
        return true;
    }
};

// Probes addresses 01 to 03 with a read of one register.
class ThreeProbes : public O_OSearcherModbus
{
public:
    QList<Sender*> generateSender() override
    {
        QList<Sender*> probes;
        // In the text, 01 to 03 is the slave address, then come function 03, register 0000 and
        // count 0001.
        for (const char* text : {"010300000001", "020300000001", "030300000001"})
            probes.append(new Sender(1, QString::fromLatin1(text), 1, 1, 1));
        return probes;
    }
};

// Fits both handler types here, as each has the write signal and slot_dealWithData(). The lambda
// holds the admin by reference; naming the admin as context ends the connection when the admin is
// destroyed.
template<typename Admin>
void wire(Admin& admin, FakeTransport& link)
{
    QObject::connect(&admin, &QtComAdministrator::write, &link, &FakeTransport::write);
    QObject::connect(&link, &FakeTransport::received, &admin,
                     [&admin](const QByteArray& bytes) { admin.slot_dealWithData(bytes); });
}

// Returns the bytes with the two CRC bytes behind them: the seven bytes of 010304000a000b become
// nine.
QByteArray withCrc(const char* text) { return O_O::byteCRC16(hex(text)); }

} // namespace

// Qt Test runs the private slots as test functions; before each it calls the slot of the same name
// ending in _data, if there is one, to fill the rows that QFETCH reads.
class tst_O_OComAdminBase : public QObject
{
    Q_OBJECT

private slots:
    void oneEngineOnBytesAndHexText_data();
    void oneEngineOnBytesAndHexText();
    void modbusRepliesOnHexText_data();
    void modbusRepliesOnHexText();
    void convertersTakeWholeGroups();
    void searcherReportsWhoAnswers();
    void searcherAddresses();
};

// The same conditions frame the same reply from bytes and from their hex
// text (sizes in characters there), whatever noise stands in front and
// whatever follows.
void tst_O_OComAdminBase::oneEngineOnBytesAndHexText_data()
{
    QTest::addColumn<QList<QByteArray>>("heads");
    // Size i belongs to head i; -1 stands for a frame without a fixed size.
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<QByteArray>>("tails");
    // The frame ends where countKey has occurred count times; an empty key leaves this condition
    // out.
    QTest::addColumn<QByteArray>("countKey");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("minSize");
    QTest::addColumn<bool>("byteCount");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("frame");
    using L = QList<QByteArray>;
    QTest::newRow("fixed size") << L{hex("0106")} << QList<int>{6} << L{} << QByteArray() << 0 << 6 << false
                                << hex("0106000a00ffc1c2") << hex("0106000a00ff");
    // The third byte gives the length: 3 + 4 = 7 bytes are taken, and ffee stays in the buffer.
    QTest::newRow("byte-count size, CRC left behind")
        << L{hex("0103")} << QList<int>{-1} << L{} << QByteArray() << 0 << 2 << true << hex("010304000a000bffee")
        << hex("010304000a000b");
    // The first 01 is followed by another 01 and not by 03, so the head matches only from the
    // second one on.
    QTest::newRow("noise before the head") << L{hex("0103")} << QList<int>{-1} << L{} << QByteArray() << 0 << 2
                                           << true << hex("ff01010302abcd") << hex("010302abcd");
    QTest::newRow("head and tail") << L{hex("edda")} << QList<int>{-1} << L{hex("0d0a")} << QByteArray() << 0 << 1
                                   << false << hex("00edda11220d0a33") << hex("edda11220d0a");
    // The first 0d0a does not end the frame, the second does; 44 stays behind.
    QTest::newRow("count of a pair") << L{hex("41")} << QList<int>{-1} << L{} << hex("0d0a") << 2 << 1 << false
                                     << hex("41420d0a430d0a44") << hex("41420d0a430d0a");
    // Head aa would give four bytes and head aabb two; both match at the start, and the two-byte
    // frame is expected.
    QTest::newRow("shortest match wins") << L{hex("aa"), hex("aabb")} << QList<int>{4, 2} << L{} << QByteArray() << 0
                                         << 1 << false << hex("aabbccdd") << hex("aabb");
    // The six bytes in front end in 05, the number of bytes that follow them, and have to be
    // passed over like noise.
    QTest::newRow("TCP header in front") << L{hex("0103")} << QList<int>{-1} << L{} << QByteArray() << 0 << 2 << true
                                         << hex("00000000000501030212 34") << hex("0103021234");
    // The second head has no size to go with it, so no frame may come out, although 01 does stand
    // in the buffer.
    QTest::newRow("sizes shorter than heads: nothing") << L{hex("01"), hex("02")} << QList<int>{1} << L{}
                                                       << QByteArray() << 0 << 1 << false << hex("0102")
                                                       << QByteArray();
}

void tst_O_OComAdminBase::oneEngineOnBytesAndHexText()
{
    QFETCH(QList<QByteArray>, heads);
    QFETCH(QList<int>, sizes);
    QFETCH(QList<QByteArray>, tails);
    QFETCH(QByteArray, countKey);
    QFETCH(int, count);
    QFETCH(int, minSize);
    QFETCH(bool, byteCount);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, frame);

    O_ODeviceFramer::Condition bytes;
    bytes.headBytes = heads;
    bytes.expectSizes = sizes;
    bytes.backBytes = tails;
    if (!countKey.isEmpty())
        bytes.expectCounts.insert(countKey, count);
    bytes.minSize = minSize;
    bytes.isModbus = byteCount;

    // Starts as a copy, so isModbus carries over; the fields measured or written in bytes are then
    // replaced.
    O_ODeviceFramer::Condition text = bytes;
    text.hexText = true;
    text.headBytes.clear();
    for (const QByteArray& head : heads)
        text.headBytes.append(head.toHex().toUpper()); // capitals frame too
    text.backBytes.clear();
    for (const QByteArray& tail : tails)
        text.backBytes.append(tail.toHex());
    text.expectCounts.clear();
    // The key is turned into hex text, but the count stays as it is, because it counts occurrences
    // and not characters.
    if (!countKey.isEmpty())
        text.expectCounts.insert(countKey.toHex(), count);
    text.expectSizes.clear();
    // A size of 6 bytes becomes 12 characters; -1 is a marker and must not be doubled.
    for (int size : sizes)
        text.expectSizes.append(size < 0 ? size : 2 * size);
    text.minSize = 2 * minSize;

    // takeFrame() removes what it takes, so each run gets a buffer of its own.
    QByteArray byteBuffer = input;
    QByteArray textBuffer = input.toHex();
    QCOMPARE(O_ODeviceFramer::takeFrame(byteBuffer, bytes).toHex(), frame.toHex());
    QCOMPARE(O_ODeviceFramer::takeFrame(textBuffer, text), frame.toHex());
    // What stays behind must agree too, but this is compared only where a frame came out.
    if (!frame.isEmpty())
        QCOMPARE(textBuffer, byteBuffer.toHex());
}

void tst_O_OComAdminBase::modbusRepliesOnHexText_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QString>("read");   // what the 03/06 hook saw; empty: nothing
    QTest::addColumn<QString>("said");   // start of the message; empty: none
    QTest::addColumn<bool>("ended");     // the request left the queue
    using L = QList<QByteArray>;
    const QByteArray reply = withCrc("010304000a000b");
    QTest::newRow("03 whole") << "010300000002" << L{reply} << "000a000b" << QString() << true;
    // The nine bytes arrive as 2, 4 and 3; only the last piece brings the end of the data and the
    // CRC.
    QTest::newRow("03 in pieces") << "010300000002" << L{reply.left(2), reply.mid(2, 4), reply.mid(6)} << "000a000b"
                                  << QString() << true;
    // Seven bytes already satisfy the byte count, yet without the CRC there is neither a read nor
    // a message, and the request keeps waiting.
    QTest::newRow("03 CRC not there yet") << "010300000002" << L{reply.left(7)} << QString() << QString() << false;
    QTest::newRow("03 two stray bytes") << "010300000002" << L{hex("fe00") + reply} << "000a000b" << QString()
                                        << true;
    // Two registers were asked for, which makes four data bytes; the reply with two does not
    // belong to this request.
    QTest::newRow("03 late reply of another byte count passed over")
        << "010300000002" << L{withCrc("0103021234") + reply} << "000a000b" << QString() << true;
    QTest::newRow("06 echo") << "0106000a00ff" << L{withCrc("0106000a00ff")} << "000a00ff" << QString() << true;
    QTest::newRow("address 0A in capitals") << "0A0300000001" << L{withCrc("0a03021234")} << "1234" << QString()
                                            << true;
    // The length is right and only the CRC is not, so the message comes while the request stays in
    // the queue.
    QTest::newRow("wrong CRC") << "010300000002" << L{hex("010304000a000b0000")} << QString()
                               << "Modbus reply with a wrong CRC" << false;
    // An exception reply carries the function code with its top bit set, here 03 as 83, and then
    // the exception code. It ends the request.
    QTest::newRow("exception") << "010300000002" << L{withCrc("018302")} << QString() << "Modbus exception 2" << true;
    QTest::newRow("0F in capitals: framed") << "010F00000008" << L{withCrc("018f03")} << QString()
                                            << "Modbus exception 3" << true;
}

void tst_O_OComAdminBase::modbusRepliesOnHexText()
{
    QFETCH(QString, request);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QString, read);
    QFETCH(QString, said);
    QFETCH(bool, ended);
    ModbusHandler handler;
    handler.init();
    FakeTransport link;
    wire(handler, link);
    QSignalSpy messages(&handler, &O_OComAdminBase::message);
    handler.writeSender(new Sender(1, request, 1, 1, 1));
    QCOMPARE(link.writeCount(), 1);
    // No event loop runs between delivery and the checks below, so the handling has to be finished
    // when deliver() returns.
    for (const QByteArray& piece : pieces)
        link.deliver(piece);
    QCOMPARE(handler.reads, read.isEmpty() ? QStringList() : QStringList{read});
    QCOMPARE(messages.size(), said.isEmpty() ? 0 : 1);
    // Only the start is compared, since the text may go on; the size check above makes at(0) valid
    // here.
    if (!said.isEmpty())
        QVERIFY2(messages.at(0).at(0).toString().startsWith(said), qPrintable(messages.at(0).at(0).toString()));
    QCOMPARE(handler.sendersList.isEmpty(), ended);
}

void tst_O_OComAdminBase::convertersTakeWholeGroups()
{
    O_OComAdminBase base;
    // Ten digits hold two whole groups of four or one of eight; the 12 left over is dropped and
    // not padded.
    base.frame = QStringLiteral("000a000b12");
    QCOMPARE(base.convertToHexs16(), (QList<QString>{"000a", "000b"}));
    QCOMPARE(base.convertToUShorts(), (QList<ushort>{10, 11}));
    QCOMPARE(base.convertToUInts(), QList<uint>{0x000a000b});
    QCOMPARE(base.convertToHexs32().size(), 1);
    // 8001 has just its two outermost bits set, hence the checks on first, last and a total of
    // two.
    base.frame = QStringLiteral("8001");
    const QList<bool> bits = base.convertToBits();
    QCOMPARE(bits.size(), 16);
    QVERIFY(bits.first() && bits.last());
    QCOMPARE(bits.count(true), 2);
    base.frame = QStringLiteral("12");
    QVERIFY(base.convertToUShorts().isEmpty());
}

// Each probe waits out its time-out; the one slave that answers is named,
// and the end of the batch is said once.
void tst_O_OComAdminBase::searcherReportsWhoAnswers()
{
    ThreeProbes searcher;
    // Kept small, so that the silent addresses time out well within the 10000 ms allowed below.
    searcher.overtime = 80;
    searcher.init();
    FakeTransport link;
    wire(searcher, link);
    // An empty array means no answer, so the probes to 01 and 03 run into their time-out.
    link.setAnswerer([](const QByteArray& request) {
        return request.startsWith(hex("0203")) ? withCrc("02030200ff") : QByteArray();
    });
    QSignalSpy found(&searcher, &O_OSearcher::searchOne);
    QSignalSpy complete(&searcher, &O_OSearcher::searchComplete);
    searcher.startSearch();
    KTRY_COMPARE_WITH_TIMEOUT(complete.size(), 1, 10000);
    QCOMPARE(link.writeCount(), 3);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0).at(0).value<QVariant>().toString(), QStringLiteral("02"));

    // Stopped halfway: no end is said.
    complete.clear();
    // No event loop turns between start and stop, so no time-out can fire; stopSearch() itself has
    // to empty the queue and stop the timer.
    searcher.startSearch();
    searcher.stopSearch();
    QVERIFY(searcher.sendersList.isEmpty());
    QVERIFY(!searcher.administratorTimer->isActive());
    QCOMPARE(complete.size(), 0);

    O_OSearcherModbus empty;
    empty.init();
    QSignalSpy emptyComplete(&empty, &O_OSearcher::searchComplete);
    empty.startSearch(); // nothing generated: nothing sent, no end
    QCOMPARE(emptyComplete.size(), 0);
}

void tst_O_OComAdminBase::searcherAddresses()
{
    O_OSearcherModbus searcher;
    // A number is stored as four capital hex digits, 10 as 000A, while a string is stored as
    // given; removal has to find both forms again.
    searcher.addAddress(uchar(10));
    searcher.addAddress(QStringLiteral("x1"));
    searcher.addAddress(QList<uchar>{1, 2});
    QCOMPARE(searcher.addressList, (QList<QString>{"000A", "x1", "0001", "0002"}));
    searcher.removeAddress(uchar(10));
    searcher.removeAddress(QStringLiteral("x1"));
    QCOMPARE(searcher.addressList, (QList<QString>{"0001", "0002"}));
    searcher.addressClear();
    QVERIFY(searcher.addressList.isEmpty());
    // The searcher takes over the Sender it is given, so a caller must not delete it.
    searcher.setSenderModel(new Sender(1, QStringLiteral("01"), 1, 1, 1));
    searcher.setSenderModel(new Sender(1, QStringLiteral("02"), 1, 1, 1)); // the first is freed
    QCOMPARE(searcher.searchModel->data, QStringLiteral("02"));
}

// Supplies an application object without a GUI, whose event loop the search time-outs need. The
// moc file is included below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_O_OComAdminBase)
#include "tst_o_ocomadminbase.moc"
