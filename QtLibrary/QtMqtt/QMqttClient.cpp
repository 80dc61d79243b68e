/*
 * Runs an MQTT 3.1.1 client on libmosquitto inside the Qt event loop: socket notifiers and a timer
 * call the library's read, write and housekeeping functions. The library's callbacks append to an
 * event queue; settle() then follows the library's socket and lets dispatch() turn the queued
 * events into state changes and signals. QMqttClient is a thin front that keeps its settings and
 * state in QMqttClientPrivate. connectToHost() builds a new library handle for each attempt, and
 * the handle, its notifiers and the queue are torn down together in destroyHandle().
 */
#include "QMqttClient.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QVector>

#include <mosquitto.h>

#include <mutex>

namespace {

// libmosquitto asks for the housekeeping call (keep-alive pings, time-outs)
// about once a second.
constexpr int housekeepingInterval = 1000;
constexpr quint16 defaultKeepAlive = 60;

// The library must be initialised before its other functions are used, and its initialiser is not
// thread-safe; call_once covers clients created in several threads.
void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// Translates the refusal code of the broker's CONNACK. handle() deals with 0, the acceptance,
// before coming here; a code outside 1 to 5 becomes UnknownError.
QMqttClient::ClientError errorOfConnack(int code)
{
    switch (code) {
    case 1:
        return QMqttClient::InvalidProtocolVersion;
    case 2:
        return QMqttClient::IdRejected;
    case 3:
        return QMqttClient::ServerUnavailable;
    case 4:
        return QMqttClient::BadUsernameOrPassword;
    case 5:
        return QMqttClient::NotAuthorized;
    default:
        return QMqttClient::UnknownError;
    }
}

} // namespace

// libmosquitto's callbacks only record what happened; the records are turned
// into signals once libmosquitto has returned, so a slot may reconnect, publish
// or delete the client without re-entering the library.
class QMqttClientPrivate
{
public:
    // `code` is the CONNACK code for Connack and a libmosquitto error code for Lost; payload and
    // topic are filled for Message alone.
    struct Event {
        enum Kind { Connack, Lost, Message } kind;
        int code = 0;
        QByteArray payload;
        QString topic;
    };

    explicit QMqttClientPrivate(QMqttClient* client)
        : q(client)
    {
    }

    // Runs as a member of the client is destroyed, before the client's QObject base, so the
    // notifiers and the timer, which are its children, still exist and can be stopped.
    ~QMqttClientPrivate() { destroyHandle(); }

    QMqttClient* q;
    mosquitto* mosq = nullptr;
    QSocketNotifier* readNotifier = nullptr;
    QSocketNotifier* writeNotifier = nullptr;
    // The descriptor the two notifiers were made for, or -1 while there are none.
    int watchedSocket = -1;
    QTimer* housekeeping = nullptr;
    QVector<Event> events;
    bool dispatching = false;

    QString hostname;
    quint16 port = 1883;
    QString clientId;
    QString username;
    QString password;
    quint16 keepAlive = defaultKeepAlive;
    QMqttClient::ClientState state = QMqttClient::Disconnected;
    QMqttClient::ClientError error = QMqttClient::NoError;

    static void onConnect(mosquitto*, void* obj, int rc)
    {
        static_cast<QMqttClientPrivate*>(obj)->events.append({Event::Connack, rc, {}, {}});
    }
    static void onDisconnect(mosquitto*, void* obj, int rc)
    {
        static_cast<QMqttClientPrivate*>(obj)->events.append({Event::Lost, rc, {}, {}});
    }
    static void onMessage(mosquitto*, void* obj, const mosquitto_message* message)
    {
        // Payload and topic are copied, because the library frees the message once the callback
        // returns.
        static_cast<QMqttClientPrivate*>(obj)->events.append(
            {Event::Message, 0, QByteArray(static_cast<const char*>(message->payload), message->payloadlen),
             QString::fromUtf8(message->topic)});
    }

    void destroyHandle()
    {
        // The notifiers go before the handle, since mosquitto_destroy closes the descriptor they
        // watch.
        dropNotifiers();
        if (housekeeping)
            housekeeping->stop();
        if (mosq) {
            mosquitto_destroy(mosq);
            mosq = nullptr;
        }
        // What the old handle recorded must not be reported as if it belonged to the next
        // connection.
        events.clear();
    }

    void dropNotifiers()
    {
        // A notifier may be the one whose activation is running: let the event
        // loop delete it.
        for (QSocketNotifier* notifier : {readNotifier, writeNotifier}) {
            if (notifier) {
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        }
        readNotifier = writeNotifier = nullptr;
        watchedSocket = -1;
    }

    void watchSocket()
    {
        // A library call may have opened or closed the socket, so the descriptor is compared with
        // the watched one. If 12 becomes -1, both notifiers are dropped; if it becomes 15, a new
        // pair is made.
        const int socket = mosq ? mosquitto_socket(mosq) : -1;
        if (socket != watchedSocket) {
            dropNotifiers();
            if (socket >= 0) {
                watchedSocket = socket;
                readNotifier = new QSocketNotifier(socket, QSocketNotifier::Read, q);
                QObject::connect(readNotifier, &QSocketNotifier::activated, q, [this] { readable(); });
                writeNotifier = new QSocketNotifier(socket, QSocketNotifier::Write, q);
                QObject::connect(writeNotifier, &QSocketNotifier::activated, q, [this] { writable(); });
            }
        }
        // A connected socket is writable nearly all the time, so a notifier left on with nothing
        // to send would keep the event loop spinning.
        if (writeNotifier)
            writeNotifier->setEnabled(mosquitto_want_write(mosq));
    }

    void readable()
    {
        if (mosq)
            mosquitto_loop_read(mosq, 1);
        // Even a failed read needs this: the library reports the lost connection through
        // onDisconnect, and the event waits in the queue until it is dispatched.
        settle();
    }

    void writable()
    {
        if (mosq)
            mosquitto_loop_write(mosq, 1);
        settle();
    }

    void tidy()
    {
        if (mosq)
            mosquitto_loop_misc(mosq);
        settle();
    }

    // After every call into libmosquitto: follow its socket, then report.
    void settle()
    {
        // The order matters: a slot run by dispatch() may delete the client and this object with
        // it, so nothing may follow it here.
        watchSocket();
        dispatch();
    }

    void dispatch()
    {
        // A slot that calls back into the client lands here again; the outer
        // loop goes on with the events in order.
        if (dispatching)
            return;
        dispatching = true;
        QPointer<QMqttClient> alive(q);
        while (!events.isEmpty()) {
            // Taken out by value before it is handled, because a slot may disconnect or reconnect,
            // and destroyHandle() then empties the queue.
            const Event event = events.takeFirst();
            handle(event);
            if (!alive)
                return; // deleted by a slot; nothing of it may be touched
        }
        dispatching = false;
    }

    void handle(const Event& event)
    {
        switch (event.kind) {
        case Event::Connack:
            if (event.code == 0) {
                setError(QMqttClient::NoError);
                setState(QMqttClient::Connected);
            } else {
                // The error is set first so that slots of `disconnected` can read it. The
                // notifiers and timer are stopped before the state changes, because such a slot
                // may connect again, and stopping them afterwards would cut off the new attempt.
                setError(errorOfConnack(event.code));
                closeSocket();
                setState(QMqttClient::Disconnected);
            }
            break;
        case Event::Lost:
            // A refusal can be followed by a Lost event. After code 5, for example, the Connack
            // event has already set NotAuthorized and Disconnected, so the Lost event behind it is
            // ignored and neither the error nor the signal is repeated.
            if (state == QMqttClient::Disconnected)
                break;
            // A success code means the disconnect was asked for. An error set earlier is kept, as
            // it says more than a lost transport.
            if (event.code != MOSQ_ERR_SUCCESS && error == QMqttClient::NoError)
                setError(QMqttClient::TransportInvalid);
            closeSocket();
            setState(QMqttClient::Disconnected);
            break;
        case Event::Message:
            // A message still queued after the client has left Connected is discarded.
            if (state == QMqttClient::Connected)
                emit q->messageReceived(event.payload, QMqttTopicName(event.topic));
            break;
        }
    }

    // Stops serving the socket but leaves the handle in place; destroyHandle() frees it at the
    // next connectToHost() or with the client at the latest.
    void closeSocket()
    {
        if (housekeeping)
            housekeeping->stop();
        dropNotifiers();
    }

    void setState(QMqttClient::ClientState value)
    {
        if (state == value)
            return;
        // Stored before the signals go out, so a slot that reads state() or calls back into the
        // client works with the new value.
        state = value;
        emit q->stateChanged(value);
        if (value == QMqttClient::Connected)
            emit q->connected();
        else if (value == QMqttClient::Disconnected)
            emit q->disconnected();
    }

    void setError(QMqttClient::ClientError value)
    {
        if (error == value)
            return;
        error = value;
        emit q->errorChanged(value);
    }

    void connectToHost()
    {
        // A call while connecting or connected does nothing; changed settings need a disconnect
        // first.
        if (state != QMqttClient::Disconnected)
            return;
        initLibrary();
        destroyHandle();
        const QByteArray id = clientId.toUtf8();
        // A null id lets the library make one up, which it allows only with a clean session, the
        // `true` here. The broker therefore keeps no subscriptions between connections, and
        // callers must subscribe again after each connect. `this` comes back as `obj` in the
        // callbacks.
        mosq = mosquitto_new(id.isEmpty() ? nullptr : id.constData(), true, this);
        if (!mosq) {
            failLater(QMqttClient::UnknownError);
            return;
        }
        mosquitto_int_option(mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        // Requests and replies are small and wait for each other: no Nagle delay.
        mosquitto_int_option(mosq, MOSQ_OPT_TCP_NODELAY, 1);
        mosquitto_connect_callback_set(mosq, &QMqttClientPrivate::onConnect);
        mosquitto_disconnect_callback_set(mosq, &QMqttClientPrivate::onDisconnect);
        mosquitto_message_callback_set(mosq, &QMqttClientPrivate::onMessage);
        // Without a user name the password is left out too, as MQTT 3.1.1 does not allow a
        // password alone.
        if (!username.isEmpty()) {
            const QByteArray user = username.toUtf8();
            const QByteArray secret = password.toUtf8();
            mosquitto_username_pw_set(mosq, user.constData(), password.isEmpty() ? nullptr : secret.constData());
        }
        // Cleared for the new attempt; an old error left here would keep a later Lost event from
        // setting TransportInvalid.
        setError(QMqttClient::NoError);
        setState(QMqttClient::Connecting);
        if (state != QMqttClient::Connecting || !mosq)
            return; // a slot of stateChanged has changed course
        // Non-blocking: the TCP connection completes in the event loop, so a
        // far broker never holds up the thread.
        const int rc = mosquitto_connect_async(mosq, hostname.toUtf8().constData(), port, keepAlive);
        if (rc != MOSQ_ERR_SUCCESS) {
            failLater(QMqttClient::TransportInvalid);
            return;
        }
        // Created once as the client's child and reused by later attempts; closeSocket() and
        // destroyHandle() merely stop it.
        if (!housekeeping) {
            housekeeping = new QTimer(q);
            housekeeping->setInterval(housekeepingInterval);
            QObject::connect(housekeeping, &QTimer::timeout, q, [this] { tidy(); });
        }
        housekeeping->start();
        // The socket is followed but dispatch() is not called: events recorded so far are reported
        // by a later settle(), or by a dispatch loop that is already running.
        watchSocket();
    }

    // A refused attempt is reported from the event loop, as one that fails on
    // the wire is, so connectToHost never emits disconnected itself.
    void failLater(QMqttClient::ClientError reason)
    {
        QPointer<QMqttClient> client(q);
        QMetaObject::invokeMethod(
            q,
            [this, client, reason] {
                // By the time the loop gets here the attempt may have been cancelled, and then
                // there is nothing to report. The client is tested first because `state` goes away
                // with it.
                if (!client || state != QMqttClient::Connecting)
                    return;
                closeSocket();
                setError(reason);
                setState(QMqttClient::Disconnected);
            },
            Qt::QueuedConnection);
    }

    void disconnectFromHost()
    {
        if (state == QMqttClient::Disconnected)
            return;
        // Sends the broker an orderly DISCONNECT. A Lost event this records is cleared by
        // destroyHandle(), so the setState() below is what reports the end.
        if (mosq && state == QMqttClient::Connected)
            mosquitto_disconnect(mosq);
        // Do not wait for the broker to close its side: the client is
        // disconnected from now on.
        destroyHandle();
        setState(QMqttClient::Disconnected);
    }
};

QMqttClient::QMqttClient(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<QMqttClientPrivate>(this))
{
    // Queued connections need these types registered at run time; doing it again for each further
    // client changes nothing.
    qRegisterMetaType<QMqttTopicName>();
    qRegisterMetaType<QMqttTopicFilter>();
    qRegisterMetaType<QMqttClient::ClientState>();
    qRegisterMetaType<QMqttClient::ClientError>();
}

QMqttClient::~QMqttClient()
{
    // Tells the broker that the client leaves on purpose. No signal is emitted, and the handle is
    // freed afterwards by the destructor of `d`.
    if (d->mosq && d->state == Connected)
        mosquitto_disconnect(d->mosq);
}

QString QMqttClient::hostname() const { return d->hostname; }
// Like the other setters, this just stores the value; connectToHost() reads it, so a change does
// not touch a connection already made.
void QMqttClient::setHostname(const QString& hostname) { d->hostname = hostname; }
quint16 QMqttClient::port() const { return d->port; }
void QMqttClient::setPort(quint16 port) { d->port = port; }
QString QMqttClient::clientId() const { return d->clientId; }
void QMqttClient::setClientId(const QString& clientId) { d->clientId = clientId; }
QString QMqttClient::username() const { return d->username; }
void QMqttClient::setUsername(const QString& username) { d->username = username; }
QString QMqttClient::password() const { return d->password; }
void QMqttClient::setPassword(const QString& password) { d->password = password; }
quint16 QMqttClient::keepAlive() const { return d->keepAlive; }
void QMqttClient::setKeepAlive(quint16 seconds) { d->keepAlive = seconds; }
QMqttClient::ClientState QMqttClient::state() const { return d->state; }
QMqttClient::ClientError QMqttClient::error() const { return d->error; }

void QMqttClient::connectToHost()
{
    d->connectToHost();
}

void QMqttClient::disconnectFromHost()
{
    d->disconnectFromHost();
}

// True means that the library took the request, not that the broker granted it. A qos above 2 is
// lowered to 2, so 7 is sent as 2.
bool QMqttClient::subscribe(const QMqttTopicFilter& filter, quint8 qos)
{
    if (d->state != Connected || !d->mosq || !filter.isValid())
        return false;
    const int rc = mosquitto_subscribe(d->mosq, nullptr, filter.filter().toUtf8().constData(), qMin<int>(qos, 2));
    // A slot run in here may delete the client, so what follows uses the local rc and no member.
    d->settle();
    return rc == MOSQ_ERR_SUCCESS;
}

// Returns the library's message id, or -1 when not connected, when the topic is invalid or when
// the library refuses the message. An id says that the message was accepted for sending, not that
// it was delivered.
qint32 QMqttClient::publish(const QMqttTopicName& topic, const QByteArray& message, quint8 qos, bool retain)
{
    if (d->state != Connected || !d->mosq || !topic.isValid())
        return -1;
    int id = 0;
    const int rc = mosquitto_publish(d->mosq, &id, topic.name().toUtf8().constData(), message.size(),
                                     message.constData(), qMin<int>(qos, 2), retain);
    d->settle();
    return rc == MOSQ_ERR_SUCCESS ? id : -1;
}
