#pragma once
// The part of Qt MQTT's client that the program uses, over libmosquitto.
//
// The client lives in the thread of its owner: libmosquitto's socket is driven
// by socket notifiers and its keep-alive housekeeping by a timer, both in that
// thread, so every signal is emitted there. The protocol itself is
// libmosquitto's (MQTT 3.1.1).

#include "QMqttTopicFilter.h"
#include "QMqttTopicName.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QMqttClientPrivate;

class QMqttClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString hostname READ hostname WRITE setHostname)
    Q_PROPERTY(quint16 port READ port WRITE setPort)
    Q_PROPERTY(QString clientId READ clientId WRITE setClientId)
    Q_PROPERTY(QString username READ username WRITE setUsername)
    Q_PROPERTY(QString password READ password WRITE setPassword)
    Q_PROPERTY(quint16 keepAlive READ keepAlive WRITE setKeepAlive)
    Q_PROPERTY(ClientState state READ state NOTIFY stateChanged)
    Q_PROPERTY(ClientError error READ error NOTIFY errorChanged)

public:
    enum ClientState { Disconnected = 0, Connecting, Connected };
    Q_ENUM(ClientState)

    // The connection refusals of the protocol, then transport failures.
    enum ClientError {
        NoError = 0,
        InvalidProtocolVersion = 1,
        IdRejected = 2,
        ServerUnavailable = 3,
        BadUsernameOrPassword = 4,
        NotAuthorized = 5,
        TransportInvalid = 256,
        ProtocolViolation,
        UnknownError
    };
    Q_ENUM(ClientError)

    explicit QMqttClient(QObject* parent = nullptr);
    // Closes the connection without emitting anything.
    ~QMqttClient() override;

    QString hostname() const;
    void setHostname(const QString& hostname);
    quint16 port() const;
    void setPort(quint16 port);
    // Empty: libmosquitto makes a random id at every connection.
    QString clientId() const;
    void setClientId(const QString& clientId);
    QString username() const;
    void setUsername(const QString& username);
    QString password() const;
    void setPassword(const QString& password);
    // Seconds; 60 unless set.
    quint16 keepAlive() const;
    void setKeepAlive(quint16 seconds);

    ClientState state() const;
    ClientError error() const;

    // Both work only while Connected: false, or -1, otherwise. The result says
    // the request went to libmosquitto, not that the broker accepted it.
    bool subscribe(const QMqttTopicFilter& filter, quint8 qos = 0);
    // The message id, or -1.
    qint32 publish(const QMqttTopicName& topic, const QByteArray& message = QByteArray(), quint8 qos = 0,
                   bool retain = false);

public slots:
    // Ignored unless Disconnected. The settings in force at this call are used.
    void connectToHost();
    void disconnectFromHost();

signals:
    void connected();
    // After every change to Disconnected: a lost connection, a closed one or a
    // failed attempt.
    void disconnected();
    void messageReceived(const QByteArray& message, const QMqttTopicName& topic = QMqttTopicName());
    void stateChanged(QMqttClient::ClientState state);
    void errorChanged(QMqttClient::ClientError error);

private:
    friend class QMqttClientPrivate;
    std::unique_ptr<QMqttClientPrivate> d;
};
