/*
 * Checks how a Modbus device object cuts frames out of a byte stream, builds requests, and matches
 * replies to the request in flight. The framing rows call ensureData directly on a device with
 * hand-set conditions. The queue tests register a device with a QtComAdmin, keep the returned
 * group in priorityGroup, queue requests and feed raw bytes through admin.receive. Results are
 * read back from signal spies and from the group's sendersList, whose size shows whether a request
 * was answered, refused or kept for another round. The group has to be assigned before anything is
 * queued, and currentIndex is set to the device's index 0 before replies are fed in.
 */
#include <QTest>
#include <QSignalSpy>

#include <memory>

#include "O_ODeviceUi.h"
#include "O_OMqtt24G.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"
#include "Senders.h"

namespace {

// A device whose framing conditions the test sets directly.
class ConditionDevice : public O_ODeviceBase
{
public:
    // Heads and sizes are parallel lists: the size at an index belongs to the head at the same
    // index, and -1 stands where the length comes from the frame's own byte count.
    QList<QByteArray> givenHeads;
    QList<int> givenSizes;
    QList<QByteArray> givenTails;
    // Maps a byte sequence to how often it must occur before the frame is complete.
    QMap<QByteArray, int> givenCounts;
    int givenMinSize = 1;
    bool givenSizeFromCount = false;

    // Overwrites all six conditions from the given values, so a test must fill those before it
    // calls ensureData.
    void createCondition() override
    {
        heads = givenHeads;
        sizes = givenSizes;
        tails = givenTails;
        counts = givenCounts;
        minSize = givenMinSize;
        sizeFromCount = givenSizeFromCount;
    }
};

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Lives as long as the request that carries it.
struct LifeMark
{
    // Copies of the mark share one count, so a weak_ptr to it expires only when the last copy, the
    // one inside the request's variant, is destroyed.
    std::shared_ptr<int> life;
};

// A device whose reply handling clears its group, as a refused firmware does.
class ClearingDevice : public O_ODeviceUi
{
public:
    // Weak on purpose: a shared_ptr here would itself keep the mark alive and hide an early free.
    std::weak_ptr<int> requestLife;
    bool aliveAfterClear = false;

    void dealWithDatas() override
    {
        // The clear comes first and the look at the mark second, while the reply is still being
        // handled; the other way round the flag would say nothing about the clear.
        priorityGroup->clear();
        aliveAfterClear = !requestLife.expired();
    }
};

} // namespace

// Lets a LifeMark travel in a QVariant. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(LifeMark)

class tst_O_ODeviceBase : public QObject
{
    Q_OBJECT

private slots:
    void framing_data();
    void framing();
    void modbusFrames_data();
    void modbusFrames();
    void overlongWriteIsRefused();
    void cloudModesMakeTheirChannel();
    void receiversHearOnlyAnIdleLink();
    void modbusReplyFramedForItsRequest_data();
    void modbusReplyFramedForItsRequest();
    void bindingsReachOnlyTheirObject();
    void bindKindsAndNames();
    void replyHandlerMayClearItsGroup();
};

void tst_O_ODeviceBase::framing_data()
{
    QTest::addColumn<QList<QByteArray>>("heads");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<QByteArray>>("tails");
    QTest::addColumn<QByteArray>("countKey");
    QTest::addColumn<int>("minSize");
    QTest::addColumn<bool>("sizeFromCount");
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("left");

    const QList<QByteArray> h0103{hex("0103")};
    // The frame is three leading bytes plus the byte count: 01 03 04 gives 3 + 4 = 7 bytes, and
    // AABB stays in the buffer for whoever checks the CRC.
    QTest::newRow("size from the byte count, CRC stays")
        << h0103 << QList<int>{-1} << QList<QByteArray>{} << QByteArray() << 2 << true
        << hex("010304000a000bAABB") << hex("010304000a000b") << hex("AABB");
    // FF matches no head and is discarded; then 01 03 02 gives 3 + 2 = 5 bytes. The noise is gone
    // from the buffer afterwards, not put back.
    QTest::newRow("leading noise dropped byte by byte")
        << h0103 << QList<int>{-1} << QList<QByteArray>{} << QByteArray() << 2 << true
        << hex("FF010302000a") << hex("010302000a") << QByteArray();
    // An incomplete frame must leave the buffer untouched, or the sixth byte of the next row's
    // case would have nothing to complete.
    QTest::newRow("five of six bytes: nothing yet")
        << QList<QByteArray>{hex("0106")} << QList<int>{6} << QList<QByteArray>{} << QByteArray() << 6 << false
        << hex("0106000100") << QByteArray() << hex("0106000100");
    QTest::newRow("sixth byte completes it")
        << QList<QByteArray>{hex("0106")} << QList<int>{6} << QList<QByteArray>{} << QByteArray() << 6 << false
        << hex("010600010007") << hex("010600010007") << QByteArray();
    QTest::newRow("equal length: the earlier condition wins")
        << QList<QByteArray>{hex("AA"), hex("AABB")} << QList<int>{3, 3} << QList<QByteArray>{} << QByteArray() << 1
        << false << hex("AABBCC") << hex("AABBCC") << QByteArray();
    // AA00 would satisfy the first head and its size 2, yet the unequal list lengths disable
    // framing altogether and no byte is consumed.
    QTest::newRow("sizes shorter than heads: nothing")
        << QList<QByteArray>{hex("AA"), hex("BB")} << QList<int>{2} << QList<QByteArray>{} << QByteArray() << 1
        << false << hex("AA00") << QByteArray() << hex("AA00");
    // The empty head must take its size 1 along. Were only the head removed, AA would pair with 1
    // and the frame would be AA instead of AA01.
    QTest::newRow("empty head removed with its size")
        << QList<QByteArray>{QByteArray(), hex("AA")} << QList<int>{1, 2} << QList<QByteArray>{} << QByteArray()
        << 1 << false << hex("AA01") << hex("AA01") << QByteArray();
    // Size 1 is only the starting length. The frame grows past the first line end at 4 bytes and
    // stops at 7, where the second one completes the count of 2.
    QTest::newRow("count: grows until two line ends")
        << QList<QByteArray>{QByteArray("O")} << QList<int>{1} << QList<QByteArray>{} << QByteArray("\r\n") << 1
        << false << QByteArray("OK\r\nX\r\nrest") << QByteArray("OK\r\nX\r\n") << QByteArray("rest");
    // Growth starts at one byte and stops at the first length whose end is the tail: 4 bytes for
    // <ab>, leaving c.
    QTest::newRow("tail: grows until it ends so")
        << QList<QByteArray>{QByteArray("<")} << QList<int>{1} << QList<QByteArray>{QByteArray(">")}
        << QByteArray() << 1 << false << QByteArray("<ab>c") << QByteArray("<ab>") << QByteArray("c");
}

void tst_O_ODeviceBase::framing()
{
    QFETCH(QList<QByteArray>, heads);
    QFETCH(QList<int>, sizes);
    QFETCH(QList<QByteArray>, tails);
    QFETCH(QByteArray, countKey);
    QFETCH(int, minSize);
    QFETCH(bool, sizeFromCount);
    QFETCH(QByteArray, buffer);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, left);
    ConditionDevice device;
    device.givenHeads = heads;
    device.givenSizes = sizes;
    device.givenTails = tails;
    // An empty key column means the row has no count condition. Rows that do name a key need it
    // twice.
    if (!countKey.isEmpty())
        device.givenCounts.insert(countKey, 2);
    device.givenMinSize = minSize;
    device.givenSizeFromCount = sizeFromCount;
    device.buffer = buffer;
    device.ensureData();
    // Compared as hex so that a failure prints readable bytes.
    QCOMPARE(device.frame.toHex(), frame.toHex());
    QCOMPARE(device.buffer.toHex(), left.toHex());
}

void tst_O_ODeviceBase::modbusFrames_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");
    O_ODeviceModbusBase d;
    const QByteArray read = d.createModbus03(0x0010, 2);
    QTest::newRow("03") << read << hex("010300100002");
    // The CRC is 0xCEC5 and goes on the wire as c5 ce, after the six request bytes.
    QTest::newRow("03 RTU: CRC low byte first") << O_ODeviceModbusBase::checkSumModbus(read, O_ODeviceBase::ModbusRTU)
                                                << hex("010300100002c5ce");
    QTest::newRow("03 Modbus: CRC") << O_ODeviceModbusBase::checkSumModbus(read, O_ODeviceBase::Modbus)
                                    << hex("010300100002c5ce");
    // TCP carries no CRC. The six bytes in front end in the length 0006, which counts everything
    // after it: address, function, register and quantity.
    QTest::newRow("03 TCP header") << O_ODeviceModbusBase::checkSumModbus(read, O_ODeviceBase::ModbusTCP)
                                   << hex("000000000006010300100002");
    // Function 05 has just two legal values, ff00 for on and 0000 for off; they are not a plain 1
    // and 0.
    QTest::newRow("05 on") << d.createModbus05(5, true) << hex("01050005ff00");
    QTest::newRow("05 off") << d.createModbus05(5, false) << hex("010500050000");
    // Four data bytes make register count 0002 and byte count 04.
    QTest::newRow("10 four bytes") << d.createModbus10(0x0100, hex("11223344")) << hex("0110010000020411223344");
    QTest::newRow("10 three bytes") << d.createModbus10(0x0100, hex("112233")) << hex("01100100000103112233");
    // 246 bytes are 123 registers (7b) with byte count f6. mid(6, 7) skips the TCP header's six
    // bytes and takes address, function, start register, register count and byte count.
    QTest::newRow("10 at the limit: 123 registers")
        << d.sendersModbus10(O_ODeviceBase::ModbusTCP, 0, QByteArray(246, '\x01'))->data.mid(6, 7)
        << hex("0110000000 7bf6");
}

void tst_O_ODeviceBase::modbusFrames()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    QCOMPARE(built.toHex(), expected.toHex());
}

// A byte count has one byte: a longer write is refused and said, not sent
// with a count that wrapped.
void tst_O_ODeviceBase::overlongWriteIsRefused()
{
    QtComAdmin admin;
    O_ODeviceModbus device;
    device.priorityGroup = admin.addDevices(0, &device);
    QSignalSpy messages(&device, &O_ODeviceBase::message);
    // 248 bytes are 124 registers, one above the limit that the last row of modbusFrames_data
    // still builds. The message must name the refused length.
    QVERIFY(!device.senders1Modbus10(O_ODeviceBase::ModbusRTU, -1, 0, QByteArray(248, '\0'), new QVariant(1)));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.at(0).at(0).toString().contains(QLatin1String("248")));
    // The second path builds the request first and queues it afterwards. It too must leave the
    // queue empty and say so once more; 300 squeezed into one byte would have read 44.
    device.writeSender(device.sendersModbus10(O_ODeviceBase::ModbusRTU, 0, QByteArray(300, '\0')), false);
    QVERIFY(device.priorityGroup->sendersList.isEmpty());
    QCOMPARE(messages.size(), 2);
}

void tst_O_ODeviceBase::modbusReplyFramedForItsRequest_data()
{
    QTest::addColumn<int>("name");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("answered");
    const auto rtu = int(O_ODeviceBase::ModbusRTU);
    const auto tcp = int(O_ODeviceBase::ModbusTCP);
    // The byte count 02 bounds the values, so b533 is checked as CRC and never reaches the signal
    // as a third and fourth byte.
    QTest::newRow("03 RTU, CRC not in the values") << rtu << hex("0103021234b533") << hex("1234") << QString() << true;
    QTest::newRow("03 RTU, noise in front") << rtu << hex("ff000103021234b533") << hex("1234") << QString() << true;
    // The header's length 5 covers address, function, byte count and two data bytes.
    QTest::newRow("03 TCP header dropped") << tcp << hex("00000000000501030212 34") << hex("1234") << QString()
                                          << true;
    // Only the last CRC byte is missing: nothing is reported and the request keeps waiting, since
    // the rest may still come.
    QTest::newRow("03 RTU, CRC still on its way") << rtu << hex("0103021234b5") << QByteArray() << QString()
                                                  << false;
    QTest::newRow("03 RTU, wrong CRC: said, waits for its time-out")
        << rtu << hex("01030212340000") << QByteArray() << "Modbus reply with a wrong CRC dropped" << false;
    // An exception reply has the function's high bit set, 03 becoming 83, followed by the code. It
    // counts as an answer, so the request leaves the queue though no values are delivered.
    QTest::newRow("exception reply RTU: said, answered")
        << rtu << O_ODeviceModbusBase::checkSumModbus(hex("018302"), rtu) << QByteArray()
        << "Modbus exception 2 from address 1 on function 03" << true;
    QTest::newRow("exception reply TCP: said, answered")
        << tcp << hex("000000000003018304") << QByteArray() << "Modbus exception 4 from address 1 on function 03"
        << true;
    // Address 02 does not match the request's 01, so the bytes raise no message either, unlike a
    // wrong CRC from the right address.
    QTest::newRow("other slave: never framed") << rtu << hex("020302123400") << QByteArray() << QString() << false;
    // A late reply to an earlier read of two registers: only its byte count
    // tells it from the reply to this read of one.
    QTest::newRow("03 RTU, late reply of another byte count passed over")
        << rtu << O_ODeviceModbusBase::checkSumModbus(hex("01030411112222"), rtu) + hex("0103021234b533")
        << hex("1234") << QString() << true;
    QTest::newRow("03 TCP, late reply of another byte count passed over")
        << tcp << hex("000000000007 01030411112222") + hex("000000000005 0103021234") << hex("1234") << QString()
        << true;
}

void tst_O_ODeviceBase::modbusReplyFramedForItsRequest()
{
    QFETCH(int, name);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, values);
    QFETCH(QString, said);
    QFETCH(bool, answered);
    QtComAdmin admin;
    admin.currentIndex = 0;
    O_ODeviceUi device;
    device.priorityGroup = admin.addDevices(0, &device);
    QSignalSpy shorts(&device, &O_ODeviceUi::received03Short);
    QSignalSpy messages(&device, &O_ODeviceBase::message);
    QObject control;
    // A pure-receive read stands for a request whose data the hook hands on.
    Senders* read = device.sendersModbus03(name, 0, 1);
    // The binding names the object and the data kind; the reply handling passes that object back
    // as the signal's first argument and converts the values to shorts.
    read->variant = new QVariant(QVariant::fromValue(UiBinding{&control, 0, 1, O_ODeviceBase::Short}));
    device.writeSender(read, false);
    admin.receive(reply);
    // An empty values column means no data signal may come, which covers exceptions, bad CRCs and
    // incomplete replies alike.
    QCOMPARE(shorts.size(), values.isEmpty() ? 0 : 1);
    if (!values.isEmpty()) {
        QCOMPARE(shorts.at(0).at(0).value<QObject*>(), &control);
        QCOMPARE(shorts.at(0).at(3).value<QList<short>>(), QList<short>{0x1234});
    }
    QCOMPARE(messages.size(), said.isEmpty() ? 0 : 1);
    if (!said.isEmpty())
        QCOMPARE(messages.at(0).at(0).toString(), said);
    // An unanswered request stays in flight until its time-out.
    QCOMPARE(device.priorityGroup->sendersList.size(), answered ? 0 : 1);
}

void tst_O_ODeviceBase::bindingsReachOnlyTheirObject()
{
    QtComAdmin admin;
    admin.currentIndex = 0;
    O_ODeviceUi device;
    device.priorityGroup = admin.addDevices(0, &device);
    QList<QByteArray> written;
    connect(&admin, &QtComAdmin::write, this, [&](const QByteArray& d) { written.append(d); });
    QSignalSpy bits(&device, &O_ODeviceUi::received03Bit);
    QSignalSpy writes(&device, &O_ODeviceUi::received05);
    QObject lamp;
    QObject pump;
    device.bind03Bit(&lamp, 10, 1);
    device.bind03Bit(&pump, 20, 1);
    // Requests are compared by what they ask, not by whose object they carry, so two remain
    // queued.
    device.bind03Bit(&pump, 10, 1); // equal to lamp's queued read: refused
    QCOMPARE(device.priorityGroup->sendersList.size(), 2);
    // Replies carry no register address. The first one belongs to lamp only because lamp's read is
    // the one in flight; the second then belongs to pump.
    admin.receive(O_ODeviceModbusBase::checkSumModbus(hex("0103020001"), O_ODeviceBase::ModbusRTU));
    admin.receive(O_ODeviceModbusBase::checkSumModbus(hex("0103020000"), O_ODeviceBase::ModbusRTU));
    QCOMPARE(bits.size(), 2);
    QCOMPARE(bits.at(0).at(0).value<QObject*>(), &lamp);
    QCOMPARE(bits.at(0).at(1).value<ushort>(), ushort(10));
    QCOMPARE(bits.at(0).at(3).value<QList<bool>>().value(0), true);
    QCOMPARE(bits.at(1).at(0).value<QObject*>(), &pump);
    QCOMPARE(bits.at(1).at(3).value<QList<bool>>().value(0), false);
    // Policy 4: both reads circulate.
    QCOMPARE(device.priorityGroup->sendersList.size(), 2);
    // The three writes are lamp's read at once, pump's after the first reply, and lamp's again
    // after the second, which is why the third equals the first.
    QCOMPARE(written.size(), 3);
    QCOMPARE(written.at(2), written.at(0));

    // Drops the circulating reads so that the switch command is the only request and the next
    // reply is its own.
    device.priorityGroup->clear();
    device.set05(&lamp, 3, true);
    // A successful function 05 reply repeats the request, value included.
    admin.receive(O_ODeviceModbusBase::checkSumModbus(hex("01050003ff00"), O_ODeviceBase::ModbusRTU));
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).at(0).value<QObject*>(), &lamp);
    QCOMPARE(writes.at(0).at(2).value<ushort>(), ushort(1));
    // bind with a type text does nothing.
    device.bind(&lamp, QStringLiteral("Short"), 1, 1);
    // Also shows that the answered set05 left the queue; unlike the bound reads it does not
    // circulate.
    QVERIFY(device.priorityGroup->sendersList.isEmpty());
}

void tst_O_ODeviceBase::bindKindsAndNames()
{
    QtComAdmin admin;
    O_ODeviceModbus device;
    device.priorityGroup = admin.addDevices(0, &device);
    device.bind(O_ODeviceBase::Bit, 100, 8, nullptr);
    // value(0) gives a null pointer for an empty queue instead of asserting, hence the check
    // before it is used.
    Senders* bit = device.priorityGroup->sendersList.value(0);
    QVERIFY(bit);
    QCOMPARE(bit->name, int(O_ODeviceBase::ModbusRTU));
    QCOMPARE(bit->name1, int(O_ODeviceBase::Bit));
    QCOMPARE(bit->finished, int(Senders::MoveToLastAndWrite));
    // Eight bits fit in one 16-bit register, so the quantity is 0001; register 100 is 0064.
    // left(6) cuts the CRC off.
    QCOMPARE(bit->data.left(6).toHex(), hex("010300640001").toHex()); // one register, not eight
    // The mode is read when a request is built: the Bit read already queued stays RTU, the next
    // one becomes TCP.
    device.communicationMode = O_ODeviceBase::TCP;
    device.bind(O_ODeviceBase::Short, 7, 2, nullptr);
    QCOMPARE(device.priorityGroup->sendersList.value(1)->name, int(O_ODeviceBase::ModbusTCP));
    QVariant unused;
    // The variant lives on the stack, so this call holds only as long as bind neither keeps nor
    // deletes it for a kind it refuses.
    device.bind(O_ODeviceBase::Last, 1, 1, &unused); // not taken, nothing queued
    QCOMPARE(device.priorityGroup->sendersList.size(), 2);
    // WiFi frames as RTU; being a network mode does not by itself select the TCP header.
    device.communicationMode = O_ODeviceBase::WiFi;
    QCOMPARE(device.autoNameType(), int(O_ODeviceBase::ModbusRTU));
}

// A cloud mode gives the device a channel of its own, bound to the channel's
// group 0; what the device sends is published to the module's topic once
// the module accepted the channel.
void tst_O_ODeviceBase::cloudModesMakeTheirChannel()
{
    O_ODeviceModbus device;
    device.newMqtt4G(O_ODeviceBase::Mqtt4GModbus, QStringLiteral("861234567890123"), QStringLiteral("secret"),
                     QStringLiteral("Pump"));
    QVERIFY(device.mqtt4G);
    // The device is the channel's QObject parent, so the channel is destroyed with it.
    QCOMPARE(device.mqtt4G->parent(), &device);
    QCOMPARE(device.communicationMode, O_ODeviceBase::Mqtt4GModbus);
    QCOMPARE(device.mqtt4G->sendTopic, QStringLiteral("$861234567890123/Send"));
    QCOMPARE(device.mqtt4G->receiveTopic, QStringLiteral("$861234567890123/Receive"));
    QCOMPARE(device.mqtt4G->mergeInformation(), QStringLiteral("Pump(861234567890123)"));
    QCOMPARE(device.qtComAdmin.data(), device.mqtt4G->qtComAdmin);
    QSignalSpy published(device.mqtt4G, &O_OMqtt24G::write);
    // Sent before the module has accepted the channel: the request is held back, not lost, and
    // goes out on mkr-true.
    device.getWordRTU(1, 0, 1);
    QCOMPARE(published.size(), 0);
    device.mqtt4G->dealWithData("mkr-true");
    QCOMPARE(published.size(), 1);
    // The topics are named from the module's side, so the device publishes to Receive.
    QCOMPARE(published.at(0).at(0).toString(), QStringLiteral("$861234567890123/Receive"));
    QCOMPARE(published.at(0).at(1).toByteArray().left(6).toHex(), QByteArray("010300000001"));
    // Another cloud mode keeps the channel; a plain mode makes none.
    O_OMqtt24G* channel = device.mqtt4G;
    device.setCommunicationMode(O_ODeviceBase::Mqtt4GPLC);
    QCOMPARE(device.mqtt4G, channel);
    O_ODeviceModbus plain;
    // The mode is still taken over for a plain link; only the channel is left out.
    plain.newMqtt4G(O_ODeviceBase::TCP, QStringLiteral("1"), QString(), QString());
    QVERIFY(!plain.mqtt4G);
    QCOMPARE(plain.communicationMode, O_ODeviceBase::TCP);
}

// A pure-receive read gets what arrives while nothing is queued, and nothing
// while a request is in flight; it never moves the queue.
void tst_O_ODeviceBase::receiversHearOnlyAnIdleLink()
{
    // Has no priorityGroup, so the call is turned down with a text that says no communication
    // method is available. The text further down reports successful creation.
    O_ODeviceUi unbound;
    QObject gauge;
    QCOMPARE(unbound.createModbusPureReceive(&gauge, 0, 1), QStringLiteral("无可用通信方式!"));

    QtComAdmin admin;
    admin.setCurrentIndex(0);
    O_ODeviceUi device;
    device.priorityGroup = admin.addDevices(0, &device);
    QCOMPARE(device.createModbusPureReceive(&gauge, 0, 1), QStringLiteral("创建成功!"));
    QCOMPARE(device.priorityGroup->receivers.size(), 1);
    // Receivers are kept in a list of their own, so registering one sends nothing and leaves the
    // link idle.
    QVERIFY(device.priorityGroup->sendersList.isEmpty());
    QSignalSpy shorts(&device, &O_ODeviceUi::received03Short);
    // fffe read as a signed 16-bit value is -2, which shows the sign survives the conversion.
    const QByteArray pushed = O_ODeviceModbusBase::checkSumModbus(hex("010302fffe"), O_ODeviceBase::ModbusRTU);
    admin.receive(pushed);
    QCOMPARE(shorts.size(), 1);
    QCOMPARE(shorts.at(0).at(0).value<QObject*>(), &gauge);
    QCOMPARE(shorts.at(0).at(3).value<QList<short>>(), QList<short>{-2});

    device.getWordRTU(1, 5, 1); // in flight: its reply is its own
    // The same bytes are now a valid reply to the read of one register, so they finish that read
    // and the receiver's count stays at 1.
    admin.receive(pushed);
    QCOMPARE(shorts.size(), 1);
    QVERIFY(device.priorityGroup->sendersList.isEmpty());
    QCOMPARE(device.priorityGroup->receivers.size(), 1);
}

// The handler clears the group while its request is still read after it
// (the next write looks at the request): freed only once the reply is done.
void tst_O_ODeviceBase::replyHandlerMayClearItsGroup()
{
    QtComAdmin admin;
    admin.setCurrentIndex(0);
    ClearingDevice device;
    device.priorityGroup = admin.addDevices(0, &device);
    Senders* read = device.sendersModbus03(O_ODeviceBase::ModbusRTU, 0, 1);
    auto life = std::make_shared<int>(0);
    device.requestLife = life;
    read->variant = new QVariant(QVariant::fromValue(LifeMark{life}));
    // Leaves the request's variant as the sole owner. With this reference kept, the mark would
    // look alive whatever happened to the request.
    life.reset();
    device.writeSender(read, false);
    QCOMPARE(device.priorityGroup->sendersList.size(), 1);
    admin.receive(hex("0103021234b533"));
    QVERIFY2(device.aliveAfterClear, "the request was freed while its reply was being handled");
    // Once receive has returned, the request must be gone: the freeing is put off, not left out.
    QVERIFY(device.requestLife.expired());
    QVERIFY(device.priorityGroup->sendersList.isEmpty());
}

// Runs on a QCoreApplication, as nothing here needs a window system.
QTEST_GUILESS_MAIN(tst_O_ODeviceBase)
#include "tst_o_odevicebase.moc"
