#pragma once
// Shared pieces of the cloud-link tests: a Modbus device living in worker
// thread 0 with the clients, and blocking calls into that thread.

#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "O_OThread.h"

#include <QMetaObject>
#include <QThread>

namespace CloudRig {

inline QThread* thread0()
{
    return O_OThread::i(0);
}

// Runs fn in worker thread 0 and waits for it.
template<class Fn>
void in0(Fn fn)
{
    QObject* companion = O_OThread::thread(0);
    if (QThread::currentThread() == companion->thread())
        fn();
    else
        QMetaObject::invokeMethod(companion, fn, Qt::BlockingQueuedConnection);
}

template<class T, class Fn>
T query0(Fn fn)
{
    T value {};
    in0([&] { value = fn(); });
    return value;
}

// Frames a Modbus reply by the size its request asks for; records frames and
// reported time-outs. Touch it only in worker thread 0 (query0).
class ModbusDevice : public O_ODevice
{
public:
    QList<QByteArray> frames;
    int overtimes = 0;

    ModbusDevice()
    {
        connect(this, &O_ODevice::comAdminPlusChanged, this, [this] {
            if (!comAdminPlus)
                return;
            connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, [this](O_OSender* sender) {
                if (sender && sender->device == this)
                    ++overtimes;
            }, Qt::UniqueConnection);
        });
    }

    // Queues a request (body without CRC) on the device's link.
    void request(const QByteArray& frame, int timeout = 300, int retryLimit = 0)
    {
        O_OSender* sender = O_OSenderCreator::instance()->createSender();
        sender->device = this;
        sender->name = O_ODevice::Modbus;
        sender->data = frame;
        sender->finished = O_OSender::Recycle;
        sender->timeout = timeout;
        sender->retryLimit = retryLimit;
        writeSender(sender);
    }

    void createCondition() override
    {
        const QByteArray sent = currentSender->data;
        headBytes = {sent.left(2)};
        // 03: slave, function, count, 2 bytes per register, CRC; 06: the echo.
        const int registers = sent.size() >= 6 ? (quint8(sent.at(4)) << 8 | quint8(sent.at(5))) : 0;
        const int size = quint8(sent.at(1)) == 0x03 ? 5 + 2 * registers : 8;
        expectSizes = {size};
        minSize = size;
    }

    void dealWithDatas() override { frames.append(eligibleData); }
};

}
