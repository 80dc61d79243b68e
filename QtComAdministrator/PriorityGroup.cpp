/*
 * Runs a queue of requests over one link, one at a time. writeNow sends the head and starts the
 * overtime timer; the reply comes in through receive and goes to the head's device, and writeNext
 * then finishes the head by its policy and writes the following one, at once or after a pause.
 * Without a reply, dealWithOvertime does the finishing. Polling loops put their requests back into
 * the queue at each tick. A request can stand in the queue, in loops and among the receivers at
 * once, so it is freed only when the last holder lets go.
 */
#include "PriorityGroup.h"

#include "O_ODeviceBase.h"

#include <QTimer>

#include <algorithm>

PriorityGroup::PriorityGroup(QObject* parent)
    : QObject(parent)
{
    // Registering the pointer type lets signals that carry a Senders pointer pass through queued
    // connections; the static does it once per process.
    static const int senderType = qRegisterMetaType<Senders*>();
    Q_UNUSED(senderType)
    init();
}

PriorityGroup::~PriorityGroup()
{
    // This has to come before the receivers are freed: it spares requests that the receivers list
    // holds, and with that list already emptied it would free them a second time.
    deleteAllSenders();
    // Nobody else frees the listening requests once their group is gone.
    qDeleteAll(receivers);
    receivers.clear();
    // The devices outlive their link's groups when a port vanishes.
    for (O_ODeviceBase* device : qAsConst(devices)) {
        if (device && device->priorityGroup == this)
            device->priorityGroup = nullptr;
    }
}

void PriorityGroup::init()
{
    overtimeTimer = new QTimer(this);
    overtimeTimer->setInterval(overtime);
    connect(overtimeTimer, &QTimer::timeout, this, &PriorityGroup::dealWithOvertime);
    intervalTimer = new QTimer(this);
    intervalTimer->setInterval(intervalTime);
    connect(intervalTimer, &QTimer::timeout, this, &PriorityGroup::writeNextOnly);
}

void PriorityGroup::set_overtime(int value)
{
    if (overtime == value)
        return;
    overtime = value;
    // On a running timer this restarts the count, so the request in flight gets the whole new
    // time.
    overtimeTimer->setInterval(value);
    emit overtimeChanged();
}

void PriorityGroup::set_intervalTime(int value)
{
    if (intervalTime == value)
        return;
    intervalTime = value;
    intervalTimer->setInterval(value);
    emit intervalTimeChanged();
}

void PriorityGroup::setStatus(Status value)
{
    if (status == value)
        return;
    status = value;
    emit statusChanged();
}

// The queue ran empty: the group stops unless a loop will fill it again.
void PriorityGroup::idle()
{
    // A group with a running loop keeps its status and its timer between two ticks, even though
    // its queue is empty.
    if (status != Stop && !isSomeLoopRunning()) {
        overtimeTimer->stop();
        setStatus(Stop);
    }
}

void PriorityGroup::release(Senders* sender)
{
    // Called after the request has left the queue; a loop's request stays alive here and is queued
    // again at the next tick.
    if (sender && !isLoopContains(sender) && !receivers.contains(sender))
        dispose(sender);
}

void PriorityGroup::tryWriteNow()
{
    // An active overtime timer marks a request still being waited for; writing now would send the
    // head twice.
    if (!sendersList.isEmpty() && !overtimeTimer->isActive())
        writeNow();
}

void PriorityGroup::writeNow()
{
    // Example: this call takes number 7. If the link answers inside the write signal, the reply
    // leads through writeNext to a nested writeNow with number 8. Back here 7 no longer matches,
    // so the old head, perhaps freed, is not touched and the timer of the newer request is not
    // restarted.
    const quint64 serial = ++writeSerial;
    overtimeTimer->stop();
    if (sendersList.isEmpty()) {
        idle();
        return;
    }
    setStatus(Start);
    Senders* head = sendersList.first();
    if (!head) {
        deleteAndWrite();
        return;
    }
    if (!head->device) {
        // Nobody would take its reply, and left at the head it would stall
        // the group: it goes, and the next one is written.
        sendersList.removeFirst();
        release(head);
        writeNow();
        return;
    }
    // Emptied before the write, because the reply may arrive during it; leftovers of an earlier
    // reply would otherwise stand in front of the new bytes.
    head->device->buffer.clear();
    emit write(head->data);
    // A link that answers inside the write has already finished this request
    // (and maybe freed it) and written the next one.
    if (serial != writeSerial)
        return;
    emit writed(head);
    if (serial != writeSerial)
        return;
    overtimeTimer->start(overtime);
}

// The group takes ownership: a request that is incomplete or repeats a queued one is freed here,
// so the caller must not use the pointer afterwards. Queuing does not send; tryWriteNow or start
// does that.
void PriorityGroup::writeSender(Senders* sender, bool emergency)
{
    if (!sender)
        return;
    // The name -1 is refused because deleteDevice uses it to mean all names.
    if (!sender->device || sender->name == -1 || sender->data.isEmpty()) {
        dispose(sender);
        return;
    }
    // The same object twice would be freed twice.
    if (sendersList.contains(sender))
        return;
    if (isSendersCotains(sender)) {
        dispose(sender);
        return;
    }
    // The head may be in flight, so an urgent request goes right behind it: A, B, C becomes A, E,
    // B, C. A second urgent one lands before the first. With fewer than two entries, appending
    // gives the same place.
    if (emergency && sendersList.size() >= 2)
        sendersList.insert(1, sender);
    else
        sendersList.append(sender);
    sender->priorityGroup = this;
}

bool PriorityGroup::isSendersCotains(Senders* s) const
{
    if (!s || sendersList.contains(s))
        return false;
    // Two requests are equal when device, name and data all match; the object itself being queued
    // does not count as a repeat.
    for (const Senders* queued : sendersList) {
        if (queued && queued->device == s->device && queued->name == s->name && queued->data == s->data)
            return true;
    }
    return false;
}

bool PriorityGroup::isSendersCotains(int name, const QList<int>& skip) const
{
    // The skip list holds positions in the queue, not names, so it is valid only until the queue
    // changes.
    for (int i = 0; i < sendersList.size(); ++i) {
        const Senders* queued = sendersList.at(i);
        if (queued && !skip.contains(i) && queued->name == name)
            return true;
    }
    return false;
}

bool PriorityGroup::isSendersCotains(O_ODeviceBase* device, int name, const QList<int>& skip) const
{
    for (int i = 0; i < sendersList.size(); ++i) {
        const Senders* queued = sendersList.at(i);
        if (queued && !skip.contains(i) && queued->device == device && queued->name == name)
            return true;
    }
    return false;
}

void PriorityGroup::receive(QByteArray byteData)
{
    if (sendersList.isEmpty()) {
        // Iterates over a copy, so a handler may change the receivers list during the loop.
        const QList<Senders*> listeners = receivers;
        for (Senders* receiver : listeners) {
            if (receiver && receiver->device)
                receiver->device->receiveDatas(receiver, byteData);
        }
        return;
    }
    Senders* head = sendersList.first();
    if (!head || !head->device)
        return;
    // The handler may finish its own request through writeNext, which reaches dispose while
    // receiveDatas is still running. Marking the head here turns that delete into a flag, and the
    // object goes after the handler returns.
    m_receiving = head;
    head->device->receiveDatas(head, byteData);
    m_receiving = nullptr;
    if (m_receivingFreed) {
        m_receivingFreed = false;
        delete head;
    }
}

void PriorityGroup::dispose(Senders* sender)
{
    if (sender && sender == m_receiving)
        m_receivingFreed = true;
    else
        delete sender;
}

void PriorityGroup::writeNext(int finished)
{
    if (sendersList.isEmpty()) {
        idle();
        return;
    }
    // A value outside the policies' range selects the policy stored in the head itself.
    if (finished < Senders::DeleteAndWrite || finished > Senders::RetryThenMoveToLast)
        finished = sendersList.first() ? sendersList.first()->finished : Senders::DeleteAndWrite;
    finishedT = finished;
    // Pauses up to 9 ms are skipped and the next write happens inside this call. With 50 the timer
    // runs first; another call during the pause replaces finishedT but does not lengthen the wait.
    if (intervalTime <= 9)
        writeNextOnly();
    else if (!intervalTimer->isActive())
        intervalTimer->start();
}

void PriorityGroup::writeNextOnly()
{
    // The timer repeats by nature; stopping it here makes each pause end in one write.
    intervalTimer->stop();
    switch (finishedT) {
    case Senders::DeleteAndWrite:
        deleteAndWrite();
        break;
    case Senders::PopAndWrite:
        popAndWrite();
        break;
    case Senders::MoveToLastAndWrite:
    case Senders::RetryThenMoveToLast:
        moveToLastAndWrite();
        break;
    default:
        break;
    }
}

void PriorityGroup::deleteAndWrite()
{
    if (sendersList.isEmpty()) {
        idle();
        // While a loop runs, idle() leaves this timer on, and an active timer would keep
        // addLoopSendersNow from writing.
        overtimeTimer->stop();
    } else {
        // A loop's request lives as long as its loop, whatever its reply said.
        release(sendersList.takeFirst());
        writeNow();
    }
    // Emitted after the next request was written. When replies arrive inside the write, the
    // signals of later requests therefore come out before this one.
    emit deleteAndWrited();
}

// A popped request that no loop or receiver list holds is held by nobody
// once it leaves the queue, so it is freed here rather than left behind.
void PriorityGroup::popAndWrite()
{
    if (sendersList.isEmpty()) {
        idle();
        overtimeTimer->stop();
    } else {
        // The queue is handled as in deleteAndWrite; the two differ in the signal they emit.
        release(sendersList.takeFirst());
        writeNow();
    }
    emit popAndWrited();
}

void PriorityGroup::moveToLastAndWrite()
{
    if (sendersList.isEmpty()) {
        idle();
        overtimeTimer->stop();
    } else {
        // A, B, C becomes B, C, A. A single request stays where it is and is written again.
        if (sendersList.size() > 1)
            sendersList.append(sendersList.takeFirst());
        writeNow();
    }
    emit moveToLastAndWrited();
}

void PriorityGroup::dealWithOvertime()
{
    if (sendersList.isEmpty()) {
        idle();
        overtimeTimer->stop();
        return;
    }
    Senders* head = sendersList.first();
    const int finished = head ? head->finished : Senders::DeleteAndWrite;
    // This policy keeps the request at the head after a time-out and repeats it; it moves to the
    // end only when writeNext finishes it.
    if (finished == Senders::RetryThenMoveToLast) {
        emit timeoutOccurred(head);
        writeNow();
    } else if (finished == Senders::MoveToLastAndWrite) {
        emit timeoutOccurred(head);
        moveToLastAndWrite();
    } else {
        // Out of the queue before the signal, but freed after it, so listeners can still read the
        // request. One that belongs to a loop survives release and returns with the next tick.
        sendersList.removeFirst();
        emit timeoutOccurred(head);
        release(head);
        writeNow();
    }
}

void PriorityGroup::deleteDevice(O_ODeviceBase* device, int name)
{
    if (!device)
        return;
    auto matches = [device, name](const Senders* sender) {
        return sender && sender->device == device && (name == -1 || sender->name == name);
    };
    QList<Senders*> doomed;
    for (auto it = loops.begin(); it != loops.end(); ++it) {
        QList<Senders*>& list = it.value().second;
        // Runs backwards, since takeAt shifts the entries behind the removed one.
        for (int i = list.size() - 1; i >= 0; --i) {
            if (matches(list.at(i)))
                doomed.append(list.takeAt(i));
        }
    }
    for (int i = sendersList.size() - 1; i >= 0; --i) {
        if (matches(sendersList.at(i)))
            doomed.append(sendersList.takeAt(i));
    }
    // A loop request may stand in the queue as well: freed once.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (Senders* sender : qAsConst(doomed)) {
        if (!receivers.contains(sender))
            dispose(sender);
    }
}

// ---------------------------------------------------------------- polling loops

void PriorityGroup::addLoopSenders(int interval, const QList<Senders*>& senders)
{
    if (senders.isEmpty())
        return;
    QList<Senders*> joining;
    auto loop = loops.find(interval);
    if (loop != loops.end()) {
        for (Senders* sender : senders) {
            if (!sender)
                continue;
            bool equal = false;
            // Unlike writeSender, this ignores the data: the same device and name already make a
            // repeat. A member is also equal to itself, so the test for the same object has to
            // come before the dispose, which would free a request the loop still holds.
            for (const Senders* member : qAsConst(loop.value().second))
                equal = equal || (member && member->device == sender->device && member->name == sender->name);
            // The same object twice would be freed twice; an equal one is a repeat.
            if (loop.value().second.contains(sender))
                continue;
            if (equal)
                dispose(sender);
            else
                joining.append(sender);
        }
        loop.value().second.append(joining);
    } else {
        auto* timer = new QTimer(this);
        timer->setInterval(interval);
        // The slot looks the loop up by its interval, so requests that join later are included.
        // The timer does not run until startOneLoop or startAllLoop.
        connect(timer, &QTimer::timeout, this, [this, interval] { addLoopSendersNow(interval); });
        for (Senders* sender : senders) {
            if (sender)
                joining.append(sender);
        }
        loops.insert(interval, qMakePair(timer, joining));
    }
    for (Senders* sender : qAsConst(joining)) {
        sender->priorityGroup = this;
        sender->finished = Senders::PopAndWrite;
    }
}

void PriorityGroup::addLoopSenders(int interval, Senders* sender)
{
    if (sender)
        addLoopSenders(interval, QList<Senders*>{sender});
}

void PriorityGroup::addLoopSendersNow(int interval)
{
    auto loop = loops.find(interval);
    if (loop == loops.end())
        return;
    if (loop.value().second.isEmpty()) {
        // Stopped before idle() is asked, because idle() does nothing while it finds an active
        // loop timer.
        loop.value().first->stop();
        if (status != Stop)
            idle();
        return;
    }
    for (Senders* sender : qAsConst(loop.value().second)) {
        // A request still waiting from the last tick is not added again, so a slow link does not
        // make the queue grow with every tick.
        if (sender && !sendersList.contains(sender))
            sendersList.append(sender);
    }
    if (!sendersList.isEmpty() && !overtimeTimer->isActive())
        writeNow();
}

void PriorityGroup::startOneLoop(int interval)
{
    if (loops.contains(interval))
        loops.value(interval).first->start();
}

void PriorityGroup::stopOneLoop(int interval)
{
    if (loops.contains(interval))
        loops.value(interval).first->stop();
}

void PriorityGroup::startAllLoop()
{
    for (const auto& loop : qAsConst(loops))
        loop.first->start();
}

void PriorityGroup::stopAllLoop()
{
    for (const auto& loop : qAsConst(loops))
        loop.first->stop();
}

bool PriorityGroup::isSomeLoopRunning() const
{
    for (const auto& loop : loops) {
        if (loop.first->isActive())
            return true;
    }
    return false;
}

bool PriorityGroup::isLoopContains(Senders* sender) const
{
    for (const auto& loop : loops) {
        if (loop.second.contains(sender))
            return true;
    }
    return false;
}

void PriorityGroup::deleteOneLoopSenders(int interval)
{
    auto loop = loops.find(interval);
    if (loop == loops.end() || loop.value().second.isEmpty())
        return;
    const QList<Senders*> members = loop.value().second;
    // Cleared first, so that isLoopContains below finds only other loops. A request shared by the
    // loops 100 and 500 survives the deletion of one and is freed with the other. The emptied loop
    // keeps its entry and timer.
    loop.value().second.clear();
    for (Senders* sender : members) {
        sendersList.removeAll(sender);
        if (!isLoopContains(sender) && !receivers.contains(sender))
            dispose(sender);
    }
}

void PriorityGroup::deleteAllLoopSenders()
{
    for (int interval : loops.keys())
        deleteOneLoopSenders(interval);
}

void PriorityGroup::deleteAllSenders()
{
    // The loops go first, which also takes their requests out of the queue; what remains there
    // belongs to no loop and is freed once.
    deleteAllLoopSenders();
    const QList<Senders*> queued = sendersList;
    sendersList.clear();
    for (Senders* sender : queued) {
        if (!receivers.contains(sender))
            dispose(sender);
    }
}

// The requests left in the queue are freed too (each once), and the pause
// timer stops, so that nothing the group held is written after a clear.
void PriorityGroup::clear()
{
    overtimeTimer->stop();
    intervalTimer->stop();
    // The loops stay in the map with their timers, now without requests; the receivers are kept
    // too.
    stopAllLoop();
    deleteAllSenders();
    setStatus(Stop);
}

void PriorityGroup::start()
{
    if (!sendersList.isEmpty() && !overtimeTimer->isActive())
        writeNow();
    startAllLoop();
    // Set last: a link that answers at once can drain the queue in writeNow before the loops run,
    // and idle() would then have set Stop.
    setStatus(Start);
}

// A pending pause would still write the next request after the stop.
void PriorityGroup::stop()
{
    if (status == Stop)
        return;
    // The queue is kept, unlike in clear(), so a later start() writes the head again from the
    // beginning.
    overtimeTimer->stop();
    intervalTimer->stop();
    stopAllLoop();
    setStatus(Stop);
}
