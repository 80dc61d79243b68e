#include "O_OTcpClient.h"

#include <QTimer>

O_OTcpClient::O_OTcpClient(QObject* parent, int reconnectInterval)
    : O_OTcpSocket(parent)
    , reconnectTimer(new QTimer(this))
{
    reconnectTimer->setInterval(reconnectInterval);
    connect(reconnectTimer, &QTimer::timeout, this, &O_OTcpClient::retry);
    connect(this, &QAbstractSocket::connected, this, &O_OTcpClient::onConnected);
    connect(this, &QAbstractSocket::disconnected, this, &O_OTcpClient::onDisconnected);
    reconnectTimer->start();
}

void O_OTcpClient::connectToHost(const QString& hostName, quint16 port, OpenMode openMode,
                                 NetworkLayerProtocol protocol)
{
    this->hostName = hostName;
    this->port = port;
    QTcpSocket::connectToHost(hostName, port, openMode, protocol);
}

QString O_OTcpClient::linkName() const
{
    return hostName.isEmpty() ? O_OTcpSocket::linkName() : hostName + QLatin1Char(':') + QString::number(port);
}

// An attempt that has not succeeded within one interval is dropped and made
// again: a peer that came up meanwhile is found without waiting for the
// system's own connect time-out.
void O_OTcpClient::retry()
{
    if (hostName.isEmpty())
        return;
    abort();
    if (state() == UnconnectedState)
        connectToHost(hostName, port, ReadWrite, AnyIPProtocol);
}

void O_OTcpClient::onConnected()
{
    reconnectTimer->stop();
    bindDevices();
}

void O_OTcpClient::onDisconnected()
{
    reconnectTimer->start();
    clearDevice();
    abort();
    if (state() == UnconnectedState && !hostName.isEmpty())
        connectToHost(hostName, port, ReadWrite, AnyIPProtocol);
}
