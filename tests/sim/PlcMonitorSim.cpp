/*
 * Extends the controller simulator with registers computed at the moment of a read and with two
 * changes to its protocol handling. The constructor registers read functions for the M timers and
 * the analog inputs; the other panels' values are written to the base class's register store by
 * loadRegisterImage(). On the protocol side, frameSize() and answer() add the single coil write,
 * and answer() can alter the register count of a read before the base class sees it. Whatever
 * neither override claims goes to PlcSim unchanged.
 */
#include "PlcMonitorSim.h"

#include <QStringList>
#include <QtMath>

namespace {
constexpr int monitorMTickMs = 10;
constexpr int monitorCounterBase = 10000;
constexpr int monitorMBase = 10100;
}

PlcMonitorSim::PlcMonitorSim(QObject* parent)
    : PlcSim(parent)
{
    // The M registers are read from the clock, so a poll sees the count of
    // the moment it arrives.
    RegisterBlock mBlock;
    mBlock.first = monitorMBase;
    mBlock.count = 2 * mTimers;
    // Even offsets give the high word, odd ones the low word: address 10103 is offset 3, the low
    // word of timer 1.
    mBlock.read = [this](int address) {
        const quint32 value = mCount((address - monitorMBase) / 2);
        return (address - monitorMBase) % 2 == 0 ? quint16(value >> 16) : quint16(value & 0xFFFF);
    };
    addRegisterBlock(mBlock);
    // The analog readings: the store's values until a wave is started.
    for (const int first : {2, 6}) {
        // Two blocks of two, because registers 4 and 5 between them come from the store, where
        // loadRegisterImage() sets them.
        RegisterBlock analog;
        analog.first = first;
        analog.count = 2;
        analog.read = [this](int address) { return analogReading(address); };
        addRegisterBlock(analog);
    }
}

quint16 PlcMonitorSim::analogReading(int address) const
{
    if (!m_waveRunning)
        return m_analog[address];
    const double phase = 2 * M_PI * (m_waveClock.elapsed() / 1000.0) / m_wavePeriod;
    const bool volts = address >= 6;
    const int input = volts ? address - 6 : address - 2;
    const double centre = volts ? 5000 : 12000;
    const double amplitude = volts ? 2500 : 6000;
    // The second input of each pair runs a quarter period ahead. At phase 0, registers 2 and 3
    // read 12000 and 18000, and 6 and 7 read 5000 and 7500.
    return quint16(qRound(centre + amplitude * qSin(phase + input * M_PI / 2)));
}

void PlcMonitorSim::setAnalogReading(int address, quint16 value)
{
    // The check keeps the index inside the eight-entry array; other addresses are ignored.
    if (address >= 2 && address <= 7)
        m_analog[address] = value;
}

void PlcMonitorSim::startAnalogWave(double periodSeconds)
{
    // The phase is divided by this, so it must not be zero. The clock restarts with it, and the
    // wave begins at phase 0.
    m_wavePeriod = periodSeconds;
    m_waveClock.start();
    m_waveRunning = true;
}

void PlcMonitorSim::stopAnalogWave()
{
    m_waveRunning = false;
}

bool PlcMonitorSim::coil(int n) const
{
    const int address = n < 16 ? 0x0000 : 0x0010;
    return holdingRegister(address) & coilBit(n);
}

quint16 PlcMonitorSim::coilBit(int n) const
{
    // Coil 17 is bit 14 (0x4000) of its register, or bit 1 (0x0002) in first-generation order.
    return quint16(1 << (m_firstGenerationBits ? n % 16 : 15 - n % 16));
}

int PlcMonitorSim::frameSize(const QByteArray& buffer, Kind* kind) const
{
    // Write single coil: the one Modbus function the controller simulator
    // itself does not know.
    if (buffer.size() >= 2 && quint8(buffer.at(0)) == 1 && quint8(buffer.at(1)) == 0x05) {
        *kind = Kind::Modbus;
        // The request has a fixed length: address, function, then two bytes each for coil, value
        // and CRC. Until all eight are there the size is given as 0.
        return buffer.size() >= 8 ? 8 : 0;
    }
    return PlcSim::frameSize(buffer, kind);
}

// Coil n is bit 15 − n (or n, first generation) of register 0x0000 (n < 16)
// or 0x0010.
QByteArray PlcMonitorSim::writeCoil(const QByteArray& frame)
{
    // A frame with a wrong CRC gets an empty answer and changes no coil.
    if (crc16(frame.left(6)) != frame.right(2))
        return QByteArray();
    const int n = quint8(frame.at(2)) << 8 | quint8(frame.at(3));
    const quint16 value = quint16(quint8(frame.at(4)) << 8 | quint8(frame.at(5)));
    if (n > 31 || (value != 0xFF00 && value != 0x0000)) {
        QByteArray refusal = frame.left(1);
        refusal.append(char(0x85));
        // Exception 2 is for a coil out of range, 3 for a value that is neither on nor off. The
        // coil is judged first, so coil 40 with a bad value gives 2.
        refusal.append(char(n > 31 ? 2 : 3));
        return refusal + crc16(refusal);
    }
    const int address = n < 16 ? 0x0000 : 0x0010;
    const quint16 bit = coilBit(n);
    const quint16 now = holdingRegister(address);
    // Read, change and write back, so the register's other 15 coils keep their state.
    setHoldingRegister(address, value ? quint16(now | bit) : quint16(now & ~bit));
    return frame;
}

void PlcMonitorSim::loadRegisterImage()
{
    // The M values are computed, not stored, so clearing the run and its saved counts is what
    // returns them to their start values.
    m_mRunning = false;
    m_mCountsAtStop = 0;
    for (int i = 0; i < 50; ++i)
        setHoldingRegister(300 + i, quint16(1234 + i));
    for (int i = 0; i < 25; ++i)
        setHoldingRegister(400 + i, quint16(100 * i + 1));
    setHoldingRegister(4, 12345);
    setHoldingRegister(5, 5000);
    for (int i = 0; i < 50; ++i)
        setHoldingRegister(480 + i, quint16(3 * i));
    for (int i = 0; i < 25; ++i)
        setPair(426 + 2 * i, 65536 + quint32(i));
    for (int i = 0; i < 50; ++i) {
        setPair(600 + 2 * i, 123 + quint32(i));
        // The 50 counters fill 10000 to 10099, right up to the M block at 10100, so a counter
        // index must stay within 0 to 49.
        setCounter(i, 7 + quint32(i));
    }
    for (int i = 0; i < 25; ++i)
        setHoldingRegisters(200 + 4 * i, {quint16(i % 24), 5, 3, 42});
    setHoldingRegister(8, 253);
    setHoldingRegister(9, 5);
    for (int n = 0; n < 100; ++n) {
        const int address = n < 50 ? 4000 + 2 * n : 4100 + 2 * (n - 50);
        setPair(address, 0x00012345u + quint32(n));
    }
}

void PlcMonitorSim::startMTimers()
{
    // The clock restarts from zero; counts of earlier runs are held in m_mCountsAtStop. Stop a run
    // before starting again, or its counts are not carried over.
    m_mClock.start();
    m_mRunning = true;
}

void PlcMonitorSim::stopMTimers()
{
    // Whole ticks only: a run of 1239 ms adds 123 counts. A second stop adds nothing, because
    // m_mRunning is false by then.
    if (m_mRunning)
        m_mCountsAtStop += quint32(m_mClock.elapsed() / monitorMTickMs);
    m_mRunning = false;
}

quint32 PlcMonitorSim::mCount(int index) const
{
    const quint32 running = m_mRunning ? quint32(m_mClock.elapsed() / monitorMTickMs) : 0;
    // Timer 2 after a first run of 1500 ms reads 372345 + 200 + 150 = 372695.
    return mStart + 100 * quint32(index) + m_mCountsAtStop + running;
}

void PlcMonitorSim::setCounter(int index, quint32 value)
{
    setPair(monitorCounterBase + 2 * index, value);
}

quint32 PlcMonitorSim::counter(int index) const
{
    return pair(monitorCounterBase + 2 * index);
}

void PlcMonitorSim::setPair(int address, quint32 value)
{
    // 0x00012345 is stored as 0x0001 here and 0x2345 in the next register.
    setHoldingRegister(address, quint16(value >> 16));
    setHoldingRegister(address + 1, quint16(value & 0xFFFF));
}

quint32 PlcMonitorSim::pair(int address) const
{
    return quint32(holdingRegister(address)) << 16 | holdingRegister(address + 1);
}

void PlcMonitorSim::setReplyCountChange(int delta, int requests, int address)
{
    m_countDelta = delta;
    // answer() counts this down to 0, where the change ends. A negative number is not counted
    // down, so the change then stays on.
    m_countDeltaLeft = requests;
    m_countDeltaAddress = address;
}

QByteArray PlcMonitorSim::answer(Kind kind, const QByteArray& frame, bool* refused)
{
    if (kind == Kind::Modbus && frame.size() == 8 && quint8(frame.at(1)) == 0x05)
        return writeCoil(frame);
    const bool isRead = kind == Kind::Modbus && frame.size() == 8 && quint8(frame.at(1)) == 0x03;
    const int start = isRead ? (quint8(frame.at(2)) << 8 | quint8(frame.at(3))) : -1;
    // Reads of another address pass unchanged and do not use up the requests left.
    if (!isRead || m_countDeltaLeft == 0 || (m_countDeltaAddress >= 0 && start != m_countDeltaAddress))
        return PlcSim::answer(kind, frame, refused);
    if (m_countDeltaLeft > 0)
        --m_countDeltaLeft;
    // The same read for another number of registers, answered as if it had
    // been asked for this one.
    QByteArray asked = frame.left(6);
    // With a delta of -1, a read of 10 registers becomes one of 9. The changed bytes need a new
    // CRC, which the call below appends.
    const int count = (quint8(asked.at(4)) << 8 | quint8(asked.at(5))) + m_countDelta;
    asked[4] = char(count >> 8);
    asked[5] = char(count & 0xFF);
    return PlcSim::answer(kind, asked + crc16(asked), refused);
}

QStringList PlcMonitorSim::modbusHex() const
{
    QStringList hex;
    for (const Frame& frame : frames(Kind::Modbus))
        hex << QString::fromLatin1(frame.bytes.toHex(' ').toUpper());
    return hex;
}

QList<PlcSim::Frame> PlcMonitorSim::modbusFrames(const QByteArray& prefix) const
{
    QList<Frame> found;
    for (const Frame& frame : frames(Kind::Modbus)) {
        // Matches keep the order of the log, and an empty prefix matches all frames.
        if (frame.bytes.startsWith(prefix))
            found << frame;
    }
    return found;
}
