#pragma once
// The record of one topic pair: its scheduler and the devices bound to it.

#include <QList>
#include <QObject>
#include <QString>

class O_OComAdminPlus;
class O_ODevice;

class O_OMqttData : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~O_OMqttData() override;

    quint8 qos = 0;                     // stored only: traffic always uses QoS 0
    O_OComAdminPlus* comAdmin = nullptr; // owned by the client that made the record
    QString subscribeTopic;
    QString publishTopic;
    QList<O_ODevice*> devices;          // each at most once
};
