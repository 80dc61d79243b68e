/*
 * Wires a TCP socket and a frame administrator together through signals, in both directions. The
 * administrator is created during construction, so setSocket and setDevice can be called in either
 * order afterwards. The client half makes its own socket on the first connectToHost and hands the
 * retrying to a reconnect helper.
 */
#include "O_OTcpSocket2.h"

#include "O_ODeviceBase.h"
#include "O_OReconnect.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"

#include <QTcpSocket>
#include <QTimer>

O_OTcpSocket2::O_OTcpSocket2(QObject* parent)
    : QObject(parent)
{
    init();
}

void O_OTcpSocket2::init()
{
    administrator = new QtComAdmin(this);
    administrator->setCurrentIndex(0);
}

void O_OTcpSocket2::setSocket(QTcpSocket* socket)
{
    if (this->socket == socket || !socket)
        return;
    if (this->socket) {
        // Both directions are cut before the new socket is wired; otherwise the old one would go
        // on feeding the administrator.
        disconnect(administrator, nullptr, this->socket, nullptr);
        disconnect(this->socket, nullptr, administrator, nullptr);
    }
    this->socket = socket;
    // The socket is the context object, so this connection ends when the socket is destroyed.
    connect(administrator, &QtComAdmin::write, socket,
            [socket](const QByteArray& bytes) { socket->write(bytes); });
    connect(socket, &QTcpSocket::readyRead, administrator,
            [this, socket] { administrator->receive(socket->readAll()); });
}

void O_OTcpSocket2::setDevice(O_ODeviceBase* device)
{
    if (!device)
        return;
    device->priorityGroup = administrator->addDevices(0, device);
    device->qtComAdmin = administrator;
}

O_OTcpClient2::O_OTcpClient2(QObject* parent, int reconnectInterval)
    : O_OTcpSocket2(parent)
    , m_interval(reconnectInterval)
{
}

// One socket serves every call: a second call only changes where the
// retries go.
void O_OTcpClient2::connectToHost(const QString& host, quint16 port)
{
    if (!socket) {
        auto* made = new QTcpSocket(this);
        setSocket(made);
        m_reconnect = new O_OReconnect(made, m_interval, this);
    }
    const bool elsewhere = host != this->host || port != this->port;
    this->host = host;
    this->port = port;
    // The target first: a drop of the old connection reconnects to the new one.
    m_reconnect->setTarget(host, port);
    // A repeated call with the same host and port leaves a live connection alone.
    if (elsewhere && socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    m_reconnect->connectNow();
}

QTimer* O_OTcpClient2::reconnectTimer() const
{
    // Null until the first connectToHost, which makes the helper.
    return m_reconnect ? m_reconnect->timer : nullptr;
}
