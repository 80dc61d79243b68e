/*
 * Plays a device on an MQTT broker. Calls arrive in libmosquitto's network thread, where
 * onMessage() copies the payload and queues it to the thread that owns `context`. There take()
 * logs the call, answer() updates the simulated state and builds the reply, and ReplyFaults passes
 * the bytes to send(). State and log are touched only on that second thread and so need no lock;
 * `subscribed` crosses threads and is atomic.
 */
#include "DtuSim.h"

#include "MosquittoPeer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <mosquitto.h>

#include <mutex>

namespace {

const QString dtuApiId = QStringLiteral("k7m2q9xb3vn8p0ac4yj6te1zu5wg2hf");

}

DtuSim::DtuSim(const QString& imei)
    : dtuImei(imei)
    , context(new QObject)
{
    // The library must be initialised before any other call into it, and just once however many
    // simulators a test makes.
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

DtuSim::~DtuSim()
{
    // The callbacks hold a bare pointer to this object, so the peer is ended before the members
    // are destroyed.
    stop();
}

bool DtuSim::start(const QString& host, quint16 port, const QString& user, const QString& password)
{
    stop();
    // A null id with a clean session lets the library make up a client id, so several simulators
    // don't push each other off the broker. `this` comes back as `obj` in each callback.
    mosq = mosquitto_new(nullptr, true, this);
    if (!mosq)
        return false;
    if (!user.isEmpty())
        mosquitto_username_pw_set(mosq, user.toUtf8().constData(), password.toUtf8().constData());
    mosquitto_int_option(mosq, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_connect_callback_set(mosq, &DtuSim::onConnect);
    mosquitto_subscribe_callback_set(mosq, &DtuSim::onSubscribe);
    mosquitto_message_callback_set(mosq, &DtuSim::onMessage);
    // Cleared before the new connection runs: a true left from an earlier start() would pass for
    // this one's confirmation.
    subscribed = false;
    if (MosquittoPeer::run(mosq, host, port, [this] { return subscribed.load(); }))
        return true;
    stop();
    return false;
}

void DtuSim::stop()
{
    MosquittoPeer::end(mosq);
}

void DtuSim::onConnect(mosquitto* mosq, void* obj, int rc)
{
    if (rc != 0)
        return;
    auto* sim = static_cast<DtuSim*>(obj);
    // Subscribing here rather than in start() also covers a reconnect, since a clean session keeps
    // no subscriptions.
    mosquitto_subscribe(mosq, nullptr, (QStringLiteral("/Sub/") + sim->dtuImei).toUtf8().constData(), 0);
}

void DtuSim::onSubscribe(mosquitto*, void* obj, int, int, const int*)
{
    static_cast<DtuSim*>(obj)->subscribed = true;
}

void DtuSim::onMessage(mosquitto*, void* obj, const mosquitto_message* message)
{
    auto* sim = static_cast<DtuSim*>(obj);
    // libmosquitto frees the message once the callback returns, so the queued call needs its own
    // copy.
    const QByteArray request(static_cast<const char*>(message->payload), message->payloadlen);
    // Runs only when the owning thread's event loop does. Calls still queued when `context` is
    // destroyed are dropped.
    QMetaObject::invokeMethod(sim->context.get(), [sim, request] { sim->take(request); }, Qt::QueuedConnection);
}

void DtuSim::take(const QByteArray& request)
{
    received.append(request);
    // The call is already logged, so requests() also shows unanswered ones. After answerOnly(2)
    // the limit goes 2, 1, 0 and the third call stays silent; -1 never counts down. A call
    // silenced by replyFaults doesn't use up the limit.
    if (answerLimit == 0 || replyFaults.takeSilent())
        return;
    if (answerLimit > 0)
        --answerLimit;
    // Bytes that aren't a JSON object give an empty call, which answer() refuses with status 0.
    const QJsonDocument call = QJsonDocument::fromJson(request);
    QByteArray reply = QJsonDocument(answer(call.object())).toJson(QJsonDocument::Compact);
    if (twoObjects)
        reply += QByteArrayLiteral("{\"status\":0}");
    replyFaults.deliver(context.get(), reply, [this](const QByteArray& piece) { send(piece); });
}

QJsonObject DtuSim::answer(const QJsonObject& call)
{
    const QString method = call.value(QStringLiteral("method")).toString();
    const QJsonObject params = call.value(QStringLiteral("params")).toObject();
    static const QStringList methods{QStringLiteral("setExpandY"), QStringLiteral("setY"), QStringLiteral("getY"),
                                     QStringLiteral("getX"), QStringLiteral("getYmA"), QStringLiteral("setAo")};
    QJsonObject reply;
    // A call the firmware does not know is refused.
    if (call.value(QStringLiteral("apiId")).toString() != dtuApiId || !methods.contains(method)) {
        reply.insert(QStringLiteral("status"), 0);
        return reply;
    }
    // A status set for the method wins over the general one. It changes only the reply: "setY"
    // with a status of 0 still stores the new Y1.
    const QJsonValue status = statusByMethod.value(method, replyStatus);
    if (!status.isUndefined())
        reply.insert(QStringLiteral("status"), status);
    if (method == QLatin1String("setY")) {
        // Only the first element counts; a missing or empty "open" reads as 0.
        y1State = params.value(QStringLiteral("open")).toArray().at(0).toInt();
    } else if (method == QLatin1String("setAo")) {
        const QJsonValue value = params.value(QStringLiteral("value"));
        // A value that isn't a JSON number, such as "5" in quotes, overrides the chosen status
        // with 0 and leaves the output as it was.
        if (!value.isDouble())
            reply.insert(QStringLiteral("status"), 0);
        else
            aoVolts = value.toDouble();
    } else if (method == QLatin1String("getY")) {
        reply.insert(QStringLiteral("data"),
                     QJsonObject{{QStringLiteral("open"), getYOpen.isUndefined() ? QJsonArray{y1State} : getYOpen}});
    } else if (method == QLatin1String("getX")) {
        reply.insert(QStringLiteral("data"), QJsonObject{{QStringLiteral("open"), QJsonArray{x1}}});
    } else if (method == QLatin1String("getYmA")) {
        reply.insert(QStringLiteral("data"), QJsonObject{{QStringLiteral("mA"), milliamps}});
    }
    return reply;
}

QList<QJsonObject> DtuSim::calls(const QString& method) const
{
    QList<QJsonObject> list;
    for (const QByteArray& request : received) {
        const QJsonObject call = QJsonDocument::fromJson(request).object();
        if (call.value(QStringLiteral("method")).toString() == method)
            list.append(call);
    }
    return list;
}

bool DtuSim::send(const QByteArray& bytes)
{
    if (!mosq)
        return false;
    const QByteArray topic = (QStringLiteral("/Pub/") + dtuImei).toUtf8();
    // Sent at QoS 0 and not retained: true means that the library took the message, not that
    // anyone received it.
    return mosquitto_publish(mosq, nullptr, topic.constData(), bytes.size(), bytes.constData(), 0, false)
        == MOSQ_ERR_SUCCESS;
}
