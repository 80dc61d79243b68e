#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>

class O_ODeviceBase;

// One set of serial settings, in QSerialPort's encodings.
struct SerialPortInfo
{
    QString name;
    int baudRate = 115200;
    int dataBits = 8;
    int parity = 0;   // 0 none, 2 even, 3 odd
    int stopBits = 1; // 1 one, 2 two
};

// The serial side of one older device: on which fixed port, with which
// settings, it is to be reached. The port itself belongs to O_OComCreator,
// which reads these settings when it registers the device.
class O_OSerialPort : public QObject
{
    Q_OBJECT
public:
    explicit O_OSerialPort(O_ODeviceBase* device);
    ~O_OSerialPort() override;

    O_ODeviceBase* device = nullptr;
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

signals:
    void comChanged();
    void pointChanged();

public slots:
    // Search mode is not part of this build; declared for the manager's signal.
    void getSearchInfo(QString com);
    void missCom(QString com);
};
