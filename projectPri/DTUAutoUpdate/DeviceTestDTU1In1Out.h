#pragma once
// The one-in one-out DTU under test: switches Y1, sets the analog output and
// polls Y1, X1 and the current through Y1 while it has a link. Lives in
// worker thread 0; the page reaches it by queued calls with copies.

#include "DeviceTestDTU.h"

#include <QList>

class QTimer;

class DeviceTestDTU1In1Out : public DeviceTestDTU
{
    Q_OBJECT
public:
    static constexpr int defaultPollInterval = 1500;
    // Read when the poll timer is made; tests shorten it.
    static int pollInterval();
    static void setPollInterval(int ms);

    explicit DeviceTestDTU1In1Out(QObject* parent = nullptr);

    // Y1 on (1) or off (0): the last call before the request is sent wins.
    Q_INVOKABLE void setY(int open);
    // Volts already checked by the page (0 to 10).
    Q_INVOKABLE void setAo(double volts);

    QTimer* pollTimer() const { return poll; }

signals:
    void outStatus(const QList<int>& states);
    void inStatus(const QList<int>& states);
    void YmAStatus(double mA);

public slots:
    bool pretreatment() override;

protected:
    void handleReply(int code, const QJsonDocument& reply) override;
    void handleTimeout(int code) override;

private:
    void createPoll();
    void pollOnce();

    QTimer* poll = nullptr;
    double aoVolts = 0;
};
