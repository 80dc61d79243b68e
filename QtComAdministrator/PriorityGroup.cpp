#include "PriorityGroup.h"

#include "O_ODeviceBase.h"

#include <QTimer>

PriorityGroup::PriorityGroup(QObject* parent)
    : QObject(parent)
{
    static const int senderType = qRegisterMetaType<Senders*>();
    Q_UNUSED(senderType)
    init();
}

PriorityGroup::~PriorityGroup()
{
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

// No polling loops run in this group, so an empty queue means stopped.
void PriorityGroup::idle()
{
    if (status != Stop) {
        overtimeTimer->stop();
        setStatus(Stop);
    }
}

void PriorityGroup::tryWriteNow()
{
    if (!sendersList.isEmpty() && !overtimeTimer->isActive())
        writeNow();
}

void PriorityGroup::writeNow()
{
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
    if (!head->device)
        return;
    head->device->buffer.clear();
    emit write(head->data);
    emit writed(head);
    overtimeTimer->start(overtime);
}

void PriorityGroup::writeSender(Senders* sender, bool emergency)
{
    if (!sender)
        return;
    if (!sender->device || sender->name == -1 || sender->data.isEmpty()) {
        delete sender;
        return;
    }
    // The same object twice would be freed twice.
    if (sendersList.contains(sender))
        return;
    if (isSendersCotains(sender)) {
        delete sender;
        return;
    }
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
    for (const Senders* queued : sendersList) {
        if (queued && queued->device == s->device && queued->name == s->name && queued->data == s->data)
            return true;
    }
    return false;
}

bool PriorityGroup::isSendersCotains(int name, const QList<int>& skip) const
{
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
        const QList<Senders*> listeners = receivers;
        for (Senders* receiver : listeners) {
            if (receiver && receiver->device)
                receiver->device->receiveDatas(receiver, byteData);
        }
        return;
    }
    Senders* head = sendersList.first();
    if (head && head->device)
        head->device->receiveDatas(head, byteData);
}

void PriorityGroup::writeNext(int finished)
{
    if (sendersList.isEmpty()) {
        idle();
        return;
    }
    if (finished < Senders::DeleteAndWrite || finished > Senders::RetryThenMoveToLast)
        finished = sendersList.first() ? sendersList.first()->finished : Senders::DeleteAndWrite;
    finishedT = finished;
    if (intervalTime <= 9)
        writeNextOnly();
    else if (!intervalTimer->isActive())
        intervalTimer->start();
}

void PriorityGroup::writeNextOnly()
{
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
        overtimeTimer->stop();
    } else {
        delete sendersList.takeFirst();
        writeNow();
    }
    emit deleteAndWrited();
}

// A popped request is in no queue and no loop afterwards, and nobody else
// holds it, so it is freed here rather than left behind.
void PriorityGroup::popAndWrite()
{
    if (sendersList.isEmpty()) {
        idle();
        overtimeTimer->stop();
    } else {
        delete sendersList.takeFirst();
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
    if (finished == Senders::RetryThenMoveToLast) {
        emit timeoutOccurred(head);
        writeNow();
    } else if (finished == Senders::MoveToLastAndWrite) {
        emit timeoutOccurred(head);
        moveToLastAndWrite();
    } else {
        sendersList.removeFirst();
        emit timeoutOccurred(head);
        delete head;
        writeNow();
    }
}

void PriorityGroup::deleteDevice(O_ODeviceBase* device, int name)
{
    if (!device)
        return;
    for (int i = sendersList.size() - 1; i >= 0; --i) {
        Senders* queued = sendersList.at(i);
        if (queued && queued->device == device && (name == -1 || queued->name == name)) {
            sendersList.removeAt(i);
            delete queued;
        }
    }
}

void PriorityGroup::deleteAllSenders()
{
    qDeleteAll(sendersList);
    sendersList.clear();
}

void PriorityGroup::clear()
{
    overtimeTimer->stop();
    deleteAllSenders();
    setStatus(Stop);
}

void PriorityGroup::start()
{
    if (!sendersList.isEmpty() && !overtimeTimer->isActive())
        writeNow();
    setStatus(Start);
}

void PriorityGroup::stop()
{
    if (status == Stop)
        return;
    overtimeTimer->stop();
    setStatus(Stop);
}
