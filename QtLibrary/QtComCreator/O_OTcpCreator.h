#pragma once
// The TCP factory, published to QML as "TCP": makes servers with their faces
// and clients, and keeps the sockets of dropped connections for reuse.

#include "O_OComCreatorBase.h"

#include <QList>

class O_OTcpSocket;

class O_OTcpCreator : public O_OComCreatorBase
{
    Q_OBJECT
public:
    // Made on first call; it lives in the application's thread, whichever
    // thread asks first.
    static O_OTcpCreator* instance();

    // Touched only in worker thread 0, where the sockets live; createTcpSocket
    // and recycle go there when called from elsewhere.
    QList<O_OTcpSocket*> recycledSockets;

    Q_INVOKABLE QObject* createTcpServer(QObject* parent);
    Q_INVOKABLE QObject* createTcpServer();
    Q_INVOKABLE QObject* createTcpClient(QObject* parent);
    Q_INVOKABLE QObject* createTcpClient();

    // A recycled socket (the oldest first) or a new one in worker thread 0
    // with its face.
    O_OTcpSocket* createTcpSocket();
    void recycle(O_OTcpSocket* socket);

    void init();

private:
    O_OTcpCreator();
    O_OTcpSocket* takeOrMakeSocket();
};
