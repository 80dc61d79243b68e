#pragma once

#include <QObject>

class QTcpSocket;
class QTimer;
class QtComAdmin;
class O_ODeviceBase;

// Joins one TCP socket to one group administrator of the older device stack:
// the administrator's frames go out on the socket, what the socket receives
// goes to the administrator's current group (index 0).
class O_OTcpSocket2 : public QObject
{
    Q_OBJECT
public:
    explicit O_OTcpSocket2(QObject* parent = nullptr);

    QTcpSocket* socket = nullptr;
    QtComAdmin* administrator = nullptr;

    void init();
    void setSocket(QTcpSocket* socket);
    // Binds the device to group 0 of this link's administrator.
    void setDevice(O_ODeviceBase* device);

signals:
    void onlineChanged();
};

class O_OReconnect;

// An older TCP link that opens its connection itself and keeps it: one
// socket for the life of the link, retried until connected, again after
// every drop.
class O_OTcpClient2 : public O_OTcpSocket2
{
    Q_OBJECT
public:
    static constexpr int defaultReconnectInterval = 3000; // ms

    // The interval is a parameter so that tests need not wait seconds.
    explicit O_OTcpClient2(QObject* parent = nullptr, int reconnectInterval = defaultReconnectInterval);

    QString host;
    quint16 port = 0;

    void connectToHost(const QString& host, quint16 port);
    QTimer* reconnectTimer() const;

private:
    O_OReconnect* m_reconnect = nullptr;
    int m_interval;
};
