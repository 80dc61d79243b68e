#pragma once
// Accepts the connections of devices that dial in (the WiFi-direct PLC page)
// and hands each one out as a TCP link with its face: every connection, up to
// the limit, or, once its owner has given it an admission, only the
// connection that has answered as the device.

#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QtGlobal>

class O_OListenRetry;
class O_OTcpAdmission;
class O_OTcpSocket;

class O_OTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit O_OTcpServer(QObject* parent = nullptr);

    // The sockets handed out that are still connected. Without an
    // admission a connection is refused while the list holds more than
    // maxPendingConnections(); the connections an admission still screens
    // are not in it.
    QList<O_OTcpSocket*> tcpSockets;

    // Who may hold the link, given by the device's owner before the server
    // listens; the server takes it as a child. Null (the default): every
    // connection is handed out.
    void setAdmission(O_OTcpAdmission* admission);
    O_OTcpAdmission* admission() const { return m_admission; }

    // Emits reported with the server's state as it is now.
    void report();

    // Listens, and keeps trying while the port cannot be had; a child of
    // the server, its signals say the failure and the listening after it.
    O_OListenRetry* const retry;

signals:
    void tcpConnected(O_OTcpSocket* tcpSocket);
    // The same connection, as the socket's face (an O_OTcpSocketQml), read
    // here in the socket's own thread.
    void socketFaceConnected(QObject* socketFace);
    // A listen asked through the face failed: where and why.
    void listenFailed(const QString& text);
    // The same listen has the port now.
    void listened(quint16 port);
    // What a face in another thread shows: emitted by report(), and after a
    // failed accept.
    void reported(bool listening, int maxPendingConnections, quint16 port, QString address, QString errorString);
    // With an admission: the identity the holder answered with and its
    // address; both empty once it has gone.
    void holderChanged(const QString& identity, const QString& address);
    // With an admission: the holder stopped answering and was closed (after
    // its holderChanged with both empty); `text` says so where it was shown.
    void holderReleased(const QString& text);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void refuse(qintptr socketDescriptor);
    void handOut(O_OTcpSocket* socket);
    void admit(QTcpSocket* socket, QTcpSocket* replaced, const QString& identity);
    void watchDisconnect(O_OTcpSocket* socket);
    void gone(O_OTcpSocket* socket);

    O_OTcpAdmission* m_admission = nullptr;
};
