/*
 * Polls the running program, sends the step commands of the debugger and passes the answers to the
 * page. monitor() puts repeating requests on the link, and getRunningTime() swaps the one for a
 * single task's time. The reply handlers check the length, copy the bytes they need and hand them
 * over through pagePost, because the page's objects live in another thread than this driver.
 */
#include "O_ODevicePLCPlus.h"

#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCSwitchTask.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBar.h"
#include "O_OSender.h"
#include "PLC.h"

namespace {

constexpr int plcRunningTimeLoop = 100;

// Posts fn to the page's thread with the page's member as it is there and
// then: the page's deferred loaders set these members in that thread, so this
// thread never reads them; nothing when the page has none (yet).
template<typename Obj, typename Fn>
void pagePost(Obj* O_OPLC::*member, Fn fn)
{
    O_OPLC* page = O_OPLC::instance();
    QMetaObject::invokeMethod(
            page,
            [page, member, fn] {
                if (Obj* target = page->*member)
                    fn(target);
            },
            Qt::QueuedConnection);
}

} // namespace

// ---------------------------------------------------------------- monitor and debug

void O_ODevicePLCPlus::monitor()
{
    if (!comAdminPlus)
        return;
    if (O_OSender* sender = prebuiltSenders.value(PLCMonitorPointer))
        comAdminPlus->addLoopSenders(waits.monitorLoop, sender);
    const O_OPLCDevice* doc = document();
    if (!doc)
        return;
    // Menu, shortcut variable, scan and dater pages get the pointer loop above but no running-time
    // request.
    const O_OPLCDevice::TableClass shown = O_OPLCDevice::tableClass(doc->taskType, shownTask());
    if (shown == O_OPLCDevice::MenuClass || shown == O_OPLCDevice::ShortcutVariableClass
        || shown == O_OPLCDevice::ScanClass || shown == O_OPLCDevice::DaterClass)
        return;
    const int task = shownTask();
    if (task >= 0)
        getRunningTime(task);
}

void O_ODevicePLCPlus::debugStep(int code)
{
    const O_OPLCDevice* doc = document();
    const int page = shownTask();
    // Stepping needs an ordinary task page; on other pages nothing is sent.
    if (!doc || page < 0
        || O_OPLCDevice::tableClass(doc->taskType, page) != O_OPLCDevice::Ordinary)
        return;
    QByteArray frame = PLC::PLCNextStep;
    // The target byte depends on the order of the enum: codes up to PLCQuickenAll address all
    // tasks with 0xFF, higher ones the shown task, so page 5 gives 0x05. A new code must be placed
    // on the right side of that limit.
    frame.append(code <= PLCQuickenAll ? char(0xFF) : char(page & 0xFF));
    char operation = 0;
    switch (code) {
    case PLCNextStepAll:
    case PLCNextStep:
        operation = 1;
        break;
    case PLCForceJumpAll:
    case PLCForceJump:
        operation = 2;
        break;
    case PLCQuickenAll:
    case PLCQuicken:
        operation = 3;
        break;
    case PLCDebugStop:
        operation = 4;
        break;
    default: // back step, for all tasks or one
        operation = 5;
        break;
    }
    frame.append(operation);
    // byte_plcCheck gets the frame last, when target and operation are both in it.
    queue(plcSender(code, O_O::byte_plcCheck(frame), 2000, 15), true);
}

// ---------------------------------------------------------------- polling

void O_ODevicePLCPlus::getRunningTime(int task)
{
    if (!comAdminPlus)
        return;
    // The former task's loop goes first, so that changing the page does not leave two tasks
    // polled. A task outside the list thus just ends the polling.
    comAdminPlus->clear(this, PLCMonitorTime, false);
    if (task >= 0 && task < runningTimeSenders.size())
        comAdminPlus->addLoopSenders(plcRunningTimeLoop, runningTimeSenders.at(task));
}

void O_ODevicePLCPlus::clearRunningTime()
{
    if (comAdminPlus)
        comAdminPlus->clear(this, PLCMonitorTime, false);
}

// ---------------------------------------------------------------- monitor and debug replies

void O_ODevicePLCPlus::dealWithMonitor()
{
    // Bytes 4 to 68 are the 65 row pointers and bytes 69 to 133 the 65 run states, so the first
    // task has its values at 4 and 69.
    if (eligibleData.size() < 136)
        return;
    QList<unsigned char> rows;
    QList<unsigned char> runStop;
    for (int i = 4; i < 4 + 65; ++i)
        rows.append(quint8(eligibleData.at(i)));
    for (int i = 4 + 65; i < 4 + 130; ++i)
        runStop.append(quint8(eligibleData.at(i)));
    // The lists are captured by value, since eligibleData may hold another reply by the time the
    // page runs this.
    pagePost(&O_OPLC::tableAll, [rows](O_OPLCTableAll* tables) { tables->refreshPLCPointer(rows); });
    pagePost(&O_OPLC::switchTask, [runStop](O_OPLCSwitchTask* switcher) { switcher->refreshPLCRunStop(runStop); });
}

void O_ODevicePLCPlus::dealWithRunningTime()
{
    if (eligibleData.size() < 10)
        return;
    const int task = quint8(eligibleData.at(3));
    // The time is four bytes, highest first: 00 00 01 2C gives 300.
    const quint32 value = quint32(quint8(eligibleData.at(4))) << 24 | quint32(quint8(eligibleData.at(5))) << 16
            | quint32(quint8(eligibleData.at(6))) << 8 | quint32(quint8(eligibleData.at(7)));
    // A zero is not passed on, so the page keeps the time it had.
    if (value == 0)
        return;
    pagePost(&O_OPLC::tableAll, [task, value](O_OPLCTableAll* tables) { tables->refreshPLCTime(task, value); });
}

void O_ODevicePLCPlus::dealWithDebug()
{
    if (eligibleData.size() < 4)
        return;
    const quint8 last = quint8(eligibleData.at(3));
    const bool open = currentName == PLCDebugRun;
    // The answer must fit the request: 3 after PLCDebugRun, 4 after any other. A mismatch leaves
    // the tool bar as it is.
    if ((open && last != 3) || (!open && last != 4))
        return;
    pagePost(&O_OPLC::toolBar, [open](O_OPLCToolBar* bar) {
        // Compared in the bar's own thread, so a repeated answer sends no second change signal.
        if (bar->debugIsOpened == open)
            return;
        bar->debugIsOpened = open;
        bar->setDebugIsOpened();
        emit bar->debugIsOpenedChanged();
    });
}
