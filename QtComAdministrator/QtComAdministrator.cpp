/*
 * Runs a queue in which one request at a time waits for its reply. writeSender appends a request,
 * tryWriteNow writes the head once neither a time-out nor a pause is running, and
 * slot_dealWithData collects the answer for checkData. A turn ends in popAndWrite, which deletes
 * the head, or in moveToLastAndWrite, which keeps it for repeating; an unanswered head gets there
 * through dealWithError. Repeating requests wait in loopSendersList, from which loopWrite queues
 * one per tick. One Sender may stand in several lists at once, so deletion has to take it out of
 * them all.
 */
#include "QtComAdministrator.h"

#include "O_O.h"

#include <QTimer>

#include <algorithm>

QtComAdministrator::QtComAdministrator(QObject* parent)
    : QObject(parent)
{
}

// The timers are children: a pending write or discard window ends with the
// administrator.
QtComAdministrator::~QtComAdministrator()
{
    deleteSenderAll();
}

void QtComAdministrator::init()
{
    // The timers are made together on first use, so loopTimer alone tells whether they exist.
    // Methods that touch a timer call init first, since the pointers are null until then.
    if (!loopTimer) {
        loopTimer = new QTimer(this);
        connect(loopTimer, &QTimer::timeout, this, &QtComAdministrator::loopWrite, Qt::QueuedConnection);
        administratorTimer = new QTimer(this);
        // A queued time-out runs from a later event and can arrive after the timer was stopped or
        // started for another request. The ticket comparison in the slot catches this.
        connect(administratorTimer, &QTimer::timeout, this, &QtComAdministrator::slot_administratorTimer,
                Qt::QueuedConnection);
        m_nextWriteTimer = new QTimer(this);
        // Named so that a look at the link can tell a pending write.
        m_nextWriteTimer->setObjectName(QStringLiteral("nextWriteTimer"));
        m_nextWriteTimer->setSingleShot(true);
        connect(m_nextWriteTimer, &QTimer::timeout, this, &QtComAdministrator::writeNow);
        m_discardTimer = new QTimer(this);
        m_discardTimer->setSingleShot(true);
        connect(m_discardTimer, &QTimer::timeout, this, [this] {
            isDiscard = false;
            receiveData.clear();
        });
    }
    // Only when idle: setting the interval of a running timer restarts it,
    // which would put off the time-out of the request in flight.
    if (!loopTimer->isActive())
        loopTimer->setInterval(loopInterval);
    if (!administratorTimer->isActive())
        administratorTimer->setInterval(overtime);
}

void QtComAdministrator::writeSender(Sender* sender)
{
    if (!sender)
        return;
    init();
    // Equal data makes a duplicate in any of the three lists, even when name or checkType differ.
    // The new record is then deleted, so the caller must not touch its pointer after this call.
    for (const QList<Sender*>* list : {&sendersList, &loopSendersList, &sleepSendersList}) {
        for (const Sender* held : *list) {
            if (held && held != sender && held->data == sender->data) {
                // Copied first, because the record is gone by the time awakenOneSender needs its
                // name.
                const int name = sender->name;
                delete sender;
                awakenOneSender(name);
                return;
            }
        }
    }
    if (sendersList.contains(sender))
        return; // already queued: handing it in again changes nothing
    sendersList.append(sender);
    tryWriteNow();
}

quint64 QtComAdministrator::headTicket() const
{
    // An empty queue gives a null head and so ticket 0. Real tickets start at 1, which is why
    // isHead can refuse 0 outright.
    const Sender* head = sendersList.value(0);
    return head ? head->ticket : 0;
}

bool QtComAdministrator::isHead(quint64 ticket) const
{
    return ticket != 0 && headTicket() == ticket;
}

// The head is written whenever nothing is in flight and no write is already
// due, however many requests wait behind it.
void QtComAdministrator::tryWriteNow()
{
    init();
    if (administratorTimer->isActive() || m_nextWriteTimer->isActive() || sendersList.isEmpty())
        return;
    writeNow();
}

void QtComAdministrator::writeNow()
{
    init();
    administratorTimer->stop();
    // A direct call may come during a pause; without this stop the pause would end later and write
    // the head a second time.
    m_nextWriteTimer->stop();
    if (sendersList.isEmpty())
        return;
    receiveData.clear();
    const Sender* head = sendersList.first();
    if (head) {
        if (head->isHex) {
            switch (head->checkType) {
            case 0: emit write(O_O::QString2Hex(head->data)); break;
            case 1: emit write(O_O::byte_crc16str(head->data)); break;
            case 2: emit write(O_O::byte_plcCheckCode(head->data)); break;
            default: break; // never sent; its time-out removes it
            }
        } else {
            emit write(head->data.toUtf8());
        }
    }
    m_timedTicket = headTicket();
    administratorTimer->start(overtime);
}

void QtComAdministrator::writeLater()
{
    writeAfter(nextWriteDelay);
}

void QtComAdministrator::writeAfter(int pause)
{
    init();
    // Starting a running timer sets it anew, so the latest pause replaces an earlier one. A
    // negative pause counts as 0 and the write follows from the event loop.
    m_nextWriteTimer->start(qMax(0, pause));
}

void QtComAdministrator::slot_dealWithData(const QByteArray& byteData)
{
    if (isDiscard)
        return;
    if (sendersList.isEmpty()) {
        receiveData.clear();
        return;
    }
    const Sender* head = sendersList.first();
    // Hex replies take two characters per byte: the bytes 01 and 03 are held as "0103", so a
    // length measured in receiveData is twice the byte count.
    if (head && head->isReceiveHex)
        receiveData.append(QString::fromLatin1(byteData.toHex()));
    else
        receiveData.append(QString::fromUtf8(byteData.constData(), byteData.size())); // zero bytes too
    checkData();
}

void QtComAdministrator::checkData()
{
    // The base class recognises no reply and drops the bytes, which leaves the request to its
    // time-out. An override must keep partial replies and end the turn itself.
    receiveData.clear();
}

void QtComAdministrator::slot_administratorTimer()
{
    // The timer is periodic, so it is stopped here to give one time-out per write.
    administratorTimer->stop();
    // The request it was started for has left the head: the time-out is not
    // the new head's, which is written instead.
    if (headTicket() != m_timedTicket) {
        tryWriteNow();
        return;
    }
    dealWithError();
}

void QtComAdministrator::dealWithError()
{
    if (sendersList.isEmpty()) {
        administratorTimer->stop();
        return;
    }
    Sender* head = sendersList.first();
    if (repeats(head)) {
        moveToLastAndWrite();
        return;
    }
    // A one-shot request that goes unanswered is said, not dropped silently.
    if (head)
        emit timeoutOccurred(head->name, head->data);
    popAndWrite();
}

bool QtComAdministrator::repeats(const Sender* request) const
{
    return std::find(loopSendersList.cbegin(), loopSendersList.cend(), request) != loopSendersList.cend();
}

void QtComAdministrator::popAndWrite()
{
    popAndWriteAfter(nextWriteDelay);
}

void QtComAdministrator::popAndWriteAfter(int pause)
{
    init();
    administratorTimer->stop();
    // deleteSender also takes the head out of the loop list, so popping a repeating request ends
    // its repetition.
    if (!sendersList.isEmpty())
        deleteSender(sendersList.first());
    // With an empty queue no pause is started, and the next request handed in is written at once.
    if (!sendersList.isEmpty())
        writeAfter(pause);
}

bool QtComAdministrator::moveHeadToLoop()
{
    init();
    administratorTimer->stop();
    if (sendersList.isEmpty())
        return false;
    Sender* head = sendersList.takeFirst();
    // A request queued by loopWrite never left the loop list; only one on its first turn has to be
    // added.
    if (!loopSendersList.contains(head))
        loopSendersList.append(head);
    return true;
}

void QtComAdministrator::moveToLastAndWrite()
{
    if (!moveHeadToLoop())
        return;
    if (!sendersList.isEmpty())
        writeLater();
    // Starting a running timer would put off its tick, and frequent replies could then hold back
    // the loop for good.
    if (!loopTimer->isActive())
        loopTimer->start(loopInterval);
}

void QtComAdministrator::loopWrite()
{
    init();
    // An empty loop list ends the ticking. moveToLastAndWrite and the awaken methods start it
    // again.
    if (!queueNextLoop()) {
        loopTimer->stop();
        return;
    }
    tryWriteNow();
}

bool QtComAdministrator::queueNextLoop()
{
    if (loopSendersList.isEmpty())
        return false;
    Sender* first = loopSendersList.first();
    // With A, B and C in the loop, this tick queues A and leaves B, C, A, so the next one queues
    // B. A request still waiting from an earlier round is not queued twice, though the list turns
    // all the same, so a slow link does not pile up repeats.
    if (!sendersList.contains(first))
        sendersList.append(first);
    if (loopSendersList.size() > 1)
        loopSendersList.append(loopSendersList.takeFirst());
    return true;
}

void QtComAdministrator::deleteSender(Sender* sender)
{
    if (!sender)
        return;
    // The pointer leaves every list before the delete, as a repeating request can be queued and in
    // the loop at the same time.
    sendersList.removeAll(sender);
    loopSendersList.removeAll(sender);
    sleepSendersList.removeAll(sender);
    delete sender;
}

void QtComAdministrator::deleteSenderAll()
{
    QList<Sender*> all = sendersList + loopSendersList + sleepSendersList;
    all.removeAll(nullptr);
    // Sorting brings equal pointers together so that unique can drop the repeats: a queue of A, B
    // and a loop of A give A, B, and A is deleted once.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    sendersList.clear();
    loopSendersList.clear();
    sleepSendersList.clear();
    qDeleteAll(all);
}

void QtComAdministrator::sendersClear(int name)
{
    init();
    if (name == -1) {
        administratorTimer->stop();
        m_nextWriteTimer->stop();
        deleteSenderAll();
        receiveData.clear();
        return;
    }
    sendersClearWho(name, sendersList);
    sendersClearWho(name, loopSendersList);
    sendersClearWho(name, sleepSendersList);
}

void QtComAdministrator::sendersClearWho(int name, QList<Sender*>& list)
{
    init();
    // The search begins anew after each deletion, because deleteSender changes this very list and
    // makes its iterators invalid.
    forever {
        auto it = std::find_if(list.begin(), list.end(), [name](const Sender* s) { return s && s->name == name; });
        if (it == list.end())
            return;
        Sender* sender = *it;
        if (it == list.begin() && &list == &sendersList) {
            // The request in flight: its late reply bytes must not reach the
            // next request.
            administratorTimer->stop();
            // A window already running is not extended when a second matching request reaches the
            // head.
            if (!isDiscard) {
                isDiscard = true;
                m_discardTimer->start(discardWindow);
            }
        }
        deleteSender(sender);
    }
}

void QtComAdministrator::sendersClear(O_ODeviceBase*)
{
}

void QtComAdministrator::sendersRemoveNullptr(QList<Sender*>& list)
{
    list.removeAll(nullptr);
}

void QtComAdministrator::sendersRemoveNullptrAll()
{
    sendersRemoveNullptr(sendersList);
    sendersRemoveNullptr(loopSendersList);
    sendersRemoveNullptr(sleepSendersList);
}

void QtComAdministrator::sleepALLSender()
{
    // A repeating request that is already queued in sendersList stays there and still gets its
    // turn.
    sleepSendersList.append(loopSendersList);
    loopSendersList.clear();
}

void QtComAdministrator::sleepOneSender(int name)
{
    // The index moves on only when nothing was taken, since takeAt shifts the next request into
    // the same place.
    for (int i = 0; i < loopSendersList.size();) {
        if (loopSendersList.at(i) && loopSendersList.at(i)->name == name)
            sleepSendersList.append(loopSendersList.takeAt(i));
        else
            ++i;
    }
}

void QtComAdministrator::awakenOneSender(int name)
{
    if (sleepSendersList.isEmpty())
        return;
    init();
    for (int i = 0; i < sleepSendersList.size();) {
        if (sleepSendersList.at(i) && sleepSendersList.at(i)->name == name)
            loopSendersList.append(sleepSendersList.takeAt(i));
        else
            ++i;
    }
    if (!loopTimer->isActive())
        loopTimer->start(loopInterval);
}

void QtComAdministrator::awakenAllSender()
{
    // If there is nothing to repeat, the first tick finds the loop list empty and stops the timer
    // again.
    init();
    loopSendersList.append(sleepSendersList);
    sleepSendersList.clear();
    if (!loopTimer->isActive())
        loopTimer->start(loopInterval);
}

void QtComAdministrator::sleepOtherSenderExceptOne(int name)
{
    // Everything sleeps first, so the second step also wakes requests of this name that were
    // asleep before the call.
    sleepALLSender();
    awakenOneSender(name);
}
