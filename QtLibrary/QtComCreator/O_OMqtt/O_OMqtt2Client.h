#pragma once
// An MQTT client on which every pair of topics gets its own request
// scheduler (see O_OMqttTopicPairs).

#include "O_OMqttReconnection.h"
#include "O_OMqttTopicPairs.h"
#include "QMqttClient.h"

class O_OMqtt2Data;
class O_OMqtt2AttachedData;

class O_OMqtt2Client : public QMqttClient,
                       public O_OMqttReconnection,
                       public O_OMqttTopicPairs<O_OMqtt2Client, O_OMqtt2Data, O_OMqtt2AttachedData>
{
    Q_OBJECT
public:
    // Moves itself to worker thread 0; its set-up step runs there.
    explicit O_OMqtt2Client(QObject* parent = nullptr);
    // Releases the pairs and their schedulers; devices still linked to them
    // lose the link.
    ~O_OMqtt2Client() override;

    virtual void myMessageReceived(const QByteArray& message, const QMqttTopicName& topic);

private:
    void setUp();
};
