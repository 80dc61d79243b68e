/*
 * Gives scheduler tests a whole link without hardware. SchedulerRig joins one scheduler to a
 * FakeTransport and two fake devices, and logs the scheduler's signals as strings such as
 * "write:A", so a test can compare the order of events as one list. Records carry their label as
 * payload, and a map leads from the record pointer back to that label. When a device has a
 * complete reply it calls writeNext(), which moves the queue on.
 */
#pragma once
// A scheduler on a fake transport with stand-in devices: each device takes
// the bytes of its own records and reports a complete reply once replySize
// bytes have come, as the device base does.

#include "FakeTransport.h"
#include "O_OComAdminPlus.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"

#include <QHash>
#include <QObject>
#include <QStringList>

class O_ODevice;

class FakeDevice : public QObject
{
public:
    explicit FakeDevice(O_OComAdminPlus* scheduler, int size = 2)
        : link(scheduler), replySize(size)
    {
        connect(scheduler, &O_OComAdminPlus::deliverDatas, this, [this](O_OSender* sender, const QByteArray& bytes) {
            // Both devices hear the deliveries of the whole link, so each one picks out the
            // records that carry its own id.
            if (sender->device != id())
                return;
            deliveries.append({sender, bytes});
            buffer += bytes;
            // With replySize 0 a device only collects bytes and never completes a reply; the test
            // then calls writeNext() itself.
            if (replySize > 0 && buffer.size() >= replySize) {
                // Buffer and counter are settled before writeNext(), because that call can send
                // the next request at once and come back into this device's slots.
                buffer.clear();
                ++replies;
                if (sender->finished != O_OSender::Keep)
                    link->writeNext();
            }
        });
        connect(scheduler, &O_OComAdminPlus::emptyReceiveData, this, [this](O_OSender* sender) {
            if (sender->device == id()) {
                buffer.clear();
                ++empties;
            }
        });
    }

    // The scheduler only compares and forwards device pointers.
    O_ODevice* id() { return reinterpret_cast<O_ODevice*>(this); }

    struct Delivery
    {
        // Meant for comparing pointers: the record may be back in the pool, or lent again, when a
        // test looks.
        O_OSender* sender;
        QByteArray bytes;
    };
    O_OComAdminPlus* link;
    int replySize;
    QByteArray buffer;
    int empties = 0;
    int replies = 0;
    QList<Delivery> deliveries;
};

class SchedulerRig : public QObject
{
public:
    SchedulerRig()
        : devA(&link), devB(&link)
    {
        port.attach(&link);
        connect(&link, &O_OComAdminPlus::writeBefore, this, [this](O_OSender* s) { events << "before:" + label(s); });
        connect(&link, &O_OComAdminPlus::write, this,
                [this](const QByteArray& b) { events << "write:" + QString::fromLatin1(b); });
        connect(&link, &O_OComAdminPlus::writeAfter, this, [this](O_OSender* s) { events << "after:" + label(s); });
        connect(&link, &O_OComAdminPlus::overtimeOccurred, this,
                [this](O_OSender* s) { events << "overtime:" + label(s); });
        connect(&link, &O_OComAdminPlus::recycleSender, this,
                [this](O_OSender* s) { events << "recycle:" + label(s); });
        connect(&link, &O_OComAdminPlus::onlyRemoveSender, this,
                [this](O_OSender* s) { events << "remove:" + label(s); });
        connect(&link, &O_OComAdminPlus::moveLastSender, this,
                [this](O_OSender* s) { events << "movelast:" + label(s); });
    }

    // A usable record whose bytes are its label, so writes read as labels.
    O_OSender* make(const QString& name, FakeDevice& device, int finished = O_OSender::Recycle,
                    int timeout = 3000, int intervalTime = 0)
    {
        O_OSender* s = O_OSenderCreator::instance()->createSender();
        // Any code but -1 will do; -1 marks a record the scheduler refuses.
        s->name = 5;
        s->data = name.toLatin1();
        s->device = device.id();
        s->finished = O_OSender::Finished(finished);
        s->timeout = timeout;
        s->intervalTime = intervalTime;
        s->retryCount = 0;
        s->retryLimit = 0;
        labels.insert(s, name);
        return s;
    }

    QString label(O_OSender* s) const { return labels.value(s, QStringLiteral("?")); }

    QStringList queue() const
    {
        QStringList names;
        for (O_OSender* s : link.queue())
            names << label(s);
        return names;
    }

    QStringList written() const
    {
        QStringList names;
        for (const QByteArray& b : port.writtenBytes())
            names << QString::fromLatin1(b);
        return names;
    }

    int count(const QString& event) const { return events.count(event); }

    // Declared before the transport and the devices: the devices take its address in their
    // constructors, and destruction in reverse order lets it outlive them.
    O_OComAdminPlus link;
    FakeTransport port;
    FakeDevice devA;
    FakeDevice devB;
    QStringList events;
    QHash<O_OSender*, QString> labels;
};

// A record that went back to the pool carries the values of a new one.
inline bool isReset(const O_OSender* s)
{
    // A record from make() has a device and the code 5, so it cannot pass for a reset one until
    // the pool has taken it back.
    return s->name == -1 && !s->device && s->data.isEmpty() && s->timeout == 3000 && s->intervalTime == 0
        && s->finished == O_OSender::OnlyRemove && s->retryLimit == 0 && s->retryCount == 0;
}
