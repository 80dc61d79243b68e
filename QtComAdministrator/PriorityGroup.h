#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>

#include "Senders.h"

class QTimer;
class O_ODeviceBase;

// The request queue of the older device stack: sends one request at a time
// on its write signal, hands what arrives to the device of the request in
// flight, and finishes each request by its policy after its reply or its
// time-out. Lives in the thread of its link; no locks.
class PriorityGroup : public QObject
{
    Q_OBJECT
public:
    enum Status { Stop = 0, Start = 1, Pause = 2 };
    Q_ENUM(Status)

    explicit PriorityGroup(QObject* parent = nullptr);
    ~PriorityGroup() override;

    int finishedT = Senders::DeleteAndWrite;
    QList<Senders*> sendersList; // the head is the request in flight
    QTimer* overtimeTimer = nullptr;
    int overtime = 3000;
    int intervalTime = 0;
    QTimer* intervalTimer = nullptr;
    QList<Senders*> receivers; // get the bytes that arrive while nothing is queued
    // Polling loops by interval in ms: the loop's timer and its requests.
    QMap<int, QPair<QTimer*, QList<Senders*>>> loops;
    Status status = Stop;
    QList<O_ODeviceBase*> devices;

    void init();
    void set_overtime(int value);
    void set_intervalTime(int value);
    void tryWriteNow();
    void writeNow();
    void writeNextOnly();
    void deleteAndWrite();
    void popAndWrite();
    void moveToLastAndWrite();

    void addLoopSenders(int interval, const QList<Senders*>& senders);
    void addLoopSenders(int interval, Senders* sender);
    void addLoopSendersNow(int interval);
    void startOneLoop(int interval);
    void stopOneLoop(int interval);
    void startAllLoop();
    void stopAllLoop();
    bool isSomeLoopRunning() const;
    bool isLoopContains(Senders* sender) const;
    void deleteOneLoopSenders(int interval);
    void deleteAllLoopSenders();

    bool isSendersCotains(Senders* sender) const;
    bool isSendersCotains(int name, const QList<int>& skip) const;
    bool isSendersCotains(O_ODeviceBase* device, int name, const QList<int>& skip) const;

    // Takes every request of the device (name -1) or those with that name out
    // of the queue and the loops and frees each once; a destroyed device
    // leaves nothing behind.
    void deleteDevice(O_ODeviceBase* device, int name);
    void deleteAllSenders();
    void clear();
    void start();
    void stop();

signals:
    void write(QByteArray data);
    void writed(Senders* sender);
    void timeoutOccurred(Senders* sender);
    void deleteAndWrited();
    void popAndWrited();
    void moveToLastAndWrited();
    void overtimeChanged();
    void intervalTimeChanged();
    void statusChanged();

public slots:
    void dealWithOvertime();
    void writeSender(Senders* sender, bool emergency = false);
    void writeNext(int finishedT = -1);
    void receive(QByteArray byteData);

private:
    void idle();
    // Frees a request, or, while its reply is being handled, when that ends:
    // the handler may clear the group and still read the request after.
    void dispose(Senders* sender);
    Senders* m_receiving = nullptr;
    bool m_receivingFreed = false;
    void setStatus(Status value);
    // Frees a request that left the queue, unless a loop or the receivers
    // still hold it.
    void release(Senders* sender);
    // Counts the calls of writeNow, so that a write can tell whether its
    // reply already moved the queue on from inside the write signal.
    quint64 writeSerial = 0;
};
