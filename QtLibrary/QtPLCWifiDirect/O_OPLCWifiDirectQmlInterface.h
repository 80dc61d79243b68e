#pragma once

#include <QObject>
#include <QString>

// What a page shows of a Wi-Fi direct controller: its signal strength and
// whether it is online. Nothing fills the values yet; writing one only
// stores it.
class O_OPLCWifiDirectQmlInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString signalIntensity MEMBER signalIntensity NOTIFY signalIntensityChanged)
    Q_PROPERTY(bool online MEMBER online NOTIFY onlineChanged)
public:
    explicit O_OPLCWifiDirectQmlInterface(QObject* parent = nullptr);

    QString signalIntensity;
    bool online = false;

    Q_INVOKABLE void onCompletedInterface(QString& imei, QString& password, QString& postscript);

signals:
    void signalIntensityChanged(const QString& signalIntensity);
    void onlineChanged(bool online);
};
