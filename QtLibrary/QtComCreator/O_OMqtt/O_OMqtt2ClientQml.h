#pragma once
// The QML face of an MQTT client with topic pairs: each call is posted to the
// client in worker thread 0, with the device behind the given device face.

#include <QObject>
#include <QString>

class O_OMqtt2Client;

class O_OMqtt2ClientQml : public QObject
{
    Q_OBJECT
public:
    O_OMqtt2ClientQml(O_OMqtt2Client* client, QObject* parent);
    // The client goes with its face, deleted later in its own thread.
    ~O_OMqtt2ClientQml() override;

    Q_INVOKABLE void addDevice(QObject* dvQml, QString subscribeTopic, QString publishTopic, uchar qos);
    Q_INVOKABLE void addDevice(QObject* dvQml, QString subscribeTopic, QString publishTopic);
    Q_INVOKABLE void clearDevice(QObject* dvQml);
    Q_INVOKABLE void zombieDevice(QObject* dvQml);

    O_OMqtt2Client* const mqttClient;
};
