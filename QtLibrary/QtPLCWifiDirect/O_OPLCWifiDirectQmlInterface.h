#pragma once

#include <QObject>
#include <QString>

// What a page shows of a Wi-Fi direct controller: its signal strength and
// whether it is online. Nothing fills the values yet; writing one only
// stores it.
class O_OPLCWifiDirectQmlInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString signalIntensity READ getSignalIntensity WRITE setSignalIntensity NOTIFY signalIntensityChanged)
    Q_PROPERTY(bool online READ getOnline WRITE setOnline NOTIFY onlineChanged)
public:
    explicit O_OPLCWifiDirectQmlInterface(QObject* parent = nullptr);

    QString signalIntensity;
    bool online = false;

    QString getSignalIntensity() const { return signalIntensity; }
    void setSignalIntensity(const QString& value) { signalIntensity = value; }
    bool getOnline() const { return online; }
    void setOnline(bool value) { online = value; }

    Q_INVOKABLE void onCompletedInterface(QString& imei, QString& password, QString& postscript);

signals:
    void signalIntensityChanged(const QString& signalIntensity);
    void onlineChanged(bool online);
};
