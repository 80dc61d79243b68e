/*
 * Holds the pointers that the older screens share and gives them one way to report. A setter
 * stores a pointer and signals only on a change. Cloud writes that cannot go out are said through
 * popUpMsg, which also keeps lines in earlyMessages while nothing listens to its signal;
 * takeEarlyMessages hands those over.
 */
#include "O_OData.h"

#include "O_ODeviceModel.h"
#include "O_OMySql2.h"
#include "O_OPlcPasswordModel.h"
#include "O_OSerialPortModel.h"
#include "O_OSqlTableModelBase2.h"
#include "QMqttClient.h"
#include "QMqttTopicName.h"

#include <QMetaMethod>
#include <QTime>

namespace {

// Compares addresses, not contents: setting the same model again returns false, so the setter
// stays silent and bindings are not run anew.
template <typename T>
bool storeDataPointer(T*& member, T* value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

O_OKeyValueModel* O_OData::keyValueStore() const
{
    return keyValueModel ? keyValueModel : O_OMySql2::instance()->keyValue;
}

O_OData::O_OData(QObject* parent)
    : QObject(parent)
{
}

void O_OData::popUpMsg(const QString& text)
{
    const QString line = QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))
                         + QStringLiteral("]    ") + text;
    // Any connection to the signal counts as a listener, and from then on lines are no longer
    // kept.
    if (!isSignalConnected(QMetaMethod::fromSignal(&O_OData::popUpMessage))) {
        earlyMessages << line;
        // The 51st kept line pushes out the first.
        if (earlyMessages.size() > earlyMessageLimit)
            earlyMessages.removeFirst();
    }
    emit popUpMessage(line);
}

QStringList O_OData::takeEarlyMessages()
{
    QStringList lines;
    // The swap empties the member, so a second call returns an empty list.
    lines.swap(earlyMessages);
    return lines;
}

void O_OData::refreshPointDeviceModel()
{
    if (m_pointDeviceModel)
        m_pointDeviceModel->select();
}

void O_OData::write(const QString& publishTopic, const QByteArray& data)
{
    if (!mqttClient || mqttClient->state() != QMqttClient::Connected) {
        // Cloud data the user sent must not be lost without a word.
        popUpMsg(tr("Not connected to the cloud, data not sent: ", "未连接云端，数据未发送：") + publishTopic);
        return;
    }
    // With QoS 0 the broker confirms nothing; a negative id means the client could not send.
    if (mqttClient->publish(QMqttTopicName(publishTopic), data, 0, false) < 0)
        popUpMsg(tr("Cloud data not sent: ", "云端数据未发送：") + publishTopic);
}

void O_OData::set_deviceModel(O_ODeviceModel* value)
{
    if (storeDataPointer(m_deviceModel, value))
        emit deviceModelChanged();
}

void O_OData::set_pointDeviceModel(O_OSqlTableModelBase2* value)
{
    if (storeDataPointer(m_pointDeviceModel, value))
        emit pointDeviceModelChanged();
}

void O_OData::set_serialPortModel(O_OSerialPortModel* value)
{
    if (storeDataPointer(m_serialPortModel, value))
        emit serialPortModelChanged();
}

void O_OData::set_plcPasswordModel(O_OPlcPasswordModel* value)
{
    if (storeDataPointer(m_plcPasswordModel, value))
        emit plcPasswordModelChanged();
}
