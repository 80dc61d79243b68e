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
//
// and the switch, task and analog blocks of the monitor page:
//   outputs Y00-Y15     register 0x0000, Yk = bit 15 − k (bit k on a first-
//                       generation controller); coils 0-15 (function 05) write them
//   outputs Y16-Y31     register 0x0010, likewise; coils 16-31
//   inputs              registers 0x0001 and 0x0011, set registers 0x0032 … 0x0051
//   task flags          registers 100 … 164
//   analog readings     2, 3 (µA) and 6, 7 (mV) follow a waveform while started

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

    bool coil(int n) const;
    // A first-generation controller keeps Yk in bit k of its output
    // register; the PLC-Plus in bit 15 − k, the default.
    void setFirstGenerationBits(bool on) { m_firstGenerationBits = on; }
    // The analog registers 2, 3, 6 and 7 are served from here, not from the
    // store: a fixed reading, or a wave (12 mA / 5 V ± a half) once started.
    void setAnalogReading(int address, quint16 value);
    void startAnalogWave(double periodSeconds = 20.0);
    void stopAnalogWave();

    // The next `requests` reads (of `address` only, or any read for -1) are
    // answered with `delta` registers more (or fewer) than asked for.
    void setReplyCountChange(int delta, int requests, int address = -1);

    // The Modbus frames of the log as spaced upper-case hex, CRC included.
    QStringList modbusHex() const;
    // Modbus frames that begin with these bytes.
    QList<Frame> modbusFrames(const QByteArray& prefix) const;

protected:
    int frameSize(const QByteArray& buffer, Kind* kind) const override;
    QByteArray answer(Kind kind, const QByteArray& frame, bool* refused) override;

private:
    quint32 mCount(int index) const;
    quint16 analogReading(int address) const;
    QByteArray writeCoil(const QByteArray& frame);
    quint16 coilBit(int n) const;

    bool m_mRunning = false;
    QElapsedTimer m_mClock;
    quint32 m_mCountsAtStop = 0;
    quint16 m_analog[8] = {};
    bool m_waveRunning = false;
    double m_wavePeriod = 20.0;
    QElapsedTimer m_waveClock;
    int m_countDelta = 0;
    int m_countDeltaLeft = 0;
    int m_countDeltaAddress = -1;
    bool m_firstGenerationBits = false;
};
