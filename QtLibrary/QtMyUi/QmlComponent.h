#pragma once

#include <QQmlComponent>

// A component that can tell whether a creation begun on it is still being
// completed, so that code running inside that creation can avoid it.
class QmlComponent : public QQmlComponent
{
    Q_OBJECT
public:
    explicit QmlComponent(QObject* parent = nullptr);
    QmlComponent(QQmlEngine* engine, QObject* parent = nullptr);

    bool isCompletePending() const;
};
