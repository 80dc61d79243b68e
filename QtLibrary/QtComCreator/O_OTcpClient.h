#pragma once
// A TCP link that connects out and keeps trying: every reconnectTimer tick
// while it is not connected, and at once after a drop.

#include "O_OTcpSocket.h"

#include <QString>

class QTimer;
class O_OReconnect;

class O_OTcpClient : public O_OTcpSocket
{
    Q_OBJECT
public:
    static constexpr int defaultReconnectInterval = 4000; // ms

    // The interval is a parameter so that tests need not wait seconds.
    explicit O_OTcpClient(QObject* parent = nullptr, int reconnectInterval = defaultReconnectInterval);

    QTimer* reconnectTimer = nullptr;
    QString hostName;
    quint16 port = 0;

    // Remembers host and port for the retries, then connects as the socket does.
    void connectToHost(const QString& hostName, quint16 port, OpenMode openMode = ReadWrite,
                       NetworkLayerProtocol protocol = AnyIPProtocol) override;
    using QTcpSocket::connectToHost;

protected:
    QString linkName() const override;

private:
    O_OReconnect* m_reconnect = nullptr;
};
