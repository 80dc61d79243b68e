#pragma once
// The transport creator of the MQTT link, published to QML as "MQTT": makes
// MQTT clients with topic pairs, each behind a QML face.

#include "O_OComCreatorBase.h"

class O_OMqtt2Creator : public O_OComCreatorBase
{
    Q_OBJECT
public:
    // Made on first use, never destroyed.
    static O_OMqtt2Creator* instance();

    explicit O_OMqtt2Creator(QObject* parent = nullptr);
    ~O_OMqtt2Creator() override;

    // A new client in worker thread 0, not configured and not connected,
    // behind a face with the given parent; returns the face.
    Q_INVOKABLE QObject* createMqtt(QObject* parent);
    Q_INVOKABLE QObject* createMqtt();

    void messageError(QString text, QString prefix);
};
