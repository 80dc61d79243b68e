#pragma once
// Accepts the connections of controllers that dial in (the WiFi-direct PLC
// page) and hands each one out as a TCP link with its face.

#include <QList>
#include <QTcpServer>

class O_OTcpSocket;

class O_OTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit O_OTcpServer(QObject* parent = nullptr);

    // The accepted sockets that are still connected; never more than
    // maxPendingConnections().
    QList<O_OTcpSocket*> tcpSockets;

signals:
    void tcpConnected(O_OTcpSocket* tcpSocket);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void refuse(qintptr socketDescriptor);
    void watchDisconnect(O_OTcpSocket* socket);
};
