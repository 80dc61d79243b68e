#pragma once
// Accepts the connections of controllers that dial in (the WiFi-direct PLC
// page) and hands each one out as a TCP link with its face.

#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QtGlobal>

class O_OTcpSingleController;
class O_OTcpSocket;

class O_OTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit O_OTcpServer(QObject* parent = nullptr);

    // The accepted sockets that are still connected; never more than
    // maxPendingConnections().
    QList<O_OTcpSocket*> tcpSockets;
    // A server that one controller dials (the WiFi-direct page): a
    // connection is handed out only once it has identified itself as the
    // controller, by the rule of `singleController`.
    bool oneController = false;
    O_OTcpSingleController* singleController = nullptr;

    // Emits reported with the server's state as it is now.
    void report();

signals:
    void tcpConnected(O_OTcpSocket* tcpSocket);
    // The same connection, as the socket's face (an O_OTcpSocketQml), read
    // here in the socket's own thread.
    void socketFaceConnected(QObject* socketFace);
    // What a face in another thread shows: emitted by report(), and after a
    // failed accept.
    // A listen asked through the face failed: where and why.
    void listenFailed(const QString& text);
    void reported(bool listening, int maxPendingConnections, quint16 port, QString address, QString errorString);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void refuse(qintptr socketDescriptor);
    void handOut(O_OTcpSocket* socket);
    void takeController(QTcpSocket* socket, QTcpSocket* replaced);
    void watchDisconnect(O_OTcpSocket* socket);
};
