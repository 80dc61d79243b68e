#pragma once
// The register image of a PLC controller as its register monitor sees it,
// loaded into a Modbus simulator: the value registers, timers, counters, NTC
// and mapping blocks with known values, M timers that count on their own
// (one count per 10 ms, as the controller's do) and counters set on demand.
//
// Known values, so that a test can tell every block from its neighbours:
//   Aval 300 + i        1234 + i            ("12.34" for i = 0)
//   Sval 400 + i        100 * i + 1
//   Ao 4, 5             12345, 5000
//   Auxiliary 480 + i   3 * i
//   Lval 426 + 2i       65536 + i           (pair, high word first)
//   Cval 600 + 2i       123 + i
//   C 10000 + 2i        7 + i
//   T 200 + 4i          i % 24, 5, 3, 42    (hours, minutes, seconds, hundredths)
//   M 10100 + 2i        372345 + 100 * i, counting while started
//   NTC 8, 9            253, 5
//   R 4000 + 2n         0x00012345 + n      (n = 0 … 49)
//   R 4100 + 2(n − 50)  0x00012345 + n      (n = 50 … 99)

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class ModbusSim;

class PlcRegisterImage : public QObject
{
    Q_OBJECT
public:
    static constexpr int mTimers = 50;
    static constexpr quint32 mStart = 372345;

    explicit PlcRegisterImage(ModbusSim* sim, QObject* parent = nullptr);

    // Writes every block's known values.
    void load();
    // M timers advance one count per 10 ms of real time from now on.
    void startMTimers();
    void stopMTimers();
    // The 32-bit register pair of counter i (C00 … C49).
    void setCounter(int index, quint32 value);
    quint32 counter(int index) const;
    void setPair(int address, quint32 value);
    quint32 pair(int address) const;

private:
    void advanceMTimers();

    ModbusSim* m_sim;
    QTimer m_mTick;
    QElapsedTimer m_mClock;
};
