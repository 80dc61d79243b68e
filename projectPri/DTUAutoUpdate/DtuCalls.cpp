/*
 * Builds the request texts, judges the replies and makes the two broker clients; the sending is
 * left to the callers. body() picks a builder by device family and code, and the builders pass
 * through request() and jsonObject(), which keep the members in the order given. On the way back
 * passes() is the first gate, and openStates() and current() read data only behind it. The test
 * broker's address is shared state under a mutex, read at the moment a client is made.
 */
#include "DtuCalls.h"

#include "O_OMqtt2Client.h"
#include "O_OMqttCloud.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>

#include <cmath>

namespace DtuCalls {

const QString apiId = QStringLiteral("k7m2q9xb3vn8p0ac4yj6te1zu5wg2hf");
const QString builtInImei = QStringLiteral("860000000000001");
const QString testBrokerUser = QStringLiteral("equipment");
const QString testBrokerPassword = QStringLiteral("tarmacfox947");

namespace {

constexpr int outputCount = 12;
constexpr int longTimeout = 3500;
constexpr int shortTimeout = 2000;
constexpr double aoMaximum = 10.0;

// QJsonObject sorts its keys, and the firmware reads the members in order:
// each value goes through Qt's writer, the object is joined here.
using Member = QPair<QString, QByteArray>;

// Turns one value into JSON text. The writer takes a whole array or object, so the value is
// wrapped in a one-element array and the outer brackets are cut off: the string getY becomes
// ["getY"] and then "getY", with quotes and escapes done by Qt.
QByteArray jsonValue(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Each member's second part must already be JSON text, as it is appended unchanged; only the name
// is quoted here. An empty list gives {}.
QByteArray jsonObject(const QList<Member>& members)
{
    QByteArray text("{");
    for (const Member& member : members) {
        // The size is 1 while only the opening brace is there, so the first member gets no comma.
        if (text.size() > 1)
            text.append(',');
        text.append(jsonValue(member.first)).append(':').append(member.second);
    }
    return text.append('}');
}

// Without withParams the "params" member is left out altogether and params is ignored; it is not
// sent as an empty object.
QByteArray request(const QString& method, const QList<Member>& params, bool withParams)
{
    QList<Member> members{{QStringLiteral("apiId"), jsonValue(apiId)}, {QStringLiteral("method"), jsonValue(method)}};
    if (withParams)
        members.append({QStringLiteral("params"), jsonObject(params)});
    return jsonObject(members);
}

// With counting the array is 1 to count and value is ignored; otherwise it is count copies of
// value. For count 3 and value 0 that is [1,2,3] or [0,0,0].
QByteArray numbers(int count, int value, bool counting)
{
    QJsonArray array;
    for (int i = 1; i <= count; ++i)
        array.append(counting ? i : value);
    return jsonValue(array);
}

struct ExpandY {
    int comId = 0; // 0: first port, no "comId"
    int address = 1;
    int baud = 0;  // 0: no "baud"
};

// The serial settings of one port. A 0 for comId or baud is a mark for expandYBody() to leave that
// member out, not a value to send.
ExpandY expandY(Bodies bodies, bool secondPort)
{
    switch (bodies) {
    case Bodies::Rs485:
        return {secondPort ? 2 : 0, 1, 9600};
    case Bodies::OneInOneOut:
        return secondPort ? ExpandY{2, 31, 0} : ExpandY{0, 1, 19200};
    case Bodies::AutoUpdate:
        // Leaves the switch for the struct's defaults: address 1, with neither "comId" nor "baud",
        // whichever port is asked for.
        break;
    }
    return {};
}

// Guards the host and port below, which can be set on one thread and read on another.
QMutex brokerMutex;
QString brokerHost = QStringLiteral("127.0.0.1");
quint16 brokerPort = defaultTestBrokerPort;

} // namespace

// Code 112 for OneInOneOut gives comId 2, address 31, no baud, Y 1 to 12 and twelve ones in open.
// Code 111 for Rs485 gives no comId, address 1, baud 9600 and twelve zeros. A code outside 110 to
// 113 gives an empty array.
QByteArray expandYBody(Bodies bodies, int code)
{
    if (code < ExpandY1On || code > ExpandY2Off)
        return {};
    const ExpandY port = expandY(bodies, code >= ExpandY2On);
    const bool on = code == ExpandY1On || code == ExpandY2On;
    QList<Member> params;
    if (port.comId)
        params.append({QStringLiteral("comId"), jsonValue(port.comId)});
    params.append({QStringLiteral("address"), jsonValue(port.address)});
    if (port.baud)
        params.append({QStringLiteral("baud"), jsonValue(port.baud)});
    // "Y" and "open" run in parallel: the state at a position belongs to the output number at the
    // same position, so both need the same count.
    params.append({QStringLiteral("Y"), numbers(outputCount, 0, true)});
    params.append({QStringLiteral("open"), numbers(outputCount, on ? 1 : 0, false)});
    return request(QStringLiteral("setExpandY"), params, true);
}

QByteArray getBody(const QString& method)
{
    return request(method, {}, false);
}

// Any non-zero open goes out as 1, so the DTU sees only 0 or 1.
QByteArray setYBody(int open)
{
    return request(QStringLiteral("setY"),
                   {{QStringLiteral("address"), jsonValue(1)},
                    {QStringLiteral("baud"), jsonValue(19200)},
                    {QStringLiteral("Y"), jsonValue(QJsonArray{1})},
                    {QStringLiteral("open"), jsonValue(QJsonArray{open ? 1 : 0})}},
                   true);
}

// The range is not checked here; checkAo() does that on the typed text.
QByteArray setAoBody(double volts)
{
    return request(QStringLiteral("setAo"),
                   {{QStringLiteral("Ao"), jsonValue(1)}, {QStringLiteral("value"), jsonValue(volts)}}, true);
}

QByteArray body(Bodies bodies, int code)
{
    // AutoUpdate keeps a body for 110 alone; 111 to 113 come back empty for it.
    if (code >= ExpandY1On && code <= ExpandY2Off)
        return bodies == Bodies::AutoUpdate && code != ExpandY1On ? QByteArray() : expandYBody(bodies, code);
    if (bodies != Bodies::OneInOneOut)
        return {};
    switch (code) {
    case GetY:
        return getBody(QStringLiteral("getY"));
    case GetX:
        return getBody(QStringLiteral("getX"));
    case GetYmA:
        return getBody(QStringLiteral("getYmA"));
    case SetY:
        // A starting body only, like the 0 volts below: DeviceTestDTU1In1Out::setY() and setAo()
        // replace the record's data before they queue it.
        return setYBody(1);
    case SetAo:
        return setAoBody(0);
    default:
        return {};
    }
}

// The three polled reads and SetAo get the short time; SetY and the four expansion codes fall to
// default and get the long one.
int timeout(int code)
{
    switch (code) {
    case GetY:
    case GetX:
    case SetAo:
    case GetYmA:
        return shortTimeout;
    default:
        return longTimeout;
    }
}

// With a single key the sorting of QJsonObject does not matter, so Qt's writer is used directly;
// it also escapes the line breaks inside the script.
QByteArray luaIccidMessage()
{
    QJsonObject message{{QStringLiteral("o_oRunLua"), QStringLiteral(" \nlog.info('获取iccid:',sim.getIccid())\n ")}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

// The string "1", the value true and a missing "status" all fail. A reply that is not an object
// reads as an empty one and fails too.
bool passes(const QJsonDocument& reply)
{
    const QJsonValue status = reply.object().value(QStringLiteral("status"));
    return status.isDouble() && status.toDouble() == 1.0;
}

// The caller's list is changed only when the result is true; on false it keeps what it held.
bool openStates(const QJsonDocument& reply, QList<int>* states)
{
    if (!passes(reply))
        return false;
    const QJsonValue data = reply.object().value(QStringLiteral("data"));
    const QJsonValue open = data.toObject().value(QStringLiteral("open"));
    if (!data.isObject() || !open.isArray())
        return false;
    states->clear();
    // A non-number still takes its place as 0, so later states keep their positions: [1,"x",1]
    // gives 1, 0, 1.
    for (const QJsonValue& state : open.toArray())
        states->append(state.isDouble() ? state.toInt() : 0);
    return true;
}

bool current(const QJsonDocument& reply, double* mA)
{
    if (!passes(reply))
        return false;
    const QJsonValue data = reply.object().value(QStringLiteral("data"));
    // A missing "mA" is a failure and leaves the caller's value alone, while one that is present
    // but null or text counts as a reading of 0.
    if (!data.isObject() || !data.toObject().contains(QStringLiteral("mA")))
        return false;
    const QJsonValue value = data.toObject().value(QStringLiteral("mA"));
    *mA = value.isDouble() ? value.toDouble() : 0.0;
    return true;
}

QString checkAo(const QString& text, double* volts)
{
    bool ok = false;
    // The C locale fixes the decimal point whatever the system's language: "2.5" is taken, "2,5"
    // is refused.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Both ends are allowed, so 0 and 10 pass and 10.1 does not. A NaN would slip through the two
    // comparisons, hence the isfinite test. volts is written only after this check.
    if (!ok || !std::isfinite(value) || value < 0.0 || value > aoMaximum)
        return QCoreApplication::translate("DtuCalls", "Ao must be a number from 0 to 10, nothing was sent: ",
                                           "Ao的值必须是0到10之间的数字,没有发送: ")
            + text;
    *volts = value;
    return QString();
}

QString testBrokerHost()
{
    QMutexLocker lock(&brokerMutex);
    return brokerHost;
}

quint16 testBrokerPort()
{
    QMutexLocker lock(&brokerMutex);
    return brokerPort;
}

// Host and port change under one lock. Clients read them when they are made, so this must run
// before newTestBrokerClient() to have an effect on that client.
void setTestBroker(const QString& host, quint16 port)
{
    QMutexLocker lock(&brokerMutex);
    brokerHost = host;
    brokerPort = port;
}

O_OMqtt2Client* newTestBrokerClient()
{
    auto* client = new O_OMqtt2Client(nullptr);
    client->setHostname(testBrokerHost());
    client->setPort(testBrokerPort());
    // The id is the same for every test-broker client, and an MQTT broker drops the older
    // connection when a second one logs in with the same id. The cloud client has its own prefix.
    client->setClientId(QStringLiteral("device_") + builtInImei);
    client->setUsername(testBrokerUser);
    client->setPassword(testBrokerPassword);
    return client;
}

O_OMqtt2Client* newCloudClient()
{
    auto* client = new O_OMqtt2Client(nullptr);
    client->setHostname(O_OMqttCloud::brokerHost());
    client->setPort(O_OMqttCloud::brokerPort());
    client->setClientId(QStringLiteral("mkr-device_") + builtInImei);
    return client;
}

QString subscribeTopic(const QString& imei)
{
    return QStringLiteral("/Pub/") + imei;
}

QString publishTopic(const QString& imei)
{
    return QStringLiteral("/Sub/") + imei;
}

QString cloudTopic(const QString& imei)
{
    return QStringLiteral("$%1/Receive").arg(imei);
}

} // namespace DtuCalls
