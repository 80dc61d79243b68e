#include "O_OSerialPortDevice.h"

#include "O_OAnswerWatch.h"
#include "O_OSerialPortComAdmin.h"

namespace {
constexpr int serialReplyTimeout = 2000; // ms
}

O_OSerialPortDevice::O_OSerialPortDevice(QObject* parent)
    : QSerialPort(parent)
    , m_watch(new O_OAnswerWatch(this))
{
    // The controller is gone when a request goes unanswered for as long as
    // the handler waits for it, and the message names that time-out.
    m_watch->silenceOf = [this] { return handler ? handler->overtime : 0; };
    connect(m_watch, &O_OAnswerWatch::answeringChanged, this, &O_OSerialPortDevice::answeringChanged);
    // A closed port is not a silent controller: nothing waits for an answer.
    connect(this, &QIODevice::aboutToClose, m_watch, &O_OAnswerWatch::stop);
}

void O_OSerialPortDevice::init()
{
    if (!handler) {
        handler = new O_OSerialPortComAdmin(this);
        handler->overtime = serialReplyTimeout;
        handler->init();
        // A download acknowledgement and an upload use the handler's watchdog
        // and pacing timers; without them the first of either would find none.
        handler->initPLC();
        connect(this, &QSerialPort::readyRead, handler, [this] { handler->slot_dealWithData(readAll()); });
        connect(handler, &QtComAdministrator::write, this,
                [this](const QByteArray& data) { QIODevice::write(data); });
    }
    // Nothing is sent on an idle cable to ask after the controller: the
    // wire carries only what the user and the monitor ask for.
    m_watch->watch(this);
}

bool O_OSerialPortDevice::isAnswering() const
{
    return m_watch->isAnswering();
}
