#pragma once
// A subscription pattern; "+" and "#" are the protocol's wildcards.

#include <QMetaType>
#include <QString>

class QMqttTopicName;

class QMqttTopicFilter
{
public:
    QMqttTopicFilter() = default;
    QMqttTopicFilter(const QString& filter);
    QMqttTopicFilter(const char* filter);

    QString filter() const { return topicFilter; }
    void setFilter(const QString& filter) { topicFilter = filter; }
    bool isValid() const;
    // Whether a message on name would be delivered to this subscription.
    bool match(const QMqttTopicName& name) const;

    friend bool operator==(const QMqttTopicFilter& a, const QMqttTopicFilter& b) { return a.topicFilter == b.topicFilter; }
    friend bool operator!=(const QMqttTopicFilter& a, const QMqttTopicFilter& b) { return !(a == b); }

private:
    QString topicFilter;
};

Q_DECLARE_METATYPE(QMqttTopicFilter)
