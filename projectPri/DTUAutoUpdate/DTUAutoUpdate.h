#pragma once
// The DTU auto-update page: its client listens on "/Pub/#" of the test broker
// and its device reports every message a DTU publishes there. The page keeps
// them in a scrolling list, newest at the bottom, under a line that says how
// many arrived (or, before the first, what it waits for).

#include <QQuickItem>
#include <QStringList>

#include <memory>

class DTUAutoUpdateDevice;
class O_OMqtt2Client;
class O_OTextCenterAuto;
class QQuickFlickable;
class QQuickText;

class DTUAutoUpdate : public QQuickItem
{
    Q_OBJECT
public:
    static const QString subscribeFilter; // "/Pub/#"
    static const QString unusedPublishTopic; // "/Sub/#"
    // The line over the list before the first message, and after it.
    static QString waitingText();
    static QString countText(int count);

    explicit DTUAutoUpdate(QQuickItem* parent = nullptr);
    // The client and the device go with the page, deleted in worker thread 0.
    ~DTUAutoUpdate() override;

    DTUAutoUpdateDevice* device = nullptr;
    O_OTextCenterAuto* status = nullptr;
    QQuickFlickable* list = nullptr;
    QQuickText* log = nullptr; // the list's text, one message a line
    QStringList messages;      // every message received, oldest first

    // Written and read only in worker thread 0.
    struct Worker {
        O_OMqtt2Client* client = nullptr;
    };
    std::shared_ptr<Worker> worker;

private:
    void buildList();
    void append(const QString& text);
};
