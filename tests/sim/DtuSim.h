#pragma once
// A DTU behind the test broker, as the production-test pages see it: it takes
// JSON method calls on "/Sub/<IMEI>", checks "apiId" and "method", and
// answers on "/Pub/<IMEI>" with one JSON object per call. It keeps Y1 (set by
// "setY"), X1, the current through Y1 and the analog output.
//
// It talks to the broker through libmosquitto's own network thread, as an
// independent peer; every call is handled on the thread that made the
// simulator (a test's own thread), where its replies can be delayed and split
// through ReplyFaults.

#include "ReplyFaults.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

struct mosquitto;
struct mosquitto_message;

class DtuSim
{
public:
    explicit DtuSim(const QString& imei);
    ~DtuSim();

    // Connects (with a login when user is not empty) and subscribes; true
    // once the broker has confirmed the subscription.
    bool start(const QString& host, quint16 port, const QString& user = QString(),
               const QString& password = QString());
    void stop();

    // The "status" of every reply (1 unless set); an undefined value leaves
    // "status" out.
    void setStatus(const QJsonValue& status) { replyStatus = status; }
    // The same for one method only.
    void setStatusFor(const QString& method, const QJsonValue& status) { statusByMethod.insert(method, status); }
    // A second object follows every reply in the same message.
    void setTwoObjects(bool on) { twoObjects = on; }
    // Only the first `calls` calls from now on are answered; -1: all.
    void answerOnly(int calls) { answerLimit = calls; }
    // Silence, late and split replies.
    ReplyFaults& faults() { return replyFaults; }

    void setX1(int value) { x1 = value; }
    void setCurrent(double mA) { milliamps = mA; }
    // The raw "open" array getY answers with (instead of [Y1]).
    void setGetYOpen(const QJsonValue& open) { getYOpen = open; }
    int y1() const { return y1State; }
    double ao() const { return aoVolts; }

    // Every call taken, as received, in order.
    QList<QByteArray> requests() const { return received; }
    // The parsed calls of one method.
    QList<QJsonObject> calls(const QString& method) const;
    int countOf(const QString& method) const { return calls(method).size(); }
    void clearRequests() { received.clear(); }

    // Publishes bytes on "/Pub/<IMEI>" as if the DTU had sent them.
    bool send(const QByteArray& bytes);

    QString imei() const { return dtuImei; }

private:
    static void onConnect(mosquitto*, void* obj, int rc);
    static void onSubscribe(mosquitto*, void* obj, int, int, const int*);
    static void onMessage(mosquitto*, void* obj, const mosquitto_message* message);
    void take(const QByteArray& request);
    QJsonObject answer(const QJsonObject& call);

    const QString dtuImei;
    std::unique_ptr<QObject> context; // the thread replies are made on
    mosquitto* mosq = nullptr;
    std::atomic<bool> subscribed{false}; // set in the network thread
    QJsonValue replyStatus = 1;
    QHash<QString, QJsonValue> statusByMethod;
    bool twoObjects = false;
    int answerLimit = -1;
    ReplyFaults replyFaults;
    int y1State = 0;
    int x1 = 0;
    double milliamps = 0;
    double aoVolts = 0;
    QJsonValue getYOpen{QJsonValue::Undefined};
    QList<QByteArray> received;
};
