#include "O_OTcpServerQml.h"

#include "O_OTcpCreator.h"
#include "O_OTcpServer.h"
#include "O_OTcpSocket.h"
#include "O_OTcpSocketQml.h"
#include "O_OTcpThreadCall.h"

#include <QHostAddress>

namespace {

void reportListenFailure(const QString& address, ushort port, const QString& reason)
{
    const QString where = address.isEmpty() ? QString::number(port)
                                            : address + QLatin1Char(':') + QString::number(port);
    O_OTcpCreator::instance()->messageError(O_OTcpCreator::tr("Failed to listen", "监听失败") + QLatin1Char(':')
                                                + where + QLatin1Char(' ') + reason,
                                            QStringLiteral("TCP"));
}

void listenIn(O_OTcpServer* server, const QString& address, ushort port)
{
    const QHostAddress host = address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address);
    // A mistyped address reads as the null address, on which the system would
    // listen on every interface instead of the one asked for.
    if (host.isNull()) {
        reportListenFailure(address, port,
                            O_OTcpCreator::tr("The address is not a host address", "地址不是主机地址"));
        return;
    }
    if (!server->listen(host, port))
        reportListenFailure(address, port, server->errorString());
}

} // namespace

O_OTcpServerQml::O_OTcpServerQml(O_OTcpServer* tcpServer, QObject* parent)
    : QObject(parent)
    , tcpServer(tcpServer)
{
    // Queued into this face's thread; the socket's face is read there by a
    // call into the socket's own thread.
    connect(tcpServer, &O_OTcpServer::tcpConnected, this, &O_OTcpServerQml::relayConnected);
}

O_OTcpServerQml::~O_OTcpServerQml()
{
    tcpServer->deleteLater();
}

void O_OTcpServerQml::relayConnected(O_OTcpSocket* socket)
{
    // Sockets are never freed, so the pointer is still good here.
    O_OTcpSocketQml* face = O_OTcpThreadCall::call(socket, [socket] { return socket->socketQml; });
    emit tcpConnected(face);
}

void O_OTcpServerQml::listen(QString address, ushort port)
{
    O_OTcpServer* server = tcpServer;
    QMetaObject::invokeMethod(server, [server, address, port] { listenIn(server, address, port); },
                              Qt::QueuedConnection);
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
    O_OTcpServer* server = tcpServer;
    QMetaObject::invokeMethod(server, [server] { server->close(); }, Qt::QueuedConnection);
}

bool O_OTcpServerQml::isListening()
{
    O_OTcpServer* server = tcpServer;
    return O_OTcpThreadCall::call(server, [server] { return server->isListening(); });
}

void O_OTcpServerQml::setMaxPendingConnections(int numConnections)
{
    O_OTcpServer* server = tcpServer;
    O_OTcpThreadCall::call(server, [server, numConnections] { server->setMaxPendingConnections(numConnections); });
}

int O_OTcpServerQml::maxPendingConnections()
{
    O_OTcpServer* server = tcpServer;
    return O_OTcpThreadCall::call(server, [server] { return server->maxPendingConnections(); });
}

ushort O_OTcpServerQml::serverPort()
{
    O_OTcpServer* server = tcpServer;
    return O_OTcpThreadCall::call(server, [server] { return server->serverPort(); });
}

QString O_OTcpServerQml::serverAddress()
{
    O_OTcpServer* server = tcpServer;
    return O_OTcpThreadCall::call(server, [server] { return server->serverAddress().toString(); });
}

QString O_OTcpServerQml::errorString()
{
    O_OTcpServer* server = tcpServer;
    return O_OTcpThreadCall::call(server, [server] { return server->errorString(); });
}

void O_OTcpServerQml::pauseAccepting()
{
    O_OTcpServer* server = tcpServer;
    O_OTcpThreadCall::call(server, [server] { server->pauseAccepting(); });
}

void O_OTcpServerQml::resumeAccepting()
{
    O_OTcpServer* server = tcpServer;
    O_OTcpThreadCall::call(server, [server] { server->resumeAccepting(); });
}
