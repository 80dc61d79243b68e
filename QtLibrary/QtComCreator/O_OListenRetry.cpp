#include "O_OListenRetry.h"

#include <QTcpServer>
#include <QTimer>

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
