#pragma once
// The topic pairs of an MQTT client: every pair of a subscribe topic (on which
// the far end answers) and a publish topic (on which it is addressed) gets its
// own request scheduler, so the devices bound to it queue, time out, retry and
// poll exactly as on a serial port.
//
// Shared by the two client generations (Client is the QMqttClient subclass,
// Data its pair record, Attached its attached-data record); the definitions
// are in O_OMqttTopicPairsImpl.h and instantiated once per generation.
//
// Every member is used in the client's thread. A public operation called from
// another thread is posted there and runs later, in call order.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class O_OComAdminPlus;
class O_ODevice;
class QMqttTopicName;
class QObject;

template<class Client, class Data, class Attached>
class O_OMqttTopicPairs
{
public:
    QList<Data*> mqttDatas;               // every pair, in order of creation
    QHash<QString, Data*> subscribeDatas; // subscribe topic -> the pair made last with it
    QHash<QString, Data*> publishDatas;   // publish topic -> the pair made last with it
    QHash<O_OComAdminPlus*, Data*> adminDatas;

    // Binds the device to the pair (topics without surrounding blanks) and
    // links it at once when connected, else at the next connection.
    void addDevice(QObject* device, const QString& subscribeTopic, const QString& publishTopic, unsigned char qos);
    // Publishes at QoS 0, not retained, when connected; drops the bytes otherwise.
    void write(const QString& topic, const QByteArray& data);
    // Drops the device's requests from every scheduler; it keeps its link.
    void zombieDevice(QObject* device);
    // The same, then takes the link away; the next connection gives it back.
    void clearDevice(QObject* device);
    // Makes the device the only one of the pair with that subscribe topic.
    void clearDeviceExcept(const QString& subscribeTopic, QObject* device);
    // Empties that pair's scheduler and unlinks its devices.
    void clearComAdmin(const QString& subscribeTopic);

protected:
    O_OMqttTopicPairs() = default;
    ~O_OMqttTopicPairs() = default;

    // At every connection: subscribe every pair again and link its devices.
    void linkAll();
    // At every loss of the connection.
    void unlinkAll();
    // Hands a message on a pair's subscribe topic to that pair's scheduler.
    void route(const QByteArray& message, const QMqttTopicName& topic);
    // From the client's destructor: pairs and schedulers go with the client.
    void releaseAll();

private:
    Client* client();
    bool isConnected();
    void subscribePair(const Data* data);
    Data* createPair(const QString& subscribeTopic, const QString& publishTopic, unsigned char qos);
    void schedulerOutput(O_OComAdminPlus* scheduler, const QByteArray& bytes);
    void watch(O_ODevice* device);
    void forgetDevice(O_ODevice* device);
    template<class Call>
    bool postedToOwnThread(Call call);

    QSet<O_ODevice*> watchedDevices;
};
