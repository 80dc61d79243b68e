#pragma once
// An MQTT client on which every pair of topics gets its own request
// scheduler (see O_OMqttTopicPairs).

#include "O_OMqttReconnection.h"
#include "O_OMqttTopicPairs.h"
#include "QMqttClient.h"

class O_OMqttData;
class O_OMqttAttachedData;

class O_OMqttClient : public QMqttClient,
                      public O_OMqttReconnection,
                      public O_OMqttTopicPairs<O_OMqttClient, O_OMqttData, O_OMqttAttachedData>
{
    Q_OBJECT
public:
    // Stays in the constructing thread, which must run an event loop: the
    // set-up step, the handlers and the schedulers all live there.
    explicit O_OMqttClient(QObject* parent = nullptr);
    // Releases the pairs and their schedulers; devices still linked to them
    // lose the link.
    ~O_OMqttClient() override;

    virtual void myMessageReceived(const QByteArray& message, const QMqttTopicName& topic);

private:
    void setUp();
};
