/*
 * Keeps one information request ready and writes it each time the link connects. createCondition
 * describes what a whole answer looks like, and dealWithDatas announces it. The wait starts at
 * firstWait, changes to laterWait after a time-out on the link, and returns to firstWait on a
 * disconnect.
 */
#include "O_ODevicePLCPlusSearch.h"

#include "O_OComAdminPlus.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "PLC.h"

O_ODevicePLCPlusSearch::O_ODevicePLCPlusSearch(QObject* parent)
    : O_ODevice(parent)
    , informationSender(O_OSenderCreator::instance()->createSender())
{
    informationSender->name = GetInformation;
    informationSender->data = PLC::GetInformation;
    informationSender->device = this;
    informationSender->timeout = firstWait;
    // The same record is written again on later connects and is recycled in the destructor, so the
    // link must not give it back itself.
    informationSender->finished = O_OSender::OnlyRemove;
    connect(this, &O_ODevice::connected, this, &O_ODevicePLCPlusSearch::linkChanged);
}

O_ODevicePLCPlusSearch::~O_ODevicePLCPlusSearch()
{
    // Out of the link first: a pooled record must not stay listed there.
    if (comAdminPlus)
        comAdminPlus->clear(QList<O_OSender*>{informationSender});
    O_OSenderCreator::instance()->recycle(informationSender);
    informationSender = nullptr;
}

void O_ODevicePLCPlusSearch::changeTime()
{
    informationSender->timeout = laterWait;
}

void O_ODevicePLCPlusSearch::setTimeouts(int first, int later)
{
    // Taken before the waits are replaced: comparing with the old firstWait is the one way to tell
    // which phase the probe is in.
    const bool atFirst = informationSender->timeout == firstWait;
    firstWait = first;
    laterWait = later;
    informationSender->timeout = atFirst ? firstWait : laterWait;
}

void O_ODevicePLCPlusSearch::linkChanged(bool isConnected)
{
    if (!isConnected) {
        informationSender->timeout = firstWait;
        return;
    }
    // This slot runs on every connect; without the unique connection each one would add a further
    // call of changeTime.
    connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, &O_ODevicePLCPlusSearch::changeTime,
            Qt::UniqueConnection);
    writeSender(informationSender, false);
}

void O_ODevicePLCPlusSearch::createCondition()
{
    // A whole answer has at least 50 bytes, starts with "Model:", ends with a line break and holds
    // four of them.
    minSize = 50;
    headBytes = {QByteArrayLiteral("Model:")};
    expectSizes = {-1};
    backBytes = {QByteArrayLiteral("\r\n")};
    expectCounts.insert(QByteArrayLiteral("\r\n"), 4);
}

void O_ODevicePLCPlusSearch::dealWithDatas()
{
    // Every complete answer is announced, also a second one: the search
    // waits for the signal, not for a change.
    isOnline = true;
    emit isOnlineChanged();
}
