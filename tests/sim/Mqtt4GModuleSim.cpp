/*
 * Plays the module end of a request and answer exchange over MQTT. Messages reach take() on
 * libmosquitto's network thread; it logs them, applies the control-word gate and the drop counter,
 * then picks a reply by answer mode, and replies leave through send(). The mutex guards the state
 * which that thread shares with the callers of the setters and getters. It is not recursive:
 * controlAnswer() and modbusAnswer() run with it held and must not lock, while sendWord() locks
 * and must be called without it.
 */
#include "Mqtt4GModuleSim.h"

#include "MosquittoPeer.h"
#include "ReferenceCrc.h"

#include <mosquitto.h>

#include <mutex>

namespace {

// Reads a 16-bit value high byte first, the Modbus order: bytes 01 2C give 300. The quint8 casts
// keep a byte of 0x80 or more from being sign-extended. The caller makes sure that at + 1 lies
// inside the array.
quint16 word(const QByteArray& bytes, int at)
{
    return quint16((quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1)));
}

void appendWord(QByteArray& bytes, quint16 value)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}

}

Mqtt4GModuleSim::Mqtt4GModuleSim(const QString& imei)
    : moduleImei(imei)
{
    static std::once_flag once;
    // The library's global initialisation is not thread-safe, so it runs once per process however
    // many simulators are created.
    std::call_once(once, [] { mosquitto_lib_init(); });
}

Mqtt4GModuleSim::~Mqtt4GModuleSim()
{
    stop();
}

bool Mqtt4GModuleSim::start(const QString& host, quint16 port)
{
    // A second start ends the previous client first, so mosq is not overwritten while it still
    // owns one, and subscribed is false again before the wait below.
    stop();
    // With a null id the library makes up a client id, which requires the clean session asked for
    // here. The last argument comes back as obj in the callbacks.
    mosq = mosquitto_new(nullptr, true, this);
    if (!mosq)
        return false;
    mosquitto_int_option(mosq, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_connect_callback_set(mosq, &Mqtt4GModuleSim::onConnect);
    mosquitto_subscribe_callback_set(mosq, &Mqtt4GModuleSim::onSubscribe);
    mosquitto_message_callback_set(mosq, &Mqtt4GModuleSim::onMessage);
    // The callbacks are set before this call because the network thread may invoke them at once.
    // The condition locks because onSubscribe() sets the flag from that thread.
    const bool ready = MosquittoPeer::run(mosq, host, port, [this] {
        QMutexLocker lock(&mutex);
        return subscribed;
    });
    if (ready)
        return true;
    stop();
    return false;
}

void Mqtt4GModuleSim::stop()
{
    // The network thread ends before the mutex is taken: a callback may be waiting for that mutex,
    // and joining its thread while holding it would deadlock.
    MosquittoPeer::end(mosq);
    QMutexLocker lock(&mutex);
    subscribed = false;
}

void Mqtt4GModuleSim::onConnect(mosquitto* mosq, void* obj, int rc)
{
    if (rc != 0)
        return;
    auto* sim = static_cast<Mqtt4GModuleSim*>(obj);
    // Subscribing here rather than in start() also covers a reconnect, after which a clean session
    // has no subscription left.
    mosquitto_subscribe(mosq, nullptr, sim->receiveTopic().toUtf8().constData(), 0);
}

void Mqtt4GModuleSim::onSubscribe(mosquitto*, void* obj, int, int, const int*)
{
    auto* sim = static_cast<Mqtt4GModuleSim*>(obj);
    QMutexLocker lock(&sim->mutex);
    sim->subscribed = true;
}

void Mqtt4GModuleSim::onMessage(mosquitto*, void* obj, const mosquitto_message* message)
{
    static_cast<Mqtt4GModuleSim*>(obj)->take(
        QByteArray(static_cast<const char*>(message->payload), message->payloadlen));
}

void Mqtt4GModuleSim::take(const QByteArray& request)
{
    QByteArray reply;
    Handler answerBy;
    {
        QMutexLocker lock(&mutex);
        // Control words stay out of received, use up no drop and do not reach the answer modes.
        if (controlWordsOn && request.startsWith("mkr-")) {
            const QByteArray word = controlAnswer(QString::fromLatin1(request));
            // Released by hand, since sendWord() takes the same mutex to read the padding.
            lock.unlock();
            if (!word.isEmpty())
                sendWord(word);
            return;
        }
        // Logged before the gate and the drop counter, so requests() also shows what went
        // unanswered. A request stopped by the gate leaves toDrop as it was.
        received.append(request);
        if (controlWordsOn && !accepted)
            return;
        if (toDrop > 0) {
            --toDrop;
            return;
        }
        // A copy taken under the lock, so setHandler() may replace the handler while this one
        // runs.
        if (answer == Answer::Handler)
            answerBy = handler;
        switch (answer) {
        case Answer::Handler:
            break;
        case Answer::Silent:
            return;
        case Answer::Echo:
            reply = request;
            break;
        case Answer::Modbus:
            reply = modbusAnswer(request);
            break;
        }
    }
    // Outside the lock: the handler may take its time (a Lua run).
    if (answerBy) {
        // An empty list publishes nothing; a handler can return one and have its answer sent later
        // through send().
        for (const QByteArray& piece : answerBy(request))
            send(piece);
        return;
    }
    if (!reply.isEmpty())
        send(reply);
}

// Runs with the mutex held by take(). An empty result means that no word goes back, as for a
// password change or an unknown word.
QByteArray Mqtt4GModuleSim::controlAnswer(const QString& word)
{
    static const QString compare = QStringLiteral("mkr-comparePasswork-");
    static const QString change = QStringLiteral("mkr-changedPasswork-");
    words.append(word);
    if (word == QLatin1String("mkr-getVersion"))
        return "mkr-version-" + moduleVersion.toLatin1();
    if (word.startsWith(compare)) {
        // "0" opens the check; the module has a password, so it refuses.
        const QString offered = word.mid(compare.size());
        // Set afresh by each comparison, so a wrong offer after a right one closes the gate again.
        accepted = offered != QLatin1String("0") && offered == modulePassword;
        return accepted ? "mkr-true" : "mkr-false";
    }
    if (word.startsWith(change)) {
        const QString next = word.mid(change.size());
        if (next != QLatin1String("0")) {
            modulePassword = next;
            // The new password has to be offered before device requests are served again.
            accepted = false;
        }
        return {};
    }
    return {};
}

bool Mqtt4GModuleSim::sendWord(const QByteArray& word)
{
    int zeros = 0;
    {
        QMutexLocker lock(&mutex);
        zeros = padding;
    }
    return send(word + QByteArray(zeros, '\0'));
}

void Mqtt4GModuleSim::setControlWords(const QString& version, const QString& password, int trailingZeros)
{
    QMutexLocker lock(&mutex);
    controlWordsOn = true;
    moduleVersion = version;
    modulePassword = password;
    padding = qMax(0, trailingZeros);
    accepted = false;
}

bool Mqtt4GModuleSim::isAccepted() const
{
    QMutexLocker lock(&mutex);
    return accepted;
}

QString Mqtt4GModuleSim::password() const
{
    QMutexLocker lock(&mutex);
    return modulePassword;
}

QStringList Mqtt4GModuleSim::controlWords() const
{
    QMutexLocker lock(&mutex);
    return words;
}

bool Mqtt4GModuleSim::sendSignalIntensity(int percent)
{
    return sendWord("mkr-signalIntensity-" + QByteArray::number(percent));
}

void Mqtt4GModuleSim::setHandler(Handler value)
{
    QMutexLocker lock(&mutex);
    handler = std::move(value);
    answer = Answer::Handler;
}

QByteArray Mqtt4GModuleSim::modbusAnswer(const QByteArray& request)
{
    // The shortest frame is address, function and two CRC bytes. The empty result makes take()
    // send nothing.
    if (request.size() < 4
        || TestSupport::referenceCrc16(request.left(request.size() - 2)) != request.right(2))
        return {};
    const char slave = request.at(0);
    const quint8 function = quint8(request.at(1));
    QByteArray body;
    body.append(slave);
    if (function == 0x03 && request.size() == 8) {
        const quint16 start = word(request, 2);
        const quint16 count = word(request, 4);
        body.append(char(0x03));
        body.append(char(count * 2));
        // A register that was not set reads as 0, and the cast wraps an address past 0xFFFF round
        // to 0.
        for (quint16 i = 0; i < count; ++i)
            appendWord(body, registers.value(quint16(start + i)));
    } else if (function == 0x06 && request.size() == 8) {
        registers.insert(word(request, 2), word(request, 4));
        // The normal reply to function 06 is the request itself, so its CRC still fits.
        return request;
    } else {
        // The high bit marks an exception: function 0x10 is refused as 0x90. A 03 or 06 frame that
        // is not 8 bytes long ends here too.
        body.append(char(function | 0x80));
        body.append(char(0x01));
    }
    return withCrc(body);
}

bool Mqtt4GModuleSim::send(const QByteArray& bytes)
{
    if (!mosq)
        return false;
    // Sent with QoS 0, so success means that the library accepted the message, not that the broker
    // received it.
    return mosquitto_publish(mosq, nullptr, sendTopic().toUtf8().constData(), bytes.size(), bytes.constData(), 0,
                             false)
        == MOSQ_ERR_SUCCESS;
}

void Mqtt4GModuleSim::setAnswer(Answer value)
{
    QMutexLocker lock(&mutex);
    answer = value;
}

void Mqtt4GModuleSim::dropNext(int count)
{
    QMutexLocker lock(&mutex);
    toDrop = count;
}

void Mqtt4GModuleSim::setRegister(quint16 address, quint16 value)
{
    QMutexLocker lock(&mutex);
    registers.insert(address, value);
}

quint16 Mqtt4GModuleSim::registerValue(quint16 address) const
{
    QMutexLocker lock(&mutex);
    return registers.value(address);
}

QList<QByteArray> Mqtt4GModuleSim::requests() const
{
    QMutexLocker lock(&mutex);
    return received;
}

int Mqtt4GModuleSim::requestCount() const
{
    QMutexLocker lock(&mutex);
    return received.size();
}

QByteArray Mqtt4GModuleSim::withCrc(const QByteArray& body)
{
    return TestSupport::withReferenceCrc(body);
}
