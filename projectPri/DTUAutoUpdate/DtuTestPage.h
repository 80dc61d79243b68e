#pragma once
// What the two DTU test pages share: the IMEI field, the result overlay, the
// test-broker client in worker thread 0 and the binding of the page's device
// to the topic pair of the IMEI typed.

#include <QQuickItem>
#include <QString>

#include <functional>
#include <memory>

class DeviceTestDTU;
class DtuResultOverlay;
class O_OLayout;
class O_OLineEdit2;
class O_OMqtt2Client;

class DtuTestPage : public QQuickItem
{
    Q_OBJECT
public:
    // The client, the device and what else lives in worker thread 0 go with
    // the page, deleted there: a later page with the same client id would
    // otherwise be thrown off the broker by this one's reconnections.
    ~DtuTestPage() override;

    // The objects of worker thread 0, touched only there.
    struct Worker {
        O_OMqtt2Client* client = nullptr;
        QList<QObject*> owned; // deleted with the page, after the device
    };

    DeviceTestDTU* device() const { return testDevice; }
    // Shared with the steps posted to worker thread 0; read only there.
    std::shared_ptr<Worker> worker;

    QString boundImei; // GUI thread only
    O_OLineEdit2* imeiField = nullptr;
    O_OLayout* mainColumn = nullptr;
    DtuResultOverlay* overlay = nullptr;

protected:
    // Posts the client's creation to worker thread 0 and takes the device
    // there; the overlay shows the device's messages.
    DtuTestPage(QQuickItem* parent, DeviceTestDTU* device, qreal spacing);

    // Runs in worker thread 0, in posting order with every other step.
    void inWorker(const std::function<void(Worker&)>& step);
    // At a press: clears the last result, binds the device to the typed
    // IMEI's pair when it changed, then runs step on the device.
    void bindThen(const std::function<void()>& step);
    // Called on the GUI thread when a new IMEI has been bound.
    virtual void imeiBound(const QString& imei);

    DeviceTestDTU* testDevice = nullptr;
};
