#pragma once
// The server both lighting roots run for their gateways, one rule for both.
// A gateway dials in over TCP and is known by its source address alone, so:
// - an address outside the root's plan is closed at once;
// - who may talk for a gateway is decided by the gateway's admission, the
//   one every listening port uses: every newcomer, whether or not another
//   connection holds the master, is sent probe polls of its own (the
//   master's polls in turn, sent by this server, their replies read by the
//   admission) and takes the master only once it has answered one of them;
//   then the gateway's other connections are closed. Any host on a
//   gateway's address may dial, and one that is silent or streams garbage
//   must not take the polls of the gateway that answers;
// - a newcomer that says nothing within the silence time, or sends more
//   than a few frames' worth without answering, is closed, and no
//   connection has more than that waiting in its socket;
// - a connection that holds the master is never closed for one that has not
//   answered; of the newcomers still unanswered a gateway keeps the newest
//   few, the oldest are closed.
// A gateway is its master: two plan addresses served by one master are one
// gateway. A plan address that no master serves is kept while it speaks,
// under the same silence and the same few per address, never served.
// Lives in worker thread 0 with its server and the masters.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class O_ODeviceModbusPlus;
class O_OTcpAdmission;
class O_OTcpServer;
class O_OTcpSocket;
class QTcpSocket;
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
    // accepted. Three clock polls of a closed box; tests shorten it.
    static std::atomic<int> silenceMs;
    // A newcomer's probe is sent again (with the master's next poll, in case
    // the module of the first is out) this often (ms): once a poll's
    // time-out has passed. Read as each probe starts.
    static std::atomic<int> probeMs;
    // The newcomers still unanswered that one gateway keeps.
    static constexpr int newcomersPerGateway = 4;
    // What a connection may have sent without answering a probe, and what
    // waits in its socket at most: a few of the longest RTU replies.
    static constexpr int keptBytes = 4 * 256;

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
    void take(O_OTcpSocket* socket);
    // The admission of the gateway `master` serves, or of `address` when no
    // master serves it; made at its first connection.
    O_OTcpAdmission* admissionOf(O_ODeviceModbusPlus* master, quint32 address);
    void hold(QTcpSocket* socket, QTcpSocket* replaced, O_OTcpAdmission* admission, O_ODeviceModbusPlus* master);

    O_OTcpServer* m_server;
    Plan m_plan;
    QHash<QString, O_OTcpAdmission*> m_admissions;
};
