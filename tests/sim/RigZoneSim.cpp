/*
 * Lays a channel-based register map over a Modbus TCP simulator and scripts changes and write
 * faults on it. Values live only in the simulator's holding registers, so what a test sets and
 * what a master reads or writes are the same data. Each incoming request passes through
 * onRequest(), which picks out writes, announces them and arms a fault for that one reply.
 */
#include "RigZoneSim.h"

#include <QTimer>

namespace {

// Takes one from a countdown of requests (-1 = endless); true when it applied.
bool takeOne(int& left)
{
    if (left == 0)
        return false;
    if (left > 0)
        --left;
    return true;
}

} // namespace

RigZoneSim::RigZoneSim(QObject* parent)
    : QObject(parent)
{
    // Runs before the simulator answers, so that a fault set here applies
    // to this very request.
    connect(&m_sim, &ModbusSim::requestReceived, this, &RigZoneSim::onRequest);
}

bool RigZoneSim::listen()
{
    // The port obtained is kept, so a later listen() asks for the same one again.
    if (!m_sim.listenTcp(m_port))
        return false;
    m_port = m_sim.tcpPort();
    return true;
}

void RigZoneSim::setValue32(int channelNumber, int position, quint32 value)
{
    // A 32-bit value takes two registers, high word first: channel 2, position 3 gives 512 + 6, so
    // registers 518 and 519.
    const int address = base(channelNumber) + 2 * position;
    m_sim.setHoldingRegister(address, quint16(value >> 16));
    m_sim.setHoldingRegister(address + 1, quint16(value & 0xFFFF));
}

quint32 RigZoneSim::value32(int channelNumber, int position) const
{
    const int address = base(channelNumber) + 2 * position;
    return (quint32(m_sim.holdingRegister(address)) << 16) | m_sim.holdingRegister(address + 1);
}

void RigZoneSim::setValue16(int channelNumber, int position, quint16 value)
{
    // The 16-bit block starts 80 registers after the channel's base: channel 1, position 1 is
    // register 337.
    m_sim.setHoldingRegister(base(channelNumber) + 80 + position, value);
}

quint16 RigZoneSim::value16(int channelNumber, int position) const
{
    return m_sim.holdingRegister(base(channelNumber) + 80 + position);
}

void RigZoneSim::at(int afterMs, const std::function<void()>& change)
{
    QTimer::singleShot(afterMs, this, change);
}

void RigZoneSim::startMovingCurrents(int intervalMs, quint32 step)
{
    m_step = step;
    // The timer is made once; a later call only changes step and interval, as the lambda reads
    // m_step on each tick.
    if (!m_moving) {
        m_moving = new QTimer(this);
        connect(m_moving, &QTimer::timeout, this, [this] {
            // The sum is unsigned 32-bit, so a current at its maximum wraps round to the start.
            for (int n = 1; n <= 16; ++n)
                setValue32(n, 0, value32(n, 0) + m_step);
        });
    }
    m_moving->start(intervalMs);
}

void RigZoneSim::stopMovingCurrents()
{
    if (m_moving)
        m_moving->stop();
}

void RigZoneSim::setWriteDelay(int ms, int writes)
{
    m_writeDelayMs = ms;
    m_writeDelayLeft = writes;
}

void RigZoneSim::setWriteSilent(int writes)
{
    m_writeSilentLeft = writes;
}

void RigZoneSim::dropLink()
{
    m_sim.dropConnections();
}

void RigZoneSim::onRequest(const QByteArray& pdu)
{
    // Byte 0 is the unit, byte 1 the function and bytes 2-3 the address, hence the minimum of 4.
    if (pdu.size() < 4 || quint8(pdu.at(1)) != 0x10)
        return;
    ++m_writes;
    const int address = (quint8(pdu.at(2)) << 8) | quint8(pdu.at(3));
    // Listeners may set a fault for this very write.
    emit writeReceived(address, pdu);
    // Silence wins over delay, and a silent write leaves the delay count untouched. Arming one
    // request at a time keeps reads unaffected.
    if (takeOne(m_writeSilentLeft))
        m_sim.setSilent(1);
    else if (takeOne(m_writeDelayLeft))
        m_sim.setReplyDelay(m_writeDelayMs, 1);
}
