#include "SpeedTestStream.h"

#include <QDateTime>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

#include "O_OGlobal.h"

void SpeedTestFrames::setStart(double seconds)
{
    m_start = seconds;
    m_started = true;
}

void SpeedTestFrames::feed(const QByteArray& bytes, QVector<double>* keys, QVector<double>* values)
{
    if (!m_started)
        setStart(QDateTime::currentMSecsSinceEpoch() / 1000.0);
    m_bytes.append(bytes);
    const int size = m_bytes.size();
    const auto* data = reinterpret_cast<const uchar*>(m_bytes.constData());
    keys->reserve(keys->size() + size / frameSize);
    values->reserve(values->size() + size / frameSize);
    const auto syncAt = [data](int i) { return data[i] == 0xFF && data[i + 1] == 0xFF; };
    // A frame that lost a byte ends early: the next FF FF then starts inside
    // its six bytes instead of right after them. Judged where the bytes are
    // already here; a frame whose successor lost its own first byte stays.
    const auto damaged = [&](int at) {
        if (size - at < frameSize + 2 || syncAt(at + frameSize))
            return false;
        for (int i = at + 1; i < at + frameSize; ++i) {
            if (syncAt(i))
                return true;
        }
        return false;
    };
    int at = 0;
    while (size - at >= frameSize) {
        if (!syncAt(at) || damaged(at)) {
            ++at;
            continue;
        }
        const quint16 raw = quint16(data[at + 4] << 8 | data[at + 5]);
        keys->append(m_start + m_count * frameSeconds);
        values->append(raw / 100.0);
        ++m_count;
        at += frameSize;
    }
    m_bytes.remove(0, at);
}

SpeedTestReader::SpeedTestReader(const QString& portName, int openDelayMs)
    : m_portName(portName)
    , m_openDelayMs(openDelayMs)
{
}

SpeedTestReader::~SpeedTestReader() = default;

void SpeedTestReader::begin()
{
    m_port = new QSerialPort(this);
    m_port->setPortName(m_portName);
    m_port->setBaudRate(baudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    connect(m_port, &QSerialPort::readyRead, this, &SpeedTestReader::readAll);
    QTimer::singleShot(m_openDelayMs, this, &SpeedTestReader::openPort);
}

void SpeedTestReader::openPort()
{
    const bool ok = m_port->open(QIODevice::ReadOnly);
    // A missing port leaves the plot empty; the line says why.
    if (!ok)
        O_ODEBUG << "speed test port" << m_portName << "not opened:" << m_port->errorString();
    emit opened(ok, ok ? QString() : m_port->errorString());
}

void SpeedTestReader::readAll()
{
    QVector<double> keys;
    QVector<double> values;
    m_frames.feed(m_port->readAll(), &keys, &values);
    // One queued call per read, not per frame: at 15,360 frames a second a
    // call each would flood the GUI thread's queue.
    if (!keys.isEmpty())
        emit points(keys, values);
}

SpeedTestLink::SpeedTestLink(const QString& portName, int openDelayMs, QObject* parent)
    : QObject(parent)
{
    // The points cross to the GUI thread by queued calls.
    qRegisterMetaType<QVector<double>>("QVector<double>");
    m_thread = new QThread(this);
    m_reader = new SpeedTestReader(portName, openDelayMs);
    m_reader->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
}

void SpeedTestLink::start()
{
    if (m_started)
        return;
    m_started = true;
    m_thread->start();
    QMetaObject::invokeMethod(
        m_reader, [reader = m_reader] { reader->begin(); }, Qt::QueuedConnection);
}

SpeedTestLink::~SpeedTestLink()
{
    if (!m_started) {
        delete m_reader;
        return;
    }
    m_thread->quit();
    m_thread->wait();
}
