#include "O_OSerialPortDevice.h"

#include "O_OSerialPortComAdmin.h"

namespace {
constexpr int serialReplyTimeout = 2000; // ms
}

O_OSerialPortDevice::O_OSerialPortDevice(QObject* parent)
    : QSerialPort(parent)
{
}

void O_OSerialPortDevice::init()
{
    if (handler)
        return;
    handler = new O_OSerialPortComAdmin(this);
    handler->overtime = serialReplyTimeout;
    handler->init();
    // A download acknowledgement and an upload use the handler's watchdog and
    // pacing timers; without them the first of either would find none.
    handler->initPLC();
    connect(this, &QSerialPort::readyRead, handler, [this] { handler->slot_dealWithData(readAll()); });
    connect(handler, &QtComAdministrator::write, this, [this](const QByteArray& data) { QIODevice::write(data); });
}
