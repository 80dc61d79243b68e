/*
 * Drives a PLC over a shared link: an operation code given to doing becomes O_OSender records in
 * comAdminPlus, and the reply comes back under currentName, through pretreatment and the frame
 * conditions of createCondition to dispatchReply. Upload data skips the framing and is cut into
 * images by taskDataProcessing. The firmware version gates many steps, so runAfterIdentification
 * first asks the controller who it is and then runs the waiting code. Delayed steps compare
 * bindGeneration and lapse when the link has changed meanwhile. Work on the page's tables, menu
 * and views is posted to their threads.
 */
#include "O_ODevicePLCPlus.h"

#include "Application.h"
#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_OGlobal.h"
#include "O_OMqtt2Data.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCPassword.h"
#include "O_OPLCSwitchTask.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBar.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "PLC.h"
#include "Tr.h"

#include <QDateTime>
#include <QtEndian>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QPointer>
#include <QSerialPort>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QtQuick/private/qquicklistview_p.h>

#include <memory>

namespace {

constexpr int plcMonitorTimeout = 2500;
constexpr int plcMonitorDelay = 30;
constexpr int plcRunningTimeTimeout = 2000;
constexpr int plcRunningTimeDelay = 30;
constexpr int plcMonitorLoop = 481;
constexpr int plcRunningTimeLoop = 100;
constexpr int plcPasswordAt = 2;
// The LCD frames carry the password area two bytes further in than the other frames that take one.
constexpr int plcScreenPasswordAt = 4;
// One byte per digit on the wire. textToPassword also uses this as the number of digits the user
// must enter, and stores them as 24 hex characters.
constexpr int plcPasswordBytes = 12;
constexpr int plcUserDataTimeout = 1500;
constexpr int plcUserDataDelay = 30;
// Sixteen pages of 240 bytes. The reading side accepts page counts from 1 to 16, so this limit,
// the page size and those checks have to change together.
constexpr int plcUserDataLimit = 3840;
// One page fills 120 registers, the quantity GetMyData asks for.
constexpr int plcUserDataPage = 240;
const QByteArray plcStopMarker = QByteArray::fromHex("F77701F7");
const QByteArray plcImageHead = QByteArray::fromHex("E1DA");
const QByteArray plcCrLf = QByteArrayLiteral("\r\n");

QString plcTwoDigits(int task)
{
    return O_O::doubleLimitToQString(65, 0, 2, 0, task);
}

const char* plcKindName(int code)
{
    const char* key = QMetaEnum::fromType<O_ODevice::NameType>().valueToKey(code);
    // A code outside the enum has no key; the "?" keeps the log statements from being handed a
    // null pointer.
    return key ? key : "?";
}

// Posts fn to obj's thread; nothing when obj is gone.
template<typename Obj, typename Fn>
void plcPost(Obj* obj, Fn fn)
{
    if (!obj)
        return;
    // Checked again when the call runs, since obj may be deleted while the call waits in its
    // thread's queue. At this point obj itself must still be alive, because it is the context
    // object of invokeMethod.
    QPointer<Obj> target(obj);
    QMetaObject::invokeMethod(
            obj,
            [target, fn] {
                if (target)
                    fn(target.data());
            },
            Qt::QueuedConnection);
}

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

// Builds the polling requests once, so that repeated polling reuses the same records instead of
// taking new ones from the pool. The timers are children of this object and go with it.
O_ODevicePLCPlus::O_ODevicePLCPlus(QObject* parent)
    : O_ODeviceModbusPlus(parent)
{
    connect(this, &O_ODevice::connected, this, &O_ODevicePLCPlus::linkChanged);

    // Not a single shot: it keeps firing until forceRun or pretreatment stops it. It is started by
    // uploads and by downloads over a network link, and its expiry leads to watchdogExpired.
    forceRunWatchdog = new QTimer(this);
    forceRunWatchdog->setInterval(waits.forceRunWatchdog);
    connect(forceRunWatchdog, &QTimer::timeout, this, &O_ODevicePLCPlus::watchdogExpired);
    // Times one block of a WiFi upload. taskDataProcessing starts it when a block is still
    // incomplete.
    uploadTimer = new QTimer(this);
    uploadTimer->setSingleShot(true);
    connect(uploadTimer, &QTimer::timeout, this, &O_ODevicePLCPlus::slot_upLoadTimer8266);

    O_OSender* monitorSender = plcSender(PLCMonitorPointer, PLC::PLCMonitorPointer, plcMonitorTimeout,
                                         plcMonitorDelay);
    // The link takes the record out without returning it to the pool, because this driver keeps it
    // and puts it into the loop again.
    monitorSender->finished = O_OSender::OnlyRemove;
    prebuiltSenders.insert(PLCMonitorPointer, monitorSender);

    // One request per task, with the task number as the fourth byte: task 3 gives FA 03 A0 03 00
    // 08 followed by the CRC. The index in runningTimeSenders is therefore the task number, which
    // getRunningTime relies on.
    for (int task = 0; task < runningTimeCount; ++task) {
        QByteArray data = QByteArray::fromHex("FA03A0");
        data.append(char(task));
        data.append(QByteArray::fromHex("0008"));
        O_OSender* sender = plcSender(PLCMonitorTime, O_O::byteCRC16(data), plcRunningTimeTimeout,
                                      plcRunningTimeDelay);
        sender->finished = O_OSender::OnlyRemove;
        runningTimeSenders.append(sender);
    }
}

O_ODevicePLCPlus::~O_ODevicePLCPlus()
{
    // The records this driver keeps may sit in the link's queue or loop
    // groups: out of the link first, then each back to the pool exactly once.
    QList<O_OSender*> own = prebuiltSenders.values() + runningTimeSenders + upgradeSenders;
    // Has to come before the recycling below: a record still queued here could otherwise be handed
    // out again by the pool while the link holds it.
    if (comAdminPlus)
        comAdminPlus->clear(own);
    // A record that stands in more than one of the lists is returned a single time.
    QSet<O_OSender*> returned;
    for (O_OSender* sender : qAsConst(own)) {
        if (sender && !returned.contains(sender)) {
            returned.insert(sender);
            O_OSenderCreator::instance()->recycle(sender);
        }
    }
    prebuiltSenders.clear();
    runningTimeSenders.clear();
    upgradeSenders.clear();
}

// The chunk time-out given here must stay below imageAckTimeout: isInnerChunk tells an inner chunk
// from the last one by that difference. Timers started earlier with the old values, other than the
// watchdog, run out as they were set.
void O_ODevicePLCPlus::setIntervals(const Intervals& intervals)
{
    waits = intervals;
    forceRunWatchdog->setInterval(waits.forceRunWatchdog);
}

// ---------------------------------------------------------------- helpers

O_OSender* O_ODevicePLCPlus::plcSender(int kind, const QByteArray& data, int timeout, int delay)
{
    // The records come from a pool, so the fields this driver reads later are set here for every
    // request. The default is to recycle after use; callers that keep the record change finished
    // to OnlyRemove.
    O_OSender* sender = O_OSenderCreator::instance()->createSender();
    sender->name = kind;
    sender->device = this;
    sender->data = data;
    // Must be emptied: overtimeHook takes a valid variant as the mark of a request that stands for
    // a whole task.
    sender->variant = QVariant();
    sender->finished = O_OSender::Recycle;
    // A negative time-out or delay leaves the value the record came with.
    if (timeout >= 0)
        sender->timeout = timeout;
    if (delay >= 0)
        sender->intervalTime = delay;
    return sender;
}

// Hands a record to the link, or disposes of it when there is none, so the caller must not touch
// it afterwards. With now set, the request goes ahead of what is waiting, but behind the chunks of
// an image already being sent.
void O_ODevicePLCPlus::queue(O_OSender* sender, bool now)
{
    if (!sender)
        return;
    if (comAdminPlus) {
        if (now)
            comAdminPlus->writeSenderAfterGroup(sender, [this](const O_OSender* previous, const O_OSender*) {
                return isInnerChunk(previous);
            });
        else
            comAdminPlus->writeSender(sender);
        return;
    }
    // Without a link a pooled record goes straight back. Records marked OnlyRemove stay with the
    // driver, which still holds them in its lists.
    if (sender->finished == O_OSender::Recycle)
        O_OSenderCreator::instance()->recycle(sender);
}

// An image sent in chunks (WiFi, LAN module) is one frame to the controller:
// a request put between its chunks would be read as image data and the
// image refused. The chunks before the last are the ones that wait less
// than an acknowledgement.
bool O_ODevicePLCPlus::isInnerChunk(const O_OSender* sender) const
{
    if (!sender || sender->device != this || sender->timeout >= imageAckTimeout)
        return false;
    return sender->name == PLCDownloadCurrent || sender->name == PLCDownloadAll
            || sender->name == PLCDownloadNonEmpty;
}

// The stored password is 24 hex characters, which become the 12 bytes written over the frame from
// position at. With no password set the frame keeps the bytes it was built with. Call it before
// the check code or CRC is added, since both cover the area.
QByteArray O_ODevicePLCPlus::withPassword(QByteArray frame, int at) const
{
    if (!password.isEmpty())
        frame.replace(at, plcPasswordBytes, QByteArray::fromHex(password.toLatin1()));
    return frame;
}

// Compares number by number, so 5.10 counts as later than 5.6. Before an identification has set a
// version, the null version lies below the limits used here and the answer is false.
bool O_ODevicePLCPlus::versionAtLeast(int major, int minor) const
{
    return deviceInfo.version >= QVersionNumber(major, minor);
}

// forceRun sends nothing on other links, and a download starts the watchdog for these alone.
bool O_ODevicePLCPlus::onNetworkLink() const
{
    const int mode = int(deviceInfo.communicationMode);
    return mode == WiFi || mode == Mqtt4GPLC || mode == MqttLanPLC;
}

// May be null while the page has no document, so callers have to check it.
O_OPLCDevice* O_ODevicePLCPlus::document() const
{
    return O_OPLC::instance()->plcDevice;
}

// A result of -1 means that no task is shown; callers must test for it before the number goes into
// a frame as a byte.
int O_ODevicePLCPlus::shownTask() const
{
    const O_OPLCDevice* doc = document();
    // The document knows no page until the tables view has reported one.
    return doc ? qMax(doc->currentPage(), -1) : -1;
}

// Passes mode 1 through and maps every other message mode to 0. Without an application object the
// text is dropped.
void O_ODevicePLCPlus::report(const QString& text) const
{
    if (app)
        app->popUpMessage(app->messageMode.load() == 1 ? 1 : 0, text);
}

// ---------------------------------------------------------------- binding

void O_ODevicePLCPlus::linkChanged(bool isConnected)
{
    // Counted on connecting and on disconnecting alike. Single shots remember the number they were
    // started under, so one armed on the old link does nothing on the new one.
    ++bindGeneration;
    if (!isConnected) {
        set_isOnline(false);
        uploadTimer->stop();
        // The list is filled by downloads of several tasks, and its first entry is the task still
        // waiting for an answer.
        if (!downloadTasks.isEmpty()) {
            // Said at once: the requests went with the link, no answer and
            // no time-out will come to say it later.
            const int stoppedAt = downloadTasks.first();
            downloadTasks.clear();
            if (app)
                app->popUpMessage(0, tr("Download stopped at Task:%1: the link to the controller was lost")
                                             .arg(plcTwoDigits(stoppedAt)));
        }
        if (downloading) {
            downloading = false;
            emit downloadingChanged();
        }
        return;
    }
    const quint64 generation = bindGeneration;
    // The request is delayed, so both conditions are tested when it falls due: the link may have
    // dropped or been replaced by then.
    QTimer::singleShot(waits.identifyDelay, this, [this, generation] {
        if (generation == bindGeneration && comAdminPlus)
            doing(GetInformation);
    });
    // Joined again on each connection, because the link object may be a different one from last
    // time.
    conncectPriorityGroup();
}

// Ends the watch over a transfer and, on a network link, sends the force run after a pause. The
// watchdog is stopped on other links too; left running, it would come back here at its next
// interval.
void O_ODevicePLCPlus::forceRun()
{
    if (forceRunWatchdog->isActive())
        forceRunWatchdog->stop();
    if (!onNetworkLink())
        return;
    const quint64 generation = bindGeneration;
    QTimer::singleShot(waits.forceRunDelay, this, [this, generation] {
        if (generation == bindGeneration)
            doing(PLCForceRun);
    });
}

// ---------------------------------------------------------------- operations

int O_ODevicePLCPlus::doing(int code)
{
    // Entry point for the operations. A link is needed first; then the code goes to its own method
    // or, for simple requests, through getSender to the queue. It returns before an answer
    // arrives, so a result of 1 says that the code was accepted, not that the controller carried
    // it out.
    O_ODEBUG << plcKindName(code);
    if (!comAdminPlus) {
        // A port taken by another page is taken back; a point-mode port may
        // be bound again at once, and the operation then goes out.
        const bool renewing = linkRenewal && linkRenewal();
        // The recursion ends after one step, because the link is now present and this branch is
        // not entered again.
        if (comAdminPlus)
            return doing(code);
        // Nothing would carry the request: the user must hear it rather
        // than wait for an answer. Once in a while, not for every retry.
        if (!renewing && (!noLinkReported.isValid() || noLinkReported.hasExpired(noLinkReportGapMs))) {
            noLinkReported.start();
            report(tr("No link to the controller: the operation was not sent"));
        }
        return 0;
    }
    switch (code) {
    case PLCDownloadCurrent:
    case PLCDownloadAll:
    case PLCDownloadNonEmpty:
        download(code);
        return 1;
    case PLCUpload:
        // Lets keepCopyOnce take one new copy of the program for this upload.
        uploadCopyKept = false;
        queue(getSender(PLCUpload).value(0), false);
        return 1;
    case PLCUploadOne:
        uploadOne();
        return 1;
    case PLCForceRun:
        // From 5.6 the controller expects the force run before anything
        // already waiting.
        queue(getSender(PLCForceRun).value(0), versionAtLeast(5, 6));
        return 1;
    case PLCMonitor:
        monitor();
        return 1;
    case PLCFormat:
    case PLCRestart:
    case PLCScreenOpen:
    case PLCScreenClose:
    case PLCCalibrationTime:
        queue(getSender(code).value(0), false);
        return 1;
    case PLCDebugRun: {
        const QByteArray frame = PLC::PLCDebug;
        // Debug commands go ahead of waiting requests, as do the steps built by debugStep.
        queue(plcSender(PLCDebugRun, O_O::byte_plcCheck(frame)), true);
        return 1;
    }
    case PLCDebugStop:
    case PLCBackStepAll:
    case PLCNextStepAll:
    case PLCForceJumpAll:
    case PLCQuickenAll:
    case PLCBackStep:
    case PLCNextStep:
    case PLCForceJump:
    case PLCQuicken:
        debugStep(code);
        return 1;
    case GetInformation:
    case CheckDevice:
        // Both codes send the same request, and getSender names it GetInformation, so the reply
        // and a time-out come back under that name.
        queue(getSender(CheckDevice).value(0), true);
        return 1;
    // Codes without a case above are queued here and still return 0, so 0 does not mean that
    // nothing was sent. SetMyData, for instance, comes this way and may queue a whole list.
    default: {
        const QList<O_OSender*> senders = getSender(code);
        for (O_OSender* sender : senders)
            queue(sender, false);
        return 0;
    }
    }
}

// Uploads the task on show. The task number follows the password area and is covered by the check
// code added last. PLCUpload in doing has its counterpart resets there and in getSender.
void O_ODevicePLCPlus::uploadOne()
{
    const int task = shownTask();
    if (task < 0)
        return;
    acceptedUploadLength = 0;
    uploadCopyKept = false;
    QByteArray frame = withPassword(PLC::PLCUploadOne, plcPasswordAt);
    frame.append(char(task));
    queue(plcSender(PLCUploadOne, O_O::byte_plcCheck(frame), 3000, 30), false);
}

// Sets up the two repeating requests: the pointer poll, which covers the tasks together, and the
// running time of the shown task. Calling it again after a page change moves the running-time poll
// to the new task.
void O_ODevicePLCPlus::monitor()
{
    if (!comAdminPlus)
        return;
    if (O_OSender* sender = prebuiltSenders.value(PLCMonitorPointer))
        comAdminPlus->addLoopSenders(plcMonitorLoop, sender);
    const O_OPLCDevice* doc = document();
    if (!doc)
        return;
    // These pages have no running time to ask for; the pointer poll added above goes on for them.
    const O_OPLCDevice::TableClass shown = O_OPLCDevice::tableClass(doc->taskType, shownTask());
    if (shown == O_OPLCDevice::MenuClass || shown == O_OPLCDevice::ShortcutVariableClass
        || shown == O_OPLCDevice::ScanClass || shown == O_OPLCDevice::DaterClass)
        return;
    const int task = shownTask();
    if (task >= 0)
        getRunningTime(task);
}

// Builds one debug command from three parts: the common head, a task byte and an operation byte.
// It is refused on pages that are not ordinary tables, even for the commands that address all
// tasks.
void O_ODevicePLCPlus::debugStep(int code)
{
    const O_OPLCDevice* doc = document();
    const int page = shownTask();
    if (!doc || page < 0
        || O_OPLCDevice::tableClass(doc->taskType, page) != O_OPLCDevice::Ordinary)
        return;
    QByteArray frame = PLC::PLCNextStep;
    // 0xFF addresses all tasks. The test rests on the order of the enum: the codes for all tasks
    // and the debug stop must not lie above PLCQuickenAll, those for one task must. On page 5,
    // PLCNextStep sends 05 01 here and PLCNextStepAll sends FF 01.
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
    queue(plcSender(code, O_O::byte_plcCheck(frame), 2000, 15), true);
}

// Turns a code into the records to send, in sending order, without queuing them. The caller takes
// them over and must pass them to queue, or they do not return to the pool. The list may be empty,
// which is why callers use value(0) and queue accepts null.
QList<O_OSender*> O_ODevicePLCPlus::getSender(int kind)
{
    QList<O_OSender*> senders;
    switch (kind) {
    case PLCUpload:
        // A new upload starts with nothing accepted; a count left from a broken one would shift
        // the block limits in taskDataProcessing.
        acceptedUploadLength = 0;
        senders.append(plcSender(kind, O_O::byte_plcCheck(withPassword(PLC::PLCUpload, plcPasswordAt))));
        break;
    case PLCForceRun:
        senders.append(plcSender(kind, PLC::PLCForceRun));
        break;
    case PLCFormat:
        senders.append(plcSender(kind, O_O::byte_plcCheck(withPassword(PLC::PLCFormat, plcPasswordAt))));
        break;
    case PLCRestart:
        senders.append(plcSender(kind, O_O::byte_plcCheck(withPassword(PLC::PLCRestart, plcPasswordAt))));
        break;
    case PLCScreenOpen:
    case PLCScreenClose: {
        // The only frames of the controller checked by a CRC-16 instead of
        // its own check code.
        O_ODEBUG << "LCD frame with CRC-16";
        const QByteArray& frame = kind == PLCScreenOpen ? PLC::PLCScreenOpen : PLC::PLCScreenClose;
        senders.append(plcSender(kind, O_O::byteCRC16(withPassword(frame, plcScreenPasswordAt))));
        break;
    }
    case PLCCalibrationTime: {
        // The 12 zero bytes hold the place of the password area and stay when no password is set.
        // The date and time fields, year first, follow it.
        QByteArray frame = QByteArray::fromHex("E3DA") + QByteArray(plcPasswordBytes, '\0');
        // The time sent is one second ahead of the clock at the moment the frame is built, and
        // does not account for time spent in the queue.
        const QDateTime at = QDateTime::currentDateTime().addSecs(1);
        for (int value : {at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                          at.time().minute(), at.time().second()})
            frame.append(QByteArray::fromHex(O_O::LongtoHex(ulong(value)).toLatin1()));
        senders.append(plcSender(kind, O_O::byte_plcCheck(withPassword(frame, plcPasswordAt))));
        break;
    }
    case GetTaskControl:
        // 65 registers from 100, one per task. dealWithModbus03 expects the matching 130 bytes,
        // and setTaskControl writes single registers of the same block.
        senders.append(plcSender(kind, createModbus03(100, 65)));
        break;
    case GetInformation:
    case CheckDevice:
        senders.append(plcSender(GetInformation, PLC::GetInformation));
        break;
    case SetMyDataVersion:
    case SetMyDataSize:
    case SetMyData_ANT_MD5:
    case SetMyData:
        // Any of the four codes writes the complete set, so one call to doing is enough and
        // calling it for each code would write the data four times.
        senders = userDataWriteList();
        break;
    case GetMyDataVersion:
    case GetMyDataSize:
    case GetMyData_ANT_MD5:
        // Any of the three reads the whole list, in the block's order.
        senders.append(plcSender(GetMyDataVersion, createModbus03(1000, 2), plcUserDataTimeout, plcUserDataDelay));
        senders.append(plcSender(GetMyDataSize, createModbus03(1002, 1), plcUserDataTimeout, plcUserDataDelay));
        senders.append(plcSender(GetMyData_ANT_MD5, createModbus03(1008, 8), plcUserDataTimeout, plcUserDataDelay));
        break;
    case GetMyData:
        // Asks for one page. dealWithModbus03 sets userDataPages from the size reply first and
        // comes back here for the next page; with a count outside 1 to 16 the list stays empty and
        // nothing is sent.
        if (userDataPages >= 1 && userDataPages <= 16)
            senders.append(plcSender(kind, createModbus03(1128, 120)));
        break;
    default:
        // Nothing to send: the scheduler refuses a request without bytes.
        senders.append(plcSender(kind, QByteArray()));
        break;
    }
    return senders;
}

// Builds the requests that store the program's annotations in the controller: a version mark, the
// page count, the digest and then the pages. An empty list means there is nothing to write or it
// does not fit; callers then go on without the annotations.
QList<O_OSender*> O_ODevicePLCPlus::userDataWriteList()
{
    QList<O_OSender*> senders;
    O_OPLCDevice* doc = document();
    if (!doc)
        return senders;
    QByteArray blob = doc->dataToMap();
    if (blob.isEmpty())
        return senders;
    // The line end counts towards the limit, so 3838 bytes of annotations are the longest that
    // fit.
    blob.append(plcCrLf);
    if (blob.size() > plcUserDataLimit) {
        O_ODEBUG << "user data of" << blob.size() << "bytes, limit" << plcUserDataLimit;
        // Annotations that do not fit are not written; the user must know
        // they will not come back from the controller.
        report(tr("The program annotations are too long to be kept in the controller"));
        return senders;
    }
    const QByteArray digest = doc->ANT_MD5;
    if (digest.isEmpty())
        return senders;
    // Rounds up: 500 bytes give (500 + 239) / 240 = 3 pages, of 240, 240 and 20 bytes.
    const int pages = (blob.size() + plcUserDataPage - 1) / plcUserDataPage;
    const auto write10 = [this](int kind, ushort address, QByteArray data, int delay) {
        // A register holds two bytes: an odd tail is padded, not dropped.
        if (data.size() % 2)
            data.append('\0');
        return plcSender(kind, createModbus10(address, data), plcUserDataTimeout, delay);
    };
    senders.append(write10(SetMyDataVersion, 1000, QByteArray::fromHex("00000001"), plcUserDataDelay));
    senders.append(plcSender(SetMyDataSize, createModbus06(1002, ushort(pages)), plcUserDataTimeout, 0));
    senders.append(write10(SetMyData_ANT_MD5, 1008, digest, plcUserDataDelay));
    // Every page goes to the same register, so the controller can tell them apart by their order
    // alone. They must be queued in sequence.
    for (int page = 0; page < pages; ++page)
        senders.append(write10(SetMyData, 1128, blob.mid(page * plcUserDataPage, plcUserDataPage),
                               plcUserDataDelay));
    return senders;
}

// ---------------------------------------------------------------- password

bool O_ODevicePLCPlus::textToPassword(const QString& first, const QString& second)
{
    const QString entered = first + second;
    bool digits = entered.size() == plcPasswordBytes;
    QString area;
    for (const QChar c : entered) {
        if (!c.isDigit() || c.digitValue() > 9) {
            digits = false;
            break;
        }
        // Each digit becomes one byte in hex, so "12" is stored as "0102". Taking digitValue
        // rather than the character turns digits of other scripts, such as full-width ones, into
        // plain numbers.
        area += QLatin1Char('0') + QString::number(c.digitValue());
    }
    if (!digits) {
        // A short entry or a letter would lock the controller out with a
        // password the user never typed.
        report(tr("The admin and task passwords must be 12 digits in all"));
        return false;
    }
    password = area;
    return true;
}

// Handles a refused password: it tells the user, has the page show its prompt, and drops this
// driver's requests, since those waiting carry the same refused password. The refused operation is
// kept and repeated by passwordAnswered once 12 digits are entered.
void O_ODevicePLCPlus::passwordError(const QString& message)
{
    // Read first, because ending the request below may change what counts as the current one.
    const int refused = currentName;
    if (app)
        app->popUpMessage(0, message);
    // One answer per refusal: a prompt already waiting keeps its one
    // connection and repeats the latest refused operation.
    const bool connectAnswer = !awaitingPassword;
    awaitingPassword = true;
    refusedOperation = refused;
    QPointer<O_ODevicePLCPlus> driver(this);
    // Runs in the page's thread with the texts already read from the dialog, and carries them as
    // copies to the driver's thread, where the password and the queue are used.
    const auto answer = [driver](const QString& button, const QString& first, const QString& second) {
        QMetaObject::invokeMethod(
                driver,
                [driver, button, first, second] {
                    if (driver)
                        driver->passwordAnswered(button, first, second);
                },
                Qt::QueuedConnection);
    };
    // The prompt is the page's, made in its thread: looked up there.
    O_OPLC* page = O_OPLC::instance();
    QMetaObject::invokeMethod(
            page,
            [page, driver, connectAnswer, answer] {
                O_OPLCPassword* dialog = page->password;
                if (!dialog) {
                    // Nobody to ask: as if the prompt were cancelled, so a
                    // later refusal asks again.
                    if (driver)
                        answer(QString(), QString(), QString());
                    return;
                }
                if (connectAnswer) {
                    // Held through a shared pointer so that the handler can cut its own connection
                    // on the first click. A later refusal then connects anew instead of being
                    // answered twice.
                    auto once = std::make_shared<QMetaObject::Connection>();
                    *once = QObject::connect(dialog, &O_OPLCPassword::clicked, dialog,
                                             [driver, dialog, once, answer](const QString& button) {
                                                 QObject::disconnect(*once);
                                                 if (driver)
                                                     answer(button, dialog->adminText(), dialog->taskText());
                                             });
                }
                dialog->show();
            },
            Qt::QueuedConnection);
    // The refusal bytes must go, or they would be read as the start of the next reply.
    receiveData.clear();
    forceRun();
    // Cleared before the records are removed, so that no pointer remains to a record that goes
    // back to the pool.
    currentSender = nullptr;
    clearOwnRequests();
}

// Used when a transfer is stopped, refused or restarted. handlingReply is set only while
// dealWithDatas runs; from pretreatment, as with a refused upload, it is false and the request in
// flight is taken out as well.
void O_ODevicePLCPlus::clearOwnRequests()
{
    // A download stopped or refused ends without a closing line.
    downloadTasks.clear();
    if (!comAdminPlus)
        return;
    // Only this driver's requests: other devices on the same link go on.
    // Inside a reply the device base ends the request in flight itself once
    // the reply is handled; taken out here, the base would end the next
    // device's request in its place.
    comAdminPlus->clearDeviceRequests(this, handlingReply);
}

void O_ODevicePLCPlus::passwordAnswered(const QString& button, const QString& first, const QString& second)
{
    // Taken over and reset before anything else, so a cancelled or invalid entry leaves no
    // operation behind that a later answer could run.
    const int operation = refusedOperation;
    awaitingPassword = false;
    refusedOperation = -1;
    // The button is recognised by its translated text, so the prompt and this comparison must use
    // the same Tr entry. Other buttons, and the empty text sent when there was no prompt, count as
    // a cancel.
    if (button != Tr::instance()->ok || operation < 0)
        return;
    if (textToPassword(first, second))
        doing(operation);
}

// ---------------------------------------------------------------- framing

void O_ODevicePLCPlus::createCondition()
{
    // Sets the four conditions together, so none is left over from the previous request. The head
    // and size lists run in parallel: the entry at one index belongs to the head at the same
    // index.
    const auto set = [this](int min, const QList<QByteArray>& heads, const QList<int>& sizes,
                            const QList<QByteArray>& tails) {
        minSize = min;
        headBytes = heads;
        expectSizes = sizes;
        backBytes = tails;
    };
    switch (currentName) {
    case PLCDownloadCurrent:
    case PLCDownloadAll:
    case PLCDownloadNonEmpty:
    case PLCCalibrationTime:
        set(4, {QByteArray::fromHex("EDEA")}, {2}, {});
        break;
    case PLCMonitorPointer:
        set(4, {QByteArray::fromHex("FA03C738")}, {136}, {});
        break;
    case PLCMonitorTime:
        set(6, {QByteArray::fromHex("FA03A0")}, {10}, {});
        break;
    case PLCFormat:
        set(4, {QByteArray::fromHex("F888")}, {4}, {QByteArray::fromHex("F8")});
        break;
    case PLCRestart:
        set(4, {QByteArray::fromHex("F9A0")}, {4}, {QByteArray::fromHex("F9")});
        break;
    case PLCScreenOpen:
    case PLCScreenClose:
        set(2, {QByteArray::fromHex("FA06")}, {-1}, {QByteArray::fromHex("FA")});
        // The size is given as -1 because the replies differ in length: FA060088FA has five bytes
        // and FA0601FA four. Both hold FA twice, at the start and at the end, hence the count of
        // 2.
        expectCounts.insert(QByteArray::fromHex("FA"), 2);
        break;
    case PLCDebugRun:
        set(2, {QByteArray::fromHex("EFC3")}, {4}, {});
        break;
    case PLCDebugStop:
    case PLCBackStepAll:
    case PLCNextStepAll:
    case PLCForceJumpAll:
    case PLCQuickenAll:
    case PLCBackStep:
    case PLCNextStep:
    case PLCForceJump:
    case PLCQuicken:
        set(2, {QByteArray::fromHex("EFA5")}, {4}, {});
        break;
    case GetInformation:
    case CheckDevice:
        set(50, {QByteArrayLiteral("Model:")}, {-1}, {plcCrLf});
        // The identification is text of varying length made up of four lines, so its fourth line
        // end completes it. setDeviceInfo asks for the same four lines.
        expectCounts.insert(plcCrLf, 4);
        break;
    // Two shapes: "OK" with a packet byte makes 3 bytes, "ERR1" or "ERR2" with a packet byte makes
    // 5. dealWithUpgrade reads the packet byte at index 2 or 4 accordingly.
    case Upgrade:
        set(2, {QByteArrayLiteral("OK"), QByteArrayLiteral("ERR")}, {3, 5}, {});
        break;
    case UpgradeSure:
        set(2, {QByteArrayLiteral("OK")}, {2}, {});
        break;
    default:
        O_ODeviceModbusPlus::createCondition();
        break;
    }
}

// Sees the received bytes before they are framed. True means they have been dealt with here; false
// leaves them to the conditions of createCondition. Uploads are handled here entirely, because
// their images run over many arrivals.
bool O_ODevicePLCPlus::pretreatment()
{
    if (currentName == PLCForceRun || currentName == MCOM_RUN) {
        // Whatever the controller says to a force run ends it.
        if (forceRunWatchdog->isActive())
            forceRunWatchdog->stop();
        writeNext();
        return true;
    }
    if (currentName == Upgrade && currentSender && currentSender->data.size() > 3 && receiveData.size() >= 3
        && receiveData.startsWith("OK") && receiveData.at(2) != currentSender->data.at(3)) {
        // The "OK" of a packet that timed out arrives while the next one is
        // in flight: it says nothing of this packet, which still waits for
        // its own answer (or its time-out and resend).
        O_ODEBUG << "late firmware OK for packet" << quint8(receiveData.at(2));
        receiveData.remove(0, 3);
        return true;
    }
    if (currentName != PLCUpload && currentName != PLCUploadOne)
        return false;

    // Restarted on every arrival, so it measures silence rather than the length of the upload.
    forceRunWatchdog->start(waits.forceRunWatchdog);
    // The stop marker counts only between images: the same four bytes may
    // well occur inside an image's data.
    const int marker = receiveData.indexOf(plcStopMarker);
    const int image = receiveData.indexOf(plcImageHead);
    if (marker >= 0 && (image < 0 || marker < image)) {
        receiveData.clear();
        if (app)
            app->popUpMessage(0, tr("Stop Upload"));
        // The buffer is empty now, so the steps below find nothing and the method ends normally.
        writeNext();
    }
    if (receiveData.size() >= 4) {
        const QByteArray head = receiveData.left(4);
        // A refusal is four bytes with the status last: EFE30002 refuses the password of a full
        // upload, EFD30001 the check code of a single one. Other values fall through to the image
        // search.
        const bool upload = head.startsWith(QByteArray::fromHex("EFE300"));
        const bool uploadOne = head.startsWith(QByteArray::fromHex("EFD300"));
        if (upload || uploadOne) {
            const quint8 status = quint8(head.at(3));
            if (status == 2) {
                passwordError(Tr::instance()->passwordMistake);
                return true;
            }
            if (status == 1) {
                // A check-code refusal is no password matter: say so and end
                // the upload request.
                receiveData.clear();
                report(Tr::instance()->checkCodeError);
                writeNext();
                return true;
            }
        }
    }
    // Drops what stands in front of an image head. The last two bytes are kept whatever they are,
    // since the head may have been cut by the arrival and be completed by the next one.
    while (receiveData.size() > 2 && !receiveData.startsWith(plcImageHead))
        receiveData.remove(0, 1);
    taskDataProcessing();
    return true;
}

// ---------------------------------------------------------------- identification

bool O_ODevicePLCPlus::setDeviceInfo(const QString& hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // The text ends at the first zero byte, but the unique number below is raw data and is
    // therefore taken from the full hex string.
    const int nul = bytes.indexOf('\0');
    const QString text = QString::fromLatin1(nul >= 0 ? bytes.left(nul) : bytes);
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.size() != 4)
        return false;
    // The last 4 hex characters are the closing line end; the 24 before them are the 12 bytes of
    // the number.
    deviceInfo.uniqueId = hex.mid(hex.size() - 4 - 24, 24).toUpper();
    for (const QString& line : lines) {
        const QString value = line.section(QLatin1Char(':'), 1, 1);
        if (line.contains(QLatin1String("Model:"))) {
            if (value.toUpper() == QLatin1String("PLC")) {
                deviceInfo.model = QStringLiteral("PLC");
                deviceInfo.deviceType = O_ODeviceInfo::PLC;
            } else {
                deviceInfo.model = value;
            }
        } else if (line.contains(QLatin1String("Type:"))) {
            deviceInfo.type = value.toUpper() == QLatin1String("PLC") ? QStringLiteral("PLC") : value;
        } else if (line.contains(QLatin1String("Ver:"))) {
            QString version = value;
            // A trailing letter is a variant mark and not part of the number: "5.6Y" is stored as
            // 5.6, and the letter is judged separately below.
            const QChar last = version.isEmpty() ? QChar() : version.back();
            if (!version.isEmpty() && !last.isDigit())
                version.chop(1);
            deviceInfo.versionText = version;
            if (version.contains(QLatin1Char('.'))) {
                const QStringList parts = version.split(QLatin1Char('.'));
                deviceInfo.version = QVersionNumber(int(parts.at(0).toUInt()), int(parts.at(1).toUInt()));
            }
            // "4.9Y" gives 67 because of its letter, while "4.9" gives 23 and "5.0" gives 67. The
            // value decides the menu slot and the highest task number elsewhere.
            if (last == QLatin1Char('Y'))
                taskType = 67;
            else
                taskType = deviceInfo.version < QVersionNumber(5, 0) ? 23 : 67;
        }
    }
    return true;
}

// Prefix for messages that says which link they come from. It is empty without a transport or for
// a kind not listed here, so callers can join it without a test.
QString O_ODevicePLCPlus::linkLabel() const
{
    QObject* transport = comAdminPlus ? comAdminPlus->transport : nullptr;
    if (!transport)
        return QString();
    if (auto* port = qobject_cast<QSerialPort*>(transport))
        return QLatin1Char('[') + port->portName() + QStringLiteral("]:");
    if (auto* topics = qobject_cast<O_OMqtt2Data*>(transport)) {
        // The first level of the topic without its first character: "/x123/up" gives "[123]:". An
        // empty topic gives empty brackets.
        const QStringList parts = topics->subscribeTopic.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        return QLatin1Char('[') + parts.value(0).mid(1) + QStringLiteral("]:");
    }
    // Recognised by class name, so the socket's header is not needed here.
    if (transport->inherits("O_OTcpSocket"))
        return QLatin1Char('[') + Tr::instance()->wifiDirect + QStringLiteral("]:");
    return QString();
}

// Ends an identification: the device is online from here, and the operation that waited runs with
// a version just read.
void O_ODevicePLCPlus::identified()
{
    if (!setDeviceInfo(QString::fromLatin1(eligibleData.toHex()))) {
        identificationFailed();
        return;
    }
    set_isOnline(true);
    if (app)
        app->autoBottom(linkLabel() + deviceInfo.mergeInformation() + QLatin1Char(' ') + Tr::instance()->online);
    const int pending = nextTodo;
    // Cleared before the operation runs, so a later identification does not run it again.
    nextTodo = -1;
    if (pending >= 0)
        runPending(pending);
}

// Use this rather than doing for operations whose steps depend on the firmware. One code can wait
// at a time; a second call before the answer replaces the first.
void O_ODevicePLCPlus::runAfterIdentification(int code)
{
    if (thread() != QThread::currentThread()) {
        // Queued on this object: dropped with it when it goes first.
        QMetaObject::invokeMethod(this, [this, code] { runAfterIdentification(code); }, Qt::QueuedConnection);
        return;
    }
    nextTodo = code;
    doing(GetInformation);
}

void O_ODevicePLCPlus::identificationFailed()
{
    // Without a valid answer the gates would hold a stale version: the
    // operation waiting for it is dropped, not run.
    nextTodo = -1;
    report(linkLabel() + tr("The controller did not identify itself"));
}

// Versions from 5.3 up to but not including 5.7 need the annotations moved by separate requests
// around the transfer; older and newer ones get the plain operation. The requests are queued in
// the order of the calls.
void O_ODevicePLCPlus::runPending(int pending)
{
    const bool from53 = versionAtLeast(5, 3);
    const bool from56 = versionAtLeast(5, 6);
    const bool from57 = versionAtLeast(5, 7);
    // On 5.4 the queue receives force run, annotations, download. On 5.6 the force run is left
    // out.
    if (pending == PLCDownloadCurrent && from53 && !from57) {
        if (!from56)
            doing(PLCForceRun);
        doing(SetMyData);
        doing(PLCDownloadCurrent);
        return;
    }
    if (pending == PLCUpload && from53 && !from57) {
        // The user-data read comes first; it starts the upload when done.
        annotationDocument = QJsonDocument();
        // Tells annotationsDone to start the upload, and stays set during it so that takeMenuImage
        // starts no further read. takeTaskImage resets it at the last image.
        uploadAfterRead = true;
        if (!from56)
            doing(PLCForceRun);
        doing(GetMyDataVersion);
        return;
    }
    doing(pending);
}

// ---------------------------------------------------------------- replies

void O_ODevicePLCPlus::dealWithDatas()
{
    // Wrapped around dispatchReply so that the flag is reset whichever way a handler returns.
    // clearOwnRequests reads it to leave the request in flight to the base.
    handlingReply = true;
    dispatchReply();
    handlingReply = false;
}

void O_ODevicePLCPlus::dispatchReply()
{
    // Chosen by the request in flight, not by the bytes. A new code needs its entry here and in
    // createCondition together, or its reply goes to the Modbus base.
    switch (currentName) {
    case PLCDownloadCurrent:
    case PLCDownloadAll:
    case PLCDownloadNonEmpty:
    case PLCCalibrationTime:
        dealWithDownLoad();
        break;
    case PLCMonitorPointer:
        dealWithMonitor();
        break;
    case PLCMonitorTime:
        dealWithRunningTime();
        break;
    case PLCFormat:
    case PLCRestart:
    case PLCScreenOpen:
    case PLCScreenClose:
        dealWithStatusReply();
        break;
    case PLCDebugRun:
    case PLCDebugStop:
    case PLCBackStepAll:
    case PLCNextStepAll:
    case PLCForceJumpAll:
    case PLCQuickenAll:
    case PLCBackStep:
    case PLCNextStep:
    case PLCForceJump:
    case PLCQuicken:
        dealWithDebug();
        break;
    case GetInformation:
    case CheckDevice:
        identified();
        break;
    case Upgrade:
    case UpgradeSure:
        dealWithUpgrade();
        break;
    default:
        O_ODeviceModbusPlus::dealWithDatas();
        break;
    }
}

// Reads the answer to an image or to the clock setting: status in the third byte, task in the
// fourth. EDEA0005 says task 5 was written, EDEA0305 that it timed out. It then keeps the
// downloading flag and the closing line up to date.
void O_ODevicePLCPlus::dealWithDownLoad()
{
    if (eligibleData.size() < 4 || !eligibleData.startsWith(QByteArray::fromHex("EDEA")))
        return;
    const O_OPLCDevice* doc = document();
    // The total menu is numbered one past the highest task: 66 with 67 pages, 22 with 23.
    const int menuSlot = (doc ? doc->taskType : 67) == 67 ? 66 : 22;
    const int status = quint8(eligibleData.at(2));
    const int task = quint8(eligibleData.at(3));
    const QString number = plcTwoDigits(task);
    const Tr* words = Tr::instance();
    // 0xED in place of a task number marks the answer to the clock setting. It must be tested
    // before the general success case, which would report it as task 237.
    if (status == 0 && task == 0xED) {
        report(words->success + words->calibrationTime);
    } else if (status == 0) {
        report(task == menuSlot ? tr("Succeeded in writing to the total menu")
                                : tr("Successful write Task") + QLatin1Char(':') + number);
        // The switcher follows the download task by task.
        if (O_OPLCDevice* page = document())
            page->setModelVisible(task);
        if (currentName == downloadKind)
            downloadTaskEnded(task, true);
        if (comAdminPlus) {
            const bool several = currentName == PLCDownloadAll || currentName == PLCDownloadNonEmpty;
            // The flag follows the queue and falls once the link holds no further request of this
            // download.
            const bool more = several && comAdminPlus->isSendersCotains(this, currentName, {0});
            if (more != downloading) {
                downloading = more;
                emit downloadingChanged();
            }
        }
    } else if (status == 1) {
        report(tr("Writing to Task") + QLatin1Char(':') + number + QLatin1Char(' ') + tr("Check code error"));
        endDownloading();
        if (currentName == downloadKind)
            downloadTaskEnded(task, false);
    } else if (status == 2) {
        passwordError(words->task + QLatin1Char(':') + number + QLatin1Char(' ') + words->passwordMistake);
        // Returns early because passwordError has already arranged the force run and cleared the
        // queue.
        return;
    } else if (status == 3) {
        report(task == menuSlot ? words->joined(tr("Total Menu"), tr("Communication timeout"))
                                : words->task + QLatin1Char(':') + number + QLatin1Char(' ')
                                        + tr("Communication timeout"));
        endDownloading();
        if (currentName == downloadKind)
            downloadTaskEnded(task, false);
    }
    // The force run comes after the last image of a series; sent earlier it would set the
    // controller running while tasks are still to be written.
    if (comAdminPlus && onNetworkLink() && !comAdminPlus->isSendersCotains(this, PLCDownloadAll, {0})
        && !comAdminPlus->isSendersCotains(this, PLCDownloadNonEmpty, {0}))
        forceRun();
}

void O_ODevicePLCPlus::dealWithMonitor()
{
    if (eligibleData.size() < 136)
        return;
    QList<unsigned char> rows;
    QList<unsigned char> runStop;
    // After the 4 head bytes come 65 row pointers at 4 to 68 and 65 run states at 69 to 133. The
    // two bytes left of the 136 are not used here.
    for (int i = 4; i < 4 + 65; ++i)
        rows.append(quint8(eligibleData.at(i)));
    for (int i = 4 + 65; i < 4 + 130; ++i)
        runStop.append(quint8(eligibleData.at(i)));
    pagePost(&O_OPLC::tableAll, [rows](O_OPLCTableAll* tables) { tables->refreshPLCPointer(rows); });
    pagePost(&O_OPLC::switchTask, [runStop](O_OPLCSwitchTask* switcher) { switcher->refreshPLCRunStop(runStop); });
}

void O_ODevicePLCPlus::dealWithRunningTime()
{
    if (eligibleData.size() < 10)
        return;
    // The fourth byte is the task, as in the request, and the next four are the value with its
    // highest byte first: 00 00 01 F4 gives 500.
    const int task = quint8(eligibleData.at(3));
    const quint32 value = quint32(quint8(eligibleData.at(4))) << 24 | quint32(quint8(eligibleData.at(5))) << 16
            | quint32(quint8(eligibleData.at(6))) << 8 | quint32(quint8(eligibleData.at(7)));
    // A zero is not passed on, so the view keeps the last time it was given.
    if (value == 0)
        return;
    pagePost(&O_OPLC::tableAll, [task, value](O_OPLCTableAll* tables) { tables->refreshPLCTime(task, value); });
}

// Compares the whole answer, where the byte before the tail is the status: 00 done, 01 check code
// refused, 02 password refused. The LCD answers differ by a further byte, 88 for on and 33 for
// off. An answer that matches none is passed over silently.
void O_ODevicePLCPlus::dealWithStatusReply()
{
    const auto starts = [this](const char* hex) { return eligibleData.startsWith(QByteArray::fromHex(hex)); };
    switch (currentName) {
    case PLCFormat:
        if (starts("F88800F8"))
            report(tr("PLC format completed"));
        else if (starts("F88801F8"))
            report(tr("Formatting command check code error"));
        else if (starts("F88802F8"))
            passwordError(Tr::instance()->passwordMistake);
        break;
    case PLCRestart:
        if (starts("F9A000F9"))
            report(tr("PLC reboot completed"));
        else if (starts("F9A001F9"))
            report(tr("Reboot command check code error"));
        else if (starts("F9A002F9"))
            passwordError(Tr::instance()->passwordMistake);
        break;
    default: // the LCD, whichever of its two commands was sent
        if (starts("FA060088FA")) {
            report(tr("Successfully turn on the LCD"));
            // The signal goes out on a change alone, though the message appears for every answer.
            if (!screenIsOpened) {
                screenIsOpened = true;
                emit screenIsOpenedChanged();
            }
        } else if (starts("FA060033FA")) {
            report(tr("Successfully turn off the LCD"));
            if (screenIsOpened) {
                screenIsOpened = false;
                emit screenIsOpenedChanged();
            }
        } else if (starts("FA0601FA")) {
            report(tr("LCD command check code error"));
        } else if (starts("FA0602FA")) {
            passwordError(Tr::instance()->passwordMistake);
        }
        break;
    }
}

void O_ODevicePLCPlus::dealWithDebug()
{
    if (eligibleData.size() < 4)
        return;
    const quint8 last = quint8(eligibleData.at(3));
    const bool open = currentName == PLCDebugRun;
    // An opened debug mode is confirmed by 3 and a closed one by 4, the operation byte debugStep
    // sends for the stop. Answers to the stepping commands carry other values and leave the tool
    // bar as it is.
    if ((open && last != 3) || (!open && last != 4))
        return;
    pagePost(&O_OPLC::toolBar, [open](O_OPLCToolBar* bar) {
        // Compared in the page's thread, where the member is also written, so repeated answers do
        // not signal again.
        if (bar->debugIsOpened == open)
            return;
        bar->debugIsOpened = open;
        bar->setDebugIsOpened();
        emit bar->debugIsOpenedChanged();
    });
}

bool O_ODevicePLCPlus::upgradeStillQueued() const
{
    return comAdminPlus && comAdminPlus->isSendersCotains(const_cast<O_ODevicePLCPlus*>(this), Upgrade, {0});
}

// Counts the firmware packets the controller has accepted and closes the update after the last. An
// ERR answer ends the whole update, whereas a packet without an answer is sent again by
// upgradeTimedOut.
void O_ODevicePLCPlus::dealWithUpgrade()
{
    const Tr* words = Tr::instance();
    const QString the = words->isTr ? QStringLiteral("第") : QStringLiteral("The");
    if (currentName == UpgradeSure) {
        if (eligibleData.startsWith("OK"))
            emit firmwareShowMessage(words->updateSuccess + QLatin1Char(',') + words->please + words->restart
                                     + QStringLiteral(" PLC"));
        return;
    }
    if (eligibleData.startsWith("OK") && eligibleData.size() >= 3) {
        const int packet = quint8(eligibleData.at(2));
        // A late or repeated "OK" for a packet already counted counts no more.
        const int position = currentSender ? currentSender->variant.toInt() : -1;
        if (!currentSender || acknowledgedPackets.contains(position))
            return;
        acknowledgedPackets.insert(position);
        emit firmwareShowMessage(words->successSend + QLatin1Char(' ') + the + QString::number(packet)
                                 + words->package);
        ++upgradeCounter;
        if (upgradeCounter != currentPack) {
            currentPack = upgradeCounter;
            emit currentPackChanged();
        }
        // upgradeSenders keeps its records after they are answered, so its size is the total. Both
        // tests are needed before closing: every packet counted and none left waiting in the link.
        if (upgradeCounter == upgradeSenders.size() && !upgradeStillQueued()) {
            const quint64 generation = bindGeneration;
            QTimer::singleShot(waits.upgradeClose, this, [this, generation] {
                if (generation == bindGeneration)
                    queue(plcSender(UpgradeSure, PLC::UpgradeSure), false); // returned after its reply
            });
        }
        return;
    }
    const bool err1 = eligibleData.startsWith("ERR1");
    if ((err1 || eligibleData.startsWith("ERR2")) && eligibleData.size() >= 5) {
        const int packet = quint8(eligibleData.at(4));
        emit firmwareShowMessage(the + QString::number(packet) + words->package + QLatin1Char(' ')
                                 + (err1 ? words->checkCodeError : words->overtime));
        emit firmwareShowMessage(words->stop + words->send);
        clearOwnRequests();
    }
}

// ---------------------------------------------------------------- download

void O_ODevicePLCPlus::download(int code)
{
    // Works in three hops: the inputs are gathered here, the images are encoded in the GUI thread,
    // and the result returns to queueDownload in this thread. Nothing has been queued when this
    // method returns.
    O_OPLCDevice* doc = document();
    if (!doc)
        return;
    const int pageType = doc->taskType;
    const int page = shownTask();
    const bool menuShown = page == O_OPLCTableAll::MenuPage;
    // Guarded pointers, since a table may be deleted before the GUI thread gets to the call; a
    // null entry is then passed over.
    QMap<int, QPointer<O_OTaskTableModel>> tables;
    for (auto it = doc->tables.constBegin(); it != doc->tables.constEnd(); ++it)
        tables.insert(it.key(), it.value());
    QPointer<O_OTaskMenu> menu = doc->taskMenu.data();
    const QVersionNumber firmware = deviceInfo.version;
    const QString typeText = deviceInfo.type;
    QPointer<O_ODevicePLCPlus> driver(this);
    // The page, not its tables view: the view's member is the page's to read.
    QObject* gui = doc->plcUi;
    if (!gui)
        return;
    // The tables and the menu belong to the GUI thread: the images are made
    // there from copies, once, and come back here to be queued.
    QMetaObject::invokeMethod(
            gui,
            [driver, code, pageType, page, menuShown, tables, menu, firmware, typeText] {
                QList<QPair<int, QString>> images;
                bool failed = false;
                if (code == PLCDownloadCurrent) {
                    if (menuShown) {
                        // The menu takes the slot number after the last task, which queueDownload
                        // and dealWithDownLoad recognise by the same values.
                        if (menu)
                            images.append({pageType == 67 ? 66 : 22, menu->menuToStm32(pageType, firmware)});
                    } else if (O_OTaskTableModel* table = tables.value(page)) {
                        images.append({page, table->encodeImage(table->imageContext(firmware, typeText), false)});
                    }
                } else {
                    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
                        const int task = it.key();
                        // Tasks not sent in a download of several: 63 with 67 pages; 19 and those
                        // above 21 with the smaller layout.
                        if (pageType == 67 ? task == 63 : (task == 19 || task > 21))
                            continue;
                        O_OTaskTableModel* table = it.value();
                        if (!table)
                            continue;
                        // After the first table that cannot be encoded the others are not tried,
                        // because queueDownload refuses the set as a whole. An empty text without
                        // an error just leaves that table out.
                        const QString text = failed ? QString()
                                                    : table->encodeImage(table->imageContext(firmware, typeText),
                                                                         code == PLCDownloadNonEmpty);
                        if (text.isEmpty()) {
                            if (table->isError)
                                failed = true;
                            continue;
                        }
                        images.append({task, text});
                    }
                }
                if (!driver)
                    return;
                QMetaObject::invokeMethod(
                        driver,
                        [driver, code, images, failed, pageType] {
                            if (driver)
                                driver->queueDownload(code, images, failed, pageType);
                        },
                        Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
}

// 0 means that the link is not a serial port, and imageSenders then adds no time.
int O_ODevicePLCPlus::lineBaudRate() const
{
    QObject* transport = comAdminPlus ? comAdminPlus->transport : nullptr;
    if (auto* port = qobject_cast<QSerialPort*>(transport))
        return port->baudRate();
    return 0;
}

// Cuts one image into records for the current link, unqueued. The record that waits for the
// acknowledgement carries the task number in its variant when several tasks are sent; inner chunks
// carry none, so their time-outs do not count as a failed task.
QList<O_OSender*> O_ODevicePLCPlus::imageSenders(int code, const QString& text, int task)
{
    QList<O_OSender*> senders;
    // The image is still hex text here, so character 4 and length 24 are the 12 password bytes
    // from byte 2. The check code is worked out afterwards and covers them.
    QString image = text;
    if (!password.isEmpty())
        image.replace(4, 24, password);
    const QByteArray wire = O_O::byte_plcCheckCode(image);
    const int mode = int(deviceInfo.communicationMode);
    const bool several = code != PLCDownloadCurrent;
    const QVariant taskValue = several ? QVariant(task) : QVariant();
    int single = several ? 4500 : 4000;
    // A slow serial line needs longer than the controller's time-outs allow
    // at 115200 baud: the wait grows with the image's time on the wire.
    const int baud = lineBaudRate();
    // Ten bits per byte. An image of 6138 bytes takes 6393 ms at 9600 baud and 532 ms at 115200,
    // so 5861 ms are added and 4500 becomes 10361.
    if (baud > 0 && baud < 115200)
        single += int(qint64(wire.size()) * 10 * 1000 / baud - qint64(wire.size()) * 10 * 1000 / 115200);
    // Links other than WiFi and the LAN module take the image in one piece.
    if (mode != WiFi && mode != MqttLanPLC) {
        O_OSender* sender = plcSender(code, wire, single, several ? waits.downloadDelay : waits.downloadCurrentDelay);
        sender->variant = taskValue;
        senders.append(sender);
        return senders;
    }
    const int size = mode == WiFi ? 2000 : 256;
    // The number of whole chunks. Over WiFi 6138 bytes make three of 2000 and a last one of 138;
    // through the LAN module they make 23 of 256 and a last one of 250.
    const int n = wire.size() / size;
    for (int i = 0; i < n; ++i)
        senders.append(plcSender(code, wire.mid(i * size, size), waits.chunkTimeout, 1));
    // A last chunk without bytes would be refused by the scheduler; the
    // last whole chunk then waits for the acknowledgement instead.
    if (wire.size() % size == 0 && n > 0) {
        O_OSender* last = senders.last();
        last->timeout = imageAckTimeout;
        last->intervalTime = waits.downloadCurrentDelay;
        last->variant = taskValue;
    } else {
        O_OSender* last = plcSender(code, wire.mid(n * size), imageAckTimeout, waits.downloadCurrentDelay);
        last->variant = taskValue;
        senders.append(last);
    }
    return senders;
}

// Runs in the driver's thread with the finished images. It places the annotation and force-run
// requests that the firmware expects around them, and sets up the counts behind the closing
// message.
void O_ODevicePLCPlus::queueDownload(int code, const QList<QPair<int, QString>>& images, bool failed, int pageType)
{
    const bool network = onNetworkLink();
    if (code == PLCDownloadCurrent) {
        // An image that could not be encoded arrives as an empty text, and nothing is queued or
        // reported here.
        if (images.isEmpty() || images.first().second.isEmpty())
            return;
        const int task = images.first().first;
        const int menuSlot = pageType == 67 ? 66 : 22;
        report(task == menuSlot ? Tr::instance()->joined(tr("Writing Task"), tr("Total Menu"), QStringLiteral(": "))
                                : tr("Writing Task") + QLatin1Char(':') + plcTwoDigits(task));
        for (O_OSender* sender : imageSenders(code, images.first().second, task))
            queue(sender, false);
        if (network)
            forceRunWatchdog->start(waits.forceRunWatchdog);
        return;
    }
    // One bad table stops the whole set, so the controller is not left with part of a program.
    if (failed) {
        O_ODEBUG << "download refused: a table cannot be encoded";
        return;
    }
    QList<QList<O_OSender*>> perImage;
    for (const auto& image : images)
        perImage.append(imageSenders(code, image.second, image.first));
    const bool from53 = versionAtLeast(5, 3);
    const bool from56 = versionAtLeast(5, 6);
    const bool from57 = versionAtLeast(5, 7);
    const int n = perImage.size();
    // For three images on 5.4 the order is image, image, force run, annotations, image. On 5.6 it
    // is the three images and then the annotations, or annotations first when there is a single
    // image.
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        // Before the last image, whole: between its chunks the controller
        // would take the force run for image data.
        if (last && from53 && !from56) {
            doing(PLCForceRun);
            doing(SetMyData);
        }
        if (last && n == 1 && from56 && !from57)
            doing(SetMyData);
        for (O_OSender* sender : perImage.at(i))
            queue(sender, false);
    }
    if (n > 1 && from56 && !from57)
        doing(SetMyData);
    // Asked of the link after queuing: without a link the records went back to the pool, and
    // neither the flag nor the task list may then claim a running download.
    const bool queued = n > 0 && comAdminPlus && comAdminPlus->isSendersCotains(this, code);
    downloadKind = code;
    downloadTasks.clear();
    if (queued) {
        for (const auto& image : images)
            downloadTasks.append(image.first);
    }
    downloadWritten = 0;
    // Fixed at the start, while downloadTasks shrinks with each answer; the closing line compares
    // it with the number written.
    downloadTotal = downloadTasks.size();
    if (queued && !downloading) {
        downloading = true;
        emit downloadingChanged();
    }
    if (network)
        forceRunWatchdog->start(waits.forceRunWatchdog);
}

// Drops what is waiting and the operation held for an identification. What the controller has
// already accepted is not taken back.
void O_ODevicePLCPlus::stopDownload()
{
    clearOwnRequests();
    nextTodo = -1;
    // A network link's watchdog stays: its force run brings the controller
    // out of the interrupted download.
    if (downloading) {
        downloading = false;
        emit downloadingChanged();
    }
}

void O_ODevicePLCPlus::endDownloading()
{
    if (!downloading)
        return;
    // A failed task does not end the series: the flag stays while further images are waiting.
    if (comAdminPlus && (comAdminPlus->isSendersCotains(this, PLCDownloadAll, {0})
                         || comAdminPlus->isSendersCotains(this, PLCDownloadNonEmpty, {0})))
        return;
    downloading = false;
    emit downloadingChanged();
}

// Called once a task is written, refused or timed out, and gives the closing line when the last
// one is through. With three tasks of which one failed, it reports 2 of 3.
void O_ODevicePLCPlus::downloadTaskEnded(int task, bool written)
{
    // Also guards against a second answer for the same task, which would otherwise be counted
    // again.
    if (!downloadTasks.removeOne(task))
        return;
    if (written)
        ++downloadWritten;
    if (!downloadTasks.isEmpty())
        return;
    const Tr* words = Tr::instance();
    QString line = downloadWritten == downloadTotal
                           ? tr("Download finished: %1 tasks").arg(downloadTotal)
                           : tr("Download finished: %1 of %2 tasks written").arg(downloadWritten).arg(downloadTotal);
    // The run defaults live in the settings menu, which only Download
    // Current writes: a user who set them expects them on the controller.
    const QString operation = downloadKind == PLCDownloadAll ? words->downloadAll : words->downloadNonEmpty;
    line += QLatin1String(". ")
            + tr("The settings menu is not part of %1: %2 on the \"%3\" page writes it.")
                      .arg(operation, words->downloadCurrent, words->totalMenu);
    report(line);
}

// ---------------------------------------------------------------- upload

bool O_ODevicePLCPlus::uploadInFlight() const
{
    // An upload request stays at the head of the link until writeNext is called, so the head shows
    // whether image data is still expected.
    const O_OSender* head = comAdminPlus ? comAdminPlus->head() : nullptr;
    return head && head->device == this && (head->name == PLCUpload || head->name == PLCUploadOne);
}

// Reached after a silence in an upload or after the waiting time of a network download. It ends in
// a force run, unless download requests are still queued.
void O_ODevicePLCPlus::watchdogExpired()
{
    // A long download (65 images over WiFi take longer than the watchdog)
    // must not get a force run between its images: wait for its end.
    if (comAdminPlus
        && (comAdminPlus->isSendersCotains(this, PLCDownloadCurrent) || comAdminPlus->isSendersCotains(this, PLCDownloadAll)
            || comAdminPlus->isSendersCotains(this, PLCDownloadNonEmpty))) {
        forceRunWatchdog->start(waits.forceRunWatchdog);
        return;
    }
    // An upload whose data stopped would otherwise stay in flight for good:
    // it ends here, and the user is told.
    if (uploadInFlight()) {
        // The broken image must go, or the next upload would be joined to its beginning.
        receiveData.clear();
        uploadTimer->stop();
        if (app)
            app->popUpMessage(0, tr("Stop Upload"));
        comAdminPlus->writeNext();
    }
    forceRun();
}

// Collects upload bytes into whole images and hands them on by task number. Over WiFi it also
// acknowledges the blocks; over other links it just waits until an image is complete. It is called
// on every arrival and keeps its state in receiveData and acceptedUploadLength.
void O_ODevicePLCPlus::taskDataProcessing()
{
    if (receiveData.isEmpty())
        return;
    // The images come at the controller's pace; the watchdog ends a silent one.
    if (comAdminPlus)
        comAdminPlus->suspendTimeout(currentSender);
    const O_OPLCDevice* doc = document();
    const int pageType = doc ? doc->taskType : 67;
    const int lastTask = pageType == 67 ? 65 : 21;
    const int menuSlot = pageType == 67 ? 66 : 22;
    // Complete image sizes: the menu has 5018 bytes from firmware 5.4 and 4018 before, a task
    // 6138. A wrong version here would cut the stream at the wrong place.
    const int menuSize = versionAtLeast(5, 4) ? 5018 : 4018;
    const bool wifi = int(deviceInfo.communicationMode) == WiFi;
    const bool network = onNetworkLink();

    // The task number lies at byte 15, so nothing can be decided before the 18 opening bytes are
    // in.
    if (receiveData.size() <= 17)
        return;
    if (wifi) {
        // The controller sends a block and waits: "OK" when it is whole, or
        // the block timer asks for it again. Only whole blocks are accepted,
        // so a resent block replaces the broken one.
        uploadTimer->stop();
        const int task = quint8(receiveData.at(15));
        // The 18 opening bytes are acknowledged on their own. The rest then divides evenly: 18 +
        // 20 * 306 = 6138 for a task, 18 + 25 * 200 = 5018 and 18 + 20 * 200 = 4018 for the menu.
        if (acceptedUploadLength == 0 && receiveData.size() == 18) {
            acceptedUploadLength = 18;
            emit comAdminPlus->write(QByteArrayLiteral("OK"));
            return;
        }
        const int fresh = receiveData.size() - acceptedUploadLength;
        const int block = task == menuSlot ? 200 : 306;
        const int left = (task == menuSlot ? menuSize : 6138) - acceptedUploadLength;
        // An incomplete block starts the timer again with each arrival; if the rest does not come,
        // slot_upLoadTimer8266 asks for the block anew.
        if (fresh < qMin(block, left)) {
            uploadTimer->start(waits.uploadBlock);
            return;
        }
        acceptedUploadLength = receiveData.size();
        // The final block gets no "OK" here; the complete image is answered by the code that takes
        // it below.
        if (fresh < left)
            emit comAdminPlus->write(QByteArrayLiteral("OK"));
    }
    // Several whole images may have come in one arrival: every one is taken.
    while (receiveData.size() > 17) {
        const int task = quint8(receiveData.at(15));
        const int size = task == menuSlot ? menuSize : 6138;
        // Only known task numbers are waited for. An image under another number is removed from
        // the buffer without being applied.
        if (task <= lastTask || task == menuSlot) {
            if (receiveData.size() < size)
                return;
        }
        const QByteArray image = receiveData.left(size);
        receiveData.remove(0, qMin(size, receiveData.size()));
        // The next image counts from its own first byte.
        acceptedUploadLength = 0;
        if (task <= lastTask)
            takeTaskImage(task, image, lastTask, network);
        else if (task == menuSlot)
            takeMenuImage(image, pageType, network);
        // Taking the last image ends the request, and bytes that follow no longer belong to the
        // upload.
        if (!uploadInFlight())
            return;
        while (receiveData.size() > 2 && !receiveData.startsWith(plcImageHead))
            receiveData.remove(0, 1);
    }
}

// Called before each image is applied, but acts on the first of an upload alone, so the copy holds
// the program as it was before. doing resets the flag.
void O_ODevicePLCPlus::keepCopyOnce(O_OPLCDevice* doc)
{
    if (uploadCopyKept || !doc)
        return;
    uploadCopyKept = true;
    doc->keepCopyBeforeUpload();
}

// Applies one task image: it is answered on network links, posted to its table and shown. The last
// task, or the single one asked for, also ends the upload.
void O_ODevicePLCPlus::takeTaskImage(int task, const QByteArray& image, int lastTask, bool network)
{
    if (network && comAdminPlus)
        emit comAdminPlus->write(QByteArrayLiteral("SOCKET_SEND"));
    const bool end = task == lastTask || currentName == PLCUploadOne;
    O_OPLCDevice* doc = document();
    keepCopyOnce(doc);
    O_OTaskTableModel* table = doc ? doc->tables.value(task) : nullptr;
    const QString hex = QString::fromLatin1(image.toHex());
    // Filled when the annotations were read before the upload, as on 5.3 to 5.6; otherwise the
    // object is empty and the notes follow later through annotationsDone.
    const QJsonObject annotations = annotationDocument.object();
    const QVersionNumber firmware = deviceInfo.version;
    const QString typeText = deviceInfo.type;
    plcPost(table, [hex, annotations, firmware, typeText](O_OTaskTableModel* t) {
        t->applyImage(hex, t->imageContext(firmware, typeText), annotations);
    });
    // Posted after the image, so the task is shown once it is filled.
    if (doc)
        doc->setModelVisible(task);
    if (end && currentName == PLCUpload && doc)
        showFirstFilledTask(doc->tables, lastTask);
    // The force run is merely scheduled at this point, while writeNext frees the link at once for
    // the requests already waiting.
    if (end) {
        uploadAfterRead = false;
        forceRun();
        writeNext();
    }
}

void O_ODevicePLCPlus::showFirstFilledTask(const QMap<int, O_OTaskTableModel*>& tables, int lastTask)
{
    // Guarded copies again, since the tables could be deleted before the page runs the call. The
    // menu's slot lies above lastTask and is left out.
    QMap<int, QPointer<O_OTaskTableModel>> guarded;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        if (it.key() <= lastTask)
            guarded.insert(it.key(), it.value());
    }
    // The view followed the upload to its last task, most often empty: it
    // ends on the first task that holds commands. Posted behind the images,
    // so the tables are filled when it runs.
    plcPost(O_OPLC::instance(), [guarded](O_OPLC* page) {
        // Stays on task 0 when no table holds a command.
        int first = 0;
        for (auto it = guarded.constBegin(); it != guarded.constEnd(); ++it) {
            // Every table counts its End row.
            if (it.value() && it.value()->numberedRowCount > 1) {
                first = it.key();
                break;
            }
        }
        O_OPLCSwitchTask* switcher = page->switchTask;
        // The switcher may hold fewer entries than there are tables, and an index past its end is
        // not set.
        if (!switcher || first >= switcher->count())
            return;
        switcher->setCurrentIndex(first);
        if (switcher->listView)
            switcher->listView->positionViewAtIndex(first, QQuickItemView::Beginning);
    });
}

// Applies the menu image and settles what follows it. For a single upload it closes the request;
// in a full one it starts the annotation read, unless that was done beforehand.
void O_ODevicePLCPlus::takeMenuImage(const QByteArray& image, int pageType, bool network)
{
    O_OPLCDevice* doc = document();
    keepCopyOnce(doc);
    QPointer<O_OTaskMenu> menu = doc ? doc->taskMenu.data() : nullptr;
    const QString hex = QString::fromLatin1(image.toHex());
    const QVersionNumber firmware = deviceInfo.version;
    plcPost(menu.data(), [hex, firmware, pageType](O_OTaskMenu* m) { m->stm32ToMenu(pageType, firmware, hex); });
    if (doc)
        doc->setModelVisible(pageType == 67 ? 66 : 22);
    if (network && comAdminPlus)
        emit comAdminPlus->write(QByteArrayLiteral("SOCKET_SEND"));
    if (currentName == PLCUploadOne) {
        forceRun();
        const quint64 generation = bindGeneration;
        // The request is closed a little later, and only if the upload is still at the head by
        // then, so that a request which has moved up is not skipped.
        QTimer::singleShot(100, this, [this, generation] {
            if (generation == bindGeneration && uploadInFlight())
                writeNext();
        });
    } else if (!uploadAfterRead) {
        // Emptied so that notes from an earlier read are not applied if this one brings none.
        annotationDocument = QJsonDocument();
        doing(GetMyDataVersion);
    }
    if (doc)
        doc->hasTableChanged();
}

// Runs when a block stayed incomplete: "ERR" asks the controller to repeat it.
void O_ODevicePLCPlus::slot_upLoadTimer8266()
{
    if (comAdminPlus)
        emit comAdminPlus->write(QByteArrayLiteral("ERR"));
    // Falls back to the last whole block. With 324 bytes accepted (18 + 306) and 100 more
    // received, the 100 are dropped and the repeated block takes their place.
    receiveData.truncate(acceptedUploadLength);
    uploadTimer->stop();
}

// ---------------------------------------------------------------- Modbus replies

void O_ODevicePLCPlus::dealWithModbus03()
{
    switch (currentName) {
    case GetTaskControl: {
        if (eligibleData.size() != 130)
            return;
        // Rebuilt from zero, two bytes per task with the high byte first, which makes 65 values.
        taskDefault.clear();
        for (int i = 0; i + 1 < eligibleData.size(); i += 2)
            taskDefault.append(quint16(quint8(eligibleData.at(i)) << 8 | quint8(eligibleData.at(i + 1))));
        emit taskDefaultChanged();
        return;
    }
    case GetMyDataVersion:
        if (eligibleData.size() == 4)
            userDataVersion = quint32(quint8(eligibleData.at(0))) << 24 | quint32(quint8(eligibleData.at(1))) << 16
                    | quint32(quint8(eligibleData.at(2))) << 8 | quint32(quint8(eligibleData.at(3)));
        return;
    case GetMyDataSize:
        if (eligibleData.size() != 2)
            return;
        userDataPages = quint16(quint8(eligibleData.at(0)) << 8 | quint8(eligibleData.at(1)));
        // Reset here, so pages left from an interrupted read are not joined to the new ones.
        userDataPagesRead = 0;
        userDataBlock.clear();
        if (userDataPages >= 1 && userDataPages <= 16)
            doing(GetMyData);
        else
            annotationsDone();
        return;
    case GetMyData_ANT_MD5:
        if (eligibleData.size() == 16)
            controllerDigest = eligibleData;
        return;
    case GetMyData:
        // Each page comes from register 1128 in turn, as it was written.
        userDataBlock.append(eligibleData);
        // The next page is requested after the previous one has arrived, so the pages are joined
        // in order. With three pages the third reply makes the count 3 and ends the reading.
        if (++userDataPagesRead < userDataPages) {
            doing(GetMyData);
            return;
        }
        parseAnnotations();
        annotationsDone();
        return;
    default:
        O_ODeviceModbusPlus::dealWithModbus03();
        return;
    }
}

void O_ODevicePLCPlus::dealWithModbus06()
{
    // Nothing depends on this answer beyond the log line: the requests that follow it are already
    // queued.
    if (currentName == SetMyDataSize) {
        O_ODEBUG << "user-data page count written";
        return;
    }
    O_ODeviceModbusPlus::dealWithModbus06();
}

void O_ODevicePLCPlus::dealWithModbus10()
{
    // As with the page count, these writes need no follow-up. A further user-data code must be
    // added here, or its answer goes to the base.
    if (currentName == SetMyDataVersion || currentName == SetMyData_ANT_MD5 || currentName == SetMyData) {
        O_ODEBUG << "user data written:" << plcKindName(currentName);
        return;
    }
    O_ODeviceModbusPlus::dealWithModbus10();
}

void O_ODevicePLCPlus::parseAnnotations()
{
    // What an earlier read left must not be applied in place of this one:
    // notes that cannot be read leave the notes the program holds.
    annotationDocument = QJsonDocument();
    const QString unreadable = tr("The program annotations read from the controller cannot be read");
    // The block is Qt's compressed form: a big-endian length word, then a
    // zlib stream. A zero length is a compressed empty text. A length no
    // stream of this size can give (zlib expands at most 1032 times) is a
    // damaged block; qUncompress would reserve it before failing.
    constexpr quint32 zlibMostExpansion = 1032;
    const quint32 declared = userDataBlock.size() < 4 ? 0 : qFromBigEndian<quint32>(userDataBlock.constData());
    if (declared == 0)
        return;
    // For a block of 100 bytes, a declared length of 103200 gives 100 and passes, while 104232
    // gives 101 and is refused.
    if (declared / zlibMostExpansion > quint32(userDataBlock.size())) {
        report(unreadable);
        return;
    }
    QByteArray text = qUncompress(userDataBlock);
    if (text.isEmpty()) {
        report(unreadable);
        return;
    }
    text = text.trimmed();
    if (text.isEmpty())
        return;
    // The stored text is JSON without its quotes, and the replacements put them back.
    // {T1:{a:b,c:d},T2:{e:f}} becomes {"T1":{"a":"b","c":"d"},"T2":{"e":"f"}}. The order matters:
    // each step repairs quotes the one before it set around a brace. The five characters { } : ,
    // and " are structure here, so a note that contains one does not survive as text.
    text.replace("{", "{\"");
    text.replace(":", "\":\"");
    text.replace(":\"{", ":{");
    text.replace(",", "\",\"");
    text.replace("}\",", "},");
    text.replace("},\"{", "},{");
    text.replace("},", "\"},");
    // The last value has no comma behind it, so the steps above leave it open: "f}} needs its
    // closing quote in front of the first brace.
    const int lastQuote = text.lastIndexOf('"');
    const int brace = text.indexOf('}', qMax(lastQuote, 0));
    if (brace >= 0)
        text.insert(brace, '"');
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject()) {
        // Notes the program cannot read back would vanish without a word.
        report(unreadable);
        return;
    }
    annotationDocument = parsed;
}

// Reached when the annotation read is over, with or without a result. It either starts the upload
// that waited or, from 5.7, adds the notes to tables that are already filled.
void O_ODevicePLCPlus::annotationsDone()
{
    if (uploadAfterRead) {
        // The upload that waited for the annotations; its menu image starts
        // no second read.
        const quint64 generation = bindGeneration;
        QTimer::singleShot(300, this, [this, generation] {
            if (generation == bindGeneration)
                doing(PLCUpload);
        });
        return;
    }
    // Earlier firmware gets its notes during the upload itself, through takeTaskImage.
    if (!versionAtLeast(5, 7))
        return;
    const O_OPLCDevice* doc = document();
    if (!doc)
        return;
    annotationsToTables(doc->tables);
}

void O_ODevicePLCPlus::setTaskControl(int task, bool enable)
{
    // Register 100 plus the task, the block GetTaskControl reads: task 3 is register 103. The
    // answer goes through the Modbus base under this note.
    set06(QStringLiteral("SetTaskControl"), ushort(100 + task), enable ? 1 : 0, 1000, 20);
}

// ---------------------------------------------------------------- firmware

void O_ODevicePLCPlus::firmwareUpdate(const QList<QByteArray>& packets)
{
    if (packets.isEmpty() || !comAdminPlus)
        return;
    upgradeCounter = 0;
    acknowledgedPackets.clear();
    packetResends.clear();
    // Copied and cleared first, then taken out of the link, then recycled: while a record is still
    // queued, the pool must not hand it out again.
    const QList<O_OSender*> old = upgradeSenders;
    upgradeSenders.clear();
    clearOwnRequests();
    comAdminPlus->clear(old);
    for (O_OSender* sender : old)
        O_OSenderCreator::instance()->recycle(sender);
    for (int i = 0; i < packets.size(); ++i) {
        O_OSender* sender = plcSender(Upgrade, packets.at(i), waits.packetTimeout, waits.packetDelay);
        // The position counted from 0 identifies the packet for dealWithUpgrade and
        // upgradeTimedOut, independently of the number inside its data.
        sender->variant = uint(i);
        // Kept by the driver, because a packet that times out is queued again with the same
        // record.
        sender->finished = O_OSender::OnlyRemove;
        upgradeSenders.append(sender);
        comAdminPlus->writeSender(sender, false);
    }
}

void O_ODevicePLCPlus::upgradeTimedOut(O_OSender* sender)
{
    const int position = sender->variant.toInt();
    const Tr* words = Tr::instance();
    const QString the = words->isTr ? QStringLiteral("第") : QStringLiteral("The");
    // Shown with two digits, so position 4 reads "04". It is the position counted from 0.
    const QString number = QString::number(position).rightJustified(2, QLatin1Char('0'));
    // A controller that stopped answering would get the same packet for
    // ever: three resends, then the update stops and says so.
    if (++packetResends[position] > maxPacketResends) {
        emit firmwareShowMessage(words->fail + QLatin1Char(' ') + the + number + words->package);
        emit firmwareShowMessage(words->stop + words->send);
        const quint64 generation = bindGeneration;
        // Deferred, because this runs inside the link's own time-out signal; the queue is changed
        // after the link has finished with the record.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == bindGeneration)
                clearOwnRequests();
        });
        return;
    }
    emit firmwareShowMessage(words->fail + QLatin1Char(' ') + the + number + words->package + QLatin1Char(',')
                             + tr("Resend later"));
    // Queued again once the link has taken it from the head.
    const quint64 generation = bindGeneration;
    // Membership is tested by address before the record is used: a new update may have returned it
    // to the pool in the meantime.
    QTimer::singleShot(0, this, [this, generation, sender] {
        if (generation == bindGeneration && comAdminPlus && upgradeSenders.contains(sender))
            comAdminPlus->writeSender(sender, false);
    });
}

// ---------------------------------------------------------------- link hooks

void O_ODevicePLCPlus::conncectPriorityGroup()
{
    if (!comAdminPlus)
        return;
    // Removes earlier connections of these two signals to this driver, so a second connection of
    // the same link does not run the hooks twice.
    disconnect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, nullptr);
    disconnect(comAdminPlus, &O_OComAdminPlus::writeAfter, this, nullptr);
    // Direct, so the hook runs inside the link's signal, before the link moves on and while the
    // record is still the one reported.
    connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, &O_ODevicePLCPlus::overtimeHook,
            Qt::DirectConnection);
    connect(comAdminPlus, &O_OComAdminPlus::writeAfter, this, &O_ODevicePLCPlus::writeAfterHook,
            Qt::DirectConnection);
}

// Keeps a force run from blocking the queue, since an answer may not come. It acts after the bytes
// have been written, and the link's other requests pass through untouched.
void O_ODevicePLCPlus::writeAfterHook(O_OSender* sender)
{
    if (!sender || sender->device != this || (sender->name != PLCForceRun && sender->name != MCOM_RUN))
        return;
    if (versionAtLeast(5, 7)) {
        // 5.7 does not answer a force run in a way worth waiting for.
        if (comAdminPlus)
            comAdminPlus->writeNext();
        return;
    }
    const quint64 generation = bindGeneration;
    // On 5.6 the same bytes are written a second time, directly to the transport and without a
    // queue entry, so the repeat has no time-out of its own.
    if (versionAtLeast(5, 6)) {
        QTimer::singleShot(waits.forceRunRepeat, this, [this, generation] {
            if (generation == bindGeneration && comAdminPlus)
                emit comAdminPlus->write(PLC::PLCForceRun);
        });
    }
    // Passes over this very force run if it is still unanswered; a later
    // request at the head, even another force run in a reused record, is left
    // alone.
    const quint64 written = ++forceRunWrites;
    QTimer::singleShot(waits.forceRunPass, this, [this, generation, sender, written] {
        if (generation != bindGeneration || written != forceRunWrites || !comAdminPlus)
            return;
        // The record alone is no proof, as the pool reuses it; together with the write count it
        // identifies this one request.
        if (comAdminPlus->head() == sender)
            comAdminPlus->writeNext();
    });
}

// Called for the time-outs of every device on the link, hence the test of the owner. It reports
// the failure or arranges a resend; taking the request off the queue is left to the link.
void O_ODevicePLCPlus::overtimeHook(O_OSender* sender)
{
    if (!sender || sender->device != this)
        return;
    switch (sender->name) {
    case GetInformation:
    case CheckDevice:
        identificationFailed();
        break;
    case PLCDownloadAll:
    case PLCDownloadNonEmpty:
        // Set on the last chunk of an image and not on inner ones, so a task is reported as failed
        // once.
        if (sender->variant.isValid()) {
            if (app)
                app->popUpMessage(0, tr("Failed to write Task") + QLatin1Char(':')
                                             + plcTwoDigits(sender->variant.toInt()));
            endDownloading();
            if (sender->name == downloadKind)
                downloadTaskEnded(sender->variant.toInt(), false);
        }
        break;
    case Upgrade:
        if (sender->variant.isValid() && upgradeSenders.contains(sender))
            upgradeTimedOut(sender);
        break;
    case PLCDownloadCurrent:
        // The last chunk (or the whole image) went unanswered: said, as the
        // downloads of several tasks say it.
        if (sender->timeout >= imageAckTimeout && app)
            app->popUpMessage(0, tr("Failed to write Task") + QLatin1Char(':') + plcTwoDigits(shownTask()));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- polling

void O_ODevicePLCPlus::getRunningTime(int task)
{
    // Polls one task at a time: the previous request is removed before the new one is added. A
    // number outside the prepared list therefore just ends the polling.
    if (!comAdminPlus)
        return;
    comAdminPlus->clear(this, PLCMonitorTime, false);
    if (task >= 0 && task < runningTimeSenders.size())
        comAdminPlus->addLoopSenders(plcRunningTimeLoop, runningTimeSenders.at(task));
}

void O_ODevicePLCPlus::clearRunningTime()
{
    if (comAdminPlus)
        comAdminPlus->clear(this, PLCMonitorTime, false);
}

// ---------------------------------------------------------------- annotations

void O_ODevicePLCPlus::annotationsToTables(const QMap<int, O_OTaskTableModel*>& tables) const
{
    // A document that is empty or was cleared gives an empty object, and the notes in the tables
    // then stay as they are.
    const QJsonObject annotations = annotationDocument.object();
    if (annotations.isEmpty())
        return;
    for (O_OTaskTableModel* table : tables) {
        if (!table)
            continue;
        // Each table does the work in its own thread with its own copy of the object, and a table
        // deleted meanwhile is passed over.
        QPointer<O_OTaskTableModel> target(table);
        QMetaObject::invokeMethod(
                table,
                [target, annotations] {
                    if (target)
                        target->stm32ANTToCentral(annotations);
                },
                Qt::QueuedConnection);
    }
}
