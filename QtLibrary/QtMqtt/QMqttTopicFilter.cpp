/*
 * Checks subscription patterns and tests topic names against them through libmosquitto, which gets
 * UTF-8 copies of the stored text.
 */
#include "QMqttTopicFilter.h"

#include "QMqttTopicName.h"

#include <mosquitto.h>

QMqttTopicFilter::QMqttTopicFilter(const QString& filter)
    : topicFilter(filter)
{
}

QMqttTopicFilter::QMqttTopicFilter(const char* filter)
    : topicFilter(QString::fromUtf8(filter))
{
}

bool QMqttTopicFilter::isValid() const
{
    return !topicFilter.isEmpty()
        && mosquitto_sub_topic_check(topicFilter.toUtf8().constData()) == MOSQ_ERR_SUCCESS;
}

bool QMqttTopicFilter::match(const QMqttTopicName& name) const
{
    // The answer comes back in result, so a match needs both a success code and a true result.
    if (!isValid() || !name.isValid())
        return false;
    bool result = false;
    return mosquitto_topic_matches_sub(topicFilter.toUtf8().constData(), name.name().toUtf8().constData(), &result)
               == MOSQ_ERR_SUCCESS
        && result;
}
