#pragma once
// Carries the topic of one received message into the scheduler, as the
// receiving transport object of the reply. Records are pooled per family.

#include "QMqttTopicName.h"

#include <QObject>

class O_OMqttAttachedData : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~O_OMqttAttachedData() override;

    QMqttTopicName topicName;

    // The record returned last, or a new one.
    static O_OMqttAttachedData* getAttachedData();
    static void recoveryAttachedData(O_OMqttAttachedData* data);
    // Records waiting in the pool.
    static int pooledCount();
};
