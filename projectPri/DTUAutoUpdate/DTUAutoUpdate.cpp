#include "DTUAutoUpdate.h"

#include "DTUAutoUpdateDevice.h"
#include "DtuCalls.h"
#include "DtuResultOverlay.h"
#include "O_OMqtt2Client.h"
#include "O_OThread.h"

const QString DTUAutoUpdate::subscribeFilter = QStringLiteral("/Pub/#");
const QString DTUAutoUpdate::unusedPublishTopic = QStringLiteral("/Sub/#");

DTUAutoUpdate::DTUAutoUpdate(QQuickItem* parent)
    : QQuickItem(parent)
    , worker(std::make_shared<Worker>())
{
    device = new DTUAutoUpdateDevice(nullptr);
    device->moveToThread(O_OThread::i(0));
    DTUAutoUpdateDevice* dv = device;
    std::shared_ptr<Worker> w = worker;
    QMetaObject::invokeMethod(
        O_OThread::thread(0),
        [w, dv] {
            O_OMqtt2Client* client = DtuCalls::newTestBrokerClient();
            w->client = client;
            client->connectToHost();
            // Every (re)connection binds again: the pair subscribes anew and
            // the device gets its link back.
            QObject::connect(client, &QMqttClient::connected, client,
                             [client, dv] { client->addDevice(dv, subscribeFilter, unusedPublishTopic, 0); });
        },
        Qt::QueuedConnection);

    popUp = new DtuResultOverlay(this, nullptr);
    connect(device, &DTUAutoUpdateDevice::message, this, [this](const QString& text) { popUp->show(text); });
}

DTUAutoUpdate::~DTUAutoUpdate()
{
    DTUAutoUpdateDevice* dv = device;
    std::shared_ptr<Worker> w = worker;
    QMetaObject::invokeMethod(
        O_OThread::thread(0),
        [w, dv] {
            delete dv;
            delete w->client;
            w->client = nullptr;
        },
        Qt::QueuedConnection);
}
