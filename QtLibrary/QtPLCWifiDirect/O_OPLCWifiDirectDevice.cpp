#include "O_OPLCWifiDirectDevice.h"

#include "O_OAnswerWatch.h"
#include "O_OComAdmin.h"
#include "O_OLinkHost.h"
#include "O_OListenRetry.h"
#include "PLC.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr int wifiReplyTimeout = 2500; // ms
}

O_OPLCWifiDirectDevice::O_OPLCWifiDirectDevice(const O_OTcpAdmission::Identification& identification,
                                               QObject* parent)
    : QObject(parent)
    , admission(new O_OTcpAdmission(identification, this))
    , m_watch(new O_OAnswerWatch(this))
{
    // The controller is gone when a request goes unanswered for as long as
    // the handler waits for it, and the message names that time-out.
    m_watch->silenceOf = [this] { return handler ? handler->overtime : 0; };
    connect(m_watch, &O_OAnswerWatch::answeringChanged, this, &O_OPLCWifiDirectDevice::answeringChanged);
    connect(admission, &O_OTcpAdmission::identified, this, &O_OPLCWifiDirectDevice::takeController);
    connect(admission, &O_OTcpAdmission::refused, this, &O_OPLCWifiDirectDevice::refused);
    connect(admission, &O_OTcpAdmission::released, this, [this](const QString& answered, const QString& address) {
        released = O_OTcpAdmission::releasedText(answered, address);
        emit peerChanged(peer);
    });
}

O_OPLCWifiDirectDevice::~O_OPLCWifiDirectDevice()
{
    // The server's sockets are its children; none may call into the handler
    // while the two go.
    socket = nullptr;
    delete server;
}

void O_OPLCWifiDirectDevice::init()
{
    if (handler)
        return;
    handler = new O_OComAdmin(this);
    handler->overtime = wifiReplyTimeout;
    // The controller sends an upload over Wi-Fi in blocks, each waiting for
    // "OK".
    handler->pacedUpload = true;
    handler->init();
    handler->initPLC();
    connect(this, &O_OPLCWifiDirectDevice::writeSender, handler, &QtComAdministrator::writeSender);
    connect(handler, &O_OComAdmin::downLoadCompleted, this,
            [this] { QTimer::singleShot(runDelay, Qt::CoarseTimer, handler, [this] { runAfterDownload(); }); });
}

void O_OPLCWifiDirectDevice::runAfterDownload()
{
    // The download left the queue, with its time-out, at its last
    // acknowledgement: the run command belongs to no request, and a request
    // queued since keeps its place and the reply on its way (the
    // controller's answer to the run command is noise its framing skips).
    emit handler->write(PLC::MCOM_RUN);
}

bool O_OPLCWifiDirectDevice::createServer()
{
    forgetController();
    released.clear();
    setPeer(QString(), QString());
    admission->reset();
    if (server) {
        server->close();
        delete server; // with the connections it accepted, and its retry
        server = nullptr;
        m_retry = nullptr;
    }
    server = new QTcpServer;
    connect(server, &QTcpServer::newConnection, this, &O_OPLCWifiDirectDevice::takeConnections);
    m_retry = new O_OListenRetry(server);
    connect(m_retry, &O_OListenRetry::failed, this, [this](const QString& reason) {
        const QString text = listenFailureText(reason);
        setListenError(text);
        O_OLinkHost::say(text);
    });
    connect(m_retry, &O_OListenRetry::listening, this, [this](quint16 port) {
        setListenError(QString());
        O_OLinkHost::say(tr("Wi-Fi direct listens on %1 port %2 now: the controller can dial in",
                            "WiFi直连现在监听 %1 端口 %2: 控制器可以接入")
                             .arg(listenAddress.toString(), QString::number(port)));
    });
    if (!m_retry->listen(listenAddress, listenPort))
        return false;
    setListenError(QString());
    return true;
}

bool O_OPLCWifiDirectDevice::retryListen()
{
    return server && m_retry->tryNow();
}

QString O_OPLCWifiDirectDevice::listenFailureText(const QString& reason) const
{
    return tr("Wi-Fi direct cannot listen on %1 port %2: %3", "WiFi直连无法监听 %1 端口 %2: %3")
        .arg(listenAddress.toString(), QString::number(listenPort), reason);
}

// Every connection is taken at once, so the system's queue never fills; the
// admission closes what it does not keep, and a closed connection is freed,
// so what the link holds stays within the admission's bounds.
void O_OPLCWifiDirectDevice::takeConnections()
{
    while (server && server->hasPendingConnections()) {
        QTcpSocket* next = server->nextPendingConnection();
        connect(next, &QTcpSocket::disconnected, this, [this, next] {
            next->deleteLater();
            if (socket != next)
                return;
            admission->release(next);
            setPeer(QString(), QString());
            forgetController();
        });
        if (!admission->offer(next))
            next->abort();
    }
}

void O_OPLCWifiDirectDevice::takeController(QTcpSocket* next, QTcpSocket* replaced, const QString& answered)
{
    // Only the newest connection is spoken to, so no frame goes to both.
    socket = next;
    if (replaced) {
        if (handler)
            disconnect(handler, nullptr, replaced, nullptr);
        replaced->abort();
    }
    connect(next, &QTcpSocket::readyRead, this, [this, next] {
        if (handler)
            handler->slot_dealWithData(next->readAll());
    });
    if (handler) {
        connect(handler, &QtComAdministrator::write, next,
                [next](const QByteArray& data) { next->write(data); });
    }
    released.clear();
    setPeer(O_OTcpAdmission::shown(next->peerAddress()), answered);
    // Nothing is sent to an idle controller to ask after it: the admission
    // asks on its own, and the wire carries what the user and the monitor
    // ask for.
    // Taken as answering before it is online: nothing is said of it.
    m_watch->watch(next);
    setOnline(true);
}

void O_OPLCWifiDirectDevice::forgetController()
{
    socket = nullptr;
    m_watch->stop();
    setOnline(false);
}

bool O_OPLCWifiDirectDevice::isAnswering() const
{
    return m_watch->isAnswering();
}

void O_OPLCWifiDirectDevice::setListenError(const QString& text)
{
    if (listenError == text)
        return;
    listenError = text;
    emit listenErrorChanged(listenError);
}

void O_OPLCWifiDirectDevice::setPeer(const QString& address, const QString& answered)
{
    if (peer == address && identity == answered)
        return;
    peer = address;
    identity = answered;
    emit peerChanged(peer);
}

void O_OPLCWifiDirectDevice::setOnline(bool online)
{
    const O_OLinkHost& host = O_OLinkHost::i();
    if (host.wifiDirectOnline)
        host.wifiDirectOnline(online);
}
