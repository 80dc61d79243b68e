#include "O_OTcpServer.h"

#include "O_OGlobal.h"
#include "O_OTcpCreator.h"
#include "O_OTcpSocket.h"
#include "O_OTcpSingleController.h"
#include "O_OTcpSocketQml.h"

#include <QHostAddress>
#include <QPointer>

#include <memory>

#include <unistd.h>

O_OTcpServer::O_OTcpServer(QObject* parent)
    : QTcpServer(parent)
{
    qRegisterMetaType<O_OTcpSocket*>("O_OTcpSocket*");
    connect(this, &QTcpServer::acceptError, this, &O_OTcpServer::report);
    singleController = new O_OTcpSingleController(this);
    connect(singleController, &O_OTcpSingleController::identified, this, &O_OTcpServer::takeController);
}

void O_OTcpServer::report()
{
    emit reported(isListening(), maxPendingConnections(), serverPort(), serverAddress().toString(), errorString());
}

void O_OTcpServer::incomingConnection(qintptr socketDescriptor)
{
    if (tcpSockets.size() >= maxPendingConnections()) {
        refuse(socketDescriptor);
        return;
    }
    // Sockets of earlier connections are handed out again: the pages keep the
    // faces they were given, so a socket is never freed, and making a new one
    // per connection would grow without end on a link that drops often.
    O_OTcpSocket* socket = O_OTcpCreator::instance()->createTcpSocket();
    if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        O_ODEBUG << "accepted connection unusable:" << socket->errorString();
        ::close(int(socketDescriptor));
        O_OTcpCreator::instance()->recycle(socket);
        return;
    }
    tcpSockets.append(socket);
    watchDisconnect(socket);
    socket->screened = oneController;
    if (!oneController) {
        handOut(socket);
        return;
    }
    if (!singleController->offer(socket))
        socket->abort();
}

void O_OTcpServer::handOut(O_OTcpSocket* socket)
{
    emit tcpConnected(socket);
    emit socketFaceConnected(socket->socketQml);
}

void O_OTcpServer::takeController(QTcpSocket* socket, QTcpSocket* replaced)
{
    auto* controller = static_cast<O_OTcpSocket*>(socket);
    controller->screened = false;
    // Gone before the new one is handed out, so no frame goes to both.
    if (replaced)
        replaced->abort();
    handOut(controller);
}

void O_OTcpServer::refuse(qintptr socketDescriptor)
{
    O_ODEBUG << "connection refused, the server holds" << tcpSockets.size() << "of" << maxPendingConnections();
    QTcpSocket refused;
    if (refused.setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite))
        refused.disconnectFromHost();
    else
        ::close(int(socketDescriptor));
}

// The socket, not the server, is the context: a socket that outlives its
// server (the page went while the controller stayed connected) is still given
// back when it drops.
void O_OTcpServer::watchDisconnect(O_OTcpSocket* socket)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    QPointer<O_OTcpServer> server(this);
    *connection = connect(socket, &QAbstractSocket::disconnected, socket, [socket, server, connection] {
        // Each acceptance connects anew; a reused socket must not run this twice.
        disconnect(*connection);
        socket->clearDevice();
        if (server) {
            server->tcpSockets.removeAll(socket);
            server->singleController->release(socket);
        }
        O_OTcpCreator::instance()->recycle(socket);
    });
}
