/*
 * Keeps priority groups in a map by index and routes the traffic of a link between them. A group
 * is made by the first addDevices for its index, and its write signal is passed on as the
 * administrator's own. Received bytes and start go to the group of currentIndex alone, while stop
 * and the clear without an index go through the whole map.
 */
#include "QtComAdmin.h"

#include "O_ODeviceBase.h"
#include "PriorityGroup.h"

#include <QTimer>

QtComAdmin::QtComAdmin(QObject* parent)
    : QObject(parent)
{
}

PriorityGroup* QtComAdmin::addDevices(int index, const QList<O_ODeviceBase*>& devices)
{
    PriorityGroup* group = priorityGroups.value(index);
    if (!group) {
        group = new PriorityGroup(this);
        // Later calls with this index find the group here, so its write signal is connected once
        // and each frame leaves once.
        priorityGroups.insert(index, group);
        connect(group, &PriorityGroup::write, this, &QtComAdmin::write);
    }
    for (O_ODeviceBase* device : devices) {
        if (!group->devices.contains(device))
            group->devices.append(device);
    }
    return group;
}

PriorityGroup* QtComAdmin::addDevices(int index, O_ODeviceBase* device)
{
    return addDevices(index, QList<O_ODeviceBase*>{device});
}

PriorityGroup* QtComAdmin::addDevices(int index, Senders* sender, bool emergency)
{
    PriorityGroup* group = addDevices(index, sender ? sender->device : nullptr);
    group->writeSender(sender, emergency);
    return group;
}

int QtComAdmin::contains(PriorityGroup* group) const
{
    // An unknown group gives -1, which swap refuses as a negative index.
    return priorityGroups.key(group, -1);
}

void QtComAdmin::receive(QByteArray byteData)
{
    if (PriorityGroup* group = priorityGroups.value(currentIndex))
        group->receive(byteData);
}

void QtComAdmin::start()
{
    if (PriorityGroup* group = priorityGroups.value(currentIndex))
        group->start();
}

void QtComAdmin::stop()
{
    for (PriorityGroup* group : qAsConst(priorityGroups)) {
        if (group->status != PriorityGroup::Stop)
            group->stop();
    }
}

void QtComAdmin::restart()
{
    stop();
    // The index is read when the timer fires, so an index set during the pause decides which group
    // starts.
    QTimer::singleShot(restartDelayMs, this, &QtComAdmin::start);
}

void QtComAdmin::setCurrentIndex(int index)
{
    if (index < 0 || index == currentIndex)
        return;
    currentIndex = index;
    stop();
}

void QtComAdmin::clear(int index)
{
    if (PriorityGroup* group = priorityGroups.value(index))
        group->clear();
}

void QtComAdmin::clear()
{
    for (PriorityGroup* group : qAsConst(priorityGroups))
        group->clear();
}

void QtComAdmin::swap(int a, int b)
{
    if (a == b || a < 0 || b < 0 || !priorityGroups.contains(a) || !priorityGroups.contains(b))
        return;
    // The keys stay as they are and just the groups change places, so the lowest key holds before
    // and after. With groups at 0, 1 and 2, swap(1, 2) goes unnoticed by the link, while swap(0,
    // 2) restarts it.
    const int lowest = priorityGroups.firstKey();
    PriorityGroup* first = priorityGroups.value(a);
    priorityGroups[a] = priorityGroups.value(b);
    priorityGroups[b] = first;
    if (a == lowest || b == lowest)
        restart();
}

void QtComAdmin::swap(PriorityGroup* a, PriorityGroup* b)
{
    swap(contains(a), contains(b));
}

void QtComAdmin::moveBegin(int index)
{
    // The check also keeps firstKey from being called on an empty map, which Qt does not allow.
    if (priorityGroups.contains(index))
        swap(priorityGroups.firstKey(), index);
}

void QtComAdmin::moveLast(int index)
{
    if (priorityGroups.contains(index))
        swap(priorityGroups.lastKey(), index);
}

void QtComAdmin::moveBegin(PriorityGroup* group)
{
    moveBegin(contains(group));
}

void QtComAdmin::moveLast(PriorityGroup* group)
{
    moveLast(contains(group));
}
