#pragma once
// The one owner of every serial port of the request stack. Pages work under a
// flag of their own; the creator keeps per flag the settings (or the search
// candidates and the probe device) and the devices to serve, opens the ports,
// binds the devices to each port's scheduler and searches for devices.
// Everything here runs in the creator's thread (worker thread 0).

#include "O_OComCreatorBase.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSerialPort>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class O_OComAdminPlus;
class O_ODevice;
class O_OSender;

// One search candidate, in the encodings of QSerialPort.
struct O_OSerialPortInfo
{
    int baudRate = 115200;
    int dataBits = 8;
    int parity = 0;   // 0 none, 2 even, 3 odd
    int stopBits = 1; // 1 or 2
};

// What a flag asks of the port it holds. Created once per flag, never freed
// while the creator lives.
struct O_OSerialPortFlagData
{
    QString serialPortFlag;
    int mode = 0; // 0 fixed settings, 1 search
    QList<O_ODevice*> devices;
    int baudRate = 115200;
    int dataBits = 8;
    int parity = 0;
    int stopBits = 1;
    QList<O_OSerialPortInfo> serialPortInfos;
    QPointer<O_ODevice> searchDv;
    int index = 0;
    int status = 0; // see O_OSerialPortCreator::Status
    int times = -1;
    int count = 0;
    QTimer busyTimer;

    // A flag may hold several ports ("Qml" holds every port of the QML
    // forms); a device added for one port is served on that port only.
    // Devices without an entry go with whichever port the flag opens.
    QHash<O_ODevice*, QString> devicePorts;
    // "No devices found" is said once per run of unanswered passes.
    bool noDeviceReported = false;
    // The handlers of the search attempt in flight.
    QMetaObject::Connection foundConnection;
    QMetaObject::Connection overtimeConnection;
};

class O_OSerialPortCreator : public O_OComCreatorBase
{
    Q_OBJECT
public:
    enum Status { Idle = 0, Open = 1, Found = 2, Trying = 3, OpenFailed = 4 };

    struct O_OSerialPortData
    {
        QString serialPortFlag;
        O_OComAdminPlus* comAdminPlus = nullptr;
        QString com; // the name the port was created with, as callers pass it
        // The failure to open was said; quiet until the port opens or is lost.
        bool openFailureReported = false;
    };

    // One entry of the system's port list.
    struct PortEntry
    {
        QString name;
        QString description;
    };
    using PortLister = std::function<QList<PortEntry>()>;

    static constexpr int defaultScanInterval = 5000;

    static O_OSerialPortCreator* i();
    // A link's request onto an open port, handed to the system at once.
    static void writeAtOnce(QSerialPort* port, const QByteArray& bytes);
    // The process uses i(); tests make creators of their own.
    explicit O_OSerialPortCreator(QObject* parent = nullptr);
    ~O_OSerialPortCreator() override;

    QHash<QSerialPort*, O_OSerialPortData*> serialPortDatas;
    QHash<QString, O_OSerialPortFlagData*> serialPortFlagDatas;
    QTimer* searchTimer = nullptr;

    // The system's list by default; pseudo-terminals are not in it, so tests
    // hand in their own.
    void setPortLister(PortLister lister);
    QList<PortEntry> availablePorts() const;
    // Takes effect at once when the search timer exists.
    void setScanInterval(int ms);
    int scanInterval() const { return m_scanInterval; }

    void init();

    void setSerialPortB(QString serialPortFlag, QString baudRate, QString dataBits, QString parity, QString stopBits);
    void setSerialPort(QString com, QString baudRate, QString dataBits, QString parity, QString stopBits);
    void addDeviceB(QString serialPortFlag, QObject* device);
    void addDevice(QString com, QObject* device);
    void switchSerialPortFlag(QString com, QString serialPortFlag, int times);
    void setSerialPortUseFlagData(QString com, QString serialPortFlag);
    void openSerialPort(QString com, bool fromScan);
    QString getSerialPortFlag(QString com) const;
    bool compareSerialPortFlag(QString com, QString serialPortFlag) const;
    // Emits serialPortFlagChanged for every port, for a face that starts late.
    void announceSerialPortFlags();
    bool isContains(QString com) const;
    QSerialPort* getSerialPort(QString com) const;
    void zombieDevice(QObject* device);
    void clearDevice(QObject* device);
    void destroyDevice(O_ODevice* device);
    bool checkComName(QString& com);

    // Search
    void addSerialPortSearchB(QString serialPortFlag, QString baudRate, QString dataBits, QString parity, QString stopBits);
    void addSerialPortSearch(QString com, QString baudRate, QString dataBits, QString parity, QString stopBits);
    void setSerialPortSearchDvB(QString serialPortFlag, QObject* searchDv);
    void setSerialPortSearchDv(QString com, QObject* searchDv);
    void getSerialPortInfo();
    void startSearch();
    void stopSearch(QString com, QString serialPortFlag);

signals:
    void discoverSerialPort(QList<QString> coms);
    void searchComplete(QString com, QString serialPortFlag, bool hadSearched);
    // A port was made or handed to another flag (empty: to none). Ports are
    // never removed, so these announcements are the whole table.
    void serialPortFlagChanged(QString com, QString serialPortFlag);
    // A port of fixed settings would not open (said once until it opens),
    // with the system's reason; and when it opened.
    void portOpenFailed(QString com, QString why);
    void portOpened(QString com);

public slots:
    void serialPortError(QSerialPort::SerialPortError error);

private:
    O_OSerialPortFlagData* ensureFlag(const QString& serialPortFlag);
    O_OSerialPortFlagData* flagOf(const O_OSerialPortData* data) const;
    void setPortFlag(O_OSerialPortData* data, const QString& serialPortFlag);
    QSerialPort* createPort(const QString& com);
    bool applySettingTexts(O_OSerialPortInfo& settings, const QString& subject, const QString& baudRate,
                           const QString& dataBits, const QString& parity, const QString& stopBits);
    bool addToFlag(O_OSerialPortFlagData* flag, const QString& subject, QObject* device, const QString& com);
    void watchDevice(O_ODevice* device);
    void bindDevices(O_OSerialPortFlagData* flag, O_OSerialPortData* data);
    void detachDevicesOf(O_OSerialPortFlagData* flag, O_OSerialPortData* data);
    // The port leaves its holder: the holder's devices, and any other device
    // still bound to the port, are detached.
    void releaseHolder(O_OSerialPortFlagData* previous, O_OSerialPortData* data);
    void removeDevice(O_ODevice* device);
    void startScanning();
    void openFixed(QSerialPort* port, O_OSerialPortData* data, O_OSerialPortFlagData* flag);
    void searchAttempt(QSerialPort* port, O_OSerialPortData* data, O_OSerialPortFlagData* flag, bool fromScan);
    void probeOnlineChanged(QSerialPort* port, O_OSerialPortData* data, O_OSerialPortFlagData* flag,
                            const QString& line);
    void attemptFailed(O_OSerialPortData* data, O_OSerialPortFlagData* flag);
    void endAttempt(O_OSerialPortFlagData* flag);
    void portFailed(QSerialPort* port, QSerialPort::SerialPortError error);
    QString settingsLine(const QSerialPort* port, const O_OSerialPortData* data) const;

    PortLister m_portLister;
    int m_scanInterval = defaultScanInterval;
    QSet<O_ODevice*> m_watchedDevices;
};
