// The DTU method-call format on its own: request bodies, how replies are
// judged, the Ao check and the Lua command, and the auto-update listener's
// test of what can still become a document.

#include "DTUAutoUpdateDevice.h"
#include "DtuCalls.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QJsonDocument>

namespace {

// Shared start of the expected bodies, left unclosed: a row adds the quoted method name and the
// closing text, so head + "\"getY\"}" is a whole request. The id in it has to equal
// DtuCalls::apiId, which requestBodies() checks on the parsed body.
const QByteArray head = QByteArrayLiteral("{\"apiId\":\"k7m2q9xb3vn8p0ac4yj6te1zu5wg2hf\",\"method\":");
const QByteArray twelve = QByteArrayLiteral("\"Y\":[1,2,3,4,5,6,7,8,9,10,11,12]");
const QByteArray allOn = QByteArrayLiteral("\"open\":[1,1,1,1,1,1,1,1,1,1,1,1]");
const QByteArray allOff = QByteArrayLiteral("\"open\":[0,0,0,0,0,0,0,0,0,0,0,0]");

// Takes the members without their outer braces and closes two objects, params and the request
// itself: expand("\"address\":1") ends in "params":{"address":1}}.
QByteArray expand(const QByteArray& params)
{
    return head + "\"setExpandY\",\"params\":{" + params + "}}";
}

} // namespace

// Lets the type be stored in a QVariant, as addColumn and QFETCH do with test data. The macro
// belongs outside any namespace and ahead of the first addColumn that names the type.
Q_DECLARE_METATYPE(DtuCalls::Bodies)

class tst_DtuCalls : public QObject
{
    Q_OBJECT

private slots:
    void requestBodies_data();
    void requestBodies();
    void replyRules_data();
    void replyRules();
    void openStatesAndCurrent_data();
    void openStatesAndCurrent();
    void aoCheck_data();
    void aoCheck();
    void luaCommand();
    void topics();
    void documentsInTheMaking_data();
    void documentsInTheMaking();
};

// A row names a set of bodies and a call code, then the exact text and time-out expected. In the
// setExpandY rows an even code switches the twelve outputs on and the next odd code switches them
// off: 110 and 111 for the first port, 112 and 113 for the second, which adds comId 2. The
// switching calls, setExpandY and setY, get 3500 ms and the others 2000 ms.
void tst_DtuCalls::requestBodies_data()
{
    QTest::addColumn<DtuCalls::Bodies>("bodies");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("timeout");

    using B = DtuCalls::Bodies;
    QTest::newRow("485 110") << B::Rs485 << 110 << expand("\"address\":1,\"baud\":9600," + twelve + "," + allOn) << 3500;
    QTest::newRow("485 111") << B::Rs485 << 111 << expand("\"address\":1,\"baud\":9600," + twelve + "," + allOff)
                             << 3500;
    QTest::newRow("485 112") << B::Rs485 << 112
                             << expand("\"comId\":2,\"address\":1,\"baud\":9600," + twelve + "," + allOn) << 3500;
    QTest::newRow("485 113") << B::Rs485 << 113
                             << expand("\"comId\":2,\"address\":1,\"baud\":9600," + twelve + "," + allOff) << 3500;
    // A code the set does not hold gives an empty body, yet the time-out still comes back, since
    // it is looked up by the code alone.
    QTest::newRow("485 keeps no getY") << B::Rs485 << 114 << QByteArray() << 2000;
    QTest::newRow("1in1out 110") << B::OneInOneOut << 110
                                 << expand("\"address\":1,\"baud\":19200," + twelve + "," + allOn) << 3500;
    // The second port of this set is addressed as 31 and carries no baud member, where the RS485
    // set has address 1 at 9600.
    QTest::newRow("1in1out 113") << B::OneInOneOut << 113 << expand("\"comId\":2,\"address\":31," + twelve + "," + allOff)
                                 << 3500;
    QTest::newRow("1in1out getY") << B::OneInOneOut << 114 << head + "\"getY\"}" << 2000;
    QTest::newRow("1in1out getX") << B::OneInOneOut << 115 << head + "\"getX\"}" << 2000;
    // The body kept under the code holds 0 volts; a typed voltage is written by setAoBody(), which
    // aoCheck() covers.
    QTest::newRow("1in1out setAo") << B::OneInOneOut << 116 << head + "\"setAo\",\"params\":{\"Ao\":1,\"value\":0}}"
                                   << 2000;
    QTest::newRow("1in1out setY starts on")
        << B::OneInOneOut << 117 << head + "\"setY\",\"params\":{\"address\":1,\"baud\":19200,\"Y\":[1],\"open\":[1]}}"
        << 3500;
    QTest::newRow("1in1out getYmA") << B::OneInOneOut << 118 << head + "\"getYmA\"}" << 2000;
    QTest::newRow("auto-update listener") << B::AutoUpdate << 110 << expand("\"address\":1," + twelve + "," + allOn)
                                          << 3500;
}

// The firmware reads members in order: the exact text pins order and values,
// and it must still be one JSON object.
void tst_DtuCalls::requestBodies()
{
    QFETCH(DtuCalls::Bodies, bodies);
    QFETCH(int, code);
    QFETCH(QByteArray, expected);
    QFETCH(int, timeout);

    const QByteArray body = DtuCalls::body(bodies, code);
    QCOMPARE(body, expected);
    QCOMPARE(DtuCalls::timeout(code), timeout);
    // An empty body is no JSON and would fail the parse below, so such a row ends once its text
    // and time-out have been compared.
    if (expected.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Ties the literal in head to the constant: if the id changes, both have to change together.
    QCOMPARE(document.object().value("apiId").toString(), DtuCalls::apiId);
}

// A reply passes only with the JSON number 1 as its status. The type counts as much as the value,
// so true and "1" are refused, while 1.0 is the same number as 1 and passes.
void tst_DtuCalls::replyRules_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("passes");

    QTest::newRow("1") << QByteArray("{\"status\":1}") << true;
    QTest::newRow("1.0") << QByteArray("{\"status\":1.0}") << true;
    QTest::newRow("1 with other members") << QByteArray("{\"x\":\"y\",\"status\":1,\"data\":{}}") << true;
    QTest::newRow("true") << QByteArray("{\"status\":true}") << false;
    QTest::newRow("text 1") << QByteArray("{\"status\":\"1\"}") << false;
    QTest::newRow("0") << QByteArray("{\"status\":0}") << false;
    QTest::newRow("2") << QByteArray("{\"status\":2}") << false;
    QTest::newRow("absent") << QByteArray("{\"data\":{}}") << false;
    QTest::newRow("array") << QByteArray("[1]") << false;
}

void tst_DtuCalls::replyRules()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, passes);
    QCOMPARE(DtuCalls::passes(QJsonDocument::fromJson(reply)), passes);
}

void tst_DtuCalls::openStatesAndCurrent_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("hasStates");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<bool>("hasCurrent");
    QTest::addColumn<double>("mA");

    QTest::newRow("output on") << QByteArray("{\"status\":1,\"data\":{\"open\":[1]}}") << true << QList<int>{1} << false
                               << 0.0;
    // An entry that is not a number becomes 0 but keeps its place, and a number other than 0 or 1
    // is handed on unchanged: [true,2] reads as 0, 2.
    QTest::newRow("true reads as off") << QByteArray("{\"status\":1,\"data\":{\"open\":[true,2]}}") << true
                                       << QList<int>{0, 2} << false << 0.0;
    // An empty list still counts as found, so a caller has to check the length itself.
    QTest::newRow("empty list") << QByteArray("{\"status\":1,\"data\":{\"open\":[]}}") << true << QList<int>{}
                                << false << 0.0;
    QTest::newRow("failed reply carries nothing") << QByteArray("{\"status\":0,\"data\":{\"open\":[1],\"mA\":3}}")
                                                  << false << QList<int>{} << false << 0.0;
    QTest::newRow("no data") << QByteArray("{\"status\":1}") << false << QList<int>{} << false << 0.0;
    QTest::newRow("current") << QByteArray("{\"status\":1,\"data\":{\"mA\":12.3456789}}") << false << QList<int>{}
                             << true << 12.3456789;
    // The member exists but has the wrong type: the reader returns true with 0.0, where a missing
    // member makes it return false.
    QTest::newRow("current not a number") << QByteArray("{\"status\":1,\"data\":{\"mA\":\"5\"}}") << false
                                          << QList<int>{} << true << 0.0;
}

void tst_DtuCalls::openStatesAndCurrent()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, hasStates);
    QFETCH(QList<int>, states);
    QFETCH(bool, hasCurrent);
    QFETCH(double, mA);

    const QJsonDocument document = QJsonDocument::fromJson(reply);
    QList<int> read;
    QCOMPARE(DtuCalls::openStates(document, &read), hasStates);
    if (hasStates)
        QCOMPARE(read, states);
    // Starts at a value no row expects, so a reader that returned true without writing would show.
    double current = -1;
    QCOMPARE(DtuCalls::current(document, &current), hasCurrent);
    if (hasCurrent)
        QCOMPARE(current, mA);
}

// Both ends of the range, 0 and 10, are accepted, and blanks around a number are dropped. The
// whole text has to be one number: "5,5" is refused, not cut down to 5.
void tst_DtuCalls::aoCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("5") << "5" << true << QByteArray("5");
    QTest::newRow("0") << "0" << true << QByteArray("0");
    QTest::newRow("10") << "10" << true << QByteArray("10");
    QTest::newRow("2.5 with blanks") << " 2.5 " << true << QByteArray("2.5");
    QTest::newRow("above range") << "10.5" << false << QByteArray();
    QTest::newRow("negative") << "-1" << false << QByteArray();
    QTest::newRow("empty") << "" << false << QByteArray();
    QTest::newRow("words") << "abc" << false << QByteArray();
    QTest::newRow("JSON injection") << "5,\"Ao\":2" << false << QByteArray();
    QTest::newRow("decimal comma") << "5,5" << false << QByteArray();
    QTest::newRow("not a number") << "nan" << false << QByteArray();
    QTest::newRow("infinite") << "inf" << false << QByteArray();
}

// Only a number of volts in range is written, by the JSON writer; anything
// else is not sent and the operator is told why.
void tst_DtuCalls::aoCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, value);

    double volts = -1;
    const QString problem = DtuCalls::checkAo(text, &volts);
    QCOMPARE(problem.isEmpty(), accepted);
    if (!accepted) {
        QVERIFY(problem.contains(QStringLiteral("0 to 10")));
        return;
    }
    QCOMPARE(DtuCalls::setAoBody(volts), head + "\"setAo\",\"params\":{\"Ao\":1,\"value\":" + value + "}}");
}

void tst_DtuCalls::luaCommand()
{
    const QByteArray message = DtuCalls::luaIccidMessage();
    // The line breaks travel as the JSON escape.
    QVERIFY(message.contains("\\n"));
    // A raw line break inside a JSON string would make the message invalid, so the escape has to
    // be the only form present.
    QVERIFY(!message.contains('\n'));
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    QCOMPARE(object.keys(), QStringList{"o_oRunLua"});
    QCOMPARE(object.value("o_oRunLua").toString(), QStringLiteral(" \nlog.info('获取iccid:',sim.getIccid())\n "));
}

// The topics are named from the DTU's side: the tester subscribes to /Pub/ and publishes to /Sub/.
// Swapping the two would leave both ends waiting.
void tst_DtuCalls::topics()
{
    QCOMPARE(DtuCalls::subscribeTopic("860000000000123"), QStringLiteral("/Pub/860000000000123"));
    QCOMPARE(DtuCalls::publishTopic("860000000000123"), QStringLiteral("/Sub/860000000000123"));
    QCOMPARE(DtuCalls::cloudTopic("860000000000123"), QStringLiteral("$860000000000123/Receive"));
    // An empty IMEI is not refused here and still gives a topic; the pages stop an empty IMEI
    // before they bind anything.
    QCOMPARE(DtuCalls::subscribeTopic(""), QStringLiteral("/Pub/"));
    QCOMPARE(DtuCalls::cloudTopic(""), QStringLiteral("$/Receive"));
}

// The answer is true for a whole document and for one that is merely cut off, even before its
// first byte, and false once no further bytes could mend it.
void tst_DtuCalls::documentsInTheMaking_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("canBecome");

    QTest::newRow("whole object") << QByteArray("{\"a\":1}") << true;
    QTest::newRow("first half of an object") << QByteArray("{\"status\":") << true;
    QTest::newRow("cut inside a string") << QByteArray("{\"sta") << true;
    QTest::newRow("cut inside an array") << QByteArray("{\"open\":[1,") << true;
    QTest::newRow("nothing yet") << QByteArray("  ") << true;
    // A complete object followed by the start of another still counts, so two replies run together
    // are not thrown away.
    QTest::newRow("two objects") << QByteArray("{\"a\":1}{\"b\":") << true;
    QTest::newRow("plain text") << QByteArray("hello") << false;
    // The doubled comma is already wrong in the part received, so waiting for the missing brace
    // would not help.
    QTest::newRow("fault before the end") << QByteArray("{\"a\":1,,\"b\":2") << false;
    // Valid JSON by itself, but a document here has to start as an object or an array.
    QTest::newRow("bare number") << QByteArray("42") << false;
}

void tst_DtuCalls::documentsInTheMaking()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, canBecome);
    QCOMPARE(DTUAutoUpdateDevice::canBecomeDocument(bytes), canBecome);
}

QTEST_GUILESS_MAIN(tst_DtuCalls)
#include "tst_dtucalls.moc"
