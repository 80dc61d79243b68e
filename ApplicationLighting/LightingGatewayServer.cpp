#include "LightingGatewayServer.h"

#include "ApplicationLighting6In12Out.h"
#include "O_ODeviceModbusPlus.h"
#include "O_ODeviceModbusReply.h"
#include "O_OGlobal.h"
#include "O_OListenRetry.h"
#include "O_OTcpServer.h"
#include "O_OTcpSocket.h"

#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace {

// The probe of a newcomer: the master's polls in turn, by name, so that a
// module that is out does not keep the gateway from answering. Both roots'
// masters speak RTU, so the frame carries its CRC. Empty while nothing is
// bound.
QByteArray probeOf(const O_ODeviceModbusPlus* master, int turn)
{
    QStringList notes;
    for (auto it = master->bindDatas.cbegin(); it != master->bindDatas.cend(); ++it) {
        const O_OSender* sender = it->sender;
        if (!it->cleared && sender && sender->device == master && !sender->data.isEmpty())
            notes.append(it.key());
    }
    if (notes.isEmpty())
        return QByteArray();
    notes.sort();
    return master->bindDatas.value(notes.at(turn % notes.size())).sender->data;
}

} // namespace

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

QString LightingGatewayServer::listeningText(const QHostAddress& address, quint16 port)
{
    return tr("The gateways can connect: listening on %1 port %2", "网关可以连接: 正在监听 %1 端口 %2")
        .arg(address.toString(), QString::number(port));
}

void LightingGatewayServer::listen(const QHostAddress& address, quint16 port, int maxConnections)
{
    m_server->setMaxPendingConnections(maxConnections);
    O_OListenRetry* retry = m_server->retry;
    disconnect(retry, nullptr, this, nullptr);
    connect(retry, &O_OListenRetry::failed, this, [this, address, port](const QString& reason) {
        const QString text = listenFailureText(address, port, reason);
        O_ODEBUG << text;
        emit listenFailed(text);
    });
    connect(retry, &O_OListenRetry::listening, this,
            [this, address](quint16 taken) { emit listening(listeningText(address, taken)); });
    retry->listen(address, port);
}

int LightingGatewayServer::indexOf(const O_OTcpSocket* socket) const
{
    for (int i = 0; i < m_links.size(); ++i) {
        if (m_links.at(i).socket == socket)
            return i;
    }
    return -1;
}

bool LightingGatewayServer::holdsMaster(const Link& link) const
{
    return link.master && link.socket && link.master->comAdminPlus
           && link.master->comAdminPlus == link.socket->comAdminPlus;
}

bool LightingGatewayServer::sameGateway(const Link& a, const Link& b) const
{
    return a.master ? a.master == b.master : !b.master && a.address == b.address;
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
    // After the socket's own handler, which leaves the bytes here while the
    // socket is screened.
    connect(socket, &QIODevice::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { gone(socket); });
    link.silence->start(silenceMs.load());
    m_links.append(link);
    Link& taken = m_links.last();
    if (!taken.master)
        keepNewestNewcomers(taken);
    else if (!taken.master->comAdminPlus)
        hold(taken);
    else
        startProbe(taken);
}

void LightingGatewayServer::hold(Link& link)
{
    link.socket->screened = false;
    link.socket->addDevice(link.master);
}

void LightingGatewayServer::startProbe(Link& link)
{
    // What it says is this server's to read until it has answered.
    link.socket->screened = true;
    link.probeTimer = new QTimer(this);
    O_OTcpSocket* socket = link.socket;
    connect(link.probeTimer, &QTimer::timeout, socket, [this, socket] { sendProbe(socket); });
    link.probeTimer->start(std::max(1, silenceMs.load() / 3));
    sendProbe(socket);
    keepNewestNewcomers(link);
}

void LightingGatewayServer::sendProbe(O_OTcpSocket* socket)
{
    const int at = indexOf(socket);
    if (at < 0)
        return;
    Link& link = m_links[at];
    const QByteArray probe = probeOf(link.master, link.probes);
    // No poll bound yet: the next tick looks again.
    if (probe.isEmpty())
        return;
    ++link.probes;
    link.probe = probe;
    socket->write(probe);
}

void LightingGatewayServer::read(O_OTcpSocket* socket)
{
    const int at = indexOf(socket);
    if (at < 0 || m_links.at(at).answered)
        return;
    Link& link = m_links[at];
    if (!socket->screened) {
        // The master's own polls or a connection no master serves: any
        // answer shows a live gateway.
        link.answered = true;
        link.silence->stop();
        if (!link.master)
            closeOthers(socket);
        return;
    }
    link.received += socket->readAll();
    if (link.probe.isEmpty() || O_ODeviceModbusReply::findRtuReply(link.received, link.probe) < 0)
        return;
    O_ODEBUG << "gateway newcomer answered its probe, takes the master:" << socket->peerAddress().toString();
    link.answered = true;
    link.silence->stop();
    link.probeTimer->stop();
    link.received.clear();
    closeOthers(socket);
    // Closing the others may have edited the list.
    const int now = indexOf(socket);
    if (now >= 0)
        hold(m_links[now]);
}

void LightingGatewayServer::keepNewestNewcomers(const Link& newest)
{
    QList<O_OTcpSocket*> waiting;
    for (const Link& link : qAsConst(m_links)) {
        if (link.socket && sameGateway(link, newest) && !link.answered && !holdsMaster(link))
            waiting.append(link.socket);
    }
    close(waiting.mid(0, std::max(0, waiting.size() - newcomersPerGateway)), "oldest unanswered newcomer closed:");
}

void LightingGatewayServer::closeOthers(const O_OTcpSocket* keep)
{
    const int at = indexOf(keep);
    if (at < 0)
        return;
    const Link kept = m_links.at(at);
    QList<O_OTcpSocket*> closing;
    for (const Link& link : qAsConst(m_links)) {
        if (link.socket && link.socket != keep && sameGateway(link, kept))
            closing.append(link.socket);
    }
    close(closing, "older gateway connection closed:");
}

void LightingGatewayServer::close(const QList<O_OTcpSocket*>& sockets, const char* why)
{
    // Each close runs `gone` at once, which edits the list.
    for (O_OTcpSocket* socket : sockets) {
        O_ODEBUG << why << socket->peerAddress().toString();
        socket->abort();
    }
}

// The server has taken the master off the socket by now (its own handler of
// the drop runs first). The master stays free until a connection answers its
// probe or a new one comes: a newcomer's probe may still be on its way, and
// its reply must not reach the master as the answer to one of its polls.
void LightingGatewayServer::gone(O_OTcpSocket* socket)
{
    const int at = indexOf(socket);
    if (at < 0)
        return;
    const Link link = m_links.takeAt(at);
    // Its own time-out may be what closed the socket.
    link.silence->stop();
    link.silence->deleteLater();
    if (link.probeTimer) {
        link.probeTimer->stop();
        link.probeTimer->deleteLater();
    }
    socket->screened = false;
    disconnect(socket, nullptr, this, nullptr);
}
