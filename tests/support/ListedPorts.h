#pragma once
// The ports a test has the serial-port creator list: pseudo-terminals and
// names of its own, which the system's list never holds. The creator asks
// from worker thread 0 while the test changes the list in its own thread.
// The creator gets its own lister back when this goes.

#include "O_OBlockingCall.h"
#include "O_OSerialPortCreator.h"
#include "O_OThread.h"
#include "PortListerReset.h"

#include <QMutex>
#include <QStringList>

namespace TestSupport {

class ListedPorts
{
public:
    ListedPorts() = default;
    ~ListedPorts() { forgetPortLister(); }
    ListedPorts(const ListedPorts&) = delete;
    ListedPorts& operator=(const ListedPorts&) = delete;

    // The creator lists this from then on, and is started in worker thread
    // 0 as the program starts it.
    void start()
    {
        O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
        install(creator);
        creator->moveToThread(O_OThread::i(0));
        O_OBlockingCall::run(creator, [creator] { creator->init(); });
    }

    void set(const QStringList& ports)
    {
        QMutexLocker lock(&mutex);
        names = ports;
    }

private:
    // Before the creator moves to its thread: it lists this from then on.
    void install(O_OSerialPortCreator* creator)
    {
        creator->setPortLister([this] {
            QMutexLocker lock(&mutex);
            QList<O_OSerialPortCreator::PortEntry> entries;
            for (const QString& name : qAsConst(names))
                entries.append({name, QString()});
            return entries;
        });
    }

    QMutex mutex;
    QStringList names;
};

} // namespace TestSupport
