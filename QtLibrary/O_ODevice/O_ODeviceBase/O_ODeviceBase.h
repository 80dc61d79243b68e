#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVersionNumber>

#include <functional>

class QTimer;
class O_OSerialPort;
class O_OMqtt24G;
class O_OTcpSocket2;
class PriorityGroup;
class QtComAdmin;
struct Senders;

// The base of every device of the older device stack: identity and firmware
// version, online state with its watchdog, the link kind and the link object
// for it, the binding to a priority group of the link's administrator, and the
// framing engine that cuts the link's bytes into replies by the conditions
// each device class sets per request. Lives in the thread of its link.
class O_ODeviceBase : public QObject
{
    Q_OBJECT
public:
    // Request codes of this stack (Senders::name); not those of the current stack.
    enum NameType {
        GetSwitchOutput = 1, SetSwitchOutput, SetSwitchOutputAll, GetSwitchInput, GetAnalog,
        PLCDownloadCurrent, PLCDownloadAll, PLCDownloadNonEmpty, PLCUpload, PLCForceRun,
        PLCFormat, PLCRestart, PLCScreenOpen, PLCScreenClose, PLCCalibrationTime,
        MCOM_RUN, SOCKET_SEND, SetTaskControl, GetTaskControl, GetTimerTRegister,
        GetAvalRegister, GetCvalRegister, GetSvalRegister, GetLvalRegister, GetAuxiliaryCoilRegister,
        GetMappingRegister, GetCounterRegister, GetTimerMRegister, SetTimerTRegister, SetAvalRegister,
        SetCvalRegister, SetSvalRegister, SetLvalRegister, SetAuxiliaryCoilRegister, SetMappingRegister,
        SetCounterRegister, SetTimerMRegister, GetInformation, PLCErrorTime, Upgrade,
        UpgradeSure, CheckOnline, CheckDevice, SetMyDataVersion, GetMyDataVersion,
        SetMyDataSize, GetMyDataSize, SetMyData_ANT_MD5, GetMyData_ANT_MD5, SetMyData,
        GetMyData, ModbusBegin, Modbus, ModbusRTU, ModbusTCP,
        GetWord, SetWord, Bind, Bit, Short,
        UShort, Short16, UShort16, Int16, UInt16,
        Int, UInt, Int32, UInt32, Hex,
        Utf8, SetBit, SetShort, SetUShort, SetShort16,
        SetUShort16, SetInt16, SetUInt16, SetInt, SetUInt,
        SetInt32, SetUInt32, SetHex, SetUtf8, ModbusEnd,
        Qml, Last
    };
    Q_ENUM(NameType)
    enum DeviceType { Unknow = 0, PLC = 1 };
    Q_ENUM(DeviceType)
    enum CommunicationMode {
        SerialPortSearch = 1, TCP = 2, WiFi = 3, SerialPortPoint = 4,
        Mqtt = 5, Mqtt4G = 6, Mqtt4GPLC = 7, Mqtt4GModbus = 8
    };
    Q_ENUM(CommunicationMode)

    static constexpr int watchdogInterval = 10000;

    explicit O_ODeviceBase(QObject* parent = nullptr);
    ~O_ODeviceBase() override;

    DeviceType deviceType = Unknow;
    // No link until a link kind is chosen.
    CommunicationMode communicationMode = CommunicationMode(0);
    QString model;
    QString type;                    // the "Type:" text of the identification reply
    QString deviceId;
    QString versionText;
    QVersionNumber version{3, 2};    // until the controller reports its own
    bool isOnline = false;
    int pendingOperation = 0;
    QTimer* watchdogTimer = nullptr;
    int missCount = 0;
    // The group may go with its port's record before the device goes.
    QPointer<PriorityGroup> priorityGroup;
    int groupIndex = 0;
    QPointer<QtComAdmin> qtComAdmin;
    int currentFinished = -1;
    Senders* currentSenders = nullptr;
    int currentName = -1;
    QByteArray buffer;
    // A start that can never become a frame holds the buffer (at this size)
    // for this record until it is cleared: more bytes are not looked at.
    Senders* blockedSender = nullptr;
    int blockedSize = -1;
    // Framing conditions, rebuilt by createCondition for every attempt.
    QList<QByteArray> heads;
    QList<QByteArray> tails;
    QMap<QByteArray, int> counts;
    QList<int> sizes;
    int minSize = 1;
    bool sizeFromCount = false;
    QByteArray frame;
    // A check after the frame (a CRC), set by createCondition like the rest:
    // the frame goes on once trailerSize more bytes have come and
    // trailerCheck accepts them; otherwise it is dropped and trailerError
    // said through message.
    int trailerSize = 0;
    std::function<bool(const QByteArray& frameWithTrailer)> trailerCheck;
    QString trailerError;
    O_OSerialPort* serialPort = nullptr;
    O_OMqtt24G* mqtt4G = nullptr;
    O_OTcpSocket2* tcpSocket = nullptr;

    void setIsOnline(bool online);
    void writeSender(Senders* sender, bool emergency);
    PriorityGroup* writeSender(int index, Senders* sender, bool emergency);
    void writeSender(const QList<Senders*>& senders);
    void writeNext();
    void ensureData();
    QString mergeInformation() const;
    // Switches to a 4G cloud mode and hands its channel the module's texts.
    void newMqtt4G(CommunicationMode mode, const QString& imei, const QString& password, const QString& third);
    // Puts the device on a TCP link (group 0 of its administrator).
    void setWifi(O_OTcpSocket2* socket);

    virtual void setDeviceTypeRawData(const QString&) {}
    virtual void checkOnline() {}
    virtual QList<Senders*> getSender(int) { return {}; }
    virtual bool doing(int) { return false; }
    virtual void dealWithDatas() {}
    virtual bool pretreatment() { return false; }
    virtual void createCondition() {}
    virtual void setCommunicationMode(CommunicationMode mode);

signals:
    void deviceOnline();
    void deviceOffline();
    // A failure the user should read (a refused request, a bad reply).
    void message(QString message);

public slots:
    void receiveDatas(Senders* sender, QByteArray datas);

private:
    void watchdog();
};
