#include "O_OReconnect.h"

#include <QAbstractSocket>
#include <QTimer>

O_OReconnect::O_OReconnect(QAbstractSocket* socket, int interval, QObject* parent)
    : QObject(parent)
    , timer(new QTimer(this))
    , m_socket(socket)
{
    timer->setInterval(interval);
    connect(timer, &QTimer::timeout, this, &O_OReconnect::retry);
    connect(socket, &QAbstractSocket::connected, timer, qOverload<>(&QTimer::stop));
    connect(socket, &QAbstractSocket::disconnected, this, &O_OReconnect::onDisconnected);
}

void O_OReconnect::setTarget(const QString& hostName, quint16 port)
{
    m_hostName = hostName;
    m_port = port;
}

void O_OReconnect::connectNow()
{
    timer->start();
    if (!m_hostName.isEmpty() && m_socket->state() == QAbstractSocket::UnconnectedState)
        m_socket->QAbstractSocket::connectToHost(m_hostName, m_port, QIODevice::ReadWrite,
                                                 QAbstractSocket::AnyIPProtocol);
}

// An attempt that has not succeeded within one interval is dropped and made
// again: a peer that came up meanwhile is found without waiting for the
// system's own connect time-out, and a failed attempt is never the last.
void O_OReconnect::retry()
{
    if (m_hostName.isEmpty() || m_socket->state() == QAbstractSocket::ConnectedState)
        return;
    m_socket->abort();
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        m_socket->QAbstractSocket::connectToHost(m_hostName, m_port, QIODevice::ReadWrite,
                                                 QAbstractSocket::AnyIPProtocol);
}

void O_OReconnect::onDisconnected()
{
    timer->start();
    m_socket->abort();
    if (m_socket->state() == QAbstractSocket::UnconnectedState && !m_hostName.isEmpty())
        m_socket->QAbstractSocket::connectToHost(m_hostName, m_port, QIODevice::ReadWrite,
                                                 QAbstractSocket::AnyIPProtocol);
}
