#pragma once
// A zone controller of the burn-in rig for tests: a Modbus TCP server on a
// free loopback port (ModbusSim underneath) with the zone's register map,
// scripted changes on a timetable (moving currents, status and work-mode
// changes) and the write faults a download meets: late or missing
// acknowledgements, exception replies, a dropped link.

#include "ModbusSim.h"

#include <QObject>

#include <functional>

class QTimer;

class RigZoneSim : public QObject
{
    Q_OBJECT
public:
    explicit RigZoneSim(QObject* parent = nullptr);

    bool listen();
    quint16 port() const { return m_port; }
    ModbusSim& modbus() { return m_sim; }

    // Channel numbers 1-16; positions as in the channel's two blocks.
    static int base(int channelNumber) { return 256 * channelNumber; }
    void setValue32(int channelNumber, int position, quint32 value);
    quint32 value32(int channelNumber, int position) const;
    void setValue16(int channelNumber, int position, quint16 value);
    quint16 value16(int channelNumber, int position) const;
    void setStatus(int channelNumber, quint16 status) { setValue16(channelNumber, 1, status); }
    void setWorkMode(int channelNumber, quint16 mode) { setValue16(channelNumber, 0, mode); }
    quint16 zoneRegister(int address) const { return m_sim.holdingRegister(address); }
    void setZoneRegister(int address, quint16 value) { m_sim.setHoldingRegister(address, value); }

    // The timetable: `change` runs `afterMs` from now.
    void at(int afterMs, const std::function<void()>& change);
    // Every channel's present current grows by `step` every `intervalMs`.
    void startMovingCurrents(int intervalMs, quint32 step = 1);
    void stopMovingCurrents();

    // Faults of write requests (function 10) only, for the next `writes`
    // writes (-1 = all): acknowledged this late, or not at all.
    void setWriteDelay(int ms, int writes = -1);
    void setWriteSilent(int writes);
    // Drops every connection; new ones are taken on the same port.
    void dropLink();

    int writeCount() const { return m_writes; }

signals:
    // Before the write is answered: a fault set here applies to it.
    void writeReceived(int registerAddress, const QByteArray& pdu);

private:
    void onRequest(const QByteArray& pdu);

    ModbusSim m_sim;
    quint16 m_port = 0;
    QTimer* m_moving = nullptr;
    quint32 m_step = 1;
    int m_writeDelayMs = 0;
    int m_writeDelayLeft = 0;
    int m_writeSilentLeft = 0;
    int m_writes = 0;
};
