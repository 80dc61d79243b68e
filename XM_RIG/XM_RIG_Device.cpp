/*
 * Polls a zone's registers and turns replies into record updates and signals, and sends writes
 * whose outcome can be tracked. The constructor makes one record per channel and binds the
 * periodic reads; replies arrive in onUInt and onUShort, which find the channel from the register
 * address, update its record and emit copies. Writes end in write16 or write32. Two trackers watch
 * their outcome, the download count started by setCounting and the pending run command, and both
 * are settled by an acknowledgement, an exception, a timeout or the loss of the link.
 */
#include "XM_RIG_Device.h"

#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceCreator.h"
#include "O_OSenderCreator.h"

namespace {

// Marks the voltage reply in onUShort, which must be recognised by its note because its register
// lies below the channel blocks.
const QString voltageNote = QStringLiteral("老化电压");
constexpr ushort runRegister = 0;
constexpr ushort filterRegister = 1;
constexpr ushort voltageRegister = 2;
constexpr ushort keepWarningRegister = 3;
// A channel's 16-bit values start here, one register each, so value j sits at offset 80 + j; the
// 32-bit values start at offset 0 and take two registers each.
constexpr int block16Offset = 80;

constexpr int writeRetries = 3;

// Parameter index -> register offset within the channel; -1 has no writer.
constexpr int writerOffset[XM_RIG_Device::parameterCount] = {
    -1, -1, -1, -1, 8, 10, 12, 14, 16, 18, -1, 22, 24, -1,  // 32-bit values
    80, 81, -1, 83, 84, 85, 86, 87, 88, 89                  // 16-bit values
};

// Only the ending matters to the reply handlers, which accept notes ending in "32" or "16"; a new
// binding needs one of these endings or its replies are dropped.
QString noteOf(int channelNumber, const char* suffix)
{
    return QString::number(channelNumber) + QLatin1String(suffix);
}

// Channels count from 1 here: channel 3, offset 10 gives register 778. Channel 0 would fall among
// the zone's own registers.
ushort channelRegister(int channel, int offset)
{
    return ushort(256 * channel + offset);
}

} // namespace

XM_RIG_Device::XM_RIG_Device(QObject* parent)
    : O_ODeviceModbusPlus(parent)
{
    // Needed so that receive can carry the values through a queued connection to another thread.
    qRegisterMetaType<XM_RIG_Device::ChannelValues>();
    modbusMode = ModbusTCP;
    bind03UShort(voltageNote, voltageRegister, 1, 250, 1500, 0);
    // n is the channel number from 1 to 16, while its record ends up at index n - 1 of allSenders.
    for (int n = 1; n <= channelCount; ++n) {
        AllSender* record = new AllSender;
        const ushort base = ushort(channelBase(n));
        // Both block requests are kept in the record so that getAllData can send them again at
        // will; the destructor gives them back.
        record->read32Request = get03UInt(noteOf(n, "32"), base, 28, 3000, blockReadGapMs, O_OSender::OnlyRemove);
        record->read16Request = get03UShort(noteOf(n, "16"), base + block16Offset, 10, 3000, blockReadGapMs,
                                            O_OSender::OnlyRemove);
        allSenders.append(record);
        addBindings(n);
        for (int i = 0; i < uint32Count; ++i)
            record->uint32Values.append(0);
        for (int i = 0; i < uint16Count; ++i)
            record->uint16Values.append(0);
    }
    connect(this, &O_ODevice::connected, this, &XM_RIG_Device::watchOwnLink);
    connect(this, &O_ODeviceModbusPlus::received10Byte, this, [this](ushort registerAddress) {
        if (registerAddress == runRegister)
            endRunCommand(true);
    });
    connect(this, &O_ODeviceModbusPlus::receivedException, this,
            [this](const QString&, ushort registerAddress, int function, int) {
                // Function 0x10 is the write of registers; an exception to a read must not end the
                // run command.
                if (function == 0x10 && registerAddress == runRegister)
                    endRunCommand(false);
            });
    connect(this, &O_ODeviceModbusPlus::received03UInt, this, &XM_RIG_Device::onUInt);
    connect(this, &O_ODeviceModbusPlus::received03UShort, this, &XM_RIG_Device::onUShort);
}

XM_RIG_Device::~XM_RIG_Device()
{
    if (comAdminPlus)
        comAdminPlus->clear(this, -1, false);
    for (AllSender* record : qAsConst(allSenders)) {
        for (O_OSender* request : {record->read32Request, record->read16Request}) {
            // A request that no longer belongs to this device is not ours to give back.
            if (request && request->device == this)
                O_OSenderCreator::instance()->recycle(request);
        }
        delete record;
    }
}

void XM_RIG_Device::addBindings(int n)
{
    // For channel 3 the base is 768: the blocks cover 768 to 795 and 848 to 857, and the shorter
    // reads refresh parts of them more often. Adding n gives each channel a slightly different
    // interval, such as 5001 to 5016 ms for the currents.
    const ushort base = ushort(channelBase(n));
    bind03UInt(noteOf(n, "32"), base, 28, 30000 + n, 3000, blockReadGapMs);
    bind03UShort(noteOf(n, "16"), base + block16Offset, 10, 30016 + n, 3000, blockReadGapMs);
    bind03UInt(noteOf(n, "14_32"), base + 20, 2, 250 + n, 1500, 0);
    bind03UInt(noteOf(n, "1A_32"), base + 26, 2, 250 + n, 1500, 10);
    bind03UShort(noteOf(n, "1_16"), base + 81, 1, 250 + n, 1500, 0);
    bind03UShort(noteOf(n, "8_16"), base + 88, 1, 250 + n, 1500, 0);
    bindML03UInt(noteOf(n, "0246_32"), base, 8, currentsPollMs + n, 1500);
}

// Makes a record with no requests attached, its lists filled with zeros so that every parameter
// index is valid at once. The caller owns it.
XM_RIG_Device::AllSender* XM_RIG_Device::newAllSender()
{
    AllSender* record = new AllSender;
    for (int i = 0; i < uint32Count; ++i)
        record->uint32Values.append(0);
    for (int i = 0; i < uint16Count; ++i)
        record->uint16Values.append(0);
    return record;
}

void XM_RIG_Device::watchOwnLink(bool isConnected)
{
    if (!isConnected) {
        // The link took the waiting writes with it: none of them will be
        // answered now.
        if (countingState != 0) {
            // Everything not acknowledged becomes failed, including earlier refusals: with 10
            // counted and 6 done it is 4, which makes the sum complete and lets finishCounting end
            // the download.
            countFailed = countTotal - countDone;
            finishCounting();
        }
        endRunCommand(false);
        return;
    }
    // A download's writes given up after their resends are reported only by
    // the link; without them the count could never finish.
    connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, &XM_RIG_Device::countGivenUp,
            Qt::UniqueConnection);
    // So is a run command given up: its press would wait for good.
    connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, &XM_RIG_Device::runCommandGivenUp,
            Qt::UniqueConnection);
    // The records may be out of date after a time without the link, so every channel is read in
    // full.
    getAllData(-1);
}

void XM_RIG_Device::getAllData(int index)
{
    if (!comAdminPlus)
        return;
    // An index outside 0 to 15, such as -1, means all channels.
    const bool one = index >= 0 && index < channelCount;
    for (int c = one ? index : 0; c < (one ? index + 1 : channelCount); ++c) {
        writeSender(allSenders.at(c)->read32Request, false);
        writeSender(allSenders.at(c)->read16Request, false);
    }
}

XM_RIG_Device::ChannelValues XM_RIG_Device::valuesOf(int index) const
{
    const AllSender* record = allSenders.at(index);
    ChannelValues values;
    values.area = area;
    values.uint32Values = record->uint32Values;
    values.uint16Values = record->uint16Values;
    return values;
}

// ---------------------------------------------------------------- replies

void XM_RIG_Device::onUInt(const QString& note, ushort registerAddress, ushort, const QList<uint>& values)
{
    // The high byte of the address is the channel number: register 788 is 0x0314, so channel 3 and
    // index 2. Addresses below 256 have no channel and would give index -1.
    if (!note.endsWith(QLatin1String("32")) || registerAddress < 256)
        return;
    const int index = (registerAddress >> 8) - 1;
    if (index >= channelCount)
        return;
    AllSender* record = allSenders.at(index);
    // A full block replaces the whole list and is announced with position -1.
    if (values.size() == uint32Count) {
        record->uint32Values = values;
        emit receive(index, true, -1, valuesOf(index));
        return;
    }
    // Partial reads bring either one value or the four currents.
    if (values.size() != 1 && values.size() != 4)
        return;
    // Two registers make one value, so 0x14 in the low byte is position 10.
    const int k = (registerAddress & 0xFF) / 2;
    // Four values starting at position 12 would run past the 14 held, so such a reply is dropped
    // whole.
    if (k + values.size() > uint32Count)
        return;
    for (int i = 0; i < values.size(); ++i)
        record->uint32Values[k + i] = values.at(i);
    emit receive(index, true, k, valuesOf(index));
}

void XM_RIG_Device::onUShort(const QString& note, ushort registerAddress, ushort, const QList<ushort>& values)
{
    if (note == voltageNote) {
        emit receiveOldVoltage(values.isEmpty() ? 0 : values.first());
        return;
    }
    if (!note.endsWith(QLatin1String("16")) || registerAddress < 256)
        return;
    const int index = (registerAddress >> 8) - 1;
    if (index >= channelCount)
        return;
    AllSender* record = allSenders.at(index);
    if (values.size() == uint16Count) {
        // Compared before the list is replaced, since the old values are gone afterwards.
        for (int j = 0; j <= 1; ++j)
            notifyChange(index, j, record->uint16Values.at(j), values.at(j));
        record->uint16Values = values;
        emit receive(index, false, -1, valuesOf(index));
        return;
    }
    if (values.size() != 1)
        return;
    // Register 856 has low byte 88 and so is position 8; a low byte under 80 comes out negative
    // and is dropped.
    const int j = (registerAddress & 0xFF) - block16Offset;
    if (j < 0 || j >= record->uint16Values.size())
        return;
    notifyChange(index, j, record->uint16Values.at(j), values.first());
    record->uint16Values[j] = values.first();
    emit receive(index, false, j, valuesOf(index));
}

void XM_RIG_Device::notifyChange(int index, int position, ushort oldValue, ushort newValue)
{
    if (position > 1 || oldValue == newValue)
        return;
    // Both positions share one event number: a new value of 2 is sent as 10 for position 0 and as
    // 2 for position 1.
    emit addNotification(area, index, position == 0 ? newValue + 8 : newValue);
}

// ---------------------------------------------------------------- writes

void XM_RIG_Device::write16(ushort registerAddress, ushort value, int delay, bool now)
{
    set10(registerAddress, O_O::ushortToByte(value), writeTimeout, delay, writeRetries, now);
}

void XM_RIG_Device::write32(ushort registerAddress, int value)
{
    set10(registerAddress, O_O::intToByte(value), writeTimeout, 0, writeRetries, true);
}

void XM_RIG_Device::writeStart(ushort value)
{
    countWrite();
    // Set before the write goes out, so that its answer finds the command pending. Without a link
    // nothing could answer, so nothing is marked.
    runCommandPending = comAdminPlus != nullptr;
    write16(runRegister, value, zoneWriteDelayMs, true);
}

void XM_RIG_Device::runCommandGivenUp(O_OSender* sender)
{
    // The type test matters because an empty variant converts to 0, which is the run register's
    // own number.
    if (sender && sender->device == this && sender->finished == O_OSender::Recycle
        && sender->variant.type() == QVariant::Int && sender->variant.toInt() == runRegister)
        endRunCommand(false);
}

void XM_RIG_Device::endRunCommand(bool taken)
{
    if (!runCommandPending)
        return;
    // Cleared before the signal, so each command is answered once and a slot may start the next
    // one straight away.
    runCommandPending = false;
    emit runCommandAnswered(taken);
}

// The zone writers count themselves for a running download and leave a rest on the link before the
// write.
void XM_RIG_Device::writefilter(ushort value)
{
    countWrite();
    write16(filterRegister, value, zoneWriteDelayMs, true);
}

void XM_RIG_Device::writeKeepWarning(ushort value)
{
    countWrite();
    write16(keepWarningRegister, value, zoneWriteDelayMs, true);
}

void XM_RIG_Device::write0x0007(ushort value)
{
    countWrite();
    write16(7, value, zoneWriteDelayMs, true);
}

void XM_RIG_Device::write0x0008(ushort value)
{
    countWrite();
    write16(8, value, zoneWriteDelayMs, true);
}

void XM_RIG_Device::write0x0009(ushort value)
{
    countWrite();
    write16(9, value, zoneWriteDelayMs, true);
}

void XM_RIG_Device::write0x000A(ushort value)
{
    countWrite();
    write16(10, value, zoneWriteDelayMs, true);
}

void XM_RIG_Device::write0x000B(ushort value)
{
    countWrite();
    write16(11, value, zoneWriteDelayMs, true);
}

void XM_RIG_Device::write0x000C(ushort value)
{
    countWrite();
    write16(12, value, zoneWriteDelayMs, true);
}

// The channel writers do not touch the count; a download has to go through writeIndex to have its
// writes counted.
void XM_RIG_Device::writeAiWarnValue(int channel, int value) { write32(channelRegister(channel, 8), value); }
void XM_RIG_Device::writeAiFilterTimer(int channel, int value) { write32(channelRegister(channel, 10), value); }
void XM_RIG_Device::writeAiDynamicMax(int channel, int value) { write32(channelRegister(channel, 12), value); }
void XM_RIG_Device::writeAiDynamicMin(int channel, int value) { write32(channelRegister(channel, 14), value); }
void XM_RIG_Device::writeAiDynamicFilterTimer(int channel, int value)
{
    write32(channelRegister(channel, 16), value);
}
void XM_RIG_Device::writeAgingTime(int channel, int value) { write32(channelRegister(channel, 18), value); }
void XM_RIG_Device::writeDelayPowerTime(int channel, int value) { write32(channelRegister(channel, 22), value); }
void XM_RIG_Device::writeDelayCollectTime(int channel, int value)
{
    write32(channelRegister(channel, 24), value);
}

void XM_RIG_Device::writeWorkMode(int channel, ushort value) { write16(channelRegister(channel, 80), value, 0, true); }
void XM_RIG_Device::writeClutchLoopCount(int channel, ushort value)
{
    write16(channelRegister(channel, 83), value, 0, true);
}
void XM_RIG_Device::writeClutchCurrentCount(int channel, ushort value)
{
    write16(channelRegister(channel, 84), value, 0, true);
}
void XM_RIG_Device::writeClutchCloseTime(int channel, ushort value)
{
    write16(channelRegister(channel, 85), value, 0, true);
}
void XM_RIG_Device::writeClutchBreakTime(int channel, ushort value)
{
    write16(channelRegister(channel, 86), value, 0, true);
}
void XM_RIG_Device::writeClutchLimit(int channel, ushort value) { write16(channelRegister(channel, 87), value, 0, true); }
void XM_RIG_Device::writeTempWarnValue(int channel, ushort value)
{
    write16(channelRegister(channel, 88), value, 0, true);
}
void XM_RIG_Device::writeTempWarnTime(int channel, ushort value)
{
    write16(channelRegister(channel, 89), value, 0, true);
}
void XM_RIG_Device::writeCurrentStatus(int channel, ushort value)
{
    write16(channelRegister(channel, 81), value, 0, false);
}

bool XM_RIG_Device::writeIndex(int index, int channel, int value)
{
    // Parameters without a writer are refused before anything is sent or counted.
    if (index < 0 || index >= parameterCount || writerOffset[index] < 0)
        return false;
    // Index 4 maps to offset 8 and index 17 to offset 83, so channel 2 gets registers 520 and 595.
    const ushort registerAddress = channelRegister(channel, writerOffset[index]);
    if (index < uint32Count)
        write32(registerAddress, value);
    else
        write16(registerAddress, ushort(value), 0, index != 15);
    // Index 15 is the register of writeCurrentStatus and, as there, is written with now false.
    countWrite();
    return true;
}

// ---------------------------------------------------------------- counting

void XM_RIG_Device::setCounting()
{
    countingState = 1;
    countTotal = 0;
    countDone = 0;
    countFailed = 0;
    connect(this, &O_ODeviceModbusPlus::received10Byte, this, &XM_RIG_Device::countAcknowledged,
            Qt::UniqueConnection);
    connect(this, &O_ODeviceModbusPlus::receivedException, this, &XM_RIG_Device::countRefused,
            Qt::UniqueConnection);
}

// Only a write that reaches the link can ever be answered.
void XM_RIG_Device::countWrite()
{
    if (countingState != 0 && comAdminPlus)
        ++countTotal;
}

void XM_RIG_Device::countAcknowledged(ushort)
{
    // Answers beyond the number of counted writes are ignored, which keeps the ratio at 1 or
    // below.
    if (countingState == 0 || countDone + countFailed >= countTotal)
        return;
    ++countDone;
    // Only successes move the ratio: 3 done of 12 gives 0.25, and a download with failures ends
    // below 1.
    emit countChanged(double(countDone) / double(countTotal));
    finishCounting();
}

// A refused write is answered, but not done.
void XM_RIG_Device::countRefused(const QString&, ushort, int function, int)
{
    if (function != 0x10 || countingState == 0 || countDone + countFailed >= countTotal)
        return;
    ++countFailed;
    finishCounting();
}

void XM_RIG_Device::countGivenUp(O_OSender* sender)
{
    // Only this device's writes of bytes carry their register as context.
    if (countingState == 0 || !sender || sender->device != this || sender->finished != O_OSender::Recycle
        || sender->variant.type() != QVariant::Int || countDone + countFailed >= countTotal)
        return;
    ++countFailed;
    finishCounting();
}

void XM_RIG_Device::finishCounting()
{
    // The count ends as soon as outcomes match the writes counted so far, so a download has to
    // issue its writes before the first answers are handled.
    if (countDone + countFailed < countTotal)
        return;
    // Reset before the signals go out, so late answers are ignored and a slot of countFinished can
    // begin another count.
    countingState = 0;
    if (countFailed > 0)
        emit O_ODeviceCreator::instance()->message(unfinishedText(area, countFailed));
    emit countFinished(countFailed);
}

QString XM_RIG_Device::unfinishedText(int area, int failed)
{
    // Zones are shown from 1: area 0 with 3 failures names zone 1 and 3 writes.
    return QStringLiteral("%1区参数下发未完成: %2 个写入未成功").arg(area + 1).arg(failed);
}
