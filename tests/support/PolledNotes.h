#pragma once
// The notes of the bindings a link polls for one device: what the register
// panels and the monitor page have the link ask for. Read in the link's
// thread.
#include "O_OComAdminPlus.h"
#include "O_OSender.h"

#include <QStringList>

namespace TestSupport {

// In the link's group order, from the groups `takes` accepts.
template<typename GroupFilter>
QStringList polledNotes(const O_OComAdminPlus* link, const O_ODevice* device, GroupFilter takes)
{
    QStringList notes;
    if (!link)
        return notes;
    for (const O_OComAdminPlus::LoopData* group : link->groups()) {
        if (!takes(group))
            continue;
        for (const O_OSender* sender : group->loopSenders) {
            if (sender->device == device)
                notes << sender->variant.toList().value(1).toString();
        }
    }
    return notes;
}

inline QStringList polledNotes(const O_OComAdminPlus* link, const O_ODevice* device)
{
    return polledNotes(link, device, [](const O_OComAdminPlus::LoopData*) { return true; });
}

} // namespace TestSupport
