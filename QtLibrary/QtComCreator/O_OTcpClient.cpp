/*
 * Binds the devices to a socket while it is connected, and gives the last host and port asked for
 * to a reconnect helper whose timer runs from construction on.
 */
#include "O_OTcpClient.h"

#include "O_OReconnect.h"

#include <QTimer>

O_OTcpClient::O_OTcpClient(QObject* parent, int reconnectInterval)
    : O_OTcpSocket(parent)
{
    // The devices come and go with the connection; the retries follow.
    connect(this, &QAbstractSocket::connected, this, &O_OTcpClient::bindDevices);
    connect(this, &QAbstractSocket::disconnected, this, &O_OTcpClient::clearDevice);
    m_reconnect = new O_OReconnect(this, reconnectInterval, this);
    reconnectTimer = m_reconnect->timer;
    reconnectTimer->start();
}

void O_OTcpClient::connectToHost(const QString& hostName, quint16 port, OpenMode openMode,
                                 NetworkLayerProtocol protocol)
{
    this->hostName = hostName;
    this->port = port;
    m_reconnect->setTarget(hostName, port);
    // Named by its class, as a plain call would enter this override again without end.
    QTcpSocket::connectToHost(hostName, port, openMode, protocol);
}

QString O_OTcpClient::linkName() const
{
    return hostName.isEmpty() ? O_OTcpSocket::linkName() : hostName + QLatin1Char(':') + QString::number(port);
}
