#pragma once
// The server both lighting roots run for their gateways, one rule for both.
// A gateway dials in over TCP and is known by its source address alone, so:
// - an address outside the root's plan is closed at once;
// - a connection that says nothing within the silence time is closed (a
//   gateway answers the polls of its master within a few poll periods), so
//   that connections that never speak cannot fill the server;
// - a connection whose master no other connection holds takes it at once;
// - while another connection holds the master, a newcomer gets a probe poll
//   of its own (one of the master's polls, sent by this server, its reply
//   read here) and takes the master only once it has answered it; then the
//   gateway's other connections are closed. Any host on a gateway's address
//   may dial, and a silent one must not take the polls of the gateway that
//   answers;
// - a connection that holds the master is never closed for one that has not
//   answered; of the newcomers still unanswered a gateway keeps the newest
//   few, the oldest are closed.
// A gateway is its master: two plan addresses served by one master are one
// gateway.
// Lives in worker thread 0 with its server and the masters.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

class O_ODeviceModbusPlus;
class O_OTcpServer;
class O_OTcpSocket;
class QTimer;

class LightingGatewayServer : public QObject
{
    Q_OBJECT
public:
    // What the root's plan says of a source address: whether it is one of
    // the plan's, and the master that serves it (null: a plan address that no
    // device uses; it is kept while it speaks, never served).
    struct Gateway
    {
        bool known = false;
        O_ODeviceModbusPlus* master = nullptr;
    };
    using Plan = std::function<Gateway(const QHostAddress& peer)>;

    // How long a new connection may stay silent (ms); read as each one is
    // accepted. Three clock polls of a closed box; tests shorten it. A
    // newcomer's probe is sent again (with the master's next poll, in case
    // the module of the first is out) every third of it.
    static std::atomic<int> silenceMs;
    // The newcomers still unanswered that one gateway keeps.
    static constexpr int newcomersPerGateway = 4;

    // `server` and this object live in worker thread 0; `plan` runs there.
    LightingGatewayServer(O_OTcpServer* server, Plan plan, QObject* parent = nullptr);

    // Runs in the server's thread. A failed listen is said through
    // `listenFailed`, with the address and the reason, and tried again
    // until the port can be had; then `listening` says so.
    void listen(const QHostAddress& address, quint16 port, int maxConnections);

    static QString listenFailureText(const QHostAddress& address, quint16 port, const QString& reason);
    static QString listeningText(const QHostAddress& address, quint16 port);

signals:
    void listenFailed(const QString& text);
    void listening(const QString& text);

private:
    struct Link
    {
        QPointer<O_OTcpSocket> socket;
        quint32 address = 0;
        O_ODeviceModbusPlus* master = nullptr;
        bool answered = false;
        QTimer* silence = nullptr;
        // A newcomer's probe: the poll in flight, its resend, what came back.
        QTimer* probeTimer = nullptr;
        QByteArray probe;
        int probes = 0;
        QByteArray received;
    };

    void take(O_OTcpSocket* socket);
    void read(O_OTcpSocket* socket);
    void gone(O_OTcpSocket* socket);
    int indexOf(const O_OTcpSocket* socket) const;
    bool holdsMaster(const Link& link) const;
    bool sameGateway(const Link& a, const Link& b) const;
    void hold(Link& link);
    void startProbe(Link& link);
    void sendProbe(O_OTcpSocket* socket);
    // Closes the oldest newcomers of the gateway still unanswered beyond
    // newcomersPerGateway.
    void keepNewestNewcomers(const Link& newest);
    // Closes every other connection of `keep`'s gateway.
    void closeOthers(const O_OTcpSocket* keep);
    void close(const QList<O_OTcpSocket*>& sockets, const char* why);

    O_OTcpServer* m_server;
    Plan m_plan;
    // Oldest first.
    QList<Link> m_links;
};
