#include "XM_RIG_ReportRelay.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QObject>

namespace {

// The kind of a report: the whole 32- or 16-bit block (reg -1) or the
// values from position reg on; each is recorded and shown on its own.
quint32 keyOf(int area, int index, bool is32, int reg)
{
    return (quint32(area & 0xFF) << 24) | (quint32(index & 0xFF) << 16) | (is32 ? 0x8000u : 0u)
           | quint32((reg + 1) & 0x7FFF);
}

} // namespace

std::shared_ptr<XM_RIG_ReportRelay> XM_RIG_ReportRelay::create(QObject* receiver, Handler handler)
{
    return std::shared_ptr<XM_RIG_ReportRelay>(new XM_RIG_ReportRelay(receiver, std::move(handler)));
}

XM_RIG_ReportRelay::XM_RIG_ReportRelay(QObject* receiver, Handler handler)
    : receiver(receiver)
    , handler(std::move(handler))
{
}

void XM_RIG_ReportRelay::put(int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values)
{
    QMutexLocker locker(&mutex);
    if (!receiver)
        return;
    const quint32 key = keyOf(values.area, index, is32, reg);
    const auto found = positions.constFind(key);
    if (found != positions.constEnd()) {
        reports[found.value()].values = values;
        return;
    }
    positions.insert(key, reports.size());
    reports.append(Report{index, is32, reg, values});
    if (posted)
        return;
    posted = true;
    // Posted under the lock: detach() cannot slip in between the test of
    // the receiver and the post.
    std::shared_ptr<XM_RIG_ReportRelay> self = shared_from_this();
    QMetaObject::invokeMethod(receiver, [self] { self->handOver(); }, Qt::QueuedConnection);
}

void XM_RIG_ReportRelay::handOver()
{
    QVector<Report> taken;
    {
        QMutexLocker locker(&mutex);
        taken.swap(reports);
        positions.clear();
        posted = false;
    }
    for (const Report& report : qAsConst(taken))
        handler(report.index, report.is32, report.reg, report.values);
}

void XM_RIG_ReportRelay::detach()
{
    QMutexLocker locker(&mutex);
    receiver = nullptr;
    reports.clear();
    positions.clear();
}

int XM_RIG_ReportRelay::waiting() const
{
    QMutexLocker locker(&mutex);
    return reports.size();
}
