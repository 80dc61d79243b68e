#include "O_OTcpServer.h"

#include "O_OGlobal.h"
#include "O_OListenRetry.h"
#include "O_OTcpCreator.h"
#include "O_OTcpAdmission.h"
#include "O_OTcpSocket.h"
#include "O_OTcpSocketQml.h"

#include <QHostAddress>
#include <QPointer>

#include <memory>

#include <unistd.h>

O_OTcpServer::O_OTcpServer(QObject* parent)
    : QTcpServer(parent)
    , retry(new O_OListenRetry(this))
{
    qRegisterMetaType<O_OTcpSocket*>("O_OTcpSocket*");
    connect(this, &QTcpServer::acceptError, this, &O_OTcpServer::report);
}

void O_OTcpServer::setAdmission(O_OTcpAdmission* admission)
{
    if (m_admission == admission)
        return;
    delete m_admission;
    m_admission = admission;
    if (!admission)
        return;
    admission->setParent(this);
    connect(admission, &O_OTcpAdmission::identified, this, &O_OTcpServer::admit);
    connect(admission, &O_OTcpAdmission::released, this, [this](const QString& identity, const QString& address) {
        emit holderReleased(O_OTcpAdmission::releasedText(identity, address));
    });
}

void O_OTcpServer::report()
{
    emit reported(isListening(), maxPendingConnections(), serverPort(), serverAddress().toString(), errorString());
}

void O_OTcpServer::incomingConnection(qintptr socketDescriptor)
{
    // The limit holds what has been handed out; an admission bounds its
    // newcomers itself, so strangers never take the device's place.
    if (!m_admission && maxPendingConnections() < tcpSockets.size()) {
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
    // A socket handed out again starts without the bound an earlier owner
    // gave its reads.
    socket->setReadBufferSize(0);
    watchDisconnect(socket);
    if (!m_admission) {
        tcpSockets.append(socket);
        handOut(socket);
        return;
    }
    socket->screened = true;
    if (!m_admission->offer(socket))
        socket->abort();
}

void O_OTcpServer::handOut(O_OTcpSocket* socket)
{
    emit tcpConnected(socket);
    emit socketFaceConnected(socket->socketQml);
}

void O_OTcpServer::admit(QTcpSocket* socket, QTcpSocket* replaced, const QString& identity)
{
    auto* admitted = static_cast<O_OTcpSocket*>(socket);
    admitted->screened = false;
    // Gone before the new one is handed out, so no frame goes to both.
    if (replaced)
        replaced->abort();
    tcpSockets.append(admitted);
    emit holderChanged(identity, O_OTcpAdmission::shown(admitted->peerAddress()));
    handOut(admitted);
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
        socket->screened = false;
        if (server)
            server->gone(socket);
        O_OTcpCreator::instance()->recycle(socket);
    });
}

void O_OTcpServer::gone(O_OTcpSocket* socket)
{
    tcpSockets.removeAll(socket);
    if (!m_admission)
        return;
    const bool held = m_admission->holder() == socket;
    m_admission->release(socket);
    if (held)
        emit holderChanged(QString(), QString());
}
