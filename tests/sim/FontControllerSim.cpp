/*
 * Cuts a serial byte stream into frames without reading a length: bytes gather in m_buffer, and
 * takeFrames() tries the check code at each possible end. What is still unmatched when m_gap fires
 * is taken by endAtGap() as a bad frame. Either way the frame is recorded, announced and then
 * answered in the manner set by m_answer.
 */
#include "FontControllerSim.h"

#include "SimLine.h"

#include <QSerialPort>
#include <QTimer>

namespace {
// A frame without data: 2 + 12 + 2 + 4 + 2 + 4 bytes, then 2 of check code.
constexpr int fontSimMinFrame = 28;
constexpr int fontSimIdleGap = 200;
} // namespace

FontControllerSim::FontControllerSim(QObject* parent)
    : QObject(parent)
{
    m_gap = new QTimer(this);
    m_gap->setSingleShot(true);
    m_gap->setInterval(fontSimIdleGap);
    connect(m_gap, &QTimer::timeout, this, &FontControllerSim::endAtGap);
}

FontControllerSim::~FontControllerSim() = default;

bool FontControllerSim::open(const QString& path, qint32 baudRate)
{
    m_port = new QSerialPort(path, this);
    if (!m_port->open(QIODevice::ReadWrite) || !m_port->setBaudRate(baudRate)) {
        m_error = m_port->errorString();
        return false;
    }
    connect(m_port, &QSerialPort::readyRead, this, &FontControllerSim::read);
    return true;
}

quint16 FontControllerSim::checkCode(const QByteArray& bytes)
{
    quint16 sum = 0;
    // The sum wraps at 16 bits. For 00 03 00 05 07 it is 8, the 07 being left out, and the result
    // is 4 * 12 = 48.
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        sum = quint16(sum + simBe16(bytes, i));
    return quint16((sum >> 1) * 12);
}

QList<int> FontControllerSim::numbers() const
{
    QList<int> list;
    // A frame too short to hold a number gives -1, so the list stays in step with frames().
    for (const QByteArray& frame : m_frames)
        list << (frame.size() >= 22 ? simBe16(frame, 20) : -1);
    return list;
}

void FontControllerSim::read()
{
    m_buffer.append(m_port->readAll());
    takeFrames();
    if (!m_buffer.isEmpty())
        m_gap->start();
}

void FontControllerSim::takeFrames()
{
    for (int end = fontSimMinFrame; end <= m_buffer.size(); ++end) {
        if (simBe16(m_buffer, end - 2) != checkCode(m_buffer.left(end - 2)))
            continue;
        const QByteArray frame = m_buffer.left(end);
        m_buffer.remove(0, end);
        m_frames << frame;
        emit frameReceived(frame);
        answer(!m_checkError);
        // The loop's increment brings this back to the minimum, so a second frame in the same read
        // is searched from its own start.
        end = fontSimMinFrame - 1;
    }
}

// Nothing more came and no check code matched: a damaged frame.
void FontControllerSim::endAtGap()
{
    m_frames << m_buffer;
    emit frameReceived(m_buffer);
    m_buffer.clear();
    answer(false);
}

void FontControllerSim::answer(bool good)
{
    const QByteArray reply = QByteArray::fromHex(good ? "EDDB0000" : "EDDB0001");
    switch (m_answer) {
    case Answer::Silent:
        return;
    case Answer::Normal:
        write(reply);
        return;
    case Answer::WithExtraByte:
        write(reply + char(0x55));
        return;
    case Answer::Split:
        // write() counts only the two bytes it is given, so the held-back rest is counted here.
        m_answered += reply.size() - 2;
        write(reply.left(2));
        // With a delay of 100 ms the first piece leaves at 100 and the rest at 130.
        QTimer::singleShot(m_delayMs + 30, this, [this, reply] { m_port->write(reply.mid(2)); });
        return;
    }
}

void FontControllerSim::write(const QByteArray& bytes)
{
    m_answered += bytes.size();
    if (m_delayMs <= 0) {
        m_port->write(bytes);
        return;
    }
    QTimer::singleShot(m_delayMs, this, [this, bytes] { m_port->write(bytes); });
}
