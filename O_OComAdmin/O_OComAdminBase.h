#pragma once

#include "QtComAdministrator.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVersionNumber>

// Cuts the receive text (hex) of the single-queue administrator into reply
// frames by the conditions the derived class gives for the head request,
// dispatches Modbus replies by function, and carries the request kinds and
// the identity of a device of the first generation.
class O_OComAdminBase : public QtComAdministrator
{
    Q_OBJECT
public:
    // Request kinds of the first generation; not those of the second or of
    // the current stack.
    enum NameType {
        GetSwitchOutput = 1, SetSwitchOutput, SetSwitchOutputAll, GetSwitchInput, GetAnalog,
        PLCDownloadCurrent, PLCDownloadAll, PLCDownloadNonEmpty, PLCUpload, PLCForceRun,
        PLCFormat, PLCRestart, PLCCalibrationTime, MCOM_RUN, SOCKET_SEND,
        SetTaskControl, GetTaskControl, GetTimerTRegister, GetAvalRegister, GetCvalRegister,
        GetSvalRegister, GetLvalRegister, GetAuxiliaryCoilRegister, GetMappingRegister, GetCounterRegister,
        GetTimerMRegister, GetAnalogOutput, SetTimerTRegister, SetAvalRegister, SetCvalRegister,
        SetSvalRegister, SetLvalRegister, SetAuxiliaryCoilRegister, SetMappingRegister, SetCounterRegister,
        SetTimerMRegister, SetAnalogOutput, GetInformation, PLCErrorTime, Upgrade,
        UpgradeSure, CheckOnline, Last
    };
    Q_ENUM(NameType)
    enum DeviceType { Unknow = 0, PLC = 1 };
    Q_ENUM(DeviceType)

    explicit O_OComAdminBase(QObject* parent = nullptr);

    int currentName = -1;
    // Framing conditions of the head request, in hex text; sizes count
    // characters (two a byte), -1 is open.
    QList<QString> heads;
    QList<QString> tails;
    QMap<QString, int> counts;
    QList<int> sizes;
    int minSize = 2;
    bool sizeFromCount = false;
    // Characters of a check that follows the frame (a CRC) and is not part
    // of it; the frame goes on only once they have come and match.
    int crcSize = 0;
    QString frame;
    QString rawData;
    QString model;
    QString type;
    QString versionText;
    QString deviceId;
    QVersionNumber version{3, 2};
    int deviceType = Unknow;
    QString address = QStringLiteral("01");
    QString passwordPrefix;
    bool isOnline = false;

    void checkData() override;
    void ensureData();
    bool createModbusCondition();
    void dealWithModbus();
    void setIsOnline(bool online);
    QList<QString> convertToHexs16() const;
    QList<QString> convertToHexs32() const;
    QList<ushort> convertToUShorts() const;
    QList<int> convertToInts() const;
    QList<uint> convertToUInts() const;
    QList<bool> convertToBits() const;

    virtual bool pretreatment() { return false; }
    virtual bool createCondition() { return false; }
    virtual void dealWithDatas() {}
    virtual bool dealWithModbus01() { return false; }
    virtual bool dealWithModbus02() { return false; }
    virtual bool dealWithModbus03() { return false; }
    virtual bool dealWithModbus05() { return false; }
    virtual bool dealWithModbus06() { return false; }
    virtual bool dealWithModbus0F() { return false; }
    virtual bool dealWithModbus10() { return false; }
    // The slave refused the head request: said, and the request ends as a
    // time-out would end it, without waiting for one.
    virtual void dealWithModbusException(int function, int code);
    virtual void operationNext(int) {}
    virtual void setDeviceTypeRawData(QString) {}
    virtual void checkDevice() {}
    virtual void checkOnline() {}

signals:
    void deviceOnline();
    void deviceOffline();
    // A failure the user should read (a refused request, a bad reply).
    void message(QString message);

private:
    QList<QString> groups(int width) const;
};
