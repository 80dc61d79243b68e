#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

class O_ODeviceBase;
class PriorityGroup;

// One request of the older device stack: the frame to send and who gets the
// reply. Made with new by the request factories and the devices; the group
// that queues it deletes it by its finish policy.
struct Senders
{
    // What the group does with the request in flight after its reply (and
    // after its time-out, see PriorityGroup).
    enum Finished {
        DeleteAndWrite = 1,
        PopAndWrite = 2,
        MoveToLastAndWrite = 3,
        RetryThenMoveToLast = 4,
    };

    Senders() = default;
    Senders(const Senders&) = delete;
    Senders& operator=(const Senders&) = delete;
    ~Senders() { delete variant; }

    O_ODeviceBase* device = nullptr;
    int name = -1;   // an O_ODeviceBase::NameType value; -1 is unusable
    int name1 = -1;
    QByteArray data; // the whole frame, written unchanged
    QVariant* variant = nullptr; // the caller's value, owned by the record
    int finished = DeleteAndWrite;
    PriorityGroup* priorityGroup = nullptr;
    bool pureReceive = false; // only listens for unsolicited replies
};
Q_DECLARE_METATYPE(Senders*)
