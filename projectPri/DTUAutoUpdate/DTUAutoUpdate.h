#pragma once
// The DTU auto-update page: its client listens on "/Pub/#" of the test broker
// and its device reports every message a DTU publishes there, which the page
// shows in a pop-up until OK.

#include <QQuickItem>

#include <memory>

class DTUAutoUpdateDevice;
class DtuResultOverlay;
class O_OMqtt2Client;

class DTUAutoUpdate : public QQuickItem
{
    Q_OBJECT
public:
    static const QString subscribeFilter; // "/Pub/#"
    static const QString unusedPublishTopic; // "/Sub/#"

    explicit DTUAutoUpdate(QQuickItem* parent = nullptr);
    // The client and the device go with the page, deleted in worker thread 0.
    ~DTUAutoUpdate() override;

    DTUAutoUpdateDevice* device = nullptr;
    DtuResultOverlay* popUp = nullptr;

    // Written and read only in worker thread 0.
    struct Worker {
        O_OMqtt2Client* client = nullptr;
    };
    std::shared_ptr<Worker> worker;
};
