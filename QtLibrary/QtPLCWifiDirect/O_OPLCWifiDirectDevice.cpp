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
{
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
    if (server) {
        server->close();
        delete server; // with the connections it accepted
        server = nullptr;
    }
    server = new QTcpServer;
    connect(server, &QTcpServer::newConnection, this, &O_OPLCWifiDirectDevice::takeConnections);
    if (server->listen(listenAddress, listenPort))
        return true;
    const QString text = tr("Wi-Fi direct cannot listen on port %1: %2", "WiFi直连无法监听端口 %1: %2")
                                 .arg(QString::number(listenPort), server->errorString());
    O_OLinkHost::say(text);
    return false;
}

void O_OPLCWifiDirectDevice::takeConnections()
{
    while (server && server->hasPendingConnections()) {
        QTcpSocket* next = server->nextPendingConnection();
        if (!O_OTcpSingleController::mayTake(socket ? socket->peerAddress() : QHostAddress(), next->peerAddress())) {
            emit refused(O_OTcpSingleController::shown(next->peerAddress()));
            next->abort();
            next->deleteLater();
            continue;
        }
        // A controller that dials again has dropped its old connection, even
        // when the PC has not seen that yet: only the newest one is spoken
        // to, so no frame goes to both.
        if (QTcpSocket* old = socket) {
            socket = nullptr;
            old->disconnect(this);
            if (handler)
                disconnect(handler, nullptr, old, nullptr);
            old->abort();
            old->deleteLater();
        }
        socket = next;
        connect(next, &QTcpSocket::readyRead, this, [this, next] {
            if (handler)
                handler->slot_dealWithData(next->readAll());
        });
        if (handler) {
            connect(handler, &QtComAdministrator::write, next,
                    [next](const QByteArray& data) { next->write(data); });
        }
        connect(next, &QTcpSocket::disconnected, this, [this, next] {
            if (socket != next)
                return;
            socket = nullptr;
            next->deleteLater();
            setPeer(QString());
            setOnline(false);
        });
        setPeer(O_OTcpSingleController::shown(next->peerAddress()));
        setOnline(true);
    }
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
