#include "O_OPLCWifiDirectDevice.h"

#include "O_OComAdmin.h"
#include "O_OLinkHost.h"
#include "O_OTcpSingleController.h"
#include "PLC.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr int wifiReplyTimeout = 2500; // ms
}

O_OPLCWifiDirectDevice::O_OPLCWifiDirectDevice(QObject* parent)
    : QObject(parent)
    , singleController(new O_OTcpSingleController(this))
{
    connect(singleController, &O_OTcpSingleController::identified, this, &O_OPLCWifiDirectDevice::takeController);
    connect(singleController, &O_OTcpSingleController::refused, this, &O_OPLCWifiDirectDevice::refused);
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
    setOnline(false);
    socket = nullptr;
    setPeer(QString());
    singleController->reset();
    if (server) {
        server->close();
        delete server; // with the connections it accepted
        server = nullptr;
    }
    server = new QTcpServer;
    connect(server, &QTcpServer::newConnection, this, &O_OPLCWifiDirectDevice::takeConnections);
    if (server->listen(listenAddress, listenPort)) {
        setListenError(QString());
        return true;
    }
    const QString text = tr("Wi-Fi direct cannot listen on %1 port %2: %3", "WiFi直连无法监听 %1 端口 %2: %3")
                                 .arg(listenAddress.toString(), QString::number(listenPort), server->errorString());
    setListenError(text);
    O_OLinkHost::say(text);
    return false;
}

void O_OPLCWifiDirectDevice::takeConnections()
{
    while (server && server->hasPendingConnections()) {
        QTcpSocket* next = server->nextPendingConnection();
        connect(next, &QTcpSocket::disconnected, this, [this, next] {
            next->deleteLater();
            if (socket != next)
                return;
            socket = nullptr;
            singleController->release(next);
            setPeer(QString());
            setOnline(false);
        });
        if (!singleController->offer(next))
            next->abort();
    }
}

void O_OPLCWifiDirectDevice::takeController(QTcpSocket* next, QTcpSocket* replaced)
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
    setPeer(O_OTcpSingleController::shown(next->peerAddress()));
    setOnline(true);
}

void O_OPLCWifiDirectDevice::setListenError(const QString& text)
{
    if (listenError == text)
        return;
    listenError = text;
    emit listenErrorChanged(listenError);
}

void O_OPLCWifiDirectDevice::setPeer(const QString& address)
{
    if (peer == address)
        return;
    peer = address;
    emit peerChanged(peer);
}

void O_OPLCWifiDirectDevice::setOnline(bool online)
{
    const O_OLinkHost& host = O_OLinkHost::i();
    if (host.wifiDirectOnline)
        host.wifiDirectOnline(online);
}
