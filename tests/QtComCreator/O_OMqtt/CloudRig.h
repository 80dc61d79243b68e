#pragma once
// Shared pieces of the cloud-link tests: a Modbus device living in worker
// thread 0 with the clients, and a spy for objects of that thread.

#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "O_OThread.h"
#include "ThreadCall.h"

#include <QList>
#include <QSignalSpy>
#include <QThread>
#include <QVariant>

namespace CloudRig {

inline QThread* thread0()
{
    return O_OThread::i(0);
}

// A signal spy for an object of worker thread 0. A spy records in the
// emitting thread, so it lives in worker thread 0 too, and the test reads its
// calls there, never while that thread may be appending.
class SpyIn0
{
public:
    template<class Object, class Signal>
    SpyIn0(Object* object, Signal signal)
    {
        TestSupport::inWorker0([&] { spy = new QSignalSpy(object, signal); });
    }
    ~SpyIn0()
    {
        QSignalSpy* doomed = spy;
        TestSupport::inWorker0([doomed] { delete doomed; });
    }
    SpyIn0(const SpyIn0&) = delete;
    SpyIn0& operator=(const SpyIn0&) = delete;

    int count() const
    {
        return TestSupport::inWorker0<int>([this] { return spy->count(); });
    }
    QList<QList<QVariant>> calls() const
    {
        return TestSupport::inWorker0<QList<QList<QVariant>>>([this] { return QList<QList<QVariant>>(*spy); });
    }
    // How many calls carried `value` as their first argument.
    int countOf(const QVariant& value) const
    {
        int n = 0;
        for (const QList<QVariant>& call : calls())
            n += call.value(0) == value ? 1 : 0;
        return n;
    }

private:
    QSignalSpy* spy = nullptr;
};

// Frames a Modbus reply by the size its request asks for; records frames and
// reported time-outs. Touch it only in worker thread 0 (TestSupport::inWorker0).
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
