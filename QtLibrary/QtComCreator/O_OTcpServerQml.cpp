#include "O_OTcpServerQml.h"

#include "O_OListenRetry.h"
#include "O_OTcpCreator.h"
#include "O_OTcpServer.h"
#include "O_OTcpThreadCall.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>

namespace {

QString listenPlace(const QString& address, ushort port)
{
    return address.isEmpty() ? QString::number(port) : address + QLatin1Char(':') + QString::number(port);
}

void reportListenFailure(O_OTcpServer* server, const QString& address, ushort port, const QString& reason)
{
    const QString text = O_OTcpCreator::tr("Failed to listen", "监听失败") + QLatin1Char(':')
                         + listenPlace(address, port) + QLatin1Char(' ') + reason;
    O_OTcpCreator::instance()->messageError(text, QStringLiteral("TCP"));
    emit server->listenFailed(text);
}

void reportListening(O_OTcpServer* server, const QString& address, quint16 port)
{
    const QString text = O_OTcpCreator::tr("TCP: listening on %1 now", "TCP: 现在监听 %1")
                             .arg(listenPlace(address, port));
    emit O_OTcpCreator::instance()->message(text);
    // The face's copy follows a listen that no call of its own made.
    server->report();
    emit server->listened(port);
}

void listenIn(O_OTcpServer* server, const QString& address, ushort port)
{
    const QHostAddress host = address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address);
    // A mistyped address reads as the null address, on which the system would
    // listen on every interface instead of the one asked for.
    if (host.isNull()) {
        server->retry->stop();
        reportListenFailure(server, address, port,
                            O_OTcpCreator::tr("The address is not a host address", "地址不是主机地址"));
        return;
    }
    // The words of this listen, for its failure and for the retry that
    // takes the port later; a listen asked for again replaces them.
    O_OListenRetry* retry = server->retry;
    QObject::disconnect(retry, nullptr, server, nullptr);
    QObject::connect(retry, &O_OListenRetry::failed, server,
                     [server, address, port](const QString& reason) { reportListenFailure(server, address, port, reason); });
    QObject::connect(retry, &O_OListenRetry::listening, server,
                     [server, address](quint16 taken) { reportListening(server, address, taken); });
    retry->listen(host, port);
}

} // namespace

O_OTcpServerQml::O_OTcpServerQml(O_OTcpServer* tcpServer, QObject* parent)
    : QObject(parent)
    , tcpServer(tcpServer)
{
    // Queued into this face's thread.
    connect(tcpServer, &O_OTcpServer::socketFaceConnected, this, &O_OTcpServerQml::tcpConnected);
    connect(tcpServer, &O_OTcpServer::listenFailed, this, &O_OTcpServerQml::listenFailed);
    connect(tcpServer, &O_OTcpServer::listened, this, &O_OTcpServerQml::listened);
    connect(tcpServer, &O_OTcpServer::holderChanged, this, &O_OTcpServerQml::holderChanged);
    connect(tcpServer, &O_OTcpServer::holderReleased, this, &O_OTcpServerQml::holderReleased);
    connect(tcpServer, &O_OTcpServer::reported, this,
            [this](bool listening, int maxPending, quint16 port, const QString& address, const QString& error) {
                m_copy = {listening, maxPending, port, address, error};
            });
    // The state the server had before this face; counted as a change of this
    // face, so queries wait for it rather than answer from a blank copy.
    post([](O_OTcpServer*) {});
}

O_OTcpServerQml::~O_OTcpServerQml()
{
    tcpServer->deleteLater();
}

// Each posted change is counted when it has run and reported; the report was
// queued to this face before that count.
template<typename Call>
void O_OTcpServerQml::post(Call call)
{
    O_OTcpServer* server = tcpServer;
    ++m_posted;
    std::shared_ptr<std::atomic<quint64>> finished = m_finished;
    QMetaObject::invokeMethod(server, [server, call, finished] {
        call(server);
        server->report();
        finished->fetch_add(1, std::memory_order_release);
    }, Qt::QueuedConnection);
}

bool O_OTcpServerQml::copyIsCurrent()
{
    if (O_OTcpThreadCall::runsHere(tcpServer) || m_finished->load(std::memory_order_acquire) != m_posted)
        return false;
    // Take in the reports already queued here; nothing else is run.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return true;
}

template<typename Read>
auto O_OTcpServerQml::read(Read fromCopy) -> decltype(fromCopy(std::declval<const Copy&>()))
{
    if (!copyIsCurrent()) {
        // Behind every change posted so far; its report is queued here (or,
        // in the same thread, taken in at once) before the call returns.
        O_OTcpServer* server = tcpServer;
        O_OTcpThreadCall::call(server, [server] { server->report(); });
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    return fromCopy(m_copy);
}

void O_OTcpServerQml::listen(QString address, ushort port)
{
    post([address, port](O_OTcpServer* server) { listenIn(server, address, port); });
}

void O_OTcpServerQml::listen(QString address)
{
    listen(address, 0);
}

void O_OTcpServerQml::listen()
{
    listen(QString(), 0);
}

void O_OTcpServerQml::close()
{
    post([](O_OTcpServer* server) {
        server->retry->stop();
        server->close();
    });
}

void O_OTcpServerQml::retryListen()
{
    post([](O_OTcpServer* server) { server->retry->tryNow(); });
}

bool O_OTcpServerQml::isListening()
{
    return read([](const Copy& copy) { return copy.listening; });
}

void O_OTcpServerQml::setMaxPendingConnections(int numConnections)
{
    post([numConnections](O_OTcpServer* server) { server->setMaxPendingConnections(numConnections); });
}

int O_OTcpServerQml::maxPendingConnections()
{
    return read([](const Copy& copy) { return copy.maxPendingConnections; });
}

ushort O_OTcpServerQml::serverPort()
{
    return read([](const Copy& copy) { return copy.port; });
}

QString O_OTcpServerQml::serverAddress()
{
    return read([](const Copy& copy) { return copy.address; });
}

QString O_OTcpServerQml::errorString()
{
    return read([](const Copy& copy) { return copy.errorString; });
}

void O_OTcpServerQml::pauseAccepting()
{
    post([](O_OTcpServer* server) { server->pauseAccepting(); });
}

void O_OTcpServerQml::resumeAccepting()
{
    post([](O_OTcpServer* server) { server->resumeAccepting(); });
}
