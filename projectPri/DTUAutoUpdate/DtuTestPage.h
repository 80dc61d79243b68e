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

    // Said instead of sending when the IMEI field is empty: without an IMEI
    // the device is bound to no DTU, and "not connected" would blame the
    // broker the page is logged in to.
    static QString imeiMissingText();

    // Between the page's edges and its rows.
    static constexpr int pageMargin = 10;

    DeviceTestDTU* device() const { return testDevice; }
    // Shared with the steps posted to worker thread 0; read only there.
    std::shared_ptr<Worker> worker;

    QString boundImei; // GUI thread only
    O_OLineEdit2* imeiField = nullptr;
    QQuickItem* imeiPlaceholder = nullptr; // "IMEI", shown while the field is empty
    O_OLayout* mainColumn = nullptr;
    DtuResultOverlay* overlay = nullptr;

protected:
    // Posts the client's creation to worker thread 0 and takes the device
    // there; the overlay shows the device's messages.
    DtuTestPage(QQuickItem* parent, DeviceTestDTU* device, qreal spacing);

    // Runs in worker thread 0, in posting order with every other step.
    void inWorker(const std::function<void(Worker&)>& step);
    // At a press: clears the last result, binds the device to the typed
    // IMEI's pair when it changed, then runs step on the device. With no
    // IMEI typed it says so and runs nothing; returns whether step was posted.
    bool bindThen(const std::function<void()>& step);
    // False, with the missing IMEI said over the page, when the field is empty.
    bool imeiTyped();
    // An input of the page: framed, so it shows on the white page, with a
    // grey hint while it is empty.
    static O_OLineEdit2* newInput(int pixelSize, const QString& hint, QQuickItem** hintItem = nullptr);

    // Called on the GUI thread when a new IMEI has been bound.
    virtual void imeiBound(const QString& imei);

    DeviceTestDTU* testDevice = nullptr;
};
