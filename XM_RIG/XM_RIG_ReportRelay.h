#pragma once
// Carries the zone devices' reports to a receiver in another thread without
// a queue that grows while the receiver is busy.
//
// At loopback or LAN pace 16 zones answer thousands of times a second. With
// one queued call per report, every second the history thread spends on a
// report or the GUI thread on a window left thousands of calls waiting, and
// the process kept the memory they took. Here a report that finds one of
// the same channel and kind still waiting replaces its values, so at most
// one per channel and kind waits, behind one posted call that hands them
// all over in the order they first came. A receiver that keeps up gets
// every report, as before.

#include "XM_RIG_Device.h"

#include <QHash>
#include <QMutex>
#include <QVector>

#include <functional>
#include <memory>

class QObject;

class XM_RIG_ReportRelay : public std::enable_shared_from_this<XM_RIG_ReportRelay>
{
public:
    using Handler = std::function<void(int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values)>;

    // `handler` runs in `receiver`'s thread.
    static std::shared_ptr<XM_RIG_ReportRelay> create(QObject* receiver, Handler handler);

    // From the devices' thread: the arguments of XM_RIG_Device::receive.
    void put(int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values);
    // Before the receiver goes: nothing more is posted to it.
    void detach();
    // Reports waiting for the receiver.
    int waiting() const;

private:
    XM_RIG_ReportRelay(QObject* receiver, Handler handler);
    void handOver();

    struct Report {
        int index = 0;
        bool is32 = false;
        int reg = -1;
        XM_RIG_Device::ChannelValues values;
    };

    mutable QMutex mutex;
    QObject* receiver = nullptr;
    const Handler handler;
    QVector<Report> reports;       // in the order their kind first came
    QHash<quint32, int> positions; // channel and kind -> entry of reports
    bool posted = false;
};
