#include "O_OListenRetry.h"

#include "O_OGlobal.h"

#include <QTcpServer>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>

std::atomic<int> O_OListenRetry::intervalMs{3000};

O_OListenRetry::O_OListenRetry(QTcpServer* server)
    : QObject(server)
    , m_server(server)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &O_OListenRetry::attempt);
}

bool O_OListenRetry::listen(const QHostAddress& address, quint16 port)
{
    m_timer->stop();
    if (m_server->isListening())
        m_server->close();
    m_address = address;
    m_port = port;
    m_wanted = true;
    m_said.clear();
    return attempt();
}

bool O_OListenRetry::tryNow()
{
    if (!m_wanted)
        return m_server->isListening();
    m_timer->stop();
    return attempt();
}

void O_OListenRetry::stop()
{
    m_wanted = false;
    m_timer->stop();
}

bool O_OListenRetry::waiting() const
{
    return m_timer->isActive();
}

bool O_OListenRetry::attempt()
{
    if (m_server->isListening())
        return true;
    if (m_server->listen(m_address, m_port)) {
        lengthenQueue();
        if (!m_said.isEmpty()) {
            m_said.clear();
            emit listening(m_server->serverPort());
        }
        return true;
    }
    const QString reason = m_server->errorString();
    m_timer->start(qMax(1, intervalMs.load()));
    if (reason != m_said) {
        m_said = reason;
        emit failed(reason);
    }
    return false;
}

// Qt 5 listens with a queue of 50. A crowd that overflows it is answered by
// the system with handshakes it keeps no state of, and whose last step it
// drops while the queue is full: those peers see a connection that is never
// accepted nor refused. With the longest queue the system allows, every
// peer of a crowd reaches the server, which answers it (a limit refuses by
// accepting and closing). Listening again on a listening socket only sets
// its queue's length.
void O_OListenRetry::lengthenQueue()
{
    if (::listen(int(m_server->socketDescriptor()), SOMAXCONN) != 0)
        O_ODEBUG << "listen queue left at Qt's length:" << qt_error_string(errno);
}
