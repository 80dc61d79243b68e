#pragma once
// Listens to the cloud broker for update notices: every message below
// "/update/" names, by the last level of its topic, the device concerned.

#include "O_OMqtt2ClientBase.h"
#include "QMqttTopicFilter.h"
#include "QMqttTopicName.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class O_OKvMqttClient2Wildcards : public O_OMqtt2ClientBase
{
    Q_OBJECT
public:
    explicit O_OKvMqttClient2Wildcards(QObject* parent = nullptr);
    ~O_OKvMqttClient2Wildcards() override;

    void myMessageReceived(const QByteArray& message, const QMqttTopicName& topic);

    QMqttTopicFilter updateFilter;

    // Tests only: the constructing thread stalls this long right after it has
    // posted the connect step, as a preempted thread would; 0 by default.
    static void setStallAfterConnectPost(int ms);

signals:
    void update(QString mac);
};
