/*
 * Opens many TCP connections to one local port from a range of loopback addresses, with at most
 * maxInFlight attempts under way. dialNext() feeds queued address indexes to dial(), whose socket
 * signals update the counters and call dialNext() again, so after start() the event loop drives it
 * all. When redialling, a finished socket's index rejoins the queue until stop().
 */
#include "DialCrowd.h"

#include "ProgressWait.h"

#include <QDir>
#include <QTcpSocket>

#include <memory>

DialCrowd::DialCrowd(quint16 port, int connections, int addresses, bool redial, QObject* parent)
    : QObject(parent)
    , m_port(port)
    , m_connections(connections)
    , m_redial(redial)
{
    // Spreads connections evenly: 5 over 2 addresses queue 0, 1, 0, 1, 0.
    for (int n = 0; n < connections; ++n)
        m_queue.append(n % qMax(1, addresses));
}

DialCrowd::~DialCrowd()
{
    stop();
}

bool DialCrowd::waitHeld(int kept, int idleMs) const
{
    const auto moved = [this] { return m_dialled + m_closed; };
    // Redialling never settles, so two closes per connection on average are awaited and `kept` is
    // ignored.
    if (m_redial)
        return TestSupport::waitProgressing([this] { return m_closed >= 2 * m_connections; }, moved, idleMs);
    return TestSupport::waitProgressing([this, kept] { return settled() && m_open == kept; }, moved, idleMs);
}

QHostAddress DialCrowd::address(int n)
{
    return QHostAddress(QHostAddress(QStringLiteral("127.0.1.1")).toIPv4Address() + quint32(n));
}

int DialCrowd::openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

void DialCrowd::start()
{
    m_stopped = false;
    dialNext();
}

void DialCrowd::stop()
{
    m_stopped = true;
    m_queue.clear();
    const QList<QTcpSocket*> sockets = findChildren<QTcpSocket*>();
    for (QTcpSocket* socket : sockets) {
        // Deleting an open socket can emit `disconnected`, which would change the counters.
        socket->disconnect(this);
        delete socket;
    }
    m_inFlight = 0;
    m_open = 0;
}

void DialCrowd::dialNext()
{
    while (!m_stopped && m_inFlight < maxInFlight && !m_queue.isEmpty())
        dial(m_queue.takeFirst());
}

void DialCrowd::dial(int addressIndex)
{
    auto* socket = new QTcpSocket(this);
    ++m_inFlight;
    auto connected = std::make_shared<bool>(false);
    auto finished = [this, socket, addressIndex, connected] {
        // Stops a second end signal from counting the socket twice; deleteLater() is needed inside
        // its own signal.
        socket->disconnect(this);
        socket->deleteLater();
        if (*connected) {
            --m_open;
            ++m_closed;
        } else {
            --m_inFlight;
        }
        if (m_redial && !m_stopped)
            m_queue.append(addressIndex);
        dialNext();
    };
    connect(socket, &QAbstractSocket::connected, this, [this, connected] {
        *connected = true;
        --m_inFlight;
        ++m_dialled;
        ++m_open;
        dialNext();
    });
    connect(socket, &QAbstractSocket::disconnected, this, finished);
    connect(socket, &QAbstractSocket::errorOccurred, this, [socket, connected, finished] {
        // A connected socket reports its end through `disconnected` as well.
        if (!*connected || socket->state() == QAbstractSocket::UnconnectedState)
            finished();
    });
    if (!socket->bind(address(addressIndex))) {
        finished();
        return;
    }
    socket->connectToHost(QHostAddress::LocalHost, m_port);
}
