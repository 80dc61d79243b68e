// The device base's framer, driven record by record without a link: heads,
// tails, counts, sizes, minimum length, the Modbus byte-count rule, JSON mode
// and the QML requests with named conditions.

#include "O_ODevice.h"
#include "O_OSender.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QJsonDocument>

namespace {

// An empty text becomes an empty array and still takes its place in the list, so heads, tails and
// sizes keep matching by index.
QList<QByteArray> hexList(const QStringList& texts)
{
    QList<QByteArray> list;
    for (const QString& text : texts)
        list.append(QByteArray::fromHex(text.toLatin1()));
    return list;
}

// A protocol device whose condition the test sets; it keeps every frame it gets.
class ScriptedDevice : public O_ODevice
{
public:
    // Set this before the first delivery: createCondition() copies it into the base's fields, and
    // the framer works from those.
    O_ODevice::ConditionData condition;
    bool modbus = false;
    bool json = false;
    QList<QByteArray> frames;
    QList<QJsonDocument> documents;

    // Heads, tails and sizes are matched by position in the lists, so they are handed over as they
    // are, uneven lengths included; some rows depend on that.
    void createCondition() override
    {
        headBytes = condition.headBytes;
        backBytes = condition.backBytes;
        expectCounts = condition.expectCounts;
        expectSizes = condition.expectSizes;
        minSize = condition.minSize;
        isModbus = modbus;
    }
    // False lets the framer go on with the chunk. JSON mode is switched on here and not in
    // createCondition(), because here it already counts for the chunk being delivered.
    bool pretreatment() override
    {
        if (json)
            isJson = true;
        return false;
    }
    // The base calls this once a frame or document is complete. The tests count the entries of the
    // two lists to see what a delivery yielded.
    void dealWithDatas() override
    {
        if (isJson)
            documents.append(jsonDocument);
        else
            frames.append(eligibleData);
    }
};

// The record's name does not switch on the byte-count rule: rows with and without it use the same
// record, and only the device's isModbus differs.
O_OSender protocolRecord(O_ODevice* device, O_OSender::Finished finished = O_OSender::OnlyRemove)
{
    O_OSender record;
    record.name = O_ODevice::Modbus;
    record.device = device;
    record.data = QByteArray::fromHex("010300000001");
    record.finished = finished;
    return record;
}

// The context is normally a list of two texts: the name of the condition and the request as
// written. Both come back as the first two arguments of the receive signals.
O_OSender qmlRecord(O_ODevice* device, const QVariant& context)
{
    O_OSender record;
    record.name = O_ODevice::Qml;
    record.device = device;
    record.data = "ask";
    record.variant = context;
    record.finished = O_OSender::Recycle;
    return record;
}

} // namespace

// Each case builds its own device, so no buffer or condition passes from one to the next. A
// function ending in _data supplies the rows for the case of the same name.
class tst_O_ODeviceFraming : public QObject
{
    Q_OBJECT

private slots:
    void frameByCondition_data();
    void frameByCondition();
    void jsonDocumentsAreConsumed_data();
    void jsonDocumentsAreConsumed();
    void jsonModeSetByConditionHandlesEachDocumentOnce();
    void pretreatmentTakesTheChunk();
    void qmlRequestWithoutConditionPassesEachChunk();
    void qmlRequestWithConditionPassesTheFrame();
    void qmlRequestWithoutContextIsIgnored();
    void namedConditionsDecodeHexForEveryHType();
    void nullRecordEmptiesTheBuffer();
};

// One row: the condition, the chunks delivered one by one, and for each chunk
// the frame it must yield ("" for none), then what stays in the buffer.
void tst_O_ODeviceFraming::frameByCondition_data()
{
    // Values are streamed into a row in the order of these columns and must have exactly their
    // types, which is why the size lists are spelled out as QList<int>.
    QTest::addColumn<QStringList>("heads");
    QTest::addColumn<QStringList>("tails");
    QTest::addColumn<QStringList>("counts"); // "hex=n"
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("minSize");
    QTest::addColumn<bool>("modbus");
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("framePerChunk");
    QTest::addColumn<QString>("rest");

    const QList<int> seven{7};
    // -1 leaves the length open: tail, counts, minSize or the Modbus byte count then decide where
    // the frame ends.
    const QList<int> open{-1};

    // The size counts the whole frame, head included: 01 03 02 00 2a c1 f4 is 7 bytes.
    QTest::newRow("fixed size in one chunk")
        << QStringList{"0103"} << QStringList() << QStringList() << seven << 1 << false
        << QStringList{"010302002ac1f4"} << QStringList{"010302002ac1f4"} << "";
    QTest::newRow("fixed size in two chunks waits for the second")
        << QStringList{"0103"} << QStringList() << QStringList() << seven << 1 << false
        << QStringList{"010302", "002ac1f4"} << QStringList{"", "010302002ac1f4"} << "";
    // The bytes are ff 00 01 01 03. The first 01 looks like a head until another 01 follows; only
    // that one byte may go, since dropping both would lose the real head.
    QTest::newRow("noise in front is dropped byte by byte")
        << QStringList{"0103"} << QStringList() << QStringList() << seven << 1 << false
        << QStringList{"ff0001010302002ac1f4"} << QStringList{"010302002ac1f4"} << "";
    QTest::newRow("garbage behind the frame stays in the buffer")
        << QStringList{"0103"} << QStringList() << QStringList() << seven << 1 << false
        << QStringList{"010302002ac1f4eeee"} << QStringList{"010302002ac1f4"} << "eeee";
    // 55 and aa go at once, but the 01 behind them may start a head and has to survive until 03
    // arrives with the next chunk.
    QTest::newRow("noise, reply in pieces, garbage behind")
        << QStringList{"0103"} << QStringList() << QStringList() << seven << 1 << false
        << QStringList{"55aa01", "0302", "002ac1f4ee"} << QStringList{"", "", "010302002ac1f4"} << "ee";
    // The empty second chunk brings no bytes; it only runs the framer again over the 0103bbbb left
    // in the buffer.
    QTest::newRow("second reply of a chunk waits for the next delivery")
        << QStringList{"0103"} << QStringList() << QStringList() << QList<int>{4} << 1 << false
        << QStringList{"0103aaaa0103bbbb", ""} << QStringList{"0103aaaa", "0103bbbb"} << "";
    // With no tail, count or size to wait for, the frame is complete at minSize, here 1, even
    // though the head that was matched is 2 bytes long.
    QTest::newRow("open size frames minSize bytes of the head")
        << QStringList{"0103"} << QStringList() << QStringList() << open << 1 << false
        << QStringList{"0103"} << QStringList{"01"} << "03";
    QTest::newRow("minSize covers the whole head")
        << QStringList{"0103"} << QStringList() << QStringList() << open << 2 << false
        << QStringList{"0103ff"} << QStringList{"0103"} << "ff";
    QTest::newRow("minSize above the bytes received waits")
        << QStringList{"01"} << QStringList() << QStringList() << open << 4 << false
        << QStringList{"0102", "0304"} << QStringList{"", "01020304"} << "";
    // A minSize of 0 acts like 1, so a frame is never empty and the buffer shrinks with it.
    QTest::newRow("minimum length below one still frames one byte")
        << QStringList{"01"} << QStringList() << QStringList() << open << 0 << false
        << QStringList{"0102"} << QStringList{"01"} << "02";
    // The search for the tail covers the head's own bytes: 55 closes the frame although it is also
    // the second byte of the head.
    QTest::newRow("tail may be matched by the head itself")
        << QStringList{"aa55"} << QStringList{"55"} << QStringList() << open << 1 << false
        << QStringList{"aa55"} << QStringList{"aa55"} << "";
    QTest::newRow("tail ends the frame")
        << QStringList{"aa"} << QStringList{"0d0a"} << QStringList() << open << 1 << false
        << QStringList{"aa01", "020d0a03"} << QStringList{"", "aa01020d0a"} << "03";
    QTest::newRow("count of 0d0a ends the frame after the second")
        << QStringList{"41"} << QStringList() << QStringList{"0d0a=2"} << open << 1 << false
        << QStringList{"410d0a420d0a43"} << QStringList{"410d0a420d0a"} << "43";
    // Behind 41, aaaa is found at offsets 1 and 2, so the second occurrence is complete after
    // three aa bytes and one is left. Counting without overlap would have used all four.
    QTest::newRow("overlapping occurrences are counted")
        << QStringList{"41"} << QStringList() << QStringList{"aaaa=2"} << open << 1 << false
        << QStringList{"41aaaaaaaa"} << QStringList{"41aaaaaa"} << "aa";
    // Both heads match, but 01 needs 2 bytes and 0102 needs 3. The frame that is complete with
    // fewer bytes is taken, whatever the order of the list.
    QTest::newRow("head that completes first wins")
        << QStringList{"0102", "01"} << QStringList() << QStringList() << QList<int>{3, 2} << 1 << false
        << QStringList{"010203"} << QStringList{"0102"} << "03";
    // Head 02 stands first in the list and also occurs at the second byte, but the front of the
    // buffer is tried against the other heads before a byte is dropped. 01 matches there and takes
    // its 3 bytes.
    QTest::newRow("second head matches after the first mismatches")
        << QStringList{"02", "01"} << QStringList() << QStringList() << QList<int>{2, 3} << 1 << false
        << QStringList{"010203"} << QStringList{"010203"} << "";
    // The empty head takes size 9 and tail ff with it, leaving 01 with size 2 and tail 02. If only
    // the head were removed, 01 would be paired with 9 and ff and would wait.
    QTest::newRow("empty head leaves with its size and tail")
        << QStringList{"", "01"} << QStringList{"ff", "02"} << QStringList() << QList<int>{9, 2} << 1 << false
        << QStringList{"0102"} << QStringList{"0102"} << "";
    // bb has no entry in the tail list and ends by its size of 3; aa still has its tail 55 and an
    // open size.
    QTest::newRow("tail list shorter than head list means no tail")
        << QStringList{"aa", "bb"} << QStringList{"55"} << QStringList() << QList<int>{-1, 3} << 1 << false
        << QStringList{"bb0102", "aa0155"} << QStringList{"bb0102", "aa0155"} << "";
    // Unlike a short tail list, a short size list stops framing altogether: even 01, which has its
    // size of 3, yields nothing, and no byte is dropped.
    QTest::newRow("size list shorter than head list frames nothing")
        << QStringList{"01", "02"} << QStringList() << QStringList() << QList<int>{3} << 1 << false
        << QStringList{"010203"} << QStringList{""} << "010203";
    QTest::newRow("no head matches: every byte is dropped")
        << QStringList{"01"} << QStringList() << QStringList() << QList<int>{2} << 1 << false
        << QStringList{"fffe"} << QStringList{""} << "";
    // The module's AT+CGMM answer: a marker seen twice is no answer. The
    // start stays in front, so the right answer behind it is not taken
    // either, until the request's time-out clears the buffer; of what is in
    // front only the bytes that show it are kept.
    const QStringList cgmmHeads{"0d0a", "2b", "4f4b"};
    // Both counts must be met in the same frame. After the first marker the second count is still
    // 0, so the frame stays open; a marker seen again makes 2 where 1 is expected, and more bytes
    // cannot lower that.
    const QStringList cgmmCounts{"2b43474d4d=1", "4f4b=1"};
    // The rest is 13 bytes: 2 of head, 5 of marker, a space and the 5 of the second marker. What
    // came behind them, the whole second chunk included, is not kept.
    QTest::newRow("a marker seen twice blocks the answer behind it")
        << cgmmHeads << QStringList() << cgmmCounts << QList<int>{-1, -1, -1} << 2 << false
        << QStringList{"0d0a2b43474d4d202b43474d4d0d0a4f4b0d0a", "0d0a2b43474d4d3a20410d0a4f4b0d0a"}
        << QStringList{"", ""} << "0d0a2b43474d4d202b43474d4d";
    // ff is dropped as noise. The second 2c exceeds the count of 1 before 0d0a is reached, so the
    // buffer is cut right behind it, and the second chunk, a good reply by itself, yields nothing.
    QTest::newRow("a separator too many before the tail blocks the reply behind it")
        << QStringList{"41"} << QStringList{"0d0a"} << QStringList{"2c=1"} << open << 1 << false
        << QStringList{"ff41312c322c330d0a", "41392c310d0a"} << QStringList{"", ""} << "41312c322c";
    // The third byte gives the number of data bytes: 3 + 4 = 7 bytes make the frame. The two bytes
    // behind them are not part of it.
    QTest::newRow("modbus byte count sizes the frame, check bytes stay")
        << QStringList{"0103"} << QStringList() << QStringList() << open << 2 << true
        << QStringList{"010304000100022a32"} << QStringList{"01030400010002"} << "2a32";
    // The count byte 04 comes with the second chunk, which makes 4 bytes of the 7 needed; the
    // third chunk completes the frame.
    QTest::newRow("modbus reply in pieces behind noise")
        << QStringList{"0103"} << QStringList() << QStringList() << open << 2 << true
        << QStringList{"ff01", "030400", "0100022a32"} << QStringList{"", "", "01030400010002"} << "2a32";
    // A count of 0 is a valid length: the frame is the 3 bytes up to and including the count.
    QTest::newRow("modbus byte count zero")
        << QStringList{"0103"} << QStringList() << QStringList() << open << 2 << true
        << QStringList{"0103001234"} << QStringList{"010300"} << "1234";
    // The count byte has to be read as unsigned: ff means 255 data bytes and a frame of 258. As a
    // signed char it would be -1.
    QTest::newRow("modbus byte count 255")
        << QStringList{"0103"} << QStringList() << QStringList() << open << 2 << true
        << QStringList{"0103ff" + QString(255 * 2, QLatin1Char('0')) + "abcd"}
        << QStringList{"0103ff" + QString(255 * 2, QLatin1Char('0'))} << "abcd";
}

void tst_O_ODeviceFraming::frameByCondition()
{
    QFETCH(QStringList, heads);
    QFETCH(QStringList, tails);
    QFETCH(QStringList, counts);
    QFETCH(QList<int>, sizes);
    QFETCH(int, minSize);
    QFETCH(bool, modbus);
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, framePerChunk);
    QFETCH(QString, rest);

    ScriptedDevice device;
    device.condition.headBytes = hexList(heads);
    device.condition.backBytes = hexList(tails);
    // The key is hex and the count decimal. expectCounts is a map, so a row naming the same bytes
    // twice would keep the last count only.
    for (const QString& count : counts) {
        const QStringList parts = count.split(QLatin1Char('='));
        device.condition.expectCounts.insert(QByteArray::fromHex(parts.at(0).toLatin1()), parts.at(1).toInt());
    }
    device.condition.expectSizes = sizes;
    device.condition.minSize = minSize;
    device.modbus = modbus;
    // One record and one device serve the whole row, so bytes left by one chunk are still in the
    // buffer for the next.
    O_OSender record = protocolRecord(&device);

    for (int i = 0; i < chunks.size(); ++i) {
        // frames grows over the row; the size before the delivery tells a new frame from an old
        // one. framePerChunk needs an entry for every chunk, as at() does not allow an index past
        // the end.
        const int before = device.frames.size();
        device.receiveDatas(&record, QByteArray::fromHex(chunks.at(i).toLatin1()));
        const QByteArray frame = device.frames.size() > before ? device.frames.last() : QByteArray();
        QVERIFY2(device.frames.size() - before <= 1, "one delivery yields at most one frame");
        QCOMPARE(QString::fromLatin1(frame.toHex()), framePerChunk.at(i));
    }
    // Checked after the last delivery only, so it shows what all chunks together left behind.
    QCOMPARE(QString::fromLatin1(device.receiveData.toHex()), rest);
}

// Each row delivers chunks to one record; `handled` lists, per chunk, the
// value of "n" of the document handled on that delivery (-1 for none).
void tst_O_ODeviceFraming::jsonDocumentsAreConsumed_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QList<int>>("handled");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("object in two chunks")
        << QStringList{"{\"n\":", "1}"} << QList<int>{-1, 1} << QByteArray();
    QTest::newRow("listener buffer does not keep old documents")
        << QStringList{"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"} << QList<int>{1, 2, 3} << QByteArray();
    // The line break between the documents does not hinder the second one, and nothing of it
    // remains in the buffer.
    QTest::newRow("two documents in one chunk, one per delivery")
        << QStringList{"{\"n\":1}\r\n{\"n\":2}", ""} << QList<int>{1, 2} << QByteArray();
    QTest::newRow("start of the next document stays for later")
        << QStringList{"{\"n\":1}{\"n\"", ":2}"} << QList<int>{1, 2} << QByteArray();
    // An object without "n" reads as 0 through toInt(), so 0 here means a document was handled,
    // while -1 would mean none.
    QTest::newRow("empty object is a document")
        << QStringList{"{}"} << QList<int>{0} << QByteArray();
    QTest::newRow("unfinished document waits")
        << QStringList{"{\"n\":1"} << QList<int>{-1} << QByteArray("{\"n\":1");
}

void tst_O_ODeviceFraming::jsonDocumentsAreConsumed()
{
    QFETCH(QStringList, chunks);
    QFETCH(QList<int>, handled);
    QFETCH(QByteArray, rest);

    ScriptedDevice device;
    // pretreatment() turns this into isJson on the first delivery, so even the first chunk can
    // yield a document.
    device.json = true;
    // Listener records keep their place, as on an MQTT link's topic.
    O_OSender record = protocolRecord(&device, O_OSender::Keep);
    for (int i = 0; i < chunks.size(); ++i) {
        const int before = device.documents.size();
        device.receiveDatas(&record, chunks.at(i).toUtf8());
        // While a document is unfinished, JSON mode has to stay on, or the next chunk would go to
        // the byte framer.
        if (handled.at(i) < 0) {
            QCOMPARE(device.documents.size(), before);
            QVERIFY(device.isJson);
        } else {
            QCOMPARE(device.documents.size(), before + 1);
            QCOMPARE(device.documents.last().object().value("n").toInt(), handled.at(i));
            // Once a document is handled the device lets go of the record, even one marked Keep.
            QVERIFY(!device.currentSender);
        }
    }
    QCOMPARE(device.receiveData, rest);
}

void tst_O_ODeviceFraming::jsonModeSetByConditionHandlesEachDocumentOnce()
{
    struct JsonByCondition : ScriptedDevice {
        // This replaces the copying done by ScriptedDevice, so no heads or sizes are set and JSON
        // mode is the only thing the condition brings.
        void createCondition() override { isJson = true; }
    } device;
    O_OSender record = protocolRecord(&device);

    device.receiveDatas(&record, "{\"n\":1}");
    QCOMPARE(device.documents.size(), 0); // JSON mode starts with the next chunk
    // The first document is already in the buffer; an empty delivery is enough to have it handled.
    device.receiveDatas(&record, "");
    QCOMPARE(device.documents.size(), 1);
    device.receiveDatas(&record, "{\"n\":");
    // Still 1: the document handled before has left the buffer and is not handled again when a new
    // piece arrives.
    QCOMPARE(device.documents.size(), 1);
    device.receiveDatas(&record, "2}");
    QCOMPARE(device.documents.size(), 2);
    QCOMPARE(device.documents.last().object().value("n").toInt(), 2);
}

void tst_O_ODeviceFraming::pretreatmentTakesTheChunk()
{
    struct Swallowing : ScriptedDevice {
        // True ends the delivery before framing. The chunk has been added to the buffer by then
        // and stays there.
        bool pretreatment() override { return true; }
    } device;
    // Head 01 with size 1 would frame this chunk at once, so an empty frame list can only come
    // from pretreatment().
    device.condition.headBytes = hexList({"01"});
    device.condition.expectSizes = {1};
    O_OSender record = protocolRecord(&device);
    device.receiveDatas(&record, QByteArray::fromHex("01"));
    QVERIFY(device.frames.isEmpty());
    QCOMPARE(device.receiveData, QByteArray::fromHex("01"));
}

void tst_O_ODeviceFraming::qmlRequestWithoutConditionPassesEachChunk()
{
    O_ODevice device;
    QSignalSpy hex(&device, &O_ODevice::receiveHex);
    QSignalSpy utf8(&device, &O_ODevice::receiveUtf8);
    // No condition is registered under "r", so there is nothing to wait for and a chunk is passed
    // on as it comes.
    O_OSender record = qmlRecord(&device, QStringList{"r", "ask"});

    device.receiveDatas(&record, "ok");
    device.receiveDatas(&record, QByteArray::fromHex("e4bda0"));

    QCOMPARE(hex.count(), 2);
    QCOMPARE(hex.at(0), (QVariantList{"r", "ask", "6f6b"}));
    // Only the second chunk is reported, not 6f6be4bda0: the buffer is emptied after each
    // delivery. Its three bytes are one character in UTF-8.
    QCOMPARE(hex.at(1), (QVariantList{"r", "ask", "e4bda0"}));
    QCOMPARE(utf8.count(), 2);
    QCOMPARE(utf8.at(1), (QVariantList{"r", "ask", QString::fromUtf8("你")}));
    QVERIFY(device.receiveData.isEmpty());
}

void tst_O_ODeviceFraming::qmlRequestWithConditionPassesTheFrame()
{
    O_ODevice device;
    // The condition is found through the first text of the context, so both must be "r". The size
    // of -1 is needed as well, since a head without a size entry frames nothing.
    device.addConditionHead("r", "AA", "Hex");
    device.addConditionBack("r", "0D0A", "Hex");
    device.addConditionExpectSizes("r", -1);
    QSignalSpy hex(&device, &O_ODevice::receiveHex);
    QSignalSpy utf8(&device, &O_ODevice::receiveUtf8);
    O_OSender record = qmlRecord(&device, QStringList{"r", "AA01"});

    // 00 is dropped and aa31 waits for its tail. The next chunk completes aa31320d0a and leaves
    // ee.
    device.receiveDatas(&record, QByteArray::fromHex("00aa31"));
    QCOMPARE(hex.count(), 0);
    device.receiveDatas(&record, QByteArray::fromHex("320d0aee"));

    QCOMPARE(hex.count(), 1);
    QCOMPARE(hex.at(0), (QVariantList{"r", "AA01", "aa31320d0a"}));
    QCOMPARE(utf8.count(), 1);
    // aa is not valid UTF-8 on its own, so the expected text is made by the same conversion
    // instead of being written out.
    QCOMPARE(utf8.at(0).at(2).toString(), QString::fromUtf8(QByteArray::fromHex("aa31320d0a")));
    QCOMPARE(device.receiveData, QByteArray::fromHex("ee"));
    // note and writeData hold the two texts of the request just answered.
    QCOMPARE(device.note, QString("r"));
    QCOMPARE(device.writeData, QString("AA01"));
    QVERIFY(!device.currentSender);
}

void tst_O_ODeviceFraming::qmlRequestWithoutContextIsIgnored()
{
    O_ODevice device;
    QSignalSpy hex(&device, &O_ODevice::receiveHex);
    O_OSender record = qmlRecord(&device, QVariant());
    device.receiveDatas(&record, "ok");
    QCOMPARE(hex.count(), 0);
    // Without a context no signal can be addressed, but the bytes are not thrown away: the next
    // delivery reports them.
    QCOMPARE(device.receiveData, QByteArray("ok"));

    // A context of the wrong shape must not bring the device down.
    O_OSender shortContext = qmlRecord(&device, QStringList{"r"});
    device.receiveDatas(&shortContext, "!");
    QCOMPARE(hex.count(), 1);
    // The missing second text is passed as an empty one, and the data is "ok" and "!" together.
    QCOMPARE(hex.at(0), (QVariantList{"r", "", "6f6b21"}));
}

void tst_O_ODeviceFraming::namedConditionsDecodeHexForEveryHType()
{
    O_ODevice device;
    // Without a type the text is taken literally: "AA" is the two letters, not the byte aa.
    device.addConditionHead("r", "AA");
    device.addConditionHead("r", "aa", "H");
    device.addConditionHead("r", "0d0a", "HEX");
    // Upper and lower case matter: "H", "HEX" and "Hex" decode, while "hex" keeps the four
    // characters 0d0a as text.
    device.addConditionHead("r", "0d0a", "hex");
    device.addConditionBack("r", "55", "Hex");
    device.addConditionExpectCounts("r", "0D", 1, "Hex");
    // The same bytes given again replace the count, so 2 is expected below and not 1 or an added
    // entry.
    device.addConditionExpectCounts("r", "0D", 2, "Hex");
    device.addConditionExpectCounts("r", "x", 3);
    device.addConditionExpectSizes("r", 4);
    device.setConditionMinSize("r", 5);

    const O_ODevice::ConditionData condition = device.conditionDatas.value("r");
    QCOMPARE(condition.headBytes,
             (QList<QByteArray>{"AA", QByteArray::fromHex("aa"), QByteArray::fromHex("0d0a"), "0d0a"}));
    QCOMPARE(condition.backBytes, QList<QByteArray>{QByteArray::fromHex("55")});
    QCOMPARE(condition.expectCounts, (QMap<QByteArray, int>{{QByteArray::fromHex("0d"), 2}, {"x", 3}}));
    QCOMPARE(condition.expectSizes, QList<int>{4});
    QCOMPARE(condition.minSize, 5);
    // An unknown name gives a default condition, whose minSize is 1, not 0.
    QCOMPARE(device.conditionDatas.value("other").minSize, 1);
}

void tst_O_ODeviceFraming::nullRecordEmptiesTheBuffer()
{
    ScriptedDevice device;
    device.receiveData = "stale";
    // Without a record there is nobody to answer: the old bytes go, and the chunk that came with
    // the call is not kept either.
    device.receiveDatas(nullptr, "more");
    QVERIFY(device.receiveData.isEmpty());
    QVERIFY(device.frames.isEmpty());
}

// The deliveries are direct calls and the signals are caught by spies, so a core application
// without a window system is enough.
QTEST_GUILESS_MAIN(tst_O_ODeviceFraming)
#include "tst_o_odeviceframing.moc"
