/*
 * Generates numbered frames and queues them on a serial port, with chosen bytes left out. open()
 * has to succeed before send(), and m_next carries the numbering from one send() to the next.
 */
#include "SpeedStreamFeeder.h"

#include "SimLine.h"

bool SpeedStreamFeeder::open(const QString& path)
{
    m_port.setPortName(path);
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    return m_port.setBaudRate(baudRate) && m_port.setDataBits(QSerialPort::Data8)
        && m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop);
}

QByteArray SpeedStreamFeeder::frames(qint64 first, int count, const QSet<int>& dropped)
{
    QByteArray bytes;
    bytes.reserve(count * frameSize);
    for (qint64 i = first; i < first + count; ++i) {
        bytes.append(char(0xFF));
        bytes.append(char(0xFF));
        // The number wraps to 0 after 65535, while the value follows the full index: frame 122
        // gives 4514 % 4501 = 13.
        simAppendBe16(bytes, quint16(i));
        simAppendBe16(bytes, valueOf(i));
    }
    if (dropped.isEmpty())
        return bytes;
    QByteArray kept;
    kept.reserve(bytes.size());
    for (int at = 0; at < bytes.size(); ++at) {
        // Offsets count in the complete stream: 6 removes the first byte of the second frame.
        if (!dropped.contains(at))
            kept.append(bytes.at(at));
    }
    return kept;
}

void SpeedStreamFeeder::send(int count, const QSet<int>& dropped)
{
    m_port.write(frames(m_next, count, dropped));
    // Frames with dropped bytes count as sent too.
    m_next += count;
}
