#pragma once
// A test that hands the serial-port creator a lister reading its own members
// takes it back before it goes: the creator's scan runs on in worker thread 0
// until the program ends, after the test object is gone.

#include "O_OBlockingCall.h"
#include "O_OSerialPortCreator.h"

#include <QThread>

namespace TestSupport {
inline void forgetPortLister()
{
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    auto none = [creator] { creator->setPortLister([] { return QList<O_OSerialPortCreator::PortEntry>(); }); };
    QThread* owner = creator->thread();
    if (owner == QThread::currentThread() || !owner->isRunning())
        none();
    else
        O_OBlockingCall::run(creator, none);
}
} // namespace TestSupport
