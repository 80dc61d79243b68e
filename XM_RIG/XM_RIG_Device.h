#pragma once
// One zone controller of the burn-in rig: polls the zone's registers on a
// fixed plan over Modbus TCP, keeps the last values of its 16 channels,
// tells the screens what changed, writes parameters and commands, and
// counts acknowledged writes while a parameter download runs.

#include "O_ODeviceModbusPlus.h"

#include <QList>
#include <QMetaType>

class XM_RIG_Device : public O_ODeviceModbusPlus
{
    Q_OBJECT
public:
    static constexpr int channelCount = 16;
    static constexpr int uint32Count = 14;
    static constexpr int uint16Count = 10;
    static constexpr int parameterCount = uint32Count + uint16Count;
    static constexpr int globalCount = 7;
    // ms the link rests after a read of a channel block; read as a device is
    // made. Tests shorten it.
    inline static int blockReadGapMs = 20;
    // ms between reads of a channel's four currents (the charts' points);
    // read as a device is made. Tests shorten it.
    inline static int currentsPollMs = 5000;
    // ms the link rests before each of a zone's own registers (run, filter,
    // the globals) is written: a download writes the globals once per
    // channel. Read at each write. Tests shorten it.
    inline static int zoneWriteDelayMs = 20;

    // One channel's record; written only in the device's thread.
    struct AllSender {
        O_OSender* read32Request = nullptr;
        O_OSender* read16Request = nullptr;
        QList<uint> uint32Values;
        QList<ushort> uint16Values;
    };

    // What leaves the device with each change: copies, never the record, so
    // that no other thread reads the device's lists.
    struct ChannelValues {
        int area = -1;
    int writeTimeout = 2000; // ms an acknowledgement may take; a seam for tests
        QList<uint> uint32Values;
        QList<ushort> uint16Values;
    };

    explicit XM_RIG_Device(QObject* parent = nullptr);
    ~XM_RIG_Device() override;

    static AllSender* newAllSender();
    static int channelBase(int channelNumber) { return 256 * channelNumber; }
    // What is said of a download to zone index `area` that left writes unanswered.
    static QString unfinishedText(int area, int failed);

    void getAllData(int index);

    void writeStart(ushort value);
    void writefilter(ushort value);
    void writeKeepWarning(ushort value);
    void write0x0007(ushort value);
    void write0x0008(ushort value);
    void write0x0009(ushort value);
    void write0x000A(ushort value);
    void write0x000B(ushort value);
    void write0x000C(ushort value);

    void writeAiWarnValue(int channel, int value);
    void writeAiFilterTimer(int channel, int value);
    void writeAiDynamicMax(int channel, int value);
    void writeAiDynamicMin(int channel, int value);
    void writeAiDynamicFilterTimer(int channel, int value);
    void writeAgingTime(int channel, int value);
    void writeDelayPowerTime(int channel, int value);
    void writeDelayCollectTime(int channel, int value);

    void writeWorkMode(int channel, ushort value);
    void writeClutchLoopCount(int channel, ushort value);
    void writeClutchCurrentCount(int channel, ushort value);
    void writeClutchCloseTime(int channel, ushort value);
    void writeClutchBreakTime(int channel, ushort value);
    void writeClutchLimit(int channel, ushort value);
    void writeTempWarnValue(int channel, ushort value);
    void writeTempWarnTime(int channel, ushort value);
    void writeCurrentStatus(int channel, ushort value);

    // Writes one channel parameter by parameter index; true when the index
    // has a writer (and the write was counted).
    bool writeIndex(int index, int channel, int value);
    void setCounting();

    ChannelValues valuesOf(int index) const;

    QList<AllSender*> allSenders;
    int countingState = 0;
    int countTotal = 0;
    int countDone = 0;
    int countFailed = 0; // counted writes refused, given up after their resends, or lost with the link
    int area = -1;
    int writeTimeout = 2000; // ms an acknowledgement may take; a seam for tests

signals:
    void receive(int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values);
    void receiveOldVoltage(int v);
    void deviceStatusChanged(int status);
    void countChanged(double ratio);
    // A counted download is over: every write answered or given up.
    void countFinished(int failed);
    // The run command written by writeStart: taken (true), or refused,
    // given up after its resends or lost with the link (false).
    void runCommandAnswered(bool taken);
    void save(int area, int channel, int index, int value);
    void addNotification(int area, int channel, int event);

private:
    void addBindings(int channelNumber);
    void onUInt(const QString& note, ushort registerAddress, ushort num, const QList<uint>& values);
    void onUShort(const QString& note, ushort registerAddress, ushort num, const QList<ushort>& values);
    void notifyChange(int index, int position, ushort oldValue, ushort newValue);
    void write16(ushort registerAddress, ushort value, int delay, bool now);
    void write32(ushort registerAddress, int value);
    void countWrite();
    void countAcknowledged(ushort registerAddress);
    void countGivenUp(O_OSender* sender);
    void countRefused(const QString& note, ushort registerAddress, int function, int code);
    void finishCounting();
    void watchOwnLink(bool isConnected);
    void runCommandGivenUp(O_OSender* sender);
    void endRunCommand(bool taken);

    bool runCommandPending = false;
};

Q_DECLARE_METATYPE(XM_RIG_Device::ChannelValues)
