/*
 * Fills a ModbusSim with known register values and keeps its M timer pairs counting. Unlike values
 * computed on a read, the M values are stored: a timer rewrites all of them at each timeout, so a
 * read sees the count of the last tick.
 */
#include "PlcRegisterImage.h"

#include "ModbusSim.h"

namespace {
constexpr int mTickMs = 10;
constexpr int counterBase = 10000;
constexpr int mBase = 10100;
}

PlcRegisterImage::PlcRegisterImage(ModbusSim* sim, QObject* parent)
    : QObject(parent)
    , m_sim(sim)
{
    // A coarse timer may shift its timeouts, which would show as uneven steps at this interval.
    m_mTick.setTimerType(Qt::PreciseTimer);
    m_mTick.setInterval(mTickMs);
    connect(&m_mTick, &QTimer::timeout, this, &PlcRegisterImage::advanceMTimers);
}

void PlcRegisterImage::load()
{
    for (int i = 0; i < 50; ++i)
        m_sim->setHoldingRegister(300 + i, quint16(1234 + i));
    for (int i = 0; i < 25; ++i)
        m_sim->setHoldingRegister(400 + i, quint16(100 * i + 1));
    m_sim->setHoldingRegister(4, 12345);
    m_sim->setHoldingRegister(5, 5000);
    for (int i = 0; i < 50; ++i)
        m_sim->setHoldingRegister(480 + i, quint16(3 * i));
    for (int i = 0; i < 25; ++i)
        setPair(426 + 2 * i, 65536 + quint32(i));
    for (int i = 0; i < 50; ++i) {
        setPair(600 + 2 * i, 123 + quint32(i));
        setCounter(i, 7 + quint32(i));
        // Stop the M timers before loading: a running tick overwrites these start values at its
        // next timeout.
        setPair(mBase + 2 * i, mStart + 100 * quint32(i));
    }
    for (int i = 0; i < 25; ++i)
        m_sim->setHoldingRegisters(200 + 4 * i, {quint16(i % 24), 5, 3, 42});
    m_sim->setHoldingRegister(8, 253);
    m_sim->setHoldingRegister(9, 5);
    for (int n = 0; n < 100; ++n) {
        const int address = n < 50 ? 4000 + 2 * n : 4100 + 2 * (n - 50);
        setPair(address, 0x00012345u + quint32(n));
    }
}

void PlcRegisterImage::startMTimers()
{
    // Counts come from this clock alone, so each start begins again from the start values.
    m_mClock.start();
    m_mTick.start();
}

void PlcRegisterImage::stopMTimers()
{
    // The pairs keep what the last tick wrote.
    m_mTick.stop();
}

// From the clock, not by counting ticks: a late tick must not lose counts.
void PlcRegisterImage::advanceMTimers()
{
    // After 1234 ms this is 123, and timer 1 is set to 372345 + 100 + 123 = 372568.
    const quint32 counts = quint32(m_mClock.elapsed() / mTickMs);
    for (int i = 0; i < mTimers; ++i)
        setPair(mBase + 2 * i, mStart + 100 * quint32(i) + counts);
}

void PlcRegisterImage::setCounter(int index, quint32 value)
{
    setPair(counterBase + 2 * index, value);
}

quint32 PlcRegisterImage::counter(int index) const
{
    return pair(counterBase + 2 * index);
}

void PlcRegisterImage::setPair(int address, quint32 value)
{
    m_sim->setHoldingRegister(address, quint16(value >> 16));
    m_sim->setHoldingRegister(address + 1, quint16(value & 0xFFFF));
}

quint32 PlcRegisterImage::pair(int address) const
{
    return quint32(m_sim->holdingRegister(address)) << 16 | m_sim->holdingRegister(address + 1);
}
