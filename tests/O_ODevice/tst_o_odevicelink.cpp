// The device base on a real link scheduler over a fake transport: replies in
// pieces, with noise in front and garbage behind, late replies after a
// time-out, finish policies, polling, QML requests and binding.

#include "FakeTransport.h"
#include "KTry.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_ODeviceCreator.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "TimerTicks.h"
#include "WaitLimit.h"

#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QJsonDocument>

namespace {

// Drives a device through a link scheduler and checks what is sent, what is framed and where a
// request record ends up. A record goes from the device into the link's queue and out through the
// fake transport; bytes passed to deliver() come back through the link into the device, which
// frames them by the awaited request and calls dealWithDatas(). That method only stores the
// result, so most checks follow directly on a delivery, while the time-out and polling tests wait
// on the event loop. Failure texts are caught with a spy on the shared O_ODeviceCreator instance.
constexpr int shortTimeout = 40;

// A Modbus-like device: a reply starts with the first two bytes of its request
// and its third byte counts the data bytes that follow.
class ProtocolDevice : public O_ODevice
{
public:
    // The record pointer beside the bytes shows which request a frame answered. Use it for
    // comparing only: a record sent with Recycle may have gone back to the creator by the time the
    // test looks.
    struct Frame {
        O_OSender* sender;
        QByteArray bytes;
    };
    QList<Frame> frames;
    QList<QJsonDocument> documents;
    bool json = false;

    // Takes a record from the shared creator and fills it in, but does not queue it; the caller
    // still passes it to writeSender(), addPureSender() or addLoopSenders(). Tests that compare or
    // reuse a record after it has left the link ask for OnlyRemove instead of the default Recycle.
    O_OSender* request(const QByteArray& hex, O_OSender::Finished finished = O_OSender::Recycle,
                       int timeout = shortTimeout)
    {
        O_OSender* sender = O_OSenderCreator::instance()->createSender();
        sender->device = this;
        sender->name = O_ODevice::Modbus;
        sender->data = QByteArray::fromHex(hex);
        sender->finished = finished;
        sender->timeout = timeout;
        return sender;
    }

    // Builds the framing rule from currentSender, which must already point at the awaited request.
    // For request 010300000002 the head is 01 03; in the reply 01 03 04 00 01 00 02 the third byte
    // gives 3 + 4 = 7 bytes, and the frame ends there. The two bytes that may follow, where Modbus
    // RTU has its CRC, are neither part of the frame nor needed to complete it.
    void createCondition() override
    {
        headBytes = {currentSender->data.left(2)};
        expectSizes = {-1};
        minSize = 2;
        isModbus = true;
    }
    // Here json is only turned into isJson, never back: a test sets it before the first bytes
    // arrive and leaves it set.
    bool pretreatment() override
    {
        if (json)
            isJson = true;
        return false;
    }
    // currentSender still is the answered request when this runs, which is what ties a frame to
    // its record.
    void dealWithDatas() override
    {
        if (isJson)
            documents.append(jsonDocument);
        else
            frames.append({currentSender, eligibleData});
    }
};

// Members are destroyed in reverse order, so the device goes first and the link last. Reordering
// them would change who is still alive during the teardown.
struct Rig {
    O_OComAdminPlus link;
    FakeTransport transport;
    ProtocolDevice device;
    Rig()
    {
        transport.attach(&link);
        device.setComAdminPlus(&link);
    }
    // Empties the link and unbinds the device while all three members still exist, so that a
    // request left open by a failed check is not carried into their destruction.
    ~Rig()
    {
        link.clear();
        device.setComAdminPlus(nullptr);
    }
};

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

// Qt Test runs the private slots by name; a slot ending in _data fills the table of rows for the
// slot it is named after and is not a test itself.
class tst_O_ODeviceLink : public QObject
{
    Q_OBJECT

private slots:
    void replyFramedAndLinkAdvanced_data();
    void replyFramedAndLinkAdvanced();
    void lateReplyAfterTimeOut();
    void keptRecordIsNotAdvanced();
    void pollingGroupThroughTheDevice();
    void jsonListenerTakesEveryDocument();
    void pageReplyPastTheBoundIsSaidOnce_data();
    void pageReplyPastTheBoundIsSaidOnce();
    void jsonAnswerPastTheBoundIsSaidOnce_data();
    void jsonAnswerPastTheBoundIsSaidOnce();
    void qmlWriteQueuesOneRecord_data();
    void qmlWriteQueuesOneRecord();
    void qmlReplyWaitsForWriteNext();
    void writeWithoutLinkReportsMessage();
    void writeOfNothingReportsMessage_data();
    void writeOfNothingReportsMessage();
    void bindingAnnouncesConnection();
    void rebindingLeavesTheOldLink();
    void destroyedDeviceReturnsItsRecords();
    void destroyedLinkUnbindsTheDevice();
};

// Request A (01 03 ...) is answered with the row's chunks; the frame must be
// found once, and request B sent right after it, with its own clean buffer.
void tst_O_ODeviceLink::replyFramedAndLinkAdvanced_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<int>("framedAtChunk");

    QTest::newRow("whole reply") << QStringList{"01030400010002abcd"} << 0;
    // The bytes held grow as 1, 3, 5 and 9. The frame needs 7, so only the last chunk completes
    // it.
    QTest::newRow("reply in pieces") << QStringList{"01", "0304", "0001", "0002abcd"} << 3;
    // After the first chunk seven bytes are held, as many as a frame has, but two are noise.
    // Counting from the start of the buffer instead of from the head would take a wrong frame
    // here.
    QTest::newRow("noise in front") << QStringList{"ff7e0103040001", "0002abcd"} << 1;
    // The tail holds another 01 03, the head of A's reply. It must neither give a second frame nor
    // stay in the buffer for B.
    QTest::newRow("garbage behind in the same chunk") << QStringList{"01030400010002abcd0103eeee"} << 0;
    QTest::newRow("noise, pieces and garbage")
        << QStringList{"00", "ff0103", "04000100", "02abcdffff"} << 3;
}

void tst_O_ODeviceLink::replyFramedAndLinkAdvanced()
{
    QFETCH(QStringList, chunks);
    QFETCH(int, framedAtChunk);

    Rig rig;
    O_OSender* a = rig.device.request("010300000002");
    O_OSender* b = rig.device.request("010600010007");
    rig.device.writeSender(QList<O_OSender*>{a, b});
    // Both records are queued, yet only A has gone out: B has to wait until A is answered.
    QCOMPARE(rig.transport.writtenBytes(), QList<QByteArray>{hex("010300000002")});

    for (int i = 0; i < chunks.size(); ++i) {
        rig.transport.deliver(QByteArray::fromHex(chunks.at(i).toLatin1()));
        // Checked after each chunk, so a frame taken too early or twice fails at the chunk that
        // caused it. The second write must appear in the same delivery that completes the frame.
        QCOMPARE(rig.device.frames.size(), i >= framedAtChunk ? 1 : 0);
        QCOMPARE(rig.transport.writeCount(), i >= framedAtChunk ? 2 : 1);
    }
    QCOMPARE(rig.device.frames.at(0).bytes, hex("01030400010002"));
    QCOMPARE(rig.transport.writtenBytes().last(), hex("010600010007"));
    QVERIFY2(rig.device.receiveData.isEmpty(), "the link empties the buffer before sending B");

    // B's reply follows the counted layout of this test device, not the echo a real register write
    // gives: 02 announces 00 07, so the frame is 3 + 2 = 5 bytes and ff ff is left out.
    rig.transport.deliver(hex("0106020007ffff"));
    QCOMPARE(rig.device.frames.size(), 2);
    QCOMPARE(rig.device.frames.at(1).bytes, hex("0106020007"));
    QVERIFY(rig.link.queue().isEmpty());
}

void tst_O_ODeviceLink::lateReplyAfterTimeOut()
{
    Rig rig;
    QSignalSpy overtime(&rig.link, &O_OComAdminPlus::overtimeOccurred);
    // A is only removed at its time-out, not recycled, so its pointer can still be compared with
    // the one in the signal; the test returns it at the end. B gets 5000 ms so that it cannot time
    // out while the replies are played in.
    O_OSender* a = rig.device.request("010300000001", O_OSender::OnlyRemove);
    O_OSender* b = rig.device.request("010400000001", O_OSender::Recycle, 5000);
    rig.device.writeSender(a);
    rig.device.writeSender(b);

    KTRY_COMPARE_WITH_TIMEOUT(rig.transport.writeCount(), 2, TestSupport::hangLimitMs);
    QCOMPARE(overtime.count(), 1);
    QCOMPARE(overtime.at(0).at(0).value<O_OSender*>(), a);
    // B may go out only after A's 40 ms have passed; the 5 ms allow for timer and clock rounding.
    QVERIFY(rig.transport.writes().at(1).atMs - rig.transport.writes().at(0).atMs >= shortTimeout - 5);

    // A's reply comes now, while B is awaited: it is noise to B's condition.
    rig.transport.deliver(hex("0103020001ffff"));
    QVERIFY(rig.device.frames.isEmpty());
    // B's reply is cut inside its data: 01 04 02 announces two bytes and only 00 has come. The
    // frame is complete with the 07 of the next chunk, although A's late reply came in before it.
    rig.transport.deliver(hex("01040200"));
    rig.transport.deliver(hex("07ffff"));
    QCOMPARE(rig.device.frames.size(), 1);
    QCOMPARE(rig.device.frames.at(0).sender, b);
    QCOMPARE(rig.device.frames.at(0).bytes, hex("0104020007"));

    // Late bytes on an idle link without listeners reach no one.
    rig.transport.deliver(hex("0104020007ffff"));
    QCOMPARE(rig.device.frames.size(), 1);
    O_OSenderCreator::instance()->recycle(a);
}

void tst_O_ODeviceLink::keptRecordIsNotAdvanced()
{
    Rig rig;
    // With Keep the answered record stays at the front of the queue, so the request behind it is
    // not sent. The 1000 ms rule out that the clock moves the queue instead.
    O_OSender* kept = rig.device.request("010300000001", O_OSender::Keep, 1000);
    O_OSender* next = rig.device.request("010400000001");
    rig.device.writeSender(kept);
    rig.device.writeSender(next);

    rig.transport.deliver(hex("0103020001ffff"));
    QCOMPARE(rig.device.frames.size(), 1);
    QCOMPARE(rig.transport.writeCount(), 1);
    QCOMPARE(rig.link.queue().first(), kept);
}

void tst_O_ODeviceLink::pollingGroupThroughTheDevice()
{
    Rig rig;
    O_OSender* poll = rig.device.request("010300000001", O_OSender::OnlyRemove);
    // The answer carries a noise byte in front and two bytes behind, so each poll also goes
    // through the search for the head and the cut at five bytes.
    rig.transport.setAnswerer([](const QByteArray&) { return hex("ee0103020001ffff"); }, 0);
    rig.link.addLoopSenders(20, poll);
    // The group is made by a queued call; its timer's ticks are counted
    // from its start.
    QCoreApplication::sendPostedEvents(&rig.link, QEvent::MetaCall);
    // value() gives a null pointer for an interval without a group, hence the check before the
    // timer is used.
    const O_OComAdminPlus::LoopData* group = rig.link.groups().value(20);
    QVERIFY(group && group->timer->isActive());
    QCOMPARE(group->timer->interval(), 20);
    auto ticks = std::make_shared<std::atomic<int>>(0);
    // Must be attached before the event loop runs again. A tick missed by the counter would make
    // the polls outnumber the ticks and fail the comparison below.
    new TestSupport::TimerTicks(group->timer, ticks);

    KTRY_VERIFY_WITH_TIMEOUT(rig.device.frames.size() >= 3, TestSupport::hangLimitMs);
    for (const ProtocolDevice::Frame& frame : qAsConst(rig.device.frames)) {
        QCOMPARE(frame.sender, poll);
        QCOMPARE(frame.bytes, hex("0103020001"));
    }
    // One poll per tick of the group's timer, counted on the timer itself:
    // a rate read from the real clock moves with a busy machine. Never more
    // polls than ticks, and never a tick without its poll: the answer comes
    // before the next tick, so at most the latest tick's poll is still due.
    const QList<FakeTransport::Write> writes = rig.transport.writes();
    // The interval is 20 ms; 5 ms are allowed for rounding. A poll sent at once when the group is
    // made would fail here.
    QVERIFY2(writes.first().atMs >= 15, "the first poll waits one interval");
    QVERIFY2(writes.size() <= ticks->load(),
        qPrintable(QStringLiteral("one poll per tick: %1 polls in %2 ticks").arg(writes.size()).arg(ticks->load())));
    QVERIFY2(ticks->load() - writes.size() <= 1,
        qPrintable(QStringLiteral("turns skipped: %1 polls in %2 ticks").arg(writes.size()).arg(ticks->load())));
    // The record leaves the polling group before it is recycled; otherwise the group would still
    // hold a record that the creator may hand out again.
    rig.link.deleteLoopSener(poll);
    O_OSenderCreator::instance()->recycle(poll);
}

void tst_O_ODeviceLink::jsonListenerTakesEveryDocument()
{
    Rig rig;
    rig.device.json = true;
    O_OSender* listener = rig.device.request("7b7d", O_OSender::Keep);
    // A listener is not a queued request: with Keep it stays registered after a document, so one
    // record serves all three deliveries.
    rig.link.addPureSender(listener);

    for (int n = 1; n <= 3; ++n)
        rig.transport.deliver(QStringLiteral("{\"n\":%1}").arg(n).toUtf8());

    QCOMPARE(rig.device.documents.size(), 3);
    QCOMPARE(rig.device.documents.at(2).object().value("n").toInt(), 3);
    QVERIFY(rig.device.receiveData.isEmpty());
}

void tst_O_ODeviceLink::pageReplyPastTheBoundIsSaidOnce_data()
{
    QTest::addColumn<int>("linkBound");
    QTest::addColumn<int>("ownBound"); // 0: the page names none
    QTest::addColumn<int>("readSize"); // 0: one read
    QTest::addColumn<int>("said");

    QTest::newRow("the link's bound, one read") << 4096 << 0 << 0 << 4096;
    QTest::newRow("the link's bound, 4 KiB reads") << 4096 << 0 << 4096 << 4096;
    QTest::newRow("the link's bound, a byte at a time") << 4096 << 0 << 1 << 4096;
    // The reply is 3 * 260 + 4 = 784 bytes, read in 112 pieces of 7. After 37 pieces 259 bytes
    // have come, so the bound is passed in the middle of a read, not at its edge.
    QTest::newRow("a link of short replies") << 260 << 0 << 7 << 260;
    // The page's own bound replaces the link's in both directions: 20000 lets more through than
    // the link's 4096, and 100 in the next row stops sooner.
    QTest::newRow("the page's own bound, larger") << 4096 << 20000 << 1000 << 20000;
    QTest::newRow("the page's own bound, smaller") << 4096 << 100 << 1 << 100;
}

// A page waits for "OK ... CR LF"; the reply runs on past every bound. It is
// not taken, it is said once with the link's name and the bound, and no more
// than the bound is held, however it is read; the next request's reply is
// taken as ever.
void tst_O_ODeviceLink::pageReplyPastTheBoundIsSaidOnce()
{
    QFETCH(int, linkBound);
    QFETCH(int, ownBound);
    QFETCH(int, readSize);
    QFETCH(int, said);

    Rig rig;
    rig.link.longestReply = linkBound;
    rig.link.name = QStringLiteral("ttyUSB7");
    rig.device.addConditionHead("r", "OK");
    rig.device.addConditionBack("r", "\r\n");
    rig.device.addConditionExpectSizes("r", -1);
    if (ownBound > 0)
        rig.device.setConditionLongest("r", ownBound);
    // The spies start after the set-up. The creator is one instance shared by the whole program,
    // so a spy made here counts only what this test causes.
    QSignalSpy utf8(&rig.device, &O_ODevice::receiveUtf8);
    QSignalSpy message(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    rig.device.write("r", "AT\r\n");

    // Three times the bound, so a message for each time the buffer fills up would give more than
    // the one that is expected. The closing CR LF arrives at last and still must not turn the
    // remains into a reply.
    const QByteArray reply = "OK" + QByteArray(3 * said, 'x') + "\r\n";
    const int step = readSize > 0 ? readSize : reply.size();
    for (int at = 0; at < reply.size(); at += step) {
        rig.transport.deliver(reply.mid(at, step));
        QVERIFY2(rig.device.receiveData.size() <= said,
                 qPrintable(QStringLiteral("%1 bytes held").arg(rig.device.receiveData.size())));
    }
    QCOMPARE(utf8.count(), 0);
    QCOMPARE(message.count(), 1);
    QCOMPARE(message.at(0).at(0).toString(),
             QStringLiteral("ttyUSB7: a reply longer than %1 bytes was not taken").arg(said));

    // The overlong reply did not answer the request. Clearing the link drops that request, so the
    // second write goes out at once instead of queueing behind it.
    rig.link.clear();
    rig.device.write("r", "AT\r\n");
    rig.transport.deliver("OK\r\n");
    QCOMPARE(utf8.count(), 1);
    QCOMPARE(utf8.at(0).at(2).toString(), QStringLiteral("OK\r\n"));
    QCOMPARE(message.count(), 1);
}

void tst_O_ODeviceLink::jsonAnswerPastTheBoundIsSaidOnce_data()
{
    QTest::addColumn<QByteArray>("endless");
    QTest::addColumn<int>("readSize");

    QTest::newRow("a string that never closes, one read") << QByteArray("{\"a\":\"") << 0;
    QTest::newRow("a string that never closes, a byte at a time") << QByteArray("{\"a\":\"") << 1;
    QTest::newRow("arrays that never close, 4 KiB reads") << QByteArray("[[[[") << 4096;
}

// A JSON answer that grows past the link's bound is dropped and said once;
// the answer that follows it is taken.
void tst_O_ODeviceLink::jsonAnswerPastTheBoundIsSaidOnce()
{
    QFETCH(QByteArray, endless);
    QFETCH(int, readSize);
    constexpr int bound = 1000;

    Rig rig;
    rig.link.longestReply = bound;
    rig.link.name = QStringLiteral("/Pub/860000000000123");
    rig.device.json = true;
    QSignalSpy message(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    // The 5000 ms keep the request awaited through the whole stream, so that it can still take the
    // good answer at the end.
    O_OSender* request = rig.device.request("7b7d", O_OSender::Recycle, 5000);
    rig.device.writeSender(request);

    // The filler continues the start it follows: more brackets nest deeper, while x only lengthens
    // the open string. Neither ever completes a document.
    const char filler = endless.endsWith('[') ? '[' : 'x';
    const QByteArray stream = endless + QByteArray(10 * bound, filler);
    const int step = readSize > 0 ? readSize : stream.size();
    for (int at = 0; at < stream.size(); at += step) {
        rig.transport.deliver(stream.mid(at, step));
        QVERIFY2(rig.device.receiveData.size() <= bound,
                 qPrintable(QStringLiteral("%1 bytes held").arg(rig.device.receiveData.size())));
    }
    QVERIFY(rig.device.documents.isEmpty());
    QCOMPARE(message.count(), 1);
    QCOMPARE(message.at(0).at(0).toString(),
             QStringLiteral("/Pub/860000000000123: a reply longer than 1000 bytes was not taken"));

    // What still belongs to the endless start is no answer; a fresh one is.
    rig.transport.deliver("\"}]]{\"imei\":\"1\"}");
    // The leading quote and closing brackets belong to the dropped start and are skipped; the
    // object behind them in the same chunk is taken by the request that is still waiting.
    QCOMPARE(rig.device.documents.size(), 1);
    QCOMPARE(rig.device.documents.at(0).object().value("imei").toString(), QStringLiteral("1"));
    QCOMPARE(message.count(), 1);
}

void tst_O_ODeviceLink::qmlWriteQueuesOneRecord_data()
{
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("recordTimeout");

    QTest::newRow("Hex is decoded") << "Hex" << 500 << hex("0103") << 500;
    // The type name is matched with its case: only the exact "Hex" decodes the text into the two
    // bytes 01 03, while "HEX" sends its four characters.
    QTest::newRow("HEX is sent as text") << "HEX" << 500 << QByteArray("0103") << 500;
    QTest::newRow("Utf8 is sent as text") << "Utf8" << 500 << QByteArray("0103") << 500;
    // A time-out of 0 does not mean none: the record keeps the 3000 ms it has by default.
    QTest::newRow("no time-out keeps the default") << "Hex" << 0 << hex("0103") << 3000;
}

void tst_O_ODeviceLink::qmlWriteQueuesOneRecord()
{
    QFETCH(QString, dataType);
    QFETCH(int, timeout);
    QFETCH(QByteArray, sent);
    QFETCH(int, recordTimeout);

    Rig rig;
    rig.device.write("r", "0103", dataType, timeout);

    QCOMPARE(rig.transport.writtenBytes(), QList<QByteArray>{sent});
    QCOMPARE(rig.link.queue().size(), 1);
    const O_OSender* record = rig.link.queue().first();
    QCOMPARE(record->device, &rig.device);
    QCOMPARE(record->name, int(O_ODevice::Qml));
    // The record carries the note and the text as the page gave it, not the decoded bytes; both
    // come back with the reply.
    QCOMPARE(record->variant.toStringList(), (QStringList{"r", "0103"}));
    QCOMPARE(record->finished, O_OSender::Recycle);
    QCOMPARE(record->timeout, recordTimeout);
}

void tst_O_ODeviceLink::qmlReplyWaitsForWriteNext()
{
    Rig rig;
    rig.device.addConditionHead("r", "OK");
    rig.device.addConditionBack("r", "\r\n");
    rig.device.addConditionExpectSizes("r", -1);
    QSignalSpy utf8(&rig.device, &O_ODevice::receiveUtf8);
    rig.device.write("r", "AT\r\n");
    rig.device.write("s", "ATI\r\n");

    // The head is split over two chunks, and a CR LF stands in front of it. That one must not be
    // taken for the end of the reply, which counts only after "OK".
    rig.transport.deliver("\r\nO");
    rig.transport.deliver("K\r\nrest");
    QCOMPARE(utf8.count(), 1);
    QCOMPARE(utf8.at(0), (QVariantList{"r", "AT\r\n", "OK\r\n"}));
    // Unlike the replies of the protocol device, a reply to a page does not move the queue on,
    // although the record is set to Recycle: "s" waits until writeNext() is called.
    QCOMPARE(rig.transport.writeCount(), 1);

    rig.device.writeNext();
    QCOMPARE(rig.transport.writtenBytes().last(), QByteArray("ATI\r\n"));
    // No condition for "s": every chunk is passed on as it comes.
    rig.transport.deliver("a");
    rig.transport.deliver("b");
    // One reply for "r" and two chunks for "s" make three. The "rest" behind the first reply is
    // not among them, so it was not passed on to "s".
    QCOMPARE(utf8.count(), 3);
    QCOMPARE(utf8.at(2), (QVariantList{"s", "ATI\r\n", "b"}));
}

void tst_O_ODeviceLink::writeOfNothingReportsMessage_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("dataType");

    QTest::newRow("empty text") << "" << "Utf8";
    QTest::newRow("empty hex") << "" << "Hex";
    // QByteArray::fromHex() skips characters that are not hex digits, so "zz" leaves no bytes.
    // Emptiness therefore has to be judged after decoding.
    QTest::newRow("hex that decodes to nothing") << "zz" << "Hex";
}

void tst_O_ODeviceLink::writeOfNothingReportsMessage()
{
    QFETCH(QString, data);
    QFETCH(QString, dataType);

    Rig rig;
    QSignalSpy message(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    rig.device.write("r", data, dataType);

    QCOMPARE(message.count(), 1);
    // The message quotes the text as typed, so "zz" stays readable there although it decoded to
    // nothing.
    QCOMPARE(message.at(0).at(0).toString(), QStringLiteral("No data to send (r)[%1]").arg(data));
    QVERIFY(rig.transport.writtenBytes().isEmpty());
    QVERIFY(rig.link.queue().isEmpty());
}

void tst_O_ODeviceLink::writeWithoutLinkReportsMessage()
{
    O_ODevice device;
    QSignalSpy message(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    device.write("r", "0103", "Hex");
    QCOMPARE(message.count(), 1);
    QCOMPARE(message.at(0).at(0).toString(), QStringLiteral("No link connected yet: the data cannot be sent (r)[0103]"));
}

void tst_O_ODeviceLink::bindingAnnouncesConnection()
{
    O_OComAdminPlus link;
    O_ODevice device;
    QSignalSpy connected(&device, &O_ODevice::connected);
    QSignalSpy changed(&device, &O_ODevice::comAdminPlusChanged);

    device.setComAdminPlus(&link);
    device.setComAdminPlus(&link);
    device.setComAdminPlus(nullptr);
    device.setComAdminPlus(nullptr);

    // Four calls but two changes: binding the link already bound, or unbinding twice, gives no
    // signal.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(connected.count(), 2);
    QCOMPARE(connected.at(0).at(0).toBool(), true);
    QCOMPARE(connected.at(1).at(0).toBool(), false);
}

void tst_O_ODeviceLink::rebindingLeavesTheOldLink()
{
    Rig rig;
    O_OComAdminPlus other;
    FakeTransport otherTransport;
    otherTransport.attach(&other);
    O_OSender* a = rig.device.request("010300000001", O_OSender::OnlyRemove, 1000);
    rig.device.writeSender(a);
    QCOMPARE(rig.link.queue().size(), 1);

    // Moving the device takes its request out of the old queue without sending it on the new link;
    // the test writes the same record again below.
    rig.device.setComAdminPlus(&other);
    QVERIFY(rig.link.queue().isEmpty());
    // Bytes of the old link no longer reach the device.
    rig.transport.deliver(hex("0103020001"));
    QVERIFY(rig.device.receiveData.isEmpty());

    rig.device.writeSender(a);
    QCOMPARE(otherTransport.writtenBytes(), QList<QByteArray>{hex("010300000001")});
    // No bytes follow the frame here: 01 03 02 00 01 is complete by its count alone.
    otherTransport.deliver(hex("0103020001"));
    QCOMPARE(rig.device.frames.size(), 1);
    // The other link is declared after the rig and so destroyed before it. The device lets go of
    // it here, and only then is the record returned.
    rig.device.setComAdminPlus(nullptr);
    O_OSenderCreator::instance()->recycle(a);
}

void tst_O_ODeviceLink::destroyedDeviceReturnsItsRecords()
{
    O_OComAdminPlus link;
    FakeTransport transport;
    transport.attach(&link);
    auto* device = new ProtocolDevice;
    device->setComAdminPlus(&link);
    O_OSender* queued = device->request("010300000001", O_OSender::OnlyRemove, 1000);
    O_OSender* listening = device->request("0103", O_OSender::Keep);
    device->writeSender(queued);
    link.addPureSender(listening);

    delete device;
    QVERIFY(link.queue().isEmpty());
    QVERIFY(link.listeners().isEmpty());
    // Both records are back in the creator's unused state, without a device and with name -1,
    // whatever their finish policy was. Otherwise the link or a later user would meet a pointer to
    // the deleted device.
    for (const O_OSender* record : {queued, listening}) {
        QCOMPARE(record->device, nullptr);
        QCOMPARE(record->name, -1);
    }
}

void tst_O_ODeviceLink::destroyedLinkUnbindsTheDevice()
{
    auto* link = new O_OComAdminPlus;
    ProtocolDevice device;
    device.setComAdminPlus(link);
    // Made after the binding, so the one signal counted below is the disconnection caused by
    // deleting the link.
    QSignalSpy connected(&device, &O_ODevice::connected);
    QSignalSpy message(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);

    delete link;
    QCOMPARE(device.comAdminPlus, nullptr);
    QCOMPARE(connected.count(), 1);
    QCOMPARE(connected.at(0).at(0).toBool(), false);

    device.write("r", "x");
    QCOMPARE(message.count(), 1);
    O_OSender* record = device.request("0103");
    device.writeSender(record); // no link: stays with the caller
    device.writeNext();
    O_OSenderCreator::instance()->recycle(record);
}

// Starts a QCoreApplication without a GUI; the timers of the link need its event loop.
QTEST_GUILESS_MAIN(tst_O_ODeviceLink)
#include "tst_o_odevicelink.moc"
