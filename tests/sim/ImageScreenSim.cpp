/*
 * Writes test bytes to a serial port, at once or in two parts with a timed gap.
 */
#include "ImageScreenSim.h"

#include <QSerialPort>
#include <QTimer>

ImageScreenSim::ImageScreenSim(QObject* parent)
    : QObject(parent)
    , m_port(new QSerialPort(this))
{
}

bool ImageScreenSim::open(const QString& path)
{
    m_port->setPortName(path);
    return m_port->open(QIODevice::ReadWrite) && m_port->setBaudRate(baudRate);
}

QString ImageScreenSim::errorString() const
{
    return m_port->errorString();
}

void ImageScreenSim::send(const QByteArray& bytes)
{
    m_port->write(bytes);
}

void ImageScreenSim::sendSplit(const QByteArray& bytes, int at, int gapMs)
{
    m_port->write(bytes.left(at));
    const QByteArray rest = bytes.mid(at);
    // With `this` as context the pending write is dropped if the simulator goes first; `rest` is a
    // copy.
    QTimer::singleShot(gapMs, this, [this, rest] { m_port->write(rest); });
}
