// Hostile input for the parsers of what devices send: the device framer and
// the Modbus reply search (RTU and TCP), built alone with AddressSanitizer and
// UBSan. Frames are cut at every length, buried in noise, given wrong checks
// and giant lengths, and mutated at random; every random case runs from a
// fixed seed, so a failure repeats.

#include "O_ODeviceFramer.h"
#include "FramerConditions.h"
#include "O_ODeviceModbusReply.h"
#include "O_OJsonScanner.h"
#include "ReferenceCrc.h"
#include "ReferenceFramer.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>

#include <climits>

namespace {

using Condition = O_ODeviceFramer::Condition;
using TestSupport::withReferenceCrc;

constexpr quint32 seed = 20261212;
constexpr int rounds = 3000;
constexpr char address = 0x01;

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

QByteArray randomBytes(QRandomGenerator& random, int size, const QByteArray& alphabet = QByteArray())
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = alphabet.isEmpty() ? char(random.bounded(256)) : alphabet.at(random.bounded(alphabet.size()));
    return bytes;
}

// Bytes that can start none of the frames of a case: noise that the parsers
// must drop without taking anything of it for a frame.
QByteArray noiseWithout(QRandomGenerator& random, int size, const QByteArray& excluded)
{
    QByteArray alphabet;
    for (int b = 0; b < 256; ++b) {
        if (!excluded.contains(char(b)))
            alphabet.append(char(b));
    }
    return randomBytes(random, size, alphabet);
}

// The ways a line garbles bytes: one flipped, dropped, doubled or inserted,
// or the end cut off.
QByteArray mutated(QRandomGenerator& random, QByteArray bytes)
{
    const int edits = 1 + random.bounded(4);
    for (int e = 0; e < edits; ++e) {
        const int at = bytes.isEmpty() ? 0 : random.bounded(bytes.size());
        switch (random.bounded(5)) {
        case 0:
            if (!bytes.isEmpty())
                bytes[at] = char(bytes.at(at) ^ (1 << random.bounded(8)));
            break;
        case 1:
            bytes.remove(at, 1);
            break;
        case 2:
            bytes.insert(at, char(random.bounded(256)));
            break;
        case 3:
            if (!bytes.isEmpty())
                bytes.insert(at, bytes.at(at));
            break;
        default:
            bytes.truncate(at);
            break;
        }
    }
    return bytes;
}

// The stream cut into pieces at random points, as a link delivers it.
QList<QByteArray> chunks(QRandomGenerator& random, const QByteArray& stream)
{
    QList<QByteArray> pieces;
    for (int at = 0; at < stream.size();) {
        const int size = 1 + random.bounded(qMin(stream.size() - at, 40));
        pieces.append(stream.mid(at, size));
        at += size;
    }
    return pieces;
}

QByteArray rtuRequest(quint8 function, const char* fields)
{
    return withReferenceCrc(QByteArray(1, address) + char(function) + hex(fields));
}

// A read of `registers` registers from register 0, with its CRC.
QByteArray rtuReadRequest(int registers)
{
    return withReferenceCrc(QByteArray(1, address) + hex("030000") + char(0) + char(registers));
}

QByteArray rtuReadReply(int registers)
{
    QByteArray body(1, address);
    body.append(char(0x03));
    body.append(char(registers * 2));
    for (int i = 0; i < registers; ++i) {
        body.append(char(i >> 8));
        body.append(char(i & 0xFF));
    }
    return withReferenceCrc(body);
}

QByteArray mbap(quint16 transaction, const QByteArray& pdu)
{
    QByteArray header;
    header.append(char(transaction >> 8));
    header.append(char(transaction & 0xFF));
    header.append(2, '\0');
    header.append(char(pdu.size() >> 8));
    header.append(char(pdu.size() & 0xFF));
    return header + pdu;
}

Condition condition(const QStringList& heads, const QStringList& tails, const QList<int>& sizes, int minSize,
                    bool modbus, const QMap<QByteArray, int>& counts = {})
{
    Condition c;
    for (const QString& head : heads)
        c.headBytes.append(QByteArray::fromHex(head.toLatin1()));
    for (const QString& tail : tails)
        c.backBytes.append(QByteArray::fromHex(tail.toLatin1()));
    c.expectCounts = counts;
    c.expectSizes = sizes;
    c.minSize = minSize;
    c.isModbus = modbus;
    return c;
}

// A frame the framer may hand out starts as one of the heads of its condition.
bool startsAsAHead(const QByteArray& frame, const QList<QByteArray>& heads)
{
    for (const QByteArray& head : heads) {
        if (!head.isEmpty() && frame.startsWith(head.left(frame.size())))
            return true;
    }
    return false;
}

// Whether the RTU search's answer holds: -1, or a whole reply to `request`
// with a right CRC at the front of the buffer.
bool isRtuReplyInFront(const QByteArray& buffer, const QByteArray& request, int size)
{
    return size >= 3 && buffer.size() >= size + 2 && buffer.at(0) == request.at(0)
        && O_ODeviceModbusReply::replySize(buffer, request.left(request.size() - 2)) == size
        && TestSupport::referenceCrc16(buffer.left(size)) == buffer.mid(size, 2);
}

// The random conditions (empty heads, short tail lists, size lists of the
// wrong length, giant and negative sizes) and random bytes over the few
// values the conditions are made of.
QByteArray conditionAlphabet()
{
    return hex("0001030d0aaaff");
}

Condition randomCondition(QRandomGenerator& random)
{
    const QByteArray alphabet = conditionAlphabet();
    const QList<int> sizeChoices{-1, -1, 0, 1, 2, 3, 5, 8, 300, INT_MAX};
    const QList<int> minChoices{INT_MIN, -5, 0, 1, 1, 2, 3, 10, 100000, INT_MAX};
    Condition rule;
    const int headCount = random.bounded(4);
    for (int i = 0; i < headCount; ++i)
        rule.headBytes.append(randomBytes(random, random.bounded(4), alphabet));
    for (int i = random.bounded(headCount + 1); i > 0; --i)
        rule.backBytes.append(randomBytes(random, random.bounded(3), alphabet));
    for (int i = random.bounded(3); i > 0; --i)
        rule.expectCounts.insert(randomBytes(random, random.bounded(3), alphabet), random.bounded(-1, 4));
    const int sizeCount = random.bounded(8) == 0 ? random.bounded(5) : headCount;
    for (int i = 0; i < sizeCount; ++i)
        rule.expectSizes.append(sizeChoices.at(random.bounded(sizeChoices.size())));
    rule.minSize = minChoices.at(random.bounded(minChoices.size()));
    rule.isModbus = random.bounded(2);
    return rule;
}

QByteArray randomInput(QRandomGenerator& random)
{
    const bool anyByte = random.bounded(4) == 0;
    return anyByte ? randomBytes(random, random.bounded(300))
                   : randomBytes(random, random.bounded(300), conditionAlphabet());
}

// The condition as the older administrator states it on hex text: heads,
// tails and separators in digits (capitals as a request may have them),
// sizes and the minimum in characters.
Condition onHexText(const Condition& rule)
{
    Condition text = rule;
    text.hexText = true;
    text.headBytes.clear();
    for (const QByteArray& head : rule.headBytes)
        text.headBytes.append(head.toHex().toUpper());
    text.backBytes.clear();
    for (const QByteArray& tail : rule.backBytes)
        text.backBytes.append(tail.toHex());
    text.expectCounts.clear();
    for (auto count = rule.expectCounts.cbegin(); count != rule.expectCounts.cend(); ++count)
        text.expectCounts.insert(count.key().toHex(), count.value());
    text.expectSizes.clear();
    for (int size : rule.expectSizes)
        text.expectSizes.append(size > 0 && size < INT_MAX / 2 ? 2 * size : size);
    text.minSize = rule.minSize > INT_MIN / 2 && rule.minSize < INT_MAX / 2 ? 2 * rule.minSize : rule.minSize;
    return text;
}

} // namespace

Q_DECLARE_METATYPE(O_ODeviceFramer::Condition)

class tst_O_ODeviceParsersRobustness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void framerFramesCutInput_data();
    void framerFramesCutInput();
    void framerSurvivesRandomConditionsAndInput();
    void framerFindsWhatTheLengthByLengthScanFinds();
    void framerBlocksOnAStartThatCannotEnd_data();
    void framerBlocksOnAStartThatCannotEnd();
    void framerKeepsLessThanAFrameOfAnEndlessAnswer_data();
    void framerKeepsLessThanAFrameOfAnEndlessAnswer();
    void rtuReplyCutAtEveryLength_data();
    void rtuReplyCutAtEveryLength();
    void rtuReplyBehindHostileBytes_data();
    void rtuReplyBehindHostileBytes();
    void rtuWrongCrcIsNeverTaken();
    void rtuSurvivesRandomAndMutatedStreams();
    void tcpReplyCutAtEveryLength();
    void tcpReplyBehindHostileBytes_data();
    void tcpReplyBehindHostileBytes();
    void tcpSurvivesRandomAndMutatedStreams();
    void jsonScannerTakesTheSameWhateverTheReads();
};

void tst_O_ODeviceParsersRobustness::initTestCase()
{
    // Every dropped reply is a debug line; thousands of them only hide a report.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

// ---------------------------------------------------------------- framer

void tst_O_ODeviceParsersRobustness::framerFramesCutInput_data()
{
    QTest::addColumn<Condition>("rule");
    QTest::addColumn<QByteArray>("frame");

    QTest::newRow("fixed size") << condition({"0103"}, {}, {7}, 1, false) << hex("010302002ac1f4");
    QTest::newRow("tail") << condition({"aa"}, {"0d0a"}, {-1}, 1, false) << hex("aa01020d0a");
    QTest::newRow("count of a separator")
        << condition({"41"}, {}, {-1}, 1, false, {{hex("0d0a"), 2}}) << hex("410d0a420d0a");
    // A page's empty (or invalid hex) separator once counted forever.
    QTest::newRow("empty separator is ignored")
        << condition({"41"}, {}, {-1}, 1, false, {{QByteArray(), 2}, {hex("0d0a"), 1}}) << hex("41420d0a");
    QTest::newRow("modbus byte count") << condition({"0103"}, {}, {-1}, 2, true) << hex("01030400010002");
    QTest::newRow("modbus byte count 255")
        << condition({"0103"}, {}, {-1}, 2, true) << hex("0103ff") + QByteArray(255, '\x5a');
    QTest::newRow("long fixed size") << condition({"7e"}, {}, {512}, 1, false) << QByteArray(512, '\x7e');
}

// The frame cut at every length behind noise: nothing comes out of a part,
// the noise goes, the part stays; the rest completes exactly the frame.
void tst_O_ODeviceParsersRobustness::framerFramesCutInput()
{
    QFETCH(Condition, rule);
    QFETCH(QByteArray, frame);
    QRandomGenerator random(seed);
    QByteArray heads;
    for (const QByteArray& head : qAsConst(rule.headBytes))
        heads.append(head.left(1));

    for (int cut = 0; cut < frame.size(); ++cut) {
        QByteArray buffer = noiseWithout(random, 1 + random.bounded(16), heads) + frame.left(cut);
        Condition first = rule; // a device sets its condition again for every chunk
        QVERIFY2(O_ODeviceFramer::takeFrame(buffer, first).isEmpty(), qPrintable(QString::number(cut)));
        // Noise shorter than the minimum size waits for more bytes to be judged.
        QVERIFY2(buffer.endsWith(frame.left(cut)) && buffer.size() - cut < qMax(1, rule.minSize),
                 qPrintable(QString::number(cut) + QLatin1Char(' ') + QString::fromLatin1(buffer.toHex())));

        const QByteArray trailer = randomBytes(random, random.bounded(8));
        buffer += frame.mid(cut) + trailer;
        Condition second = rule;
        QCOMPARE(O_ODeviceFramer::takeFrame(buffer, second).toHex(), frame.toHex());
        QCOMPARE(buffer.toHex(), trailer.toHex());
    }
}

// Random conditions (empty heads, short tail lists, size lists of the wrong
// length, giant and negative sizes) on random bytes: the framer only ever
// drops bytes from the front or takes a frame off it, a frame starts as one of
// the heads, and it comes to an end.
void tst_O_ODeviceParsersRobustness::framerSurvivesRandomConditionsAndInput()
{
    QRandomGenerator random(seed);
    for (int round = 0; round < rounds; ++round) {
        const Condition rule = randomCondition(random);
        const QList<QByteArray> heads = rule.headBytes;
        QByteArray buffer = randomInput(random);
        const int limit = buffer.size() + 1;
        for (int step = 0; step < limit; ++step) {
            const QByteArray before = buffer;
            Condition working = rule;
            const QByteArray frame = O_ODeviceFramer::takeFrame(buffer, working);
            if (frame.isEmpty()) {
                // Noise goes from the front; behind a start that blocks, only what shows it stays.
                QVERIFY2(before.indexOf(buffer) >= 0, qPrintable(QStringLiteral("round %1").arg(round)));
                break;
            }
            QVERIFY2(before.endsWith(frame + buffer), qPrintable(QStringLiteral("round %1").arg(round)));
            QVERIFY2(startsAsAHead(frame, heads), qPrintable(QStringLiteral("round %1").arg(round)));
            QVERIFY2(step + 1 < limit, "the framer hands out frames without consuming bytes");
        }
    }
}

// The same random conditions on bytes and on hex text, the input delivered in
// pieces and now and then cleared, as a device does at a new request: the
// framer and the length-by-length scan, each on its own buffer, give the same
// frame (or none) at every call and leave the same bytes, except that behind
// a start no frame can come of, the framer keeps only the bytes that show it
// (a part of what the scan keeps).
void tst_O_ODeviceParsersRobustness::framerFindsWhatTheLengthByLengthScanFinds()
{
    QRandomGenerator random(seed);
    // The reference is quadratic: fewer rounds than the others.
    constexpr int referenceRounds = rounds / 3;
    int frames = 0;
    int shortened = 0;
    for (int round = 0; round < referenceRounds; ++round) {
        Condition rule = randomCondition(random);
        const QByteArray input = randomInput(random);
        if (random.bounded(2))
            rule = onHexText(rule);
        QByteArray buffer;
        QByteArray reference;
        const QString where = QStringLiteral("round %1: %2").arg(round).arg(QString::fromLatin1(input.toHex()));
        for (const QByteArray& piece : chunks(random, input)) {
            if (random.bounded(12) == 0) {
                buffer.clear();
                reference.clear();
            }
            buffer += rule.hexText ? piece.toHex() : piece;
            reference += rule.hexText ? piece.toHex() : piece;
            forever {
                Condition referenceRule = rule;
                const QByteArray expected = TestSupport::referenceTakeFrame(reference, referenceRule);
                Condition working = rule;
                const QByteArray frame = O_ODeviceFramer::takeFrame(buffer, working);
                QVERIFY2(frame == expected,
                         qPrintable(where + QStringLiteral(" took ") + QString::fromLatin1(frame.toHex())
                                    + QStringLiteral(" for ") + QString::fromLatin1(expected.toHex())));
                QVERIFY2(reference.startsWith(buffer), qPrintable(where));
                QVERIFY2(buffer.size() >= reference.size() || !buffer.isEmpty(), qPrintable(where));
                QCOMPARE(working.minSize, referenceRule.minSize);
                QCOMPARE(working.isModbus, referenceRule.isModbus);
                QCOMPARE(working.trailerFailed, referenceRule.trailerFailed);
                if (buffer.size() < reference.size())
                    ++shortened;
                if (expected.isEmpty())
                    break;
                ++frames;
            }
        }
    }
    // The rounds are worth running only when they frame, and block.
    QVERIFY2(frames > referenceRounds / 4, qPrintable(QString::number(frames)));
    QVERIFY2(shortened > referenceRounds / 20, qPrintable(QString::number(shortened)));
}

void tst_O_ODeviceParsersRobustness::framerBlocksOnAStartThatCannotEnd_data()
{
    QTest::addColumn<Condition>("rule");
    QTest::addColumn<QByteArray>("dead"); // a start no frame can come of
    QTest::addColumn<QByteArray>("kept"); // what of it shows that
    QTest::addColumn<QByteArray>("reply"); // a right reply: framed once the buffer is cleared

    // The module's AT+CGMM answer: a marker seen twice is no answer, and the
    // module must not be taken for online on it.
    Condition cgmm;
    cgmm.headBytes = {QByteArrayLiteral("\r\n"), QByteArrayLiteral("+"), QByteArrayLiteral("OK")};
    cgmm.expectSizes = {-1, -1, -1};
    cgmm.expectCounts = {{QByteArrayLiteral("+CGMM"), 1}, {QByteArrayLiteral("OK"), 1}};
    cgmm.minSize = 2;
    const QByteArray cgmmReply = QByteArrayLiteral("\r\n+CGMM: Air724UG\r\nOK");
    QTest::newRow("twice the marker") << cgmm << QByteArrayLiteral("\r\n+CGMM +CGMM\r\nOK\r\n")
                                      << QByteArrayLiteral("\r\n+CGMM +CGMM") << cgmmReply;
    QTest::newRow("twice the marker, the first without its line")
        << cgmm << QByteArrayLiteral("+CGMM\r\n+CGMM") << QByteArrayLiteral("+CGMM\r\n+CGMM") << cgmmReply;

    // One comma in a line: a second one before the line's end spoils it.
    const Condition oneComma = condition({"41"}, {"0d0a"}, {-1}, 1, false, {{hex("2c"), 1}});
    QTest::newRow("a separator too many before the tail")
        << oneComma << hex("41312c322c330d0a") << hex("41312c322c") << hex("41392c310d0a");
    QTest::newRow("a separator too many on hex text")
        << onHexText(oneComma) << QByteArrayLiteral("41312C322C330D0A") << QByteArrayLiteral("41312C322C")
        << QByteArrayLiteral("41392c310d0a");
    QTest::newRow("a separator counted a negative number of times")
        << condition({"41"}, {}, {-1}, 1, false, {{hex("0d0a"), -1}}) << hex("410d0a0d") << hex("410d0a0d")
        << QByteArray();
}

// What no frame can come of stays in front, whatever follows, until the
// owner clears the buffer: the scan moves on from it to no later start. Of it
// only the bytes that show it are kept.
void tst_O_ODeviceParsersRobustness::framerBlocksOnAStartThatCannotEnd()
{
    QFETCH(Condition, rule);
    QFETCH(QByteArray, dead);
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, reply);
    const QByteArray noise = rule.hexText ? QByteArrayLiteral("00") : hex("00");
    const QByteArray later = reply.isEmpty() ? hex("410d") : reply;

    QByteArray buffer = noise + dead;
    Condition working = rule;
    QCOMPARE(O_ODeviceFramer::takeFrame(buffer, working).toHex(), QByteArray());
    QCOMPARE(buffer, kept);
    for (int i = 0; i < 3; ++i) {
        buffer += later;
        Condition again = rule;
        QCOMPARE(O_ODeviceFramer::takeFrame(buffer, again).toHex(), QByteArray());
        QCOMPARE(buffer, kept);
    }
    // The length-by-length scan, on everything, gives nothing either.
    QByteArray reference = noise + dead + later + later + later;
    Condition referenceRule = rule;
    QCOMPARE(TestSupport::referenceTakeFrame(reference, referenceRule).toHex(), QByteArray());
    QCOMPARE(reference, dead + later + later + later);

    if (reply.isEmpty())
        return;
    buffer.clear();
    buffer += reply;
    Condition fresh = rule;
    QCOMPARE(O_ODeviceFramer::takeFrame(buffer, fresh), reply);
}

void tst_O_ODeviceParsersRobustness::framerKeepsLessThanAFrameOfAnEndlessAnswer_data()
{
    QTest::addColumn<Condition>("rule");
    QTest::addColumn<QByteArray>("answer"); // its start; the rest is `filler` over and over
    QTest::addColumn<char>("filler");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("blocks"); // the stream's start stays in front of the reply

    const Condition restart = condition({"f9a0"}, {"f9"}, {4}, 4, false);
    QTest::newRow("restart reply's head, its tail never")
        << restart << hex("f9a0") << '\x55' << hex("f9a001f9") << true;
    QTest::newRow("bytes that start no reply") << restart << QByteArray() << '\x55' << hex("f9a001f9") << false;
    const Condition information = TestSupport::plcInformationCondition();
    QTest::newRow("information, its second line never")
        << information << QByteArrayLiteral("Model:") << 'x'
        << QByteArrayLiteral("Model:PLC-X1\r\nVersion:2.10\r\nSerial:000123456789\r\nEnd\r\n") << true;
    Condition separators = information;
    separators.backBytes.clear();
    // Counted past their number: the start can never end, however long it waits.
    QTest::newRow("information, a separator too many")
        << separators << QByteArrayLiteral("Model:\r\n\r\n\r\n\r\n\r\n") << 'x'
        << QByteArrayLiteral("Model:a\r\nb\r\nc\r\nd\r\n01234567890123456789012345678901") << true;
    QTest::newRow("restart on hex text, its tail never")
        << onHexText(restart) << QByteArrayLiteral("f9a0") << '5' << QByteArrayLiteral("f9a001f9") << true;
}

// A peer that streams a quarter of a mebibyte in 4 KiB reads, starting a
// reply it never ends, or none: the framer never keeps more than the longest
// frame the condition allows, takes no frame longer than that even when the
// end comes (the reply after the stream would end it), and finds the reply
// whole after noise, or once the buffer is cleared, as a device clears it at
// its time-out.
void tst_O_ODeviceParsersRobustness::framerKeepsLessThanAFrameOfAnEndlessAnswer()
{
    QFETCH(Condition, rule);
    QFETCH(QByteArray, answer);
    QFETCH(char, filler);
    QFETCH(QByteArray, reply);
    QFETCH(bool, blocks);
    constexpr int streamSize = 256 * 1024;
    constexpr int chunkSize = 4096;
    const int kept = O_ODeviceFramer::longestFrame * (rule.hexText ? 2 : 1);
    answer += QByteArray(streamSize - answer.size(), filler);

    QByteArray buffer;
    for (int at = 0; at < answer.size(); at += chunkSize) {
        buffer += answer.mid(at, chunkSize);
        Condition working = rule;
        const QByteArray frame = O_ODeviceFramer::takeFrame(buffer, working);
        QVERIFY2(frame.isEmpty(), qPrintable("a frame in an endless answer: " + frame.left(16).toHex(' ')));
        QVERIFY2(buffer.size() <= kept,
                 qPrintable(QStringLiteral("%1 bytes kept at byte %2").arg(buffer.size()).arg(at)));
    }
    if (blocks) {
        buffer += reply;
        Condition ended = rule;
        QVERIFY(O_ODeviceFramer::takeFrame(buffer, ended).isEmpty());
        QVERIFY(buffer.size() <= kept);
        buffer.clear();
    }
    buffer += reply;
    Condition working = rule;
    QCOMPARE(O_ODeviceFramer::takeFrame(buffer, working), reply);
}

// ---------------------------------------------------------------- Modbus RTU

void tst_O_ODeviceParsersRobustness::rtuReplyCutAtEveryLength_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");

    const QByteArray read = rtuRequest(0x03, "00000002");
    QTest::newRow("read of 2 registers") << read << rtuReadReply(2);
    QTest::newRow("read of 0 registers") << rtuReadRequest(0) << rtuReadReply(0);
    QTest::newRow("read of 125 registers") << rtuReadRequest(125) << rtuReadReply(125);
    QTest::newRow("write of one register") << rtuRequest(0x06, "00010003") << rtuRequest(0x06, "00010003");
    QTest::newRow("write of registers") << rtuRequest(0x10, "00000001020007")
                                        << rtuRequest(0x10, "00000001");
    QTest::newRow("coil") << rtuRequest(0x05, "0002ff00") << rtuRequest(0x05, "0002ff00");
    QTest::newRow("exception") << read << rtuRequest(0x83, "02");
}

void tst_O_ODeviceParsersRobustness::rtuReplyCutAtEveryLength()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QRandomGenerator random(seed);
    const int size = reply.size() - 2;

    for (int cut = 0; cut < reply.size(); ++cut) {
        QByteArray buffer = noiseWithout(random, 1 + random.bounded(16), QByteArray(1, address)) + reply.left(cut);
        QCOMPARE(O_ODeviceModbusReply::findRtuReply(buffer, request), -1);
        QCOMPARE(buffer.toHex(), reply.left(cut).toHex());

        const QByteArray trailer = randomBytes(random, random.bounded(8));
        buffer += reply.mid(cut) + trailer;
        QCOMPARE(O_ODeviceModbusReply::findRtuReply(buffer, request), size);
        QCOMPARE(buffer.toHex(), (reply + trailer).toHex());
    }
}

void tst_O_ODeviceParsersRobustness::rtuReplyBehindHostileBytes_data()
{
    QTest::addColumn<QByteArray>("front");
    QTest::addColumn<bool>("frontIsKept");

    const QByteArray good = rtuReadReply(2);
    QTest::newRow("giant byte count that never completes") << hex("0103ff0000000000") << false;
    QTest::newRow("reply of another function") << rtuRequest(0x06, "00010003") << false;
    QTest::newRow("reply of another slave") << withReferenceCrc(hex("0203040001000200")) << false;
    QTest::newRow("exception of another function") << rtuRequest(0x86, "02") << false;
    QTest::newRow("the reply with its last byte lost") << good.left(good.size() - 1) << false;
    QTest::newRow("a lone address byte") << hex("01") << false;
    QTest::newRow("the same reply twice") << good << true;
}

// Whatever lies in front of a good reply, the search ends on a good reply and
// drops only what lies before it.
void tst_O_ODeviceParsersRobustness::rtuReplyBehindHostileBytes()
{
    QFETCH(QByteArray, front);
    QFETCH(bool, frontIsKept);
    const QByteArray request = rtuRequest(0x03, "00000002");
    const QByteArray good = rtuReadReply(2);

    QByteArray buffer = front + good;
    QCOMPARE(O_ODeviceModbusReply::findRtuReply(buffer, request), good.size() - 2);
    QCOMPARE(buffer.toHex(), (frontIsKept ? front + good : good).toHex());
}

void tst_O_ODeviceParsersRobustness::rtuWrongCrcIsNeverTaken()
{
    const QByteArray request = rtuRequest(0x03, "00000002");
    const QByteArray good = rtuReadReply(2);
    for (int bit = 0; bit < 16; ++bit) {
        QByteArray bad = good;
        const int at = good.size() - 2 + bit / 8;
        bad[at] = char(bad.at(at) ^ (1 << (bit % 8)));

        QByteArray alone = bad;
        QCOMPARE(O_ODeviceModbusReply::findRtuReply(alone, request), -1);
        QByteArray followed = bad + good;
        QCOMPARE(O_ODeviceModbusReply::findRtuReply(followed, request), good.size() - 2);
        QCOMPARE(followed.toHex(), good.toHex());
    }
}

// Good and garbled replies between noise of every byte value, delivered in
// pieces: each answer is -1 or a good reply at the front, the buffer only ever
// loses bytes at its front, and a reply that was neither garbled nor surrounded
// by bytes that could start one is found.
void tst_O_ODeviceParsersRobustness::rtuSurvivesRandomAndMutatedStreams()
{
    QRandomGenerator random(seed);
    const QList<QByteArray> requests{rtuReadRequest(0), rtuRequest(0x06, "00010003"),
                                     rtuRequest(0x10, "00000001020007")};
    for (int round = 0; round < rounds; ++round) {
        QByteArray request = requests.at(random.bounded(requests.size()));
        QByteArray reply;
        switch (quint8(request.at(1))) {
        case 0x03: {
            const int registers = random.bounded(126);
            request = rtuReadRequest(registers);
            reply = random.bounded(4) == 0 ? rtuRequest(0x83, "02") : rtuReadReply(registers);
            break;
        }
        case 0x06:
            reply = request;
            break;
        default:
            reply = withReferenceCrc(request.left(6));
            break;
        }
        const bool garbled = random.bounded(2);
        const bool cleanNoise = random.bounded(2);
        const auto noise = [&] {
            return cleanNoise ? noiseWithout(random, random.bounded(40), QByteArray(1, address))
                              : randomBytes(random, random.bounded(40));
        };
        const QByteArray stream = noise() + (garbled ? mutated(random, reply) : reply) + noise();

        QByteArray buffer;
        int found = 0;
        const QString where = QStringLiteral("round %1: %2").arg(round).arg(QString::fromLatin1(stream.toHex()));
        for (const QByteArray& piece : chunks(random, stream)) {
            buffer += piece;
            forever {
                const QByteArray before = buffer;
                const int size = O_ODeviceModbusReply::findRtuReply(buffer, request);
                QVERIFY2(before.endsWith(buffer), qPrintable(where));
                if (size < 0)
                    break;
                QVERIFY2(isRtuReplyInFront(buffer, request, size), qPrintable(where));
                ++found;
                buffer.remove(0, size + 2); // the framer takes it, the check bytes follow
            }
        }
        if (!garbled && cleanNoise)
            QVERIFY2(found == 1, qPrintable(where));
    }
}

// ---------------------------------------------------------------- Modbus TCP

void tst_O_ODeviceParsersRobustness::tcpReplyCutAtEveryLength()
{
    QRandomGenerator random(seed);
    const QByteArray request = mbap(0x1234, hex("010300000002"));
    const QByteArray pdu = hex("01030400010002");
    const QByteArray reply = mbap(0x1234, pdu);

    for (int cut = 0; cut < reply.size(); ++cut) {
        // Without zero bytes, noise never looks like a header.
        QByteArray buffer = noiseWithout(random, 1 + random.bounded(16), QByteArray(1, '\0')) + reply.left(cut);
        QCOMPARE(O_ODeviceModbusReply::findTcpReply(buffer, request), -1);
        QVERIFY2(buffer.endsWith(reply.left(cut)), qPrintable(QString::number(cut)));

        const QByteArray trailer = randomBytes(random, random.bounded(8));
        buffer += reply.mid(cut) + trailer;
        QCOMPARE(O_ODeviceModbusReply::findTcpReply(buffer, request), pdu.size());
        QCOMPARE(buffer.toHex(), (pdu + trailer).toHex());
    }
}

void tst_O_ODeviceParsersRobustness::tcpReplyBehindHostileBytes_data()
{
    QTest::addColumn<QByteArray>("front");

    QTest::newRow("reply of another transaction") << mbap(0x1233, hex("01030400010002"));
    QTest::newRow("giant length 65535") << hex("12340000ffff0103");
    QTest::newRow("length one past the largest PDU") << hex("1234000000ff") + QByteArray(255, '\x01');
    QTest::newRow("length below a reply") << hex("1234000000020103");
    QTest::newRow("another protocol identifier") << hex("123400010007") + hex("01030400010002");
    QTest::newRow("reply of another unit") << mbap(0x1234, hex("02030400010002"));
    QTest::newRow("exception of another function") << mbap(0x1234, hex("018602"));
    QTest::newRow("length that does not fit the reply") << mbap(0x1234, hex("0103040001000200"));
}

void tst_O_ODeviceParsersRobustness::tcpReplyBehindHostileBytes()
{
    QFETCH(QByteArray, front);
    const QByteArray request = mbap(0x1234, hex("010300000002"));
    const QByteArray pdu = hex("01030400010002");

    QByteArray buffer = front + mbap(0x1234, pdu);
    QCOMPARE(O_ODeviceModbusReply::findTcpReply(buffer, request), pdu.size());
    QCOMPARE(buffer.toHex(), pdu.toHex());
}

void tst_O_ODeviceParsersRobustness::tcpSurvivesRandomAndMutatedStreams()
{
    QRandomGenerator random(seed);
    for (int round = 0; round < rounds; ++round) {
        const quint16 transaction = quint16(random.bounded(65536));
        const int registers = random.bounded(126);
        const QByteArray request = mbap(transaction, hex("0103000a00") + char(registers));
        QByteArray pdu(1, address);
        pdu.append(char(0x03));
        pdu.append(char(registers * 2));
        pdu.append(randomBytes(random, registers * 2));
        const QByteArray reply = mbap(transaction, pdu);

        const bool garbled = random.bounded(2);
        const QByteArray stream = randomBytes(random, random.bounded(40))
                                + (garbled ? mutated(random, reply) : reply) + randomBytes(random, random.bounded(40));
        QByteArray buffer;
        const QString where = QStringLiteral("round %1: %2").arg(round).arg(QString::fromLatin1(stream.toHex()));
        for (const QByteArray& piece : chunks(random, stream)) {
            buffer += piece;
            forever {
                const QByteArray before = buffer;
                const int length = O_ODeviceModbusReply::findTcpReply(buffer, request);
                QVERIFY2(before.endsWith(buffer), qPrintable(where));
                if (length < 0)
                    break;
                // What is left in front is the PDU of this request's transaction.
                QVERIFY2(before.endsWith(request.left(2) + hex("0000") + char(length >> 8) + char(length & 0xFF)
                                         + buffer),
                         qPrintable(where));
                QVERIFY2(buffer.size() >= length && buffer.at(0) == address
                             && O_ODeviceModbusReply::replySize(buffer, request.mid(6)) == length,
                         qPrintable(where));
                buffer.remove(0, length);
            }
        }
    }
}

// ---------------------------------------------------------------- JSON answers

namespace {

// Every document the scanner takes from `stream` read in pieces of `step`
// (0: one read), compact, and the most it held after a read.
QList<QByteArray> scannedDocuments(const QByteArray& stream, int step, int longest, int* held)
{
    O_OJsonScanner scanner;
    QByteArray buffer;
    QList<QByteArray> documents;
    const int size = step > 0 ? step : std::max(1, int(stream.size()));
    *held = 0;
    for (int at = 0; at < stream.size(); at += size) {
        buffer.append(stream.mid(at, size));
        while (scanner.scan(buffer, longest) == O_OJsonScanner::Document)
            documents << scanner.document.toJson(QJsonDocument::Compact);
        *held = std::max(*held, int(buffer.size()));
    }
    return documents;
}

} // namespace

// Real answers, mutated and buried in noise (a relayed controller's replies
// full of brackets and quotes): whatever the read sizes, the scanner takes
// the same documents, each one the parser reads whole, and holds no more
// than its bound.
void tst_O_ODeviceParsersRobustness::jsonScannerTakesTheSameWhateverTheReads()
{
    const QList<QByteArray> samples = {
        "{\"imei\":\"861234567890123\",\"modelType\":\"Air724UG\",\"o_oVersion\":\"1.0.5\"}",
        "[\"Air724UG\",{\"a\":[1,2.5e3,-4,true,false,null]}]",
        "{\"o_oMainLua\":\"\\\"ok\\\" {[\\u0041]}\"}",
        "{\"status\":0,\"open\":[1,0,1],\"ao\":{\"v\":12.5}}",
    };
    const QByteArray brackets("{}[]\":,\\ 0123456789tfn");
    QRandomGenerator random(seed);
    constexpr int longest = 256;
    for (int round = 0; round < rounds; ++round) {
        QByteArray stream;
        const int parts = 1 + random.bounded(4);
        for (int p = 0; p < parts; ++p) {
            const QByteArray& sample = samples.at(random.bounded(samples.size()));
            stream += randomBytes(random, random.bounded(12), random.bounded(2) ? brackets : QByteArray());
            stream += random.bounded(3) == 0 ? mutated(random, sample) : sample;
        }
        int heldWhole = 0;
        const QList<QByteArray> whole = scannedDocuments(stream, 0, longest, &heldWhole);
        for (const QByteArray& document : whole) {
            QJsonParseError error;
            QJsonDocument::fromJson(document, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, document.constData());
        }
        for (int step : {1, 2 + random.bounded(9)}) {
            int held = 0;
            const QList<QByteArray> pieces = scannedDocuments(stream, step, longest, &held);
            QVERIFY2(pieces == whole, qPrintable(QStringLiteral("round %1, reads of %2: %3 against %4")
                                                     .arg(round).arg(step).arg(pieces.size()).arg(whole.size())));
            QVERIFY2(held <= longest, qPrintable(QStringLiteral("round %1: %2 bytes held").arg(round).arg(held)));
        }
    }
}

QTEST_APPLESS_MAIN(tst_O_ODeviceParsersRobustness)
#include "tst_o_odeviceparsers_robustness.moc"
