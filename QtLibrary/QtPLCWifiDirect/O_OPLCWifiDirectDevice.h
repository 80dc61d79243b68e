#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>

class O_OComAdmin;
class QTcpServer;
class QTcpSocket;
struct Sender;

// The Wi-Fi direct link of the first generation: the controller joins the
// PC's access point and dials a TCP server here. One connection is the
// controller at a time: while it is connected, only its own address may
// dial again (and then replaces it); the data object's wifiDirectOnline
// follows it.
class O_OPLCWifiDirectDevice : public QObject
{
    Q_OBJECT
public:
    // The controller's firmware dials this port.
    static constexpr quint16 defaultPort = 5000;

    explicit O_OPLCWifiDirectDevice(QObject* parent = nullptr);
    ~O_OPLCWifiDirectDevice() override;

    QTcpServer* server = nullptr;
    // The active connection; null while none is open.
    QTcpSocket* socket = nullptr;
    // Made by init; a child of the link.
    O_OComAdmin* handler = nullptr;
    // The status object of the Wi-Fi direct row in the device list, set by
    // that row; a row that goes leaves null behind.
    QPointer<QObject> statusInterface;

    // Where createServer listens; the owner may narrow it (tests: loopback,
    // a free port).
    QHostAddress listenAddress = QHostAddress::Any;
    quint16 listenPort = defaultPort;
    // ms from a finished download to the run command.
    int runDelay = 2500;

    // The connected controller's address; empty while none is connected.
    QString peer;

    void init();
    // False, and said, when the server cannot listen.
    bool createServer();
    void dealWithData(const QByteArray&) {}

signals:
    void write(const QByteArray& data);
    void writeSender(Sender* sender);
    void peerChanged(const QString& address);
    // A connection from another address while a controller is connected.
    void refused(const QString& address);

private:
    void takeConnections();
    void setOnline(bool online);
    void setPeer(const QString& address);
    void runAfterDownload();
};
