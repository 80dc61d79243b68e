#pragma once
// The cloud side of the one-in one-out test: once an IMEI is bound, the DTU
// is told through the cloud broker, every 3000 ms, to log its SIM card's
// ICCID; at each (re)connection once more on "/Pub/<IMEI>". Lives in worker
// thread 0 and is made there.

#include <QObject>
#include <QString>

class O_OMqtt2Client;
class QTimer;

class DtuCloudLua : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultInterval = 3000;
    // Read when the timer starts; tests shorten it.
    static int interval();
    static void setInterval(int ms);

    // Makes the cloud client and connects it.
    DtuCloudLua();
    ~DtuCloudLua() override;

    // The IMEI the commands go to; the first one starts them.
    void bind(const QString& imei);

    O_OMqtt2Client* client = nullptr;
    QTimer* timer = nullptr;

private:
    void sendOnConnection();

    QString imei;
    bool bound = false;
};
