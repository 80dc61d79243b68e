#pragma once
// Hosts that dial a server on loopback and never say a word: `connections`
// dials spread in turn over `addresses` source addresses (127.0.1.1,
// 127.0.1.2, ...), a few in flight at a time so that the server's backlog
// never overflows. With `redial`, every connection the server closes is
// dialled again at once from the same address, until stop(): the stranger
// who keeps a port busy for good.

#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpSocket;

class DialCrowd : public QObject
{
    Q_OBJECT
public:
    // Dials in flight at most: few enough that the server's listen backlog
    // never drops one (a dropped SYN is resent only after a second).
    static constexpr int maxInFlight = 8;

    DialCrowd(quint16 port, int connections, int addresses, bool redial, QObject* parent = nullptr);
    ~DialCrowd() override;

    void start();
    // No more dials; every connection still open is closed.
    void stop();

    static QHostAddress address(int n);

    // Dials that connected, in all.
    int dialled() const { return m_dialled; }
    // Connections open now.
    int open() const { return m_open; }
    // Descriptors the crowd holds: its open connections and its dials.
    int descriptors() const { return m_open + m_inFlight; }
    // Connections the server closed.
    int closedByServer() const { return m_closed; }
    // Every first dial made, and none in flight.
    bool settled() const { return m_queue.isEmpty() && m_inFlight == 0; }

    // The descriptors this process holds open now.
    static int openDescriptors();

    // The descriptors this process holds besides the crowd's own.
    int othersDescriptors() const { return openDescriptors() - descriptors(); }

    // Until the crowd has had its effect: a re-dialling crowd closed twice
    // over, any other one dialled in whole with `kept` connections left
    // open. Bounded by the crowd's progress (nothing moved for idleMs), not
    // by a total, which hundreds of dials exceed on a busy machine.
    bool waitHeld(int kept, int idleMs) const;

private:
    void dialNext();
    void dial(int addressIndex);

    quint16 m_port;
    int m_connections;
    bool m_redial;
    bool m_stopped = false;
    QList<int> m_queue;
    int m_inFlight = 0;
    int m_dialled = 0;
    int m_open = 0;
    int m_closed = 0;
};
