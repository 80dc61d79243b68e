// The JSON answer scanner: answers found by their structure behind foreign
// bytes (a relayed Modbus reply holding a bracket, a string that was not
// one), the same answer whatever the read sizes, what it passes over, and
// its bound.

#include "O_OJsonScanner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

namespace {

// Feeds the stream in reads of readSize bytes (0: one read) and returns the
// documents taken, in compact form; *held gets the most bytes held between reads.
QList<QByteArray> documentsOf(const QByteArray& stream, int readSize, int longest, int* held = nullptr,
                              int* overflows = nullptr, const std::function<bool(const QByteArray&)>& accepts = {})
{
    O_OJsonScanner scanner;
    scanner.accepts = accepts;
    QByteArray buffer;
    QList<QByteArray> documents;
    const int step = readSize > 0 ? readSize : std::max(1, int(stream.size()));
    int most = 0;
    int dropped = 0;
    for (int at = 0; at < stream.size(); at += step) {
        buffer.append(stream.mid(at, step));
        // A read may bring more than one answer: each is taken at its turn.
        for (;;) {
            const O_OJsonScanner::Outcome outcome = scanner.scan(buffer, longest);
            if (scanner.dropped > 0)
                ++dropped;
            if (outcome != O_OJsonScanner::Document)
                break;
            documents << scanner.document.toJson(QJsonDocument::Compact);
        }
        most = std::max(most, int(buffer.size()));
    }
    if (held)
        *held = most;
    if (overflows)
        *overflows = dropped;
    return documents;
}

const QByteArray answer("{\"imei\":\"861234567890123\",\"modelType\":\"Air724UG\"}");

} // namespace

class tst_O_OJsonScanner : public QObject
{
    Q_OBJECT

private slots:
    void answerFoundWhateverTheReads_data();
    void answerFoundWhateverTheReads();
    void echoedRequestIsPassedOver();
    void answerPastTheBoundIsDropped_data();
    void answerPastTheBoundIsDropped();
    void strictRefusesWhatCannotBecomeADocument_data();
    void strictRefusesWhatCannotBecomeADocument();
    void bufferChangedByItsOwnerIsReadAnew();
};

void tst_O_OJsonScanner::answerFoundWhateverTheReads_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("documents");
    using Docs = QList<QByteArray>;
    const QByteArray compact = QJsonDocument::fromJson(answer).toJson(QJsonDocument::Compact);

    QTest::newRow("the answer alone") << answer << Docs{compact};
    QTest::newRow("behind a Modbus reply of 123 (7B is {)")
        << QByteArray::fromHex("010304007B0001CBCD") + answer << Docs{compact};
    QTest::newRow("behind a Modbus reply of 91 (5B is [)")
        << QByteArray::fromHex("010304005B0001CA1D") + answer << Docs{compact};
    QTest::newRow("behind a key's start whose string swallowed the answer's {")
        << QByteArray("{\"x") + answer << Docs{compact};
    QTest::newRow("inside a foreign bracket that then fails")
        << QByteArray("[ ") + answer + QByteArray(" x") << Docs{compact};
    QTest::newRow("behind an opening bracket of the answer's own kind")
        << QByteArray("{") + answer << Docs{compact};
    QTest::newRow("an empty object, then the answer") << QByteArray("{}") + answer << Docs{"{}", compact};
    QTest::newRow("behind a bad number") << QByteArray("{\"a\":1.2.3}") + answer << Docs{compact};
    QTest::newRow("escapes and brackets inside strings")
        << QByteArray("{\"a\":\"\\\"}]{[\\\\\"}") << Docs{"{\"a\":\"\\\"}]{[\\\\\"}"};
    QTest::newRow("an array answer") << QByteArray("\r\n[\"Air724UG\",1]") << Docs{"[\"Air724UG\",1]"};
    QTest::newRow("two answers in turn") << answer + "\r\n" + answer << Docs{compact, compact};
    QTest::newRow("a start that never ends") << QByteArray("{\"a\":\"") + QByteArray(600, 'x') << Docs{};
    QTest::newRow("noise only") << QByteArray(600, '\x55') << Docs{};
}

void tst_O_OJsonScanner::answerFoundWhateverTheReads()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, documents);
    for (int readSize : {0, 1, 2, 7, 64}) {
        const QList<QByteArray> found = documentsOf(stream, readSize, 4096);
        QVERIFY2(found == documents, qPrintable(QStringLiteral("reads of %1: %2").arg(readSize).arg(
                                         QString::fromUtf8(found.isEmpty() ? QByteArray("nothing") : found.join(' ')))));
    }
}

// A serial link may echo the request, itself a JSON document whose inner
// objects must not be taken either.
void tst_O_OJsonScanner::echoedRequestIsPassedOver()
{
    const QByteArray request("{\"o_oRunLuaCom\":{\"inner\":1}}");
    const auto notTheRequest = [&request](const QByteArray& text) { return text != request; };
    for (int readSize : {0, 1, 5}) {
        const QList<QByteArray> found = documentsOf(request + answer, readSize, 4096, nullptr, nullptr, notTheRequest);
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().contains("imei"), found.first().constData());
    }
}

void tst_O_OJsonScanner::answerPastTheBoundIsDropped_data()
{
    QTest::addColumn<QByteArray>("endless");
    QTest::addColumn<int>("readSize");
    QTest::newRow("a string, one read") << QByteArray("{\"a\":\"") << 0;
    QTest::newRow("a string, a byte at a time") << QByteArray("{\"a\":\"") << 1;
    QTest::newRow("arrays, 4 KiB reads") << QByteArray("[") << 4096;
    QTest::newRow("arrays, a byte at a time") << QByteArray("[") << 1;
}

// What grows past the bound is dropped (said by the overflow), no more than
// the bound is held, and the answer after it is taken.
void tst_O_OJsonScanner::answerPastTheBoundIsDropped()
{
    QFETCH(QByteArray, endless);
    QFETCH(int, readSize);
    constexpr int bound = 512;
    const char filler = endless == "[" ? '[' : 'x';
    // The endless start ends in its own way, then the answer follows.
    const QByteArray stream = endless + QByteArray(20 * bound, filler) + "\"]" + answer;
    int held = 0;
    int overflows = 0;
    const QList<QByteArray> found = documentsOf(stream, readSize, bound, &held, &overflows);
    QCOMPARE(found.size(), 1);
    QVERIFY2(overflows > 0, "the overflow is not reported");
    QVERIFY2(held <= bound, qPrintable(QStringLiteral("%1 bytes held").arg(held)));
}

void tst_O_OJsonScanner::strictRefusesWhatCannotBecomeADocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    QTest::newRow("white space, then a document") << QByteArray(" \r\n{\"a\":[1,2]}") << false;
    QTest::newRow("cut inside an escape") << QByteArray("{\"a\":\"\\") << false;
    QTest::newRow("plain text") << QByteArray("hello") << true;
    QTest::newRow("a fault before the end") << QByteArray("{\"a\":1,,") << true;
    QTest::newRow("a key that is no string") << QByteArray("{a:1}") << true;
    QTest::newRow("brackets that do not match") << QByteArray("{\"a\":[1}") << true;
    QTest::newRow("a word the parser refuses") << QByteArray("{\"a\":nul}") << true;
}

void tst_O_OJsonScanner::strictRefusesWhatCannotBecomeADocument()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    O_OJsonScanner scanner;
    scanner.strict = true;
    QByteArray buffer;
    bool wasRefused = false;
    for (char c : bytes) {
        buffer.append(c);
        if (scanner.scan(buffer, 4096) == O_OJsonScanner::Refused) {
            wasRefused = true;
            break;
        }
    }
    QCOMPARE(wasRefused, refused);
}

// An owner that cuts its buffer without a word (an echo taken off its
// front) does not leave the scanner reading the wrong places.
void tst_O_OJsonScanner::bufferChangedByItsOwnerIsReadAnew()
{
    O_OJsonScanner scanner;
    QByteArray buffer("xxxx{\"a\":");
    QCOMPARE(scanner.scan(buffer, 4096), O_OJsonScanner::Wait);
    buffer = QByteArray("{\"b\":");
    QCOMPARE(scanner.scan(buffer, 4096), O_OJsonScanner::Wait);
    buffer.append("2}");
    QCOMPARE(scanner.scan(buffer, 4096), O_OJsonScanner::Document);
    QCOMPARE(scanner.document.object().value("b").toInt(), 2);
}

QTEST_GUILESS_MAIN(tst_O_OJsonScanner)
#include "tst_o_ojsonscanner.moc"
