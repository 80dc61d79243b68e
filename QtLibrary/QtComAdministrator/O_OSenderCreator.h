#pragma once
// The process-wide pool of request records. Devices built on the GUI thread
// take records here while the links return them on worker thread 0, so the
// idle list is guarded by a mutex.

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>

class O_OSender;

class O_OSenderCreator : public QObject
{
    Q_OBJECT
public:
    // Tests may make a pool of their own; the program uses instance() only.
    explicit O_OSenderCreator(QObject* parent = nullptr);
    ~O_OSenderCreator() override;

    // The one pool, made on first use and never destroyed.
    static O_OSenderCreator* instance();

    // Never null: the record returned longest ago, unchanged, or a new one.
    O_OSender* createSender();
    // Resets the record to the values of a new one and makes it idle; a
    // record already idle stays listed once. Does not take it out of any
    // scheduler list: the caller does that.
    void recycle(O_OSender* sender);

private:
    mutable QMutex mutex;
    QList<O_OSender*> senders;    // idle records, oldest first
    QSet<O_OSender*> idleSenders; // the same records, for the "already idle" test
};
