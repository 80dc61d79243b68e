#pragma once
// The RS485 test of a DTU: through the test broker the DTU switches the
// twelve outputs of the expansion device on one of its RS485 ports on, then
// off; both confirmed, the port passes. Lives in worker thread 0; the page
// reaches it by queued calls and hears it through `message`.

#include "DtuCalls.h"
#include "O_ODevice.h"

#include <QHash>
#include <QJsonDocument>

class O_OSender;

class DeviceTestDTU : public O_ODevice
{
    Q_OBJECT
public:
    explicit DeviceTestDTU(QObject* parent = nullptr);
    ~DeviceTestDTU() override;

    // Said when a press finds the device without a link to the test broker.
    static QString notConnectedText();

    // 110 starts the test of port 1, 112 that of port 2; other codes do nothing.
    Q_INVOKABLE void doing(int code);

    // The record of a code, for its body and state; null for a code not kept.
    O_OSender* record(int code) const { return records.value(code); }

signals:
    // The result for the operator: pass, failure, time-out or no link.
    void message(const QString& text);

public slots:
    void dealWithDatas() override;
    bool pretreatment() override;
    void createCondition() override;

protected:
    DeviceTestDTU(DtuCalls::Bodies bodies, const QList<int>& codes, QObject* parent);

    // Queues the record; without a link the operator is told, unless quiet.
    void queue(int code, bool quiet = false);
    // A complete reply to the request `code`.
    virtual void handleReply(int code, const QJsonDocument& reply);
    // No reply to `code` within its time-out.
    virtual void handleTimeout(int code);

private:
    void watchTimeouts();

    QHash<int, O_OSender*> records;
};
