#pragma once
// One request of a link: a plain record lent by O_OSenderCreator and never
// freed. Records travel by pointer; the scheduler's signals carry them.

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

class O_ODevice;
class QObject;

class O_OSender
{
public:
    // What the link's scheduler does with the record after a complete reply
    // or a reported time-out. Any value other than these behaves like Keep.
    enum Finished : qint32 {
        Recycle = 1,    // back to the pool; the link owns the record once queued
        OnlyRemove = 2, // off the queue, the creator keeps it (polling bindings)
        Keep = 3,       // stays at the head until a clear removes it (listeners)
        MoveLast = 4    // to the end of the queue (continuous polling)
    };

    qint32 name = -1;          // request code; -1 marks the record unusable
    qint32 timeout = 3000;     // ms the reply may take once sent
    qint32 intervalTime = 0;   // ms before every transmission, resends too
    QByteArray data;           // bytes handed to the link; empty = unusable
    O_ODevice* device = nullptr; // takes the reply bytes; not owned; null = unusable
    QVariant variant;          // the caller's context; the scheduler never reads it
    Finished finished = OnlyRemove;
    qint32 retryLimit = 0;     // resends after a time-out before it is reported
    qint32 retryCount = 0;     // resends made in the current series
    QObject* receiver = nullptr; // source object of the last reply bytes; not owned
};

Q_DECLARE_METATYPE(O_OSender*)
