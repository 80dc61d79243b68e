#pragma once
// The older cloud client: one O_OMqttClient connected to the cloud broker,
// made in worker thread 1 by init(). Its owner binds devices with topics of
// its own making, by calls posted to worker thread 1.

#include "O_OMqttClient.h"

class O_OMqttClientKv : public O_OMqttClient
{
    Q_OBJECT
public:
    // How long init() waits for worker thread 1 to make the client.
    static constexpr int initWaitLimit = 5000;

    // The one instance, made on the first call in the calling thread.
    static O_OMqttClientKv* i();
    // Makes the instance in worker thread 1 unless it exists; waits for it at
    // most waitLimit ms while processing the caller's events. A wait that runs
    // out leaves the call posted and init() to be tried again.
    static void init(int waitLimit = initWaitLimit);
    static bool isInit();

    explicit O_OMqttClientKv(QObject* parent = nullptr);
    ~O_OMqttClientKv() override;

signals:
    void signalIntensity(QString, QString);

private:
    void cloudSetUp();
};
