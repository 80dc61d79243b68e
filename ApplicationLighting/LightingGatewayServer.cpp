#include "LightingGatewayServer.h"

#include "ApplicationLighting6In12Out.h"
#include "O_ODeviceModbusPlus.h"
#include "O_ODeviceModbusReply.h"
#include "O_OGlobal.h"
#include "O_OListenRetry.h"
#include "O_OTcpAdmission.h"
#include "O_OTcpServer.h"
#include "O_OTcpSocket.h"

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>

namespace {

// A line per connection and per hold: off unless
// "korvane.lighting.gateways.debug=true".
const QLoggingCategory& lcGateways()
{
    static const QLoggingCategory category("korvane.lighting.gateways", QtInfoMsg);
    return category;
}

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

// A reply to any probe sent. Each probe scans its own copy, so no probe trims
// away the bytes another one is still waiting for; what is kept then is the
// longest rest, shorter than one reply.
QString answerToAnyProbe(QByteArray& received, const QList<QByteArray>& probes)
{
    int kept = 0;
    for (const QByteArray& probe : probes) {
        QByteArray rest = received;
        if (O_ODeviceModbusReply::findRtuReply(rest, probe) >= 0)
            return QStringLiteral("gateway");
        kept = std::max(kept, int(rest.size()));
    }
    received.remove(0, received.size() - kept);
    return QString();
}

} // namespace

std::atomic<int> LightingGatewayServer::silenceMs{3 * ApplicationLighting6In12Out::LinkPeriods().clockLoopMs};
std::atomic<int> LightingGatewayServer::probeMs{ApplicationLighting6In12Out::LinkPeriods().timeoutMs};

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

void LightingGatewayServer::take(O_OTcpSocket* socket)
{
    const QHostAddress peer = socket->peerAddress();
    const Gateway gateway = m_plan(peer);
    qCDebug(lcGateways) << O_ODebugDetail::prefix(__FILE__, __func__, __LINE__).constData() << "gateway connection"
                        << peer.toString() << socket->peerPort() << "known:" << gateway.known << gateway.master;
    if (!gateway.known) {
        // Nothing would ever be sent on it: do not hold it open.
        socket->abort();
        return;
    }
    // A gateway's reply is one frame; more than a few frames' worth waiting
    // in a socket is a stream no master asked for.
    socket->setReadBufferSize(keptBytes);
    // What it says is the admission's to read until it has answered.
    socket->screened = true;
    O_OTcpAdmission* admission = admissionOf(gateway.master, peer.toIPv4Address());
    admission->identification.timeMs = silenceMs.load();
    admission->identification.resendMs = gateway.master ? std::max(1, probeMs.load()) : 0;
    // The admission lets go of a newcomer itself; the holder is given back
    // here. The server's own handler of the drop has run first.
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket, admission] {
        admission->release(socket);
        disconnect(socket, nullptr, this, nullptr);
    });
    if (!admission->offer(socket))
        socket->abort();
}

O_OTcpAdmission* LightingGatewayServer::admissionOf(O_ODeviceModbusPlus* master, quint32 address)
{
    const QString place = master ? QStringLiteral("master %1").arg(quintptr(master))
                                 : QStringLiteral("address %1").arg(address);
    if (O_OTcpAdmission* known = m_admissions.value(place))
        return known;
    O_OTcpAdmission::Identification identification;
    identification.maxBytes = keptBytes;
    if (master) {
        identification.requestAt = [master](int turn) { return probeOf(master, turn); };
        identification.answerToAny = &answerToAnyProbe;
    } else {
        // Nothing to ask: any word shows a live gateway.
        identification.answer = [](const QByteArray& received) {
            return received.isEmpty() ? QString() : QStringLiteral("speaks");
        };
    }
    auto* admission = new O_OTcpAdmission(identification, this);
    // Every address the plan gives this gateway is the gateway's own: any
    // host on one of them may answer and take over.
    admission->sameHost = [](const QHostAddress&, const QHostAddress&) { return true; };
    admission->bounds.perAddress = newcomersPerGateway;
    admission->bounds.inAll = newcomersPerGateway;
    connect(admission, &O_OTcpAdmission::identified, this,
            [this, admission, master](QTcpSocket* socket, QTcpSocket* replaced, const QString&) {
                hold(socket, replaced, admission, master);
            });
    m_admissions.insert(place, admission);
    return admission;
}

// The gateway's other connections go first (the server takes the master off
// the one it held), so no poll goes to two of them.
void LightingGatewayServer::hold(QTcpSocket* socket, QTcpSocket* replaced, O_OTcpAdmission* admission,
                                 O_ODeviceModbusPlus* master)
{
    qCDebug(lcGateways) << O_ODebugDetail::prefix(__FILE__, __func__, __LINE__).constData()
                        << "gateway connection answered, takes the master:" << socket->peerAddress().toString()
                        << master;
    admission->dropWaiting();
    if (replaced)
        replaced->abort();
    auto* held = static_cast<O_OTcpSocket*>(socket);
    held->screened = false;
    if (master)
        held->addDevice(master);
}
