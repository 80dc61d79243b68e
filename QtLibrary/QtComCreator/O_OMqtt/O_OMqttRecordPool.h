#pragma once
// The pool behind a family's attached-data records: the record returned last
// is the first given out. Clients of one family may live in different
// threads, so the list is locked.

#include <QList>
#include <QMutex>
#include <QMutexLocker>

template<class Record>
class O_OMqttRecordPool
{
public:
    Record* take()
    {
        QMutexLocker lock(&mutex);
        return records.isEmpty() ? new Record : records.takeLast();
    }

    // A record already in the pool stays there once, or it would be given out twice.
    void give(Record* record)
    {
        if (!record)
            return;
        QMutexLocker lock(&mutex);
        if (!records.contains(record))
            records.append(record);
    }

    int size() const
    {
        QMutexLocker lock(&mutex);
        return records.size();
    }

private:
    mutable QMutex mutex;
    QList<Record*> records; // never deleted: records may be held until the process ends
};
