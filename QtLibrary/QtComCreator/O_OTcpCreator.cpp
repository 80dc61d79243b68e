/*
 * Makes TCP servers, clients and pooled sockets. Servers and sockets are moved to worker thread 0,
 * while a socket's face goes to the application's thread. The pool is reached only through calls
 * run in that worker, which keeps its list free of locks.
 */
#include "O_OTcpCreator.h"

#include "O_OThread.h"
#include "O_OTcpClient.h"
#include "O_OTcpServer.h"
#include "O_OTcpServerQml.h"
#include "O_OTcpSocket.h"
#include "O_OTcpSocketQml.h"
#include "O_OTcpThreadCall.h"

#include <QCoreApplication>
#include <QThread>

namespace {

QObject* workerZero()
{
    return O_OThread::thread(0);
}

} // namespace

O_OTcpCreator::O_OTcpCreator() = default;

O_OTcpCreator* O_OTcpCreator::instance()
{
    static O_OTcpCreator* const creator = [] {
        auto* made = new O_OTcpCreator;
        // The first caller may be a socket in worker thread 0; the factory
        // still belongs with QML in the application's thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return creator;
}

QObject* O_OTcpCreator::createTcpServer(QObject* parent)
{
    // Made without a parent, because Qt does not move an object that has one to another thread.
    auto* server = new O_OTcpServer;
    server->moveToThread(O_OThread::i(0));
    return new O_OTcpServerQml(server, parent);
}

QObject* O_OTcpCreator::createTcpServer()
{
    return createTcpServer(nullptr);
}

// The parent is ignored: the client has none and stays in the calling thread.
QObject* O_OTcpCreator::createTcpClient(QObject* /*parent*/)
{
    return new O_OTcpClient;
}

QObject* O_OTcpCreator::createTcpClient()
{
    return createTcpClient(nullptr);
}

O_OTcpSocket* O_OTcpCreator::createTcpSocket()
{
    return O_OTcpThreadCall::call(workerZero(), [this] { return takeOrMakeSocket(); });
}

O_OTcpSocket* O_OTcpCreator::takeOrMakeSocket()
{
    if (!recycledSockets.isEmpty())
        return recycledSockets.takeFirst();
    auto* socket = new O_OTcpSocket;
    socket->moveToThread(O_OThread::i(0));
    auto* face = new O_OTcpSocketQml(socket);
    socket->socketQml = face;
    // QML calls the face from the application's thread, so it lives there.
    if (QCoreApplication* app = QCoreApplication::instance())
        face->moveToThread(app->thread());
    return socket;
}

void O_OTcpCreator::recycle(O_OTcpSocket* socket)
{
    if (!socket)
        return;
    O_OTcpThreadCall::call(workerZero(), [this, socket] {
        socket->clearDevice();
        // A socket listed twice would be handed to two connections at once, so a second recycle
        // adds nothing.
        if (!recycledSockets.contains(socket))
            recycledSockets.append(socket);
    });
}

void O_OTcpCreator::init()
{
}
