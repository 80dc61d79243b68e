#pragma once

#include <QObject>
#include <QString>

// The online state and signal strength one row of the older device list
// shows, taken from the older data object.
class O_ODeviceStatusInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString signalIntensity MEMBER signalIntensity NOTIFY signalIntensityChanged)
    Q_PROPERTY(int online MEMBER online NOTIFY onlineChanged)
    // The address of the controller on the row's link, where the link shows
    // it (the Wi-Fi direct row); empty otherwise.
    Q_PROPERTY(QString address MEMBER address NOTIFY addressChanged)
    // What that controller answered when it identified itself (model, type,
    // version); empty while none holds the link. Set before addressChanged.
    Q_PROPERTY(QString identity MEMBER identity NOTIFY addressChanged)
    // What is said there once a controller that stopped answering was
    // freed from the link; empty while one holds it or none has been freed.
    Q_PROPERTY(QString released MEMBER released NOTIFY addressChanged)
    // The TCP port on which the row's link waits for its controller to dial
    // in (the Wi-Fi direct row); 0 while it does not listen.
    Q_PROPERTY(int listenPort MEMBER listenPort NOTIFY listenPortChanged)
    // Why that link does not listen, with the address and the reason; empty
    // while it listens.
    Q_PROPERTY(QString listenError MEMBER listenError NOTIFY listenErrorChanged)
public:
    O_ODeviceStatusInterface() = default;

    QString signalIntensity;
    int online = 0;
    QString address;
    QString identity;
    QString released;
    int listenPort = 0;
    QString listenError;

    Q_INVOKABLE void onCompletedInterface(QString comWay, QString comName);

signals:
    void signalIntensityChanged(QString signalIntensity);
    void onlineChanged(int online);
    void addressChanged(const QString& address);
    void listenPortChanged(int listenPort);
    void listenErrorChanged(const QString& listenError);
};
