#pragma once
// The reconnection shared by every MQTT client of the cloud links: while the
// client is disconnected a repeating timer tries again, without limit; a tick
// that finds an attempt under way stops the timer, and the next failure starts
// it again.

#include <QtGlobal>

#include <functional>

class QMqttClient;
class QTimer;

class O_OMqttReconnection
{
public:
    static constexpr int defaultInterval = 5000;

    // Process-wide, read at every start of a timer. Tests shorten it.
    static int interval();
    static void setInterval(int ms);

    // Repeating, child of the client; null until the client's set-up step.
    QTimer* reconnectTimer = nullptr;

    // This client's own interval; 0 (the default) follows the process-wide one.
    void setClientInterval(int ms) { ownInterval = qMax(0, ms); }
    int clientInterval() const { return ownInterval > 0 ? ownInterval : interval(); }

protected:
    // beforeTick runs at every tick before the decision (the older client's
    // debug line).
    void createReconnectTimer(QMqttClient* client, std::function<void()> beforeTick = {});
    void startReconnect();
    void stopReconnect();
    // A success stops the retries, a loss (or a failed attempt) starts them;
    // the callbacks follow (the topic pairs re-link and un-link there).
    void followConnection(QMqttClient* client, std::function<void()> onConnected = {},
                          std::function<void()> onDisconnected = {});

private:
    int ownInterval = 0;
};
