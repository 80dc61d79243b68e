#include "O_OComAdminPlus.h"

#include "O_OGlobal.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"

#include <QLoggingCategory>
#include <QMetaEnum>
#include <QThread>
#include <QTimer>

namespace {

constexpr int defaultTimeout = 3000;
constexpr int maxLoggedBytes = 50;

// The scheduler's debug lines come per request, the whole queue each time:
// off unless the rule "korvane.scheduler.debug=true" turns them on.
const QLoggingCategory& lcScheduler()
{
    static const QLoggingCategory category("korvane.scheduler", QtInfoMsg);
    return category;
}

bool isUsable(const O_OSender* sender)
{
    return sender->device && sender->name != -1 && !sender->data.isEmpty();
}

// The request codes are the device base's enum; it is looked up by name so
// that this library needs nothing of the device library.
QByteArray nameKey(int name)
{
    static QMetaEnum names;
    if (!names.isValid()) {
        const int type = QMetaType::type("O_ODevice*");
        const QMetaObject* meta = type ? QMetaType::metaObjectForType(type) : nullptr;
        const int index = meta ? meta->indexOfEnumerator("NameType") : -1;
        if (index < 0)
            return QByteArray();
        names = meta->enumerator(index);
    }
    return names.valueToKey(name);
}

} // namespace

O_OComAdminPlus::O_OComAdminPlus(QObject* parent)
    : QObject(parent)
    , overtimeTimer(new QTimer(this))
    , delayTimer(new QTimer(this))
{
    qRegisterMetaType<O_OSender*>();
    overtimeTimer->setInterval(defaultTimeout);
    connect(overtimeTimer, &QTimer::timeout, this, &O_OComAdminPlus::dealWithOvertime);
    // Named so that a look at the link can find, and tick, a pending delay.
    delayTimer->setObjectName(QStringLiteral("delayedSendTimer"));
    delayTimer->setSingleShot(true);
    connect(delayTimer, &QTimer::timeout, this, &O_OComAdminPlus::sendDelayed);
}

O_OComAdminPlus::~O_OComAdminPlus()
{
    // Policy 1 records are the link's once queued; nobody else would return them.
    QList<O_OSender*> held = o_oSenders + pureSenders;
    for (LoopData* group : qAsConst(loopDatas))
        held += group->loopSenders;
    for (O_OSender* sender : qAsConst(held)) {
        if (sender->finished == O_OSender::Recycle)
            O_OSenderCreator::instance()->recycle(sender);
    }
    qDeleteAll(loopDatas);
}

// ---------------------------------------------------------------- queue

void O_OComAdminPlus::writeSender(O_OSender* sender, bool now)
{
    writeSenderAt(sender, now ? 1 : -1);
}

void O_OComAdminPlus::writeSenderAt(O_OSender* sender, int index)
{
    if (!sender)
        return;
    if (!isUsable(sender)) {
        O_OSender* oldHead = o_oSenders.value(0);
        returnToPool(sender);
        finishClear(oldHead);
        return;
    }
    if (o_oSenders.contains(sender)) {
        if (lcScheduler().isDebugEnabled())
            O_ODEBUG << "request already queued" << sender->name;
        return;
    }
    const bool wasEmpty = o_oSenders.isEmpty();
    // Never before the head: it may be on the wire already.
    if (index >= 1 && index < o_oSenders.size())
        o_oSenders.insert(index, sender);
    else
        o_oSenders.append(sender);
    tryWriteNow(wasEmpty);
}

void O_OComAdminPlus::writeSenderAfterGroup(
    O_OSender* sender, const std::function<bool(const O_OSender* previous, const O_OSender* next)>& sameGroup)
{
    int at = 1;
    while (at < o_oSenders.size() && sameGroup(o_oSenders.at(at - 1), o_oSenders.at(at)))
        ++at;
    writeSenderAt(sender, at);
}

void O_OComAdminPlus::suspendTimeout(const O_OSender* sender)
{
    if (!sender || o_oSenders.value(0) != sender)
        return;
    suspendedGeneration = generation;
    overtimeTimer->stop();
}

QList<O_OSender*> O_OComAdminPlus::requestsOf(const O_ODevice* device) const
{
    QList<O_OSender*> found;
    const auto collect = [&found, device](const QList<O_OSender*>& list) {
        for (O_OSender* sender : list) {
            if (sender->device == device && !found.contains(sender))
                found.append(sender);
        }
    };
    collect(o_oSenders);
    collect(pureSenders);
    for (const LoopData* group : loopDatas)
        collect(group->loopSenders);
    return found;
}

void O_OComAdminPlus::tryWriteNow(bool wasEmpty)
{
    if (o_oSenders.size() == 1 && wasEmpty) {
        writeNow();
        return;
    }
    // Restarts a queue whose head was never sent. A head that waits for its
    // delay is left alone: a time-out now would report it unsent; so is a
    // head whose time-out its device suspended.
    if (o_oSenders.size() >= 2 && !overtimeTimer->isActive() && delayedGeneration != generation
        && suspendedGeneration != generation)
        overtimeTimer->start();
}

void O_OComAdminPlus::writeNow()
{
    overtimeTimer->stop();
    const quint64 sendGeneration = ++generation;
    if (o_oSenders.isEmpty())
        return;
    if (lcScheduler().isDebugEnabled())
        logQueue();
    O_OSender* head = o_oSenders.first();
    if (head->intervalTime > 0) {
        delayedGeneration = sendGeneration;
        delayedHead = head;
        // Restarting drops an earlier delay: its send's generation has passed.
        delayTimer->setTimerType(head->intervalTime >= 2000 ? Qt::CoarseTimer : Qt::PreciseTimer);
        delayTimer->start(head->intervalTime);
        return;
    }
    transmit(head, sendGeneration);
}

void O_OComAdminPlus::sendDelayed()
{
    // Bound to the head and the use of it the delay was started for: a
    // record that was removed, recycled or lent again meanwhile must not go
    // out, nor one already sent.
    const quint64 sendGeneration = delayedGeneration;
    if (sendGeneration != 0 && generation == sendGeneration && !o_oSenders.isEmpty()
        && o_oSenders.first() == delayedHead)
        transmit(delayedHead, sendGeneration);
}

void O_OComAdminPlus::transmit(O_OSender* head, quint64 sendGeneration)
{
    delayedGeneration = 0;
    if (!head->device)
        return;
    emit emptyReceiveData(head);
    emit writeBefore(head);
    // Each slot may have moved the queue on (a synchronous reply, writeNext
    // or a clear); whatever it sent has started its own time-out.
    if (generation != sendGeneration)
        return;
    elapsedTimer.start();
    emit write(head->data);
    if (generation != sendGeneration)
        return;
    emit writeAfter(head);
    if (generation != sendGeneration)
        return;
    overtimeTimer->start(qMax(1, head->timeout));
}

void O_OComAdminPlus::receive(const QByteArray& bytes, QObject* source)
{
    if (!o_oSenders.isEmpty()) {
        // The head takes the bytes even while its delay still runs.
        O_OSender* head = o_oSenders.first();
        head->receiver = source;
        if (head->device)
            emit deliverDatas(head, bytes);
        return;
    }
    if (pureSenders.isEmpty()) {
        if (lcScheduler().isDebugEnabled())
            O_ODEBUG << "no request and no listener, bytes dropped:" << bytes.toHex(' ');
        return;
    }
    // A listener's device may change the list while the bytes go round.
    const QList<O_OSender*> listeners = pureSenders;
    for (O_OSender* listener : listeners) {
        if (!pureSenders.contains(listener))
            continue;
        listener->receiver = source;
        if (listener->device)
            emit deliverDatas(listener, bytes);
    }
}

void O_OComAdminPlus::writeNext()
{
    if (o_oSenders.isEmpty()) {
        overtimeTimer->stop();
        return;
    }
    if (lcScheduler().isDebugEnabled())
        O_ODEBUG << "reply after" << elapsedTimer.elapsed() << "ms";
    O_OSender* head = o_oSenders.first();
    // A complete reply ends the resend series.
    head->retryCount = 0;
    switch (head->finished) {
    case O_OSender::Recycle:
        recycleWrite(true);
        break;
    case O_OSender::OnlyRemove:
        removeWrite(true);
        break;
    case O_OSender::MoveLast:
        moveLastWrite(true);
        break;
    default:
        // Keep (and any unknown policy): a listener record stays at the head
        // and the overtime timer keeps running; only a clear removes it.
        break;
    }
}

// The disposals act on the head they report. When a slot of the signal has
// taken that head away itself, the clear that did so has already sent the
// next request, and nothing is left to do.

void O_OComAdminPlus::recycleWrite(bool emitSignal)
{
    if (o_oSenders.isEmpty()) {
        overtimeTimer->stop();
        return;
    }
    O_OSender* head = o_oSenders.first();
    if (emitSignal)
        emit recycleSender(head);
    if (o_oSenders.isEmpty() || o_oSenders.first() != head)
        return;
    returnToPool(head);
    dropEmptyGroups();
    writeNow();
}

void O_OComAdminPlus::removeWrite(bool emitSignal)
{
    if (o_oSenders.isEmpty()) {
        overtimeTimer->stop();
        return;
    }
    O_OSender* head = o_oSenders.first();
    if (emitSignal)
        emit onlyRemoveSender(head);
    if (o_oSenders.isEmpty() || o_oSenders.first() != head)
        return;
    o_oSenders.removeFirst();
    writeNow();
}

void O_OComAdminPlus::moveLastWrite(bool emitSignal)
{
    if (o_oSenders.isEmpty()) {
        overtimeTimer->stop();
        return;
    }
    O_OSender* head = o_oSenders.first();
    if (emitSignal)
        emit moveLastSender(head);
    if (o_oSenders.isEmpty() || o_oSenders.first() != head)
        return;
    if (o_oSenders.size() >= 2)
        o_oSenders.append(o_oSenders.takeFirst());
    writeNow();
}

void O_OComAdminPlus::dealWithOvertime()
{
    if (o_oSenders.isEmpty()) {
        overtimeTimer->stop();
        return;
    }
    O_OSender* head = o_oSenders.first();
    if (head->retryLimit > 0) {
        if (head->retryCount < head->retryLimit) {
            ++head->retryCount;
            writeNow();
            return;
        }
        head->retryCount = 0;
    }
    const int policy = head->finished;
    const quint64 reportGeneration = generation;
    emit overtimeOccurred(head);
    // Slots may queue further requests (behind the head) or take the head away.
    if (generation != reportGeneration || o_oSenders.isEmpty() || o_oSenders.first() != head)
        return;
    switch (policy) {
    case O_OSender::Recycle:
        recycleWrite(false);
        break;
    case O_OSender::OnlyRemove:
        removeWrite(false);
        break;
    case O_OSender::MoveLast:
        moveLastWrite(false);
        break;
    default:
        // Keep: the head stays and the repeating timer reports it again after
        // the same interval, resends included, until a clear removes it.
        break;
    }
}

void O_OComAdminPlus::addPureSender(O_OSender* sender)
{
    if (sender && !pureSenders.contains(sender))
        pureSenders.append(sender);
}

bool O_OComAdminPlus::isSendersCotains(int name, QList<int> skip) const
{
    for (int i = 0; i < o_oSenders.size(); ++i) {
        if (!skip.contains(i) && o_oSenders.at(i)->name == name)
            return true;
    }
    return false;
}

bool O_OComAdminPlus::isSendersCotains(O_ODevice* device, int name, QList<int> skip) const
{
    for (int i = 0; i < o_oSenders.size(); ++i) {
        const O_OSender* sender = o_oSenders.at(i);
        if (!skip.contains(i) && sender->device == device && sender->name == name)
            return true;
    }
    return false;
}

bool O_OComAdminPlus::isSendersCotains(O_OSender* sender) const
{
    if (o_oSenders.contains(sender))
        return false;
    for (const O_OSender* queued : o_oSenders) {
        if (queued->device == sender->device && queued->name == sender->name
            && queued->data == sender->data)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- clear operations

void O_OComAdminPlus::clear()
{
    for (LoopData* group : qAsConst(loopDatas))
        clearBQuietly(group->loopSenders);
    clearBQuietly(o_oSenders);
    clearBQuietly(pureSenders);
    overtimeTimer->stop();
    // Cancels a delayed transmission still pending.
    ++generation;
    dropEmptyGroups();
    dropPendingLoops([](O_OSender*) { return true; });
}

void O_OComAdminPlus::clearDeviceRequests(O_ODevice* device, bool spareHead)
{
    QList<O_OSender*> own = requestsOf(device);
    if (spareHead && !o_oSenders.isEmpty())
        own.removeAll(o_oSenders.first());
    if (!own.isEmpty())
        clear(own);
}

void O_OComAdminPlus::clear(O_ODevice* device, int name, bool recycle)
{
    O_OSender* oldHead = o_oSenders.value(0);
    const QList<LoopData*> groups = loopDatas.values();
    for (LoopData* group : groups)
        deleteDeviceQuietly(group->loopSenders, device, name, recycle);
    deleteDeviceQuietly(pureSenders, device, name, recycle);
    deleteDeviceQuietly(o_oSenders, device, name, recycle);
    dropPendingLoops([device, name](O_OSender* sender) {
        return sender->device == device && (name == -1 || sender->name == name);
    });
    finishClear(oldHead);
}

void O_OComAdminPlus::clear(const QList<O_OSender*>& senders)
{
    O_OSender* oldHead = o_oSenders.value(0);
    const QList<O_OSender*> copy = senders;
    const QList<LoopData*> groups = loopDatas.values();
    for (LoopData* group : groups)
        deleteSendersQuietly(group->loopSenders, copy, false);
    deleteSendersQuietly(pureSenders, copy, false);
    deleteSendersQuietly(o_oSenders, copy, false);
    // The caller may recycle them at once (a driver that goes): a queued
    // binding would then put a pool record in a group while the pool lends
    // it out again.
    dropPendingLoops([&copy](O_OSender* sender) { return copy.contains(sender); });
    finishClear(oldHead);
}

void O_OComAdminPlus::clearB(QList<O_OSender*>& list)
{
    O_OSender* oldHead = o_oSenders.value(0);
    clearBQuietly(list);
    finishClear(oldHead);
}

void O_OComAdminPlus::deleteSenders(QList<O_OSender*>& owner, const QList<O_OSender*>& senders, bool recycle)
{
    O_OSender* oldHead = o_oSenders.value(0);
    deleteSendersQuietly(owner, senders, recycle);
    finishClear(oldHead);
}

void O_OComAdminPlus::deleteDevice(QList<O_OSender*>& owner, O_ODevice* device, int name, bool recycle)
{
    O_OSender* oldHead = o_oSenders.value(0);
    deleteDeviceQuietly(owner, device, name, recycle);
    finishClear(oldHead);
}

void O_OComAdminPlus::deleteQueueDevice(O_ODevice* device, int name, bool recycle)
{
    deleteDevice(o_oSenders, device, name, recycle);
}

void O_OComAdminPlus::deletePureDevice(O_ODevice* device, int name, bool recycle)
{
    deleteDevice(pureSenders, device, name, recycle);
}

void O_OComAdminPlus::clearBQuietly(QList<O_OSender*>& list)
{
    const QList<O_OSender*> copy = list;
    list.clear();
    groupsTouched = true;
    for (O_OSender* sender : copy) {
        if (sender->finished == O_OSender::Recycle)
            returnToPool(sender);
    }
}

void O_OComAdminPlus::deleteSendersQuietly(QList<O_OSender*>& owner, const QList<O_OSender*>& senders,
                                           bool recycle)
{
    const QList<O_OSender*> copy = senders;
    for (O_OSender* sender : copy) {
        if (recycle || sender->finished == O_OSender::Recycle)
            returnToPool(sender);
        owner.removeAll(sender);
        o_oSenders.removeAll(sender);
    }
    groupsTouched = true;
}

void O_OComAdminPlus::deleteDeviceQuietly(QList<O_OSender*>& owner, O_ODevice* device, int name,
                                          bool recycle)
{
    QList<O_OSender*> collected;
    for (O_OSender* sender : qAsConst(owner)) {
        if (sender->device == device && (name == -1 || sender->name == name))
            collected.append(sender);
    }
    if (!collected.isEmpty())
        deleteSendersQuietly(owner, collected, recycle);
}

// Signals are emitted only here, after the lists are consistent again, so a
// slot that re-enters never sees a half-done clear.
void O_OComAdminPlus::finishClear(O_OSender* oldHead)
{
    dropEmptyGroups();
    if (!oldHead || (!o_oSenders.isEmpty() && o_oSenders.first() == oldHead))
        return;
    // The head went away: its time-out must not fall on the next request,
    // which has not been sent yet.
    writeNow();
}

// A record in the pool may be lent again at once, so it must not stay in any
// list of the link.
void O_OComAdminPlus::returnToPool(O_OSender* sender)
{
    o_oSenders.removeAll(sender);
    pureSenders.removeAll(sender);
    removeFromGroups(sender);
    O_OSenderCreator::instance()->recycle(sender);
}

// ---------------------------------------------------------------- polling groups

void O_OComAdminPlus::addLoopSenders(int loopTime, O_OSender* sender)
{
    if (lcScheduler().isDebugEnabled())
        O_ODEBUG << "polling group" << loopTime << "from thread" << QThread::currentThread();
    quint64 ticket = 0;
    {
        QMutexLocker lock(&pendingMutex);
        ticket = ++lastTicket;
        pendingLoops.insert(ticket, sender);
    }
    QMetaObject::invokeMethod(
        this,
        [this, loopTime, ticket] {
            O_OSender* sender = nullptr;
            {
                QMutexLocker lock(&pendingMutex);
                sender = pendingLoops.take(ticket);
            }
            if (sender)
                addLoopSendersNow(loopTime, sender);
        },
        Qt::QueuedConnection);
}

void O_OComAdminPlus::dropPendingLoops(const std::function<bool(O_OSender*)>& cleared)
{
    QMutexLocker lock(&pendingMutex);
    for (auto it = pendingLoops.begin(); it != pendingLoops.end();) {
        if (cleared(it.value()))
            it = pendingLoops.erase(it);
        else
            ++it;
    }
}

void O_OComAdminPlus::addLoopSendersNow(int loopTime, O_OSender* sender)
{
    if (!sender || loopTime < 0)
        return;
    if (sender->finished == O_OSender::Recycle) {
        O_ODEBUG << "a one-shot request cannot poll, refused:" << sender->name;
        return;
    }
    // A zero interval would fire at every pass of the event loop and starve
    // the link's thread.
    loopTime = qMax(1, loopTime);
    const int current = findSender(sender);
    if (current == loopTime)
        return;
    if (current != -1) {
        removeFromGroups(sender);
        dropEmptyGroups();
    }
    LoopData* group = loopDatas.value(loopTime);
    if (!group) {
        group = new LoopData;
        group->timer = new QTimer(this);
        group->timer->setInterval(loopTime);
        connect(group->timer, &QTimer::timeout, this, &O_OComAdminPlus::putLoopOneIntoList,
                Qt::UniqueConnection);
        loopDatas.insert(loopTime, group);
    }
    group->loopSenders.append(sender);
    if (!group->timer->isActive())
        group->timer->start();
}

void O_OComAdminPlus::putLoopOneIntoList()
{
    auto* timer = qobject_cast<QTimer*>(sender());
    if (!timer)
        return;
    LoopData* group = loopDatas.value(timer->interval());
    if (!group || group->timer != timer)
        return;
    if (group->loopSenders.isEmpty()) {
        if (lcScheduler().isDebugEnabled())
            O_ODEBUG << "polling group" << timer->interval() << "is empty, stopped";
        group->timer->stop();
        groupsTouched = true;
        dropEmptyGroups();
        return;
    }
    if (group->index >= group->loopSenders.size())
        group->index = 0;
    O_OSender* next = group->loopSenders.at(group->index);
    ++group->index;
    writeSender(next, false);
}

void O_OComAdminPlus::startLoop(int loopTime)
{
    for (auto it = loopDatas.cbegin(); it != loopDatas.cend(); ++it) {
        if (loopTime >= 0 && it.key() != qMax(1, loopTime))
            continue;
        LoopData* group = it.value();
        if (!group->timer->isActive() && !group->loopSenders.isEmpty())
            group->timer->start();
    }
}

void O_OComAdminPlus::stopLoop(int loopTime)
{
    for (auto it = loopDatas.cbegin(); it != loopDatas.cend(); ++it) {
        if (loopTime < 0 || it.key() == qMax(1, loopTime))
            it.value()->timer->stop();
    }
}

int O_OComAdminPlus::findSender(O_OSender* sender) const
{
    for (auto it = loopDatas.cbegin(); it != loopDatas.cend(); ++it) {
        if (it.value()->loopSenders.contains(sender))
            return it.key();
    }
    return -1;
}

int O_OComAdminPlus::loopSenderCount(const O_ODevice* device, int name) const
{
    int count = 0;
    for (const LoopData* group : qAsConst(loopDatas)) {
        for (const O_OSender* sender : group->loopSenders) {
            if (sender->device == device && (name == -1 || sender->name == name))
                ++count;
        }
    }
    return count;
}

void O_OComAdminPlus::deleteLoopSener(const QList<O_OSender*>& senders)
{
    O_OSender* oldHead = o_oSenders.value(0);
    const QList<O_OSender*> copy = senders;
    const QList<LoopData*> groups = loopDatas.values();
    for (LoopData* group : groups)
        deleteSendersQuietly(group->loopSenders, copy, false);
    finishClear(oldHead);
}

void O_OComAdminPlus::deleteLoopSener(O_OSender* sender)
{
    deleteLoopSener(QList<O_OSender*>{sender});
}

void O_OComAdminPlus::deleteLoopDevice(O_ODevice* device, int name, bool recycle)
{
    O_OSender* oldHead = o_oSenders.value(0);
    const QList<LoopData*> groups = loopDatas.values();
    for (LoopData* group : groups)
        deleteDeviceQuietly(group->loopSenders, device, name, recycle);
    finishClear(oldHead);
}

void O_OComAdminPlus::clearLoop()
{
}

void O_OComAdminPlus::removeFromGroups(O_OSender* sender)
{
    for (LoopData* group : qAsConst(loopDatas)) {
        if (group->loopSenders.removeAll(sender) > 0)
            groupsTouched = true;
    }
}

void O_OComAdminPlus::dropEmptyGroups()
{
    if (!groupsTouched)
        return;
    groupsTouched = false;
    for (auto it = loopDatas.begin(); it != loopDatas.end();) {
        LoopData* group = it.value();
        if (!group->loopSenders.isEmpty()) {
            ++it;
            continue;
        }
        // The timer may be the one whose tick runs right now.
        group->timer->stop();
        group->timer->deleteLater();
        delete group;
        it = loopDatas.erase(it);
    }
}

void O_OComAdminPlus::logQueue() const
{
    for (int i = 0; i < o_oSenders.size(); ++i) {
        const O_OSender* sender = o_oSenders.at(i);
        O_ODEBUG << i << static_cast<const void*>(sender->device) << nameKey(sender->name).constData()
                 << sender->name << sender->data.size()
                 << (sender->data.size() <= maxLoggedBytes ? sender->data.toHex(' ') : QByteArray())
                 << sender->variant << sender->finished;
    }
}
