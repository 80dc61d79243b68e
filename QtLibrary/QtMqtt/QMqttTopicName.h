#pragma once
// The name of one topic a message is published on (no wildcards).

#include <QMetaType>
#include <QString>
#include <QStringList>

class QMqttTopicName
{
public:
    QMqttTopicName() = default;
    QMqttTopicName(const QString& name);
    QMqttTopicName(const char* name);

    QString name() const { return topicName; }
    void setName(const QString& name) { topicName = name; }
    // Non-empty, no wildcard, within the protocol's length limit.
    bool isValid() const;
    // The levels between the "/" separators, empty ones included.
    QStringList levels() const;
    int levelCount() const;

    friend bool operator==(const QMqttTopicName& a, const QMqttTopicName& b) { return a.topicName == b.topicName; }
    friend bool operator!=(const QMqttTopicName& a, const QMqttTopicName& b) { return !(a == b); }

private:
    QString topicName;
};

uint qHash(const QMqttTopicName& name, uint seed = 0);

Q_DECLARE_METATYPE(QMqttTopicName)
