#include "O_OSerialPortComAdmin.h"

#include <QTimer>

O_OSerialPortComAdmin::O_OSerialPortComAdmin(QObject* parent)
    : O_OComAdmin(parent)
{
}

void O_OSerialPortComAdmin::moveToLastAndWrite()
{
    if (!moveHeadToLoop())
        return;
    // The loop list moves on at once; the new head is written after the
    // serial pause.
    queueNextLoop();
    writeAfter(serialNextWriteDelay);
    loopTimer->start(loopInterval);
}
