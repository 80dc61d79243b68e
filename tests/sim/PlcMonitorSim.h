#pragma once
// The controller as its register monitor sees it: the PLC-Plus simulator with
// the register image of the monitor's panels, M timers that count on their
// own (one count per 10 ms, as the controller's do), counters set on demand,
// and replies that carry one register more or fewer than asked for.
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

#include "PlcSim.h"

#include <QElapsedTimer>

class PlcMonitorSim : public PlcSim
{
    Q_OBJECT
public:
    static constexpr int mTimers = 50;
    static constexpr quint32 mStart = 372345;

    explicit PlcMonitorSim(QObject* parent = nullptr);

    // Writes every block's known values and stops the M timers.
    void loadRegisterImage();
    // M timers advance one count per 10 ms of real time from now on.
    void startMTimers();
    void stopMTimers();
    void setCounter(int index, quint32 value);
    quint32 counter(int index) const;
    void setPair(int address, quint32 value);
    quint32 pair(int address) const;

    // The next `requests` reads are answered with `delta` registers more
    // (or fewer) than asked for.
    void setReplyCountChange(int delta, int requests);

    // The Modbus frames of the log as spaced upper-case hex, CRC included.
    QStringList modbusHex() const;
    // Modbus frames that begin with these bytes.
    QList<Frame> modbusFrames(const QByteArray& prefix) const;

protected:
    QByteArray answer(Kind kind, const QByteArray& frame, bool* refused) override;

private:
    quint32 mCount(int index) const;

    bool m_mRunning = false;
    QElapsedTimer m_mClock;
    quint32 m_mCountsAtStop = 0;
    int m_countDelta = 0;
    int m_countDeltaLeft = 0;
};
