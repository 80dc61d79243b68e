#pragma once
// The request scheduler of one link (a serial port, a TCP socket, an MQTT
// topic pair): one queue, at most one request in flight, time-outs, resends,
// finish policies and polling groups.
//
// Signals are emitted synchronously and devices call back into the scheduler
// from their slots (writeNext from writeAfter, writeSender from
// overtimeOccurred, clear operations from any of them); every operation
// allows it.
//
// Devices are reached through two signals instead of calls, so that this
// library does not depend on the device base: a device bound to the link
// connects deliverDatas and emptyReceiveData and acts only on records whose
// `device` is itself:
//   deliverDatas(sender, bytes)  -> receiveDatas(sender, bytes)
//   emptyReceiveData(sender)     -> receiveData.clear()
// Both are emitted only for records whose `device` is set.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>

class O_ODevice;
class O_OSender;
class QTimer;

class O_OComAdminPlus : public QObject
{
    Q_OBJECT
public:
    // One polling group: the records polled every `key` ms, one per tick, in turn.
    struct LoopData
    {
        int index = 0;                  // record to queue at the next tick
        QTimer* timer = nullptr;        // repeating, interval = the group's key
        QList<O_OSender*> loopSenders;  // in the order they were added
    };

    explicit O_OComAdminPlus(QObject* parent = nullptr);
    // Policy 1 records still held go back to the pool; records of other
    // policies belong to their creators and are left to them.
    ~O_OComAdminPlus() override;

    QObject* transport = nullptr;    // carries the link; held for its owner, never read
    // The largest answer the link's protocol can send, in bytes, and the
    // link's name as the user knows it (a port, a peer, a topic): both said
    // where the link is made. A device holds no more than this for its
    // reader; what passes it is dropped and said with the name.
    static constexpr int defaultLongestReply = 4096;
    int longestReply = defaultLongestReply;
    QString name;
    QElapsedTimer elapsedTimer;      // restarted at every transmission

    // Read-only views of the lists; they change only through the operations
    // below, in the scheduler's thread.
    const QList<O_OSender*>& queue() const { return o_oSenders; }
    O_OSender* head() const { return o_oSenders.value(0); }
    const QList<O_OSender*>& listeners() const { return pureSenders; }
    const QHash<int, LoopData*>& groups() const { return loopDatas; }
    const QTimer* timeoutTimer() const { return overtimeTimer; }
    // Every record of the device held by the link: queue (in order), then
    // listeners and polling groups, each once.
    QList<O_OSender*> requestsOf(const O_ODevice* device) const;

    // Queue
    void writeSender(O_OSender* sender, bool now = false);
    // At that place of the queue (1 = right after the head); past the end
    // or below 1: appended.
    void writeSenderAt(O_OSender* sender, int index);
    // Ahead of the waiting requests but after the head and the run of
    // requests that belong with it: the place moves past each next record
    // while sameGroup(previous, next) holds (the chunks of one image, the
    // writes of one device that already wait there).
    void writeSenderAfterGroup(O_OSender* sender,
                               const std::function<bool(const O_OSender* previous, const O_OSender* next)>& sameGroup);
    // The head's time-out is off until the head ends (reply, clear or a
    // driver's own writeNext): for a request whose reply comes in pieces at
    // the far end's pace and that its device watches itself. Ignored unless
    // the record is the head.
    void suspendTimeout(const O_OSender* sender);
    void tryWriteNow(bool wasEmpty);
    void writeNow();
    void receive(const QByteArray& bytes, QObject* source = nullptr);
    void writeNext();
    void recycleWrite(bool emitSignal = true);
    void removeWrite(bool emitSignal = true);
    void moveLastWrite(bool emitSignal = true);
    void dealWithOvertime();
    void addPureSender(O_OSender* sender);

    bool isSendersCotains(int name, QList<int> skip = QList<int>()) const;
    bool isSendersCotains(O_ODevice* device, int name, QList<int> skip = QList<int>()) const;
    bool isSendersCotains(O_OSender* sender) const;

    // Clear operations
    void clear();
    // Every record of one device, and no other: the queue (the head spared
    // with spareHead, for a device that is still handling its reply),
    // listeners and polling groups. Policy 1 records go back to the pool,
    // the others stay with their creator.
    void clearDeviceRequests(O_ODevice* device, bool spareHead = false);
    void clear(O_ODevice* device, int name, bool recycle);
    void clear(const QList<O_OSender*>& senders);
    void clearB(QList<O_OSender*>& list);
    void deleteSenders(QList<O_OSender*>& owner, const QList<O_OSender*>& senders, bool recycle);
    void deleteDevice(QList<O_OSender*>& owner, O_ODevice* device, int name, bool recycle);
    void deleteQueueDevice(O_ODevice* device, int name, bool recycle);
    void deletePureDevice(O_ODevice* device, int name, bool recycle);

    // Polling groups
    // The one operation that may be called from any thread: the work is
    // always posted to the scheduler's thread. An interval of 0 is raised to
    // 1 ms; policy 1 records are refused (the pool would take them back
    // while the group still lists them).
    void addLoopSenders(int loopTime, O_OSender* sender);
    void putLoopOneIntoList();
    void startLoop(int loopTime);
    void stopLoop(int loopTime);
    int findSender(O_OSender* sender) const;
    // How many of `device`'s records the polling groups hold (of request
    // `name`, or of any when it is -1). Read in the scheduler's thread.
    int loopSenderCount(const O_ODevice* device, int name = -1) const;
    void deleteLoopSener(const QList<O_OSender*>& senders);
    void deleteLoopSener(O_OSender* sender);
    void deleteLoopDevice(O_ODevice* device, int name, bool recycle);
    void clearLoop();

signals:
    void write(QByteArray data);
    void writeBefore(O_OSender* sender);
    void writeAfter(O_OSender* sender);
    void overtimeOccurred(O_OSender* sender);
    void recycleSender(O_OSender* sender);
    void onlyRemoveSender(O_OSender* sender);
    void moveLastSender(O_OSender* sender);

    // Device side, see the top of this file.
    void deliverDatas(O_OSender* sender, const QByteArray& bytes);
    void emptyReceiveData(O_OSender* sender);

private:
    void transmit(O_OSender* head, quint64 sendGeneration);
    void sendDelayed(); // the delay timer's end
    void returnToPool(O_OSender* sender);
    void removeFromGroups(O_OSender* sender);
    void dropEmptyGroups();
    void finishClear(O_OSender* oldHead);
    void clearBQuietly(QList<O_OSender*>& list);
    void deleteSendersQuietly(QList<O_OSender*>& owner, const QList<O_OSender*>& senders, bool recycle);
    void deleteDeviceQuietly(QList<O_OSender*>& owner, O_ODevice* device, int name, bool recycle);
    void addLoopSendersNow(int loopTime, O_OSender* sender);
    // Posted polling records that a clear named before they arrived; see
    // pendingLoops. Every clear takes its records out here.
    void dropPendingLoops(const std::function<bool(O_OSender*)>& cleared);
    void logQueue() const;

    QList<O_OSender*> o_oSenders;    // the queue; entry 0 is the head
    QList<O_OSender*> pureSenders;   // listeners for bytes that arrive with an empty queue
    QTimer* overtimeTimer = nullptr; // repeating; the head's time-out once it is sent
    QHash<int, LoopData*> loopDatas; // polling groups by interval in ms

    // Bumped whenever a transmission starts or the head is taken away: a
    // delayed transmission, and the time-out started after writeAfter, go
    // ahead only while it is unchanged.
    quint64 generation = 0;
    quint64 delayedGeneration = 0; // generation whose delayed transmission is pending
    QTimer* delayTimer = nullptr;  // single-shot; the pending delayed transmission
    O_OSender* delayedHead = nullptr; // the head that transmission is for
    quint64 suspendedGeneration = 0; // transmission whose time-out is suspended
    bool groupsTouched = false;    // a group may have become empty

    // Polling records posted by addLoopSenders and not yet in a group, by
    // ticket. A clear takes its own from here too: a socket is reused for
    // the next connection with this scheduler, and a group that arrived
    // after its link was cleared would poll a closed connection and keep a
    // request "in flight" there that the next connection waits out.
    QMutex pendingMutex;
    QHash<quint64, O_OSender*> pendingLoops;
    quint64 lastTicket = 0;
};
