#include "LightingGatewayServer.h"

#include "ApplicationLighting6In12Out.h"
#include "O_ODevice.h"
#include "O_OGlobal.h"
#include "O_OTcpServer.h"
#include "O_OTcpSocket.h"

#include <QTimer>

std::atomic<int> LightingGatewayServer::silenceMs{3 * ApplicationLighting6In12Out::LinkPeriods().clockLoopMs};

LightingGatewayServer::LightingGatewayServer(O_OTcpServer* server, Plan plan, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_plan(std::move(plan))
{
    connect(server, &O_OTcpServer::tcpConnected, this, &LightingGatewayServer::take);
}

QString LightingGatewayServer::listenFailureText(const QHostAddress& address, quint16 port, const QString& reason)
{
    return tr("The gateways cannot connect: no listening on %1 port %2: %3", "网关无法连接: 无法监听 %1 端口 %2: %3")
        .arg(address.toString(), QString::number(port), reason);
}

void LightingGatewayServer::listen(const QHostAddress& address, quint16 port, int maxConnections)
{
    m_server->setMaxPendingConnections(maxConnections);
    if (m_server->listen(address, port))
        return;
    const QString text = listenFailureText(address, port, m_server->errorString());
    O_ODEBUG << text;
    emit listenFailed(text);
}

int LightingGatewayServer::indexOf(const O_OTcpSocket* socket) const
{
    for (int i = 0; i < m_links.size(); ++i) {
        if (m_links.at(i).socket == socket)
            return i;
    }
    return -1;
}

void LightingGatewayServer::take(O_OTcpSocket* socket)
{
    const QHostAddress peer = socket->peerAddress();
    const Gateway gateway = m_plan(peer);
    O_ODEBUG << "gateway connection" << peer.toString() << socket->peerPort() << "known:" << gateway.known
             << gateway.master;
    if (!gateway.known) {
        // Nothing would ever be sent on it: do not hold it open.
        socket->abort();
        return;
    }
    Link link;
    link.socket = socket;
    link.address = peer.toIPv4Address();
    link.master = gateway.master;
    link.silence = new QTimer(this);
    link.silence->setSingleShot(true);
    connect(link.silence, &QTimer::timeout, socket, [socket] {
        O_ODEBUG << "gateway connection silent, closed:" << socket->peerAddress().toString();
        socket->abort();
    });
    m_links.append(link);
    // A newcomer still unanswered is superseded by this one.
    closeOthers(link.address, socket, true);
    connect(socket, &QIODevice::readyRead, this, [this, socket] { answered(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { gone(socket); });
    link.silence->start(silenceMs.load());
    if (gateway.master)
        socket->addDevice(gateway.master);
}

void LightingGatewayServer::answered(O_OTcpSocket* socket)
{
    const int at = indexOf(socket);
    if (at < 0 || m_links.at(at).answered)
        return;
    Link& link = m_links[at];
    link.answered = true;
    link.silence->stop();
    closeOthers(link.address, socket, false);
}

void LightingGatewayServer::closeOthers(quint32 address, const O_OTcpSocket* keep, bool unansweredOnly)
{
    QList<O_OTcpSocket*> closing;
    for (const Link& link : qAsConst(m_links)) {
        if (link.address == address && link.socket && link.socket != keep && !(unansweredOnly && link.answered))
            closing.append(link.socket);
    }
    // Each close runs `gone` at once, which edits the list.
    for (O_OTcpSocket* socket : qAsConst(closing)) {
        O_ODEBUG << "older gateway connection closed:" << socket->peerAddress().toString();
        socket->abort();
    }
}

// The server has taken the master off the socket by now (its own handler of
// the drop runs first).
void LightingGatewayServer::gone(O_OTcpSocket* socket)
{
    const int at = indexOf(socket);
    if (at < 0)
        return;
    const Link link = m_links.takeAt(at);
    // Its own time-out may be what closed the socket.
    link.silence->stop();
    link.silence->deleteLater();
    disconnect(socket, nullptr, this, nullptr);
    if (!link.master || link.master->comAdminPlus)
        return;
    for (int i = m_links.size() - 1; i >= 0; --i) {
        const Link& other = m_links.at(i);
        if (other.master == link.master && other.socket
            && other.socket->state() == QAbstractSocket::ConnectedState) {
            other.socket->addDevice(link.master);
            return;
        }
    }
}
