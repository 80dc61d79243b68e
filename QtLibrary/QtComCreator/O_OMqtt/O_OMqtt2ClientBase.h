#pragma once
// A plain MQTT client that reconnects by itself and publishes bytes on a
// topic; it has no topic pairs.

#include "O_OMqttReconnection.h"
#include "QMqttClient.h"

class O_OMqtt2ClientBase : public QMqttClient, public O_OMqttReconnection
{
    Q_OBJECT
public:
    // Moves itself to worker thread 0; its set-up runs there.
    explicit O_OMqtt2ClientBase(QObject* parent = nullptr);
    ~O_OMqtt2ClientBase() override;

    // Published at QoS 0, not retained, when connected; dropped otherwise.
    void write(const QString& topic, const QByteArray& data);

private:
    void setUp();
};
