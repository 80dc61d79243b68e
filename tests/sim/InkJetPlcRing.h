#pragma once
// The ink-jet line's PLC as the history viewer meets it: a libmodbus server
// (Modbus TCP on loopback or RTU on a pseudo-terminal) holding the ring of
// history records, 9 registers in each 13 from 20013 (slots 0 to 197), and
// the ink levels at 70 to 78. The test writes records into the ring while
// the viewer reads it, as the PLC does: at the ring's head, wrapping after
// slot 197, or into a chosen slot (an empty, an older or a corrupt one).

#include "ModbusRig.h"

#include <QDateTime>
#include <QList>

#include <memory>

class InkJetPlcRing
{
public:
    static constexpr int slotCount = 198;
    static constexpr int firstRecord = 20013;
    static constexpr int stride = 13;
    static constexpr int levelRegister = 70;
    static constexpr int recordWords = 9;

    static int slotAddress(int slot) { return firstRecord + stride * slot; }

    InkJetPlcRing()
        : slave(std::make_unique<LibmodbusSlave>(firstRecord + stride * slotCount))
    {
    }

    // As a PLC that maps only the nine words of each record and the levels:
    // any other read is refused (before the start). With `records` false the
    // records are not mapped either.
    void answerOnlyRecordReads(bool records = true)
    {
        slave->refuses = [records](int function, int address, int count) {
            const int slot = (address - firstRecord) / stride;
            const bool record = records && address >= firstRecord && (address - firstRecord) % stride == 0
                && slot < slotCount && count == recordWords;
            return function != 0x03 || !(record || (address == levelRegister && count == recordWords));
        };
    }

    bool startTcp(quint16 port = 0) { return slave->startTcp(port); }
    bool startRtu(const QString& path) { return slave->startRtu(path); }
    quint16 port() const { return slave->port(); }
    int served() const { return slave->served; }

    // One record: the time's fields, the kind and the two value words.
    void write(int slot, const QDateTime& at, quint16 kind, quint16 w7, quint16 w8)
    {
        const QDate date = at.date();
        const QTime time = at.time();
        put(slot, {quint16(date.year() - 2000), quint16(date.month()), quint16(date.day()), quint16(time.hour()),
                   quint16(time.minute()), quint16(time.second()), kind, w7, w8});
    }
    // At the head of the ring, which then moves on (after 197 to 0).
    void append(const QDateTime& at, quint16 kind, quint16 w7, quint16 w8)
    {
        write(head, at, kind, w7, w8);
        head = (head + 1) % slotCount;
    }
    // All nine words zero: not a valid time, as the PLC leaves a slot it never wrote.
    void clear(int slot) { put(slot, {0, 0, 0, 0, 0, 0, 0, 0, 0}); }
    // Month 13: the words of a slot damaged in the PLC.
    void corrupt(int slot) { put(slot, {26, 13, 1, 10, 0, 0, 7, 0, 250}); }
    void setLevels(const QList<quint16>& levels)
    {
        auto guard = slave->lock();
        for (int i = 0; i < levels.size(); ++i)
            slave->map->tab_registers[levelRegister + i] = levels.at(i);
    }

    int head = 0;

private:
    void put(int slot, const QList<quint16>& words)
    {
        auto guard = slave->lock();
        for (int i = 0; i < words.size(); ++i)
            slave->map->tab_registers[slotAddress(slot) + i] = words.at(i);
    }

    std::unique_ptr<LibmodbusSlave> slave;
};
