#pragma once
// The QML face of a TCP server that lives in worker thread 0. Every call runs
// in the server's thread: listen and close are posted, the queries wait for
// their answer.

#include <QObject>
#include <QString>

class O_OTcpServer;
class O_OTcpSocket;

class O_OTcpServerQml : public QObject
{
    Q_OBJECT
public:
    O_OTcpServerQml(O_OTcpServer* tcpServer, QObject* parent = nullptr);
    // The server lives as long as its face; it is deleted in its own thread.
    ~O_OTcpServerQml() override;

    O_OTcpServer* tcpServer = nullptr;

    // A failure to listen (a busy port, an address that is not ours) reaches
    // the TCP factory's message signal.
    Q_INVOKABLE void listen(QString address, ushort port);
    Q_INVOKABLE void listen(QString address);
    Q_INVOKABLE void listen();
    Q_INVOKABLE void close();
    Q_INVOKABLE bool isListening();
    Q_INVOKABLE void setMaxPendingConnections(int numConnections);
    Q_INVOKABLE int maxPendingConnections();
    Q_INVOKABLE ushort serverPort();
    Q_INVOKABLE QString serverAddress();
    Q_INVOKABLE QString errorString();
    Q_INVOKABLE void pauseAccepting();
    Q_INVOKABLE void resumeAccepting();

signals:
    void tcpConnected(QObject* tcpSocket);

private:
    void relayConnected(O_OTcpSocket* socket);
};
