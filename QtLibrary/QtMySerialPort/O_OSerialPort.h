#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QSerialPort>
#include <QString>

class O_ODeviceBase;
class PriorityGroup;

// One set of serial settings, in QSerialPort's encodings.
struct SerialPortInfo
{
    QString name;
    int baudRate = 115200;
    int dataBits = 8;
    int parity = 0;   // 0 none, 2 even, 3 odd
    int stopBits = 1; // 1 one, 2 two

    bool sameSettings(const SerialPortInfo& other) const
    {
        return baudRate == other.baudRate && dataBits == other.dataBits && parity == other.parity
               && stopBits == other.stopBits;
    }
};

// The serial side of one older device: on which fixed port, with which
// settings, it is to be reached, or which settings a search is to try on
// which ports, and where the search found it. The port itself belongs to
// O_OComCreator, which reads these settings when it registers the device.
class O_OSerialPort : public QObject
{
    Q_OBJECT
public:
    explicit O_OSerialPort(O_ODeviceBase* device);
    ~O_OSerialPort() override;

    O_ODeviceBase* device = nullptr;
    // Search settings by port, in the order added; never de-duplicated.
    QMap<QString, QList<SerialPortInfo>> searchCandidates;
    QString searchedCom;
    SerialPortInfo searchedInfo;
    int pointStatus = -1; // 1 once the device is in point mode
    QString pointCom;
    int pointBaudRate = 115200;
    int pointDataBits = 8;
    int pointParity = 0;
    int pointStopBits = 1;

    // A port name this link accepts: a COM name, or a Linux device name
    // ("ttyUSB0", "/dev/pts/3"), which has no "COM" to begin with.
    static bool isPortName(const QString& com);

    // False, and nothing stored, for a name that is no port name.
    bool setPointCom(const QString& com, int baudRate, QSerialPort::DataBits dataBits, QSerialPort::Parity parity,
                     QSerialPort::StopBits stopBits);
    bool setPointCom(const QString& com, const QString& baudRate, const QString& dataBits, const QString& parity,
                     const QString& stopBits);
    void getPointInfo(const QString& com);
    // False, and nothing added, for a name that is no port name.
    bool addCom(const QString& com, int baudRate, QSerialPort::DataBits dataBits, QSerialPort::Parity parity,
                QSerialPort::StopBits stopBits);
    // The device's probe in `group` was answered: the port and its settings
    // are where the device is; every search ends.
    void hadSearchCom(PriorityGroup* group);
    void hadSearchCom();
    // 2: the device is present on its found port; 0: it is not any more.
    void setSerialPortStatus(int status);

signals:
    void comChanged();
    void pointChanged();

public slots:
    // Hands the manager one probe (a copy of the device's CheckDevice
    // request) per candidate setting of `com`.
    void getSearchInfo(QString com);
    // Port `com` is gone: when the device was reached there, it is offline.
    void missCom(QString com);
};
