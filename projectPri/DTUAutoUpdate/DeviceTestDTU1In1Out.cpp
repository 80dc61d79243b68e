#include "DeviceTestDTU1In1Out.h"

#include "O_OSender.h"

#include <QAtomicInt>
#include <QTimer>

namespace {

QAtomicInt pollMs(DeviceTestDTU1In1Out::defaultPollInterval);

} // namespace

int DeviceTestDTU1In1Out::pollInterval()
{
    return pollMs.loadRelaxed();
}

void DeviceTestDTU1In1Out::setPollInterval(int ms)
{
    pollMs.storeRelaxed(ms);
}

DeviceTestDTU1In1Out::DeviceTestDTU1In1Out(QObject* parent)
    : DeviceTestDTU(DtuCalls::Bodies::OneInOneOut,
                    {DtuCalls::ExpandY1On, DtuCalls::ExpandY1Off, DtuCalls::ExpandY2On, DtuCalls::ExpandY2Off,
                     DtuCalls::GetY, DtuCalls::GetX, DtuCalls::SetAo, DtuCalls::SetY, DtuCalls::GetYmA},
                    parent)
{
    // The states cross to the page's thread.
    qRegisterMetaType<QList<int>>("QList<int>");
    // Runs once the page has moved the device to worker thread 0, so the
    // timer belongs to that thread.
    QMetaObject::invokeMethod(this, [this] { createPoll(); }, Qt::QueuedConnection);
}

void DeviceTestDTU1In1Out::createPoll()
{
    poll = new QTimer(this);
    poll->setInterval(pollInterval());
    connect(poll, &QTimer::timeout, this, &DeviceTestDTU1In1Out::pollOnce);
    connect(this, &O_ODevice::connected, poll, [this](bool isConnected) {
        if (isConnected)
            poll->start();
        else
            poll->stop();
    });
    if (comAdminPlus)
        poll->start();
}

void DeviceTestDTU1In1Out::pollOnce()
{
    // X1 and the current are read with Y1, or they would never change.
    queue(DtuCalls::GetY, true);
    queue(DtuCalls::GetX, true);
    queue(DtuCalls::GetYmA, true);
}

void DeviceTestDTU1In1Out::setY(int open)
{
    record(DtuCalls::SetY)->data = DtuCalls::setYBody(open);
    queue(DtuCalls::SetY);
}

void DeviceTestDTU1In1Out::setAo(double volts)
{
    record(DtuCalls::SetAo)->data = DtuCalls::setAoBody(volts);
    // The value said with the answer is the one of the body that goes out:
    // a later press before sending replaces both.
    aoVolts = volts;
    queue(DtuCalls::SetAo);
}

bool DeviceTestDTU1In1Out::pretreatment()
{
    isJson = true;
    return false;
}

void DeviceTestDTU1In1Out::handleReply(int code, const QJsonDocument& reply)
{
    QList<int> states;
    double mA = 0;
    switch (code) {
    case DtuCalls::GetY:
        if (DtuCalls::openStates(reply, &states))
            emit outStatus(states);
        break;
    case DtuCalls::GetX:
        if (DtuCalls::openStates(reply, &states))
            emit inStatus(states);
        break;
    case DtuCalls::GetYmA:
        if (DtuCalls::current(reply, &mA))
            emit YmAStatus(mA);
        break;
    case DtuCalls::SetY:
        if (!DtuCalls::passes(reply))
            emit message(tr("Setting Y1 failed!", "Y1设置失败!"));
        break;
    case DtuCalls::SetAo:
        // Nothing reads Ao back, so the answer is the only sign the
        // operator gets that the value arrived.
        if (DtuCalls::passes(reply))
            emit message(tr("Ao set to %1 V: the DTU accepted it.", "Ao已设置为%1 V,DTU已接受。").arg(aoVolts));
        else
            emit message(tr("Setting Ao failed!", "Ao设置失败!"));
        break;
    default:
        DeviceTestDTU::handleReply(code, reply);
        break;
    }
}

void DeviceTestDTU1In1Out::handleTimeout(int code)
{
    switch (code) {
    case DtuCalls::SetY:
        emit message(tr("Setting Y1 timed out: the DTU did not answer!", "Y1设置超时,DTU没有回复!"));
        break;
    case DtuCalls::SetAo:
        emit message(tr("Setting Ao timed out: the DTU did not answer!", "Ao设置超时,DTU没有回复!"));
        break;
    default:
        // A missed poll shows in the next one; the operator is not stopped
        // by a pop-up every 1.5 s.
        DeviceTestDTU::handleTimeout(code);
        break;
    }
}
