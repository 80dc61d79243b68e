/*
 * Sends a batch of probe requests through the queue and reports what answers. startSearch clears
 * the queue, fills it from generateSender and starts writing; popAndWrite signals the end once the
 * queue has run empty. The Modbus variant also keeps a list of addresses as hex text.
 */
#include "O_OSearcher.h"

#include "O_O.h"

O_OSearcher::O_OSearcher(QObject* parent)
    : O_OComAdminBase(parent)
{
}

O_OSearcher::~O_OSearcher()
{
    delete searchModel;
}

void O_OSearcher::startSearch()
{
    sendersClear(-1);
    const QList<Sender*> probes = generateSender();
    for (Sender* probe : probes) {
        if (probe)
            sendersList.append(probe);
    }
    writeNow();
}

void O_OSearcher::stopSearch()
{
    sendersClear(-1);
}

void O_OSearcher::setSenderModel(Sender* model)
{
    // The model is owned, so setting the same one again must not delete it.
    if (model == searchModel)
        return;
    delete searchModel;
    searchModel = model;
}

void O_OSearcher::popAndWrite()
{
    // The base removes the request first, so the check below sees the queue without it.
    O_OComAdminBase::popAndWrite();
    if (sendersList.isEmpty())
        emit searchComplete();
}

O_OSearcherModbus::O_OSearcherModbus(QObject* parent)
    : O_OSearcher(parent)
{
}

// The head stays: every probe waits out its time-out, answered or not.
bool O_OSearcherModbus::dealWithModbus03()
{
    // The address is taken from the first two characters of the probe.
    if (!sendersList.isEmpty() && sendersList.first())
        emit searchOne(QVariant(sendersList.first()->data.left(2)));
    return false;
}

void O_OSearcherModbus::addAddress(uchar address)
{
    addressList.append(O_O::LongtoHex(address));
}

void O_OSearcherModbus::addAddress(const QList<uchar>& addresses)
{
    for (uchar address : addresses)
        addAddress(address);
}

void O_OSearcherModbus::addAddress(const QString& address)
{
    addressList.append(address);
}

void O_OSearcherModbus::addAddress(const QList<QString>& addresses)
{
    addressList.append(addresses);
}

void O_OSearcherModbus::removeAddress(uchar address)
{
    // Removes one entry only; an address added twice stays once.
    addressList.removeOne(O_O::LongtoHex(address));
}

void O_OSearcherModbus::removeAddress(const QString& address)
{
    addressList.removeOne(address);
}

void O_OSearcherModbus::addressClear()
{
    addressList.clear();
}
