#pragma once
// The record of one topic pair: its scheduler and the devices bound to it.

#include <QList>
#include <QObject>
#include <QString>

class O_OComAdminPlus;
class O_ODevice;

class O_OMqtt2Data : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~O_OMqtt2Data() override;

    quint8 qos = 0;                     // stored only: traffic always uses QoS 0
    O_OComAdminPlus* comAdmin = nullptr; // owned by the client that made the record
    QString subscribeTopic;
    QString publishTopic;
    QList<O_ODevice*> devices;          // each at most once
};
