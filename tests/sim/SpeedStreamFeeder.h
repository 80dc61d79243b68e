#pragma once
// The device of the speed test: writes 6-byte frames (FF FF, a 16-bit frame
// number, the value in hundredths) on a serial line at 921600 baud. On a
// paced PtyPair the line takes as long as the wire would. Bytes can be
// dropped on demand, as a noisy line loses them.

#include <QByteArray>
#include <QSerialPort>
#include <QSet>
#include <QString>

class SpeedStreamFeeder
{
public:
    static constexpr qint32 baudRate = 921600;
    static constexpr int frameSize = 6;

    bool open(const QString& path);
    QString errorString() const { return m_port.errorString(); }

    // The value of frame i, in hundredths: a saw between 0 and 45.00.
    static quint16 valueOf(qint64 i) { return quint16((i * 37) % 4501); }
    // Frames first .. first + count - 1; bytes at the given offsets into
    // these bytes are left out.
    static QByteArray frames(qint64 first, int count, const QSet<int>& dropped = {});

    // Queues the frames on the line; the port writes them as its event loop runs.
    void send(int count, const QSet<int>& dropped = {});
    qint64 framesSent() const { return m_next; }
    QSerialPort& port() { return m_port; }

private:
    QSerialPort m_port;
    qint64 m_next = 0;
};
