/*
 * Keeps a connection from each source address filled with random bytes. dial() connects, feed()
 * writes a chunk, and each bytesWritten calls feed() again; a connection that ends is replaced by
 * a new dial until stop() sets m_stopped. The two counters are atomic so that another thread can
 * read them, while start() and stop() handle sockets and belong in this object's thread.
 */
#include "GarbageStreamers.h"

#include <QTcpSocket>

GarbageStreamers::GarbageStreamers() = default;

GarbageStreamers::~GarbageStreamers()
{
    stop();
}

void GarbageStreamers::start(quint16 port, const QList<QHostAddress>& sources)
{
    m_port = port;
    m_stopped = false;
    for (const QHostAddress& source : sources)
        dial(source);
}

void GarbageStreamers::stop()
{
    m_stopped = true;
    const QList<QTcpSocket*> sockets = findChildren<QTcpSocket*>();
    for (QTcpSocket* socket : sockets) {
        // abort() emits `disconnected`, which would otherwise run the redial handler on a socket
        // about to be deleted.
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

void GarbageStreamers::dial(const QHostAddress& source)
{
    auto* socket = new QTcpSocket(this);
    const auto again = [this, socket, source] {
        // One end can be reported by two signals; cutting them off first keeps it to one new dial.
        // The socket is still emitting, hence deleteLater().
        socket->disconnect(this);
        socket->deleteLater();
        if (!m_stopped)
            dial(source);
    };
    connect(socket, &QAbstractSocket::connected, this, [this, socket] {
        ++m_dials;
        feed(socket);
    });
    connect(socket, &QAbstractSocket::bytesWritten, this, [this, socket](qint64 written) {
        m_bytesSent += written;
        feed(socket);
    });
    connect(socket, &QAbstractSocket::disconnected, this, again);
    connect(socket, &QAbstractSocket::errorOccurred, this, [socket, again] {
        // A connected socket reports its end through `disconnected` as well.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            again();
    });
    if (!socket->bind(source)) {
        qWarning("GarbageStreamers: cannot bind %s", qPrintable(source.toString()));
        socket->deleteLater();
        return;
    }
    socket->connectToHost(QHostAddress::LocalHost, m_port);
}

// One chunk in the socket's buffer at a time: the streamer goes as fast as
// the server reads and never piles up bytes of its own.
void GarbageStreamers::feed(QTcpSocket* socket)
{
    // bytesWritten may report part of a chunk, so the next one waits until the buffer is empty.
    if (m_stopped || socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0)
        return;
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    m_random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunkSize / int(sizeof(quint32)));
    socket->write(chunk);
}
