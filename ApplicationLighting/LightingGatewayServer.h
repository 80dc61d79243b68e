#pragma once
// The server both lighting roots run for their gateways, one rule for both.
// A gateway dials in over TCP and is known by its source address alone, so:
// - an address outside the root's plan is closed at once;
// - a connection that says nothing within the silence time is closed (a
//   gateway answers the polls of its master within a few poll periods), so
//   that connections that never speak cannot fill the server;
// - one live connection per gateway address: a newer connection from the
//   address takes the master, and once it has answered, the older ones of
//   that address are closed; a newer one that does not answer in time is
//   closed, and earlier newcomers still unanswered go when a newer one comes;
// - the master always follows a live connection: when the one it is on goes,
//   it moves to the newest connection still open for it.
// Lives in worker thread 0 with its server and the masters.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

class O_ODevice;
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
        O_ODevice* master = nullptr;
    };
    using Plan = std::function<Gateway(const QHostAddress& peer)>;

    // How long a new connection may stay silent (ms); read as each one is
    // accepted. Three clock polls of a closed box; tests shorten it.
    static std::atomic<int> silenceMs;

    // `server` and this object live in worker thread 0; `plan` runs there.
    LightingGatewayServer(O_OTcpServer* server, Plan plan, QObject* parent = nullptr);

    // Runs in the server's thread. A failed listen is said through
    // `listenFailed`, with the address and the reason.
    void listen(const QHostAddress& address, quint16 port, int maxConnections);

    static QString listenFailureText(const QHostAddress& address, quint16 port, const QString& reason);

signals:
    void listenFailed(const QString& text);

private:
    struct Link
    {
        QPointer<O_OTcpSocket> socket;
        quint32 address = 0;
        O_ODevice* master = nullptr;
        bool answered = false;
        QTimer* silence = nullptr;
    };

    void take(O_OTcpSocket* socket);
    void answered(O_OTcpSocket* socket);
    void gone(O_OTcpSocket* socket);
    int indexOf(const O_OTcpSocket* socket) const;
    // Closes the connections of `address` that `keep` (if not null) outlives;
    // with `unansweredOnly`, the ones that have answered stay.
    void closeOthers(quint32 address, const O_OTcpSocket* keep, bool unansweredOnly);

    O_OTcpServer* m_server;
    Plan m_plan;
    // Oldest first.
    QList<Link> m_links;
};
