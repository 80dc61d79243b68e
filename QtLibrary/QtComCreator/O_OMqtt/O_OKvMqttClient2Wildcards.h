#pragma once
// Listens to the cloud broker for update notices: every message below
// "/update/" names, by the last level of its topic, the device concerned.

#include "O_OMqtt2ClientBase.h"
#include "QMqttTopicFilter.h"

class O_OKvMqttClient2Wildcards : public O_OMqtt2ClientBase
{
    Q_OBJECT
public:
    explicit O_OKvMqttClient2Wildcards(QObject* parent = nullptr);
    ~O_OKvMqttClient2Wildcards() override;

    void myMessageReceived(const QByteArray& message, const QMqttTopicName& topic);

    QMqttTopicFilter updateFilter;

signals:
    void update(QString mac);
};
