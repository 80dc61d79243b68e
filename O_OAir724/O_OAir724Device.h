#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class O_ODeviceAir724;

// The device controller of the Lua tab: keeps the current module driver,
// builds the open script and downloads it. One instance, made without parent
// by the workspace page and moved to worker thread 0 at once; every operation
// runs there.
class O_OAir724Device : public QObject
{
    Q_OBJECT
public:
    O_OAir724Device();
    ~O_OAir724Device() override;

    // Connects to the module with this IMEI through the cloud.
    void pointDevice(const QString& id);

    // Fixed-port settings: 0 port, 1 baud rate, 2 data bits, 3 parity, 4 stop bits.
    QMap<int, QString> serialSettings;
    // 1 search, 0 fixed port.
    int serialPortPlcType = 1;
    int searchPending = 0;
    O_ODeviceAir724* cloudDevice = nullptr;
    QString cloudId;
    O_ODeviceAir724* deviceAir724 = nullptr;

signals:
    void serialPortPlcTypeChanged();
    void deviceAir724Changed();
    // A line for the bottom message window.
    void message(const QString& text);
};
