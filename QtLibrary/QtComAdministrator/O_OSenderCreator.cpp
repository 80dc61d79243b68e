#include "O_OSenderCreator.h"

#include "O_OSender.h"

#include <QMutexLocker>

O_OSenderCreator::O_OSenderCreator(QObject* parent)
    : QObject(parent)
{
}

// Only idle records are the pool's; lent ones belong to their callers.
O_OSenderCreator::~O_OSenderCreator()
{
    qDeleteAll(senders);
}

O_OSenderCreator* O_OSenderCreator::instance()
{
    // Never destroyed: records still lent out at exit must stay valid.
    static O_OSenderCreator* const pool = new O_OSenderCreator;
    return pool;
}

O_OSender* O_OSenderCreator::createSender()
{
    QMutexLocker locker(&mutex);
    if (senders.isEmpty())
        return new O_OSender;
    O_OSender* sender = senders.takeFirst();
    idleSenders.remove(sender);
    return sender;
}

void O_OSenderCreator::recycle(O_OSender* sender)
{
    if (!sender)
        return;
    QMutexLocker locker(&mutex);
    sender->name = -1;
    sender->timeout = 3000;
    sender->intervalTime = 0;
    sender->device = nullptr;
    sender->data.clear();
    sender->variant.clear();
    sender->finished = O_OSender::OnlyRemove;
    sender->retryLimit = 0;
    // A count left over from the last use would cut the next user's resends short.
    sender->retryCount = 0;
    if (!idleSenders.contains(sender)) {
        idleSenders.insert(sender);
        senders.append(sender);
    }
}
