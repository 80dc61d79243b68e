#pragma once
// Strangers that talk: each dials a server on loopback from a source address
// of its own and sends random bytes as fast as the server takes them, in
// 4 KiB writes, dialling again at once whenever the server closes it, until
// stop(). Made for SimThread: the bytes are made and sent in a thread of
// their own, so the test's thread (and what runs in it) keeps its pace.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QRandomGenerator>

#include <atomic>

class QTcpSocket;

class GarbageStreamers : public QObject
{
    Q_OBJECT
public:
    static constexpr int chunkSize = 4096;

    GarbageStreamers();
    ~GarbageStreamers() override;

    // One streamer per address, each dialling 127.0.0.1:port.
    void start(quint16 port, const QList<QHostAddress>& sources);
    // No more dials and writes; every connection closed.
    void stop();
    void close() { stop(); }

    // Bytes the streamers have handed to the system, in all.
    qint64 bytesSent() const { return m_bytesSent; }
    // Connections made, in all.
    int dials() const { return m_dials; }

private:
    void dial(const QHostAddress& source);
    void feed(QTcpSocket* socket);

    quint16 m_port = 0;
    bool m_stopped = true;
    QRandomGenerator m_random{0x104a};
    std::atomic<qint64> m_bytesSent{0};
    std::atomic<int> m_dials{0};
};
