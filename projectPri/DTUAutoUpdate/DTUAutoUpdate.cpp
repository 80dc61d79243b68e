#include "DTUAutoUpdate.h"

#include "DTUAutoUpdateDevice.h"
#include "DtuCalls.h"
#include "La.h"
#include "O_OLayout.h"
#include "O_OMqtt2Client.h"
#include "O_OTextCenterAuto.h"
#include "O_OThread.h"
#include "O_OUi.h"

#include <QFont>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicktext_p.h>

#include <algorithm>

const QString DTUAutoUpdate::subscribeFilter = QStringLiteral("/Pub/#");
const QString DTUAutoUpdate::unusedPublishTopic = QStringLiteral("/Sub/#");

namespace {

constexpr int logPixelSize = 18;
constexpr qreal statusHeightPart = 8.0;
constexpr int logMargin = 6;
constexpr int columnSpacing = 6;
// The list shows the newest messages; a station that runs for days would
// otherwise lay out an ever longer text at each one. All are counted.
constexpr int shownLimit = 1000;

} // namespace

QString DTUAutoUpdate::waitingText()
{
    return tr("Waiting for DTU messages on %1", "等待DTU在%1上的消息").arg(subscribeFilter);
}

QString DTUAutoUpdate::countText(int count)
{
    return tr("Messages received: %1", "已收到的消息: %1").arg(count);
}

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

    buildList();
    connect(device, &DTUAutoUpdateDevice::message, this, &DTUAutoUpdate::append);
}

void DTUAutoUpdate::buildList()
{
    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, this);
    column->spacing = columnSpacing;
    O_OUi::anchorsFill(column, this);
    status = new O_OTextCenterAuto(nullptr);
    status->setText(waitingText());
    column->push_back(status, La(La::Fill), La(La::HeightPart, statusHeightPart));

    list = new QQuickFlickable(nullptr);
    list->setClip(true);
    list->setFlickableDirection(QQuickFlickable::VerticalFlick);
    list->setBoundsBehavior(QQuickFlickable::StopAtBounds);
    column->push_back(list, La(La::Fill), La(La::Fill));
    log = new QQuickText(list->contentItem());
    log->setParent(list->contentItem());
    // What a DTU sends is shown as sent, never read as markup.
    log->setTextFormat(QQuickText::PlainText);
    // Lines break between words ("firm" / "ware" read as two); only a token
    // longer than the line (a topic, a long number) is broken inside.
    log->setWrapMode(QQuickText::WrapAtWordBoundaryOrAnywhere);
    log->setX(logMargin);
    QFont font = log->font();
    font.setPixelSize(logPixelSize);
    log->setFont(font);
    connect(list, &QQuickItem::widthChanged, log, [this] {
        log->setWidth(std::max<qreal>(0, list->width() - 2 * logMargin));
        list->setContentWidth(list->width());
    });
    // The newest message stays in sight as the list grows.
    const auto follow = [this] {
        list->setContentHeight(log->height());
        list->setContentY(std::max<qreal>(0, list->contentHeight() - list->height()));
    };
    connect(log, &QQuickItem::heightChanged, list, follow);
    connect(list, &QQuickItem::heightChanged, list, follow);
}

void DTUAutoUpdate::append(const QString& text)
{
    messages.append(text);
    status->setText(countText(messages.size()));
    const int first = std::max(0, int(messages.size()) - shownLimit);
    log->setText(messages.mid(first).join(QLatin1Char('\n')));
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
