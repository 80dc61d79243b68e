#pragma once
// The speed test's stream of 6-byte frames (FF FF, two bytes not read, the
// value as a big-endian 16-bit number in hundredths) and the reader that
// takes it off its serial port in a thread of its own.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

class QSerialPort;
class QThread;

// Turns received bytes into plot points. Every frame must begin with FF FF,
// and a frame into which the next FF FF reaches is short of a byte: a byte
// lost on the wire costs the frame it fell in, and decoding picks up again at
// the next FF FF.
class SpeedTestFrames
{
public:
    static constexpr int frameSize = 6;
    // Each frame counts as 65 µs after the one before it.
    static constexpr double frameSeconds = 65e-6;

    // The time of frame 0, in seconds since the epoch; set by the first read
    // unless given before.
    void setStart(double seconds);
    bool started() const { return m_started; }
    double start() const { return m_start; }
    qint64 count() const { return m_count; }
    // Bytes waiting for the rest of their frame.
    const QByteArray& pending() const { return m_bytes; }

    // Appends what was read and returns the points of the whole frames in
    // it: keys (seconds since the epoch) and values, in arrival order.
    void feed(const QByteArray& bytes, QVector<double>* keys, QVector<double>* values);

private:
    QByteArray m_bytes;
    bool m_started = false;
    double m_start = 0;
    qint64 m_count = 0;
};

// Lives in the thread of its port: opens the port read-only after a delay,
// decodes every read and hands the points of each read over in one signal,
// which the plot takes queued on the GUI thread.
class SpeedTestReader : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 baudRate = 921600;

    SpeedTestReader(const QString& portName, int openDelayMs);
    ~SpeedTestReader() override;

    // Called in the reader's thread once it runs there.
    void begin();

signals:
    void points(const QVector<double>& keys, const QVector<double>& values);
    void opened(bool ok, const QString& error);

private:
    void openPort();
    void readAll();

    QString m_portName;
    int m_openDelayMs;
    QSerialPort* m_port = nullptr;
    SpeedTestFrames m_frames;
};

// The reader's thread: started by start(), once the owner has connected to
// the reader (what the reader says before that is heard by no one), stopped
// and waited for by the destructor, which also ends the reader and its port
// there.
class SpeedTestLink : public QObject
{
    Q_OBJECT
public:
    SpeedTestLink(const QString& portName, int openDelayMs, QObject* parent = nullptr);
    ~SpeedTestLink() override;

    SpeedTestReader* reader() const { return m_reader; }
    void start();

private:
    QThread* m_thread = nullptr;
    SpeedTestReader* m_reader = nullptr;
    bool m_started = false;
};
