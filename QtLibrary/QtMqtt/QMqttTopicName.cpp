/*
 * Keeps a topic name as text, has libmosquitto check it, and splits or counts its levels by "/"
 * alone.
 */
#include "QMqttTopicName.h"

#include <QHash>

#include <mosquitto.h>

QMqttTopicName::QMqttTopicName(const QString& name)
    : topicName(name)
{
}

QMqttTopicName::QMqttTopicName(const char* name)
    : topicName(QString::fromUtf8(name))
{
}

bool QMqttTopicName::isValid() const
{
    return !topicName.isEmpty() && mosquitto_pub_topic_check(topicName.toUtf8().constData()) == MOSQ_ERR_SUCCESS;
}

QStringList QMqttTopicName::levels() const
{
    return topicName.split(QLatin1Char('/'));
}

int QMqttTopicName::levelCount() const
{
    // An empty name counts as 0 levels; "a//b" has two separators and so 3 levels.
    return topicName.isEmpty() ? 0 : topicName.count(QLatin1Char('/')) + 1;
}

uint qHash(const QMqttTopicName& name, uint seed)
{
    return qHash(name.name(), seed);
}
