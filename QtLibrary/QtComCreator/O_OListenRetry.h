#pragma once
// Keeps a TCP server trying to listen while its port cannot be had: another
// program holds it, or a copy of this one that is still ending. Without it a
// busy port at start-up meant no listening until a restart, though the port
// was free a moment later. One rule for every listening port.

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>

class QTcpServer;
class QTimer;

class O_OListenRetry : public QObject
{
    Q_OBJECT
public:
    // ms between tries while the port cannot be had; read as each wait
    // starts. Tests shorten it.
    static std::atomic<int> intervalMs;

    // Lives as the server's child, in its thread.
    explicit O_OListenRetry(QTcpServer* server);

    // Listens on address:port at once, with the system's longest queue of
    // connections not yet accepted; while it cannot, says why (failed) and
    // tries again every intervalMs until it can or stop() is called.
    bool listen(const QHostAddress& address, quint16 port);
    // One more try at once (the user asks for the link); true when the
    // server listens. Nothing is tried when no listen was asked for.
    bool tryNow();
    // No more tries: the owner closes the server on purpose.
    void stop();

    // Between two tries.
    bool waiting() const;
    QHostAddress address() const { return m_address; }
    quint16 port() const { return m_port; }

signals:
    // The first failure of a listen, and a later one only when its reason
    // changes: a port that stays busy is said once, not every few seconds.
    void failed(const QString& reason);
    // Listens after having failed.
    void listening(quint16 port);

private:
    bool attempt();
    void lengthenQueue();

    QTcpServer* m_server;
    QTimer* m_timer;
    QHostAddress m_address;
    quint16 m_port = 0;
    bool m_wanted = false;
    // The reason said last; empty while no failure has been said.
    QString m_said;
};
