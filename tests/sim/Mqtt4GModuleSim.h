#pragma once
// A 4G module behind the cloud broker, as the devices of the cloud link see it:
// it takes requests on "$<IMEI>/Receive" and answers on "$<IMEI>/Send".
//
// It talks to the broker through libmosquitto's own network thread, not
// through the program's MQTT client, so that it is an independent peer.
// Answers: a Modbus RTU slave (function 03 reads its registers, 06 writes one,
// anything else gets exception 01; a frame with a wrong CRC is not answered),
// an echo of every request, silence, or the answers of a handler that a
// richer module simulator plugs in (each returned piece one message).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

struct mosquitto;
struct mosquitto_message;

class Mqtt4GModuleSim
{
public:
    enum class Answer { Modbus, Echo, Silent, Handler };
    // Called in libmosquitto's network thread with every request.
    using Handler = std::function<QList<QByteArray>(const QByteArray& request)>;

    explicit Mqtt4GModuleSim(const QString& imei);
    ~Mqtt4GModuleSim();

    // Connects and subscribes; true once the broker has confirmed the subscription.
    bool start(const QString& host, quint16 port);
    void stop();

    void setAnswer(Answer answer);
    // Answers every request through the handler from now on.
    void setHandler(Handler handler);
    // The next count requests are taken but not answered.
    void dropNext(int count);
    // From now on the module speaks the control words of the older cloud
    // channel ("mkr-..."): its version, a password check, password changes,
    // each word followed by trailingZeros zero bytes as some firmware pads
    // them. Device requests go unanswered until the channel offered the
    // right password; then the answer mode above serves them.
    void setControlWords(const QString& version, const QString& password, int trailingZeros = 0);
    bool isAccepted() const;
    QString password() const;
    // The control words taken, in order (device requests are in requests()).
    QStringList controlWords() const;
    // A signal-strength report, as the module sends one now and then.
    bool sendSignalIntensity(int percent);
    void setRegister(quint16 address, quint16 value);
    quint16 registerValue(quint16 address) const;
    // Publishes bytes on the module's send topic as if the module had sent them.
    bool send(const QByteArray& bytes);

    QList<QByteArray> requests() const;
    int requestCount() const;

    QString imei() const { return moduleImei; }
    QString receiveTopic() const { return QLatin1Char('$') + moduleImei + QStringLiteral("/Receive"); }
    QString sendTopic() const { return QLatin1Char('$') + moduleImei + QStringLiteral("/Send"); }

    // A Modbus RTU frame with its CRC appended.
    static QByteArray withCrc(const QByteArray& body);

private:
    static void onConnect(mosquitto*, void* obj, int rc);
    static void onSubscribe(mosquitto*, void* obj, int, int, const int*);
    static void onMessage(mosquitto*, void* obj, const mosquitto_message* message);
    void take(const QByteArray& request);
    QByteArray modbusAnswer(const QByteArray& request);
    // Under the lock: the answer to a control word, or whether a device
    // request must go unanswered.
    QByteArray controlAnswer(const QString& word);
    bool sendWord(const QByteArray& word);

    const QString moduleImei;
    mosquitto* mosq = nullptr;
    mutable QMutex mutex;
    Answer answer = Answer::Modbus;
    Handler handler;
    int toDrop = 0;
    bool subscribed = false;
    QHash<quint16, quint16> registers;
    QList<QByteArray> received;
    bool controlWordsOn = false;
    QString moduleVersion;
    QString modulePassword;
    int padding = 0;
    bool accepted = false;
    QStringList words;
};
