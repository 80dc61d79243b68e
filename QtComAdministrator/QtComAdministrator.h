#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "Sender.h"

class QTimer;
class O_ODeviceBase;

// The single request queue of one link of the first generation: sends the
// head, collects its reply into receiveData, times it out, and keeps
// repeating requests in a loop list that can sleep and wake by kind. Knows
// nothing of the transport: bytes leave through write and come back through
// slot_dealWithData. Lives in the thread of its creator; no locks.
class QtComAdministrator : public QObject
{
    Q_OBJECT
public:
    explicit QtComAdministrator(QObject* parent = nullptr);
    ~QtComAdministrator() override;

    QList<Sender*> sendersList;      // the head is the request in flight
    QList<Sender*> loopSendersList;  // repeating requests, re-queued in turn
    QList<Sender*> sleepSendersList; // repeating requests put to sleep
    QTimer* loopTimer = nullptr;
    QTimer* administratorTimer = nullptr;
    int overtime = 5000;      // ms: the reply time-out, set before init
    int loopInterval = 500;   // ms
    int nextWriteDelay = 20;  // ms between the end of a request and the next write
    int discardWindow = 500;  // ms in which late bytes of a cleared request are ignored
    QString receiveData;
    bool isDiscard = false;

    void init();

    // A step that comes later (a pause after a reply, the end of an upload,
    // a time-out) names the request it was started for by its ticket and
    // acts only while that request is still the head: never on one that a
    // clear and another action have put in its place.
    quint64 headTicket() const;
    bool isHead(quint64 ticket) const;

    void tryWriteNow();
    void writeNow();
    void dealWithError();
    void deleteSender(Sender* sender);
    void deleteSenderAll();
    // -1 clears every request. A handler whose operation spans several
    // requests learns here that it was cut short.
    virtual void sendersClear(int name);
    void sendersClearWho(int name, QList<Sender*>& list);
    void sendersClear(O_ODeviceBase* device);
    void sendersRemoveNullptr(QList<Sender*>& list);
    void sendersRemoveNullptrAll();
    void sleepALLSender();
    void sleepOneSender(int name);
    void awakenOneSender(int name);
    void awakenAllSender();
    void sleepOtherSenderExceptOne(int name);

    // Whether an unanswered request keeps its turn in the loop instead of
    // leaving as a one-shot does: a request of the loop list, and any a
    // handler names as a poll, whose first turn repeats as every later one.
    virtual bool repeats(const Sender* request) const;
    virtual void popAndWrite();
    // The head is done: it leaves the queue and its time-out stops at once;
    // the next request is written `pause` ms later.
    void popAndWriteAfter(int pause);
    virtual void moveToLastAndWrite();
    virtual void checkData();

protected:
    // Ends the turn of the head request (its time-out stops): it leaves the
    // queue for the loop list. False when the queue is empty.
    bool moveHeadToLoop();
    // Queues the next repeating request and turns the loop list; false when
    // there is none.
    bool queueNextLoop();
    // The head is written `pause` ms from now, unless a write comes first;
    // until then nothing else is written.
    void writeAfter(int pause);

signals:
    void write(const QByteArray& data);
    // A one-shot request got no complete reply within the time-out. Emitted
    // while the request is still the head; it is dropped right after.
    void timeoutOccurred(int name, const QString& data);

public slots:
    void writeSender(Sender* sender);
    void slot_administratorTimer();
    void slot_dealWithData(const QByteArray& byteData);
    void loopWrite();

private:
    void writeLater();
    quint64 m_timedTicket = 0; // the request the running time-out belongs to
    QTimer* m_nextWriteTimer = nullptr;
    QTimer* m_discardTimer = nullptr;
};
