#include "O_OSerialPortComAdmin.h"

#include <QTimer>

O_OSerialPortComAdmin::O_OSerialPortComAdmin(QObject* parent)
    : O_OComAdmin(parent)
{
    connect(this, &QtComAdministrator::write, this, [this] { ++m_writes; });
}

void O_OSerialPortComAdmin::moveToLastAndWrite()
{
    if (!moveHeadToLoop())
        return;
    const quint64 writesAtEnd = m_writes;
    QTimer::singleShot(serialNextWriteDelay, this, [this, writesAtEnd] {
        // After a time-out nothing is in flight, so loopWrite writes the head
        // itself (as does a request handed in meanwhile); writing it again
        // would send a lone poll twice, and its second answer would meet the
        // next request.
        loopWrite();
        if (m_writes == writesAtEnd)
            writeNow();
        loopTimer->start(loopInterval);
    });
}
