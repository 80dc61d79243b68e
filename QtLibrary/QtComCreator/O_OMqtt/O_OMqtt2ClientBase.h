#pragma once
// A plain MQTT client that reconnects by itself and publishes bytes on a
// topic; it has no topic pairs.

#include "O_OMqttReconnection.h"
#include "QMqttClient.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class O_OMqtt2ClientBase : public QMqttClient, public O_OMqttReconnection
{
    Q_OBJECT
public:
    // Moves itself to worker thread 0; its set-up runs there. A derived
    // constructor makes its own connections before it posts the call that
    // connects: from that post on, the broker may answer before the
    // constructor has returned.
    explicit O_OMqtt2ClientBase(QObject* parent = nullptr);
    ~O_OMqtt2ClientBase() override;

    // Published at QoS 0, not retained, when connected; dropped otherwise.
    void write(const QString& topic, const QByteArray& data);

private:
    void setUp();
};
