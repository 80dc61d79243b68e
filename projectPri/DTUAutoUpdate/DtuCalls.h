#pragma once
// The JSON method calls a DTU answers over MQTT: one object per request
// ({"apiId", "method", "params"}) on "/Sub/<IMEI>", one object per reply on
// "/Pub/<IMEI>"; the request codes and bodies the test devices keep, how a
// reply is judged, and the two broker logins.

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QString>

class O_OMqtt2Client;

namespace DtuCalls {

// Request codes of the test devices; all above O_ODevice's own codes.
enum Code {
    ExpandY1On = 110,
    ExpandY1Off = 111,
    ExpandY2On = 112,
    ExpandY2Off = 113,
    GetY = 114,
    GetX = 115,
    SetAo = 116,
    SetY = 117,
    GetYmA = 118
};

// Which device's bodies: the RS485 page's expansion device runs at 9600 on
// both ports, the one-in one-out DTU's at 19200 on port 1 and at address 31
// on port 2; the auto-update listener keeps a bare "all on" body.
enum class Bodies { Rs485, OneInOneOut, AutoUpdate };

extern const QString apiId;
extern const QString builtInImei; // in the client ids only
extern const QString testBrokerUser;
extern const QString testBrokerPassword;
constexpr quint16 defaultTestBrokerPort = 1883;

// Compact JSON; members in the order the DTU firmware expects.
QByteArray expandYBody(Bodies bodies, int code);
QByteArray getBody(const QString& method);
QByteArray setYBody(int open);
QByteArray setAoBody(double volts);
// The body of one code for those bodies; empty for a code they do not keep.
QByteArray body(Bodies bodies, int code);
int timeout(int code);

// The "o_oRunLua" message that makes the DTU log its SIM card's ICCID.
QByteArray luaIccidMessage();

// Passes only with "status" the JSON number 1.
bool passes(const QJsonDocument& reply);
// "data"."open" of a passing reply, a non-number read as 0; false when the
// reply does not pass or carries no such array.
bool openStates(const QJsonDocument& reply, QList<int>* states);
// "data"."mA" of a passing reply, a non-number read as 0.
bool current(const QJsonDocument& reply, double* mA);

// Empty when text is a number of volts the analog output takes (0 to 10);
// otherwise the text that tells the operator why nothing was sent.
QString checkAo(const QString& text, double* volts);

// The test broker: 127.0.0.1:1883 unless the installation set another.
QString testBrokerHost();
quint16 testBrokerPort();
void setTestBroker(const QString& host, quint16 port);

// Clients with the logins of both brokers, not yet connected; they move
// themselves to worker thread 0.
O_OMqtt2Client* newTestBrokerClient();
O_OMqtt2Client* newCloudClient();

QString subscribeTopic(const QString& imei); // "/Pub/" + IMEI
QString publishTopic(const QString& imei);   // "/Sub/" + IMEI
QString cloudTopic(const QString& imei);     // "$" + IMEI + "/Receive"

} // namespace DtuCalls
