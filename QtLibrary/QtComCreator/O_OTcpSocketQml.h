#pragma once
// The QML face of a TCP link: it lives in the application's thread and posts
// every call to the socket's thread.

#include <QObject>

class O_OTcpSocket;

class O_OTcpSocketQml : public QObject
{
    Q_OBJECT
public:
    explicit O_OTcpSocketQml(O_OTcpSocket* tcpSocket, QObject* parent = nullptr);

    O_OTcpSocket* tcpSocket = nullptr;

    // Takes a device's front and serves the device that it wraps.
    Q_INVOKABLE void addDevice(QObject* dvQml);
    // Pages pass a device front to these two; they act on the whole socket.
    Q_INVOKABLE void clearDevice();
    Q_INVOKABLE void zombieDevice();

private:
    template<typename Call>
    void post(Call call);
};
