#pragma once
// Base of every device of the request stack: collects the reply bytes of its
// requests and cuts complete frames out of them by the condition in force.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include "O_OJsonScanner.h"

class O_OComAdminPlus;
class O_OSender;

class O_ODevice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ get_isOnline WRITE set_isOnline NOTIFY isOnlineChanged)

public:
    // Request codes; the value is what O_OSender::name holds.
    enum NameType {
        Unknow = -1,
        Begin = 0,
        GetSwitchOutput,
        SetSwitchOutput,
        SetSwitchOutputAll,
        GetSwitchInput,
        GetAnalog,
        PLCDownloadCurrent,
        PLCDownloadAll,
        PLCDownloadNonEmpty,
        PLCUpload,
        PLCUploadOne,
        PLCForceRun,
        PLCMonitor,
        PLCMonitorPointer,
        PLCMonitorTime,
        PLCFormat,
        PLCRestart,
        PLCScreenOpen,
        PLCScreenClose,
        PLCCalibrationTime,
        PLCDebugRun,
        PLCDebugStop,
        PLCBackStepAll,
        PLCNextStepAll,
        PLCForceJumpAll,
        PLCQuickenAll,
        PLCBackStep,
        PLCNextStep,
        PLCForceJump,
        PLCQuicken,
        MCOM_RUN,
        SOCKET_SEND,
        SetTaskControl,
        GetTaskControl,
        GetTimerTRegister,
        GetAvalRegister,
        GetCvalRegister,
        GetSvalRegister,
        GetLvalRegister,
        GetAuxiliaryCoilRegister,
        GetMappingRegister,
        GetCounterRegister,
        GetTimerMRegister,
        SetTimerTRegister,
        SetAvalRegister,
        SetCvalRegister,
        SetSvalRegister,
        SetLvalRegister,
        SetAuxiliaryCoilRegister,
        SetMappingRegister,
        SetCounterRegister,
        SetTimerMRegister,
        GetInformation,
        PLCErrorTime,
        Upgrade,
        UpgradeSure,
        CheckOnline,
        CheckDevice,
        SetMyDataVersion,
        GetMyDataVersion,
        SetMyDataSize,
        GetMyDataSize,
        SetMyData_ANT_MD5,
        GetMyData_ANT_MD5,
        SetMyData,
        GetMyData,
        ModbusBegin,
        Modbus,
        ModbusRTU,
        ModbusTCP,
        GetWord,
        SetWord,
        Bind,
        Bit,
        Short,
        UChar,
        UShort,
        Short16,
        UShort16,
        Int16,
        UInt16,
        Int,
        UInt,
        Int32,
        UInt32,
        UIntR,
        RawData,
        Hex,
        Utf8,
        SetBit,
        SetShort,
        SetUShort,
        SetShort16,
        SetUShort16,
        SetInt16,
        SetUInt16,
        SetInt,
        SetUInt,
        SetInt32,
        SetUInt32,
        SetHex,
        SetUtf8,
        ModbusEnd,
        Qml,
        Compile,
        CompileDownload,
        GetAir724Version,
        AT_CGMM,
        KvProto,
        Last
    };
    Q_ENUM(NameType)

    // Link kinds; the base stores none, drivers and pages do.
    enum CommunicationMode {
        SerialPortSearch = 1,
        TCP,
        WiFi,
        WiFiRouter,
        SerialPortPoint,
        Mqtt,
        Mqtt4G,
        Mqtt4GPLC,
        Mqtt4GModbus,
        MqttLanPLC
    };
    Q_ENUM(CommunicationMode)

    // One named condition of QML requests.
    struct ConditionData {
        QList<QByteArray> headBytes;
        QList<QByteArray> backBytes;
        QMap<QByteArray, int> expectCounts;
        QList<int> expectSizes;
        int minSize = 1;
        int longest = 0; // the longest reply taken, in bytes; 0 is the link's
    };

    explicit O_ODevice(QObject* parent = nullptr);
    ~O_ODevice() override;

    void setComAdminPlus(O_OComAdminPlus* link);
    void writeSender(O_OSender* sender, bool now = false);
    void writeSender(const QList<O_OSender*>& senders);
    void receiveDatas(O_OSender* sender, const QByteArray& bytes);
    void ensureData();

    bool get_isOnline() const { return isOnline; }

    O_OComAdminPlus* comAdminPlus = nullptr;
    O_OSender* currentSender = nullptr;
    int currentName = Unknow;
    QByteArray receiveData;
    QList<QByteArray> headBytes;
    QList<QByteArray> backBytes;
    QMap<QByteArray, int> expectCounts;
    QList<int> expectSizes;
    int minSize = 1;
    bool isModbus = false;
    QByteArray eligibleData;
    bool isJson = false;
    QJsonDocument jsonDocument;
    QJsonParseError jsonError{0, QJsonParseError::NoError};
    QMap<QString, ConditionData> conditionDatas;
    // Finds the JSON answer in receiveData, keeping its place between reads.
    O_OJsonScanner jsonScanner;
    QString note;
    QString writeData;
    bool isOnline = false;

signals:
    void comAdminPlusChanged();
    void connected(bool isConnected);
    void receiveHex(QString note, QString writeData, QString receiveData);
    void receiveUtf8(QString note, QString writeData, QString receiveData);
    void isOnlineChanged();

public slots:
    void set_isOnline(bool value);

public:
    Q_INVOKABLE void writeNext();
    Q_INVOKABLE void write(QString note, QString data, QString dataType, int timeout);
    Q_INVOKABLE void write(QString note, QString data, QString dataType);
    Q_INVOKABLE void write(QString note, QString data);
    Q_INVOKABLE void addConditionHead(QString note, QString data, QString dataType);
    Q_INVOKABLE void addConditionHead(QString note, QString data);
    Q_INVOKABLE void addConditionBack(QString note, QString data, QString dataType);
    Q_INVOKABLE void addConditionBack(QString note, QString data);
    Q_INVOKABLE void addConditionExpectCounts(QString note, QString data, int count, QString dataType);
    Q_INVOKABLE void addConditionExpectCounts(QString note, QString data, int count);
    Q_INVOKABLE void addConditionExpectSizes(QString note, int expectSize);
    Q_INVOKABLE void setConditionMinSize(QString note, int minSize);
    // The longest reply the condition takes, in bytes, in place of its link's.
    Q_INVOKABLE void setConditionLongest(QString note, int longest);

    // The most this device holds for its reader now: the current page
    // condition's own bound, or its link's.
    int longestReply() const;

public slots:
    // A frame is in eligibleData (or a document in jsonDocument).
    virtual void dealWithDatas();
    // Sees every chunk before framing; true means the subclass has dealt with it.
    virtual bool pretreatment();
    // Fills the current condition for currentSender/currentName.
    virtual void createCondition();
    // A strict JSON scanner found bytes that cannot become a document; by
    // default they go.
    virtual void refuseJson();

private:
    void sayTooLong();
    bool chooseCondition();
    void frameByCondition();
    void ensureJson();
    void unbindLink();
    void receiveOwnDatas(O_OSender* sender, const QByteArray& bytes);
    void emptyOwnReceiveData(O_OSender* sender);

    int conditionLongest = 0;
    // A start that can never become a frame holds receiveData (at this size)
    // for this record until the buffer is cleared.
    O_OSender* blockedSender = nullptr;
    int blockedSize = -1;
    // The reply too long for the bound is said once until one is taken or
    // the next request goes out.
    bool tooLongSaid = false;
};
