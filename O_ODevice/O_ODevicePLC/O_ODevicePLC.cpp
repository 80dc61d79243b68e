/*
 * Turns operation codes into requests for a controller and handles the replies: program
 * annotations, task flags, firmware packets, the force run and refused passwords. doing() writes
 * what getSender() builds; when an answer comes, currentName selects both its framing in
 * createCondition() and its handling in dealWithDatas(). Reading annotations is a chain: the page
 * count starts the page reads, and the last page, or a count out of range, starts the program
 * upload. Writing them first needs a round trip through the program document's thread. A code
 * unknown here gives an empty list or false, on which the task device goes on to its own codes.
 */
#include "O_ODevicePLC.h"

#include "Application.h"
#include "O_O.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCPassword.h"
#include "O_OPlcProtocol.h"
#include "PLC.h"
#include "PriorityGroup.h"
#include "Tr.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace {

constexpr ushort taskFlagRegister = 100;
// One register per flag; a reply with another count is dropped, so taskDefault keeps its 65
// entries.
constexpr int taskFlagCount = 65;
constexpr ushort userDataVersionRegister = 1000;
constexpr ushort userDataSizeRegister = 1002;
constexpr ushort userDataDigestRegister = 1008;
// Sixteen bytes fill eight registers, hence the division by two where the digest is read.
constexpr int userDataDigestBytes = 16;
// A page count read from the controller is believed only from 1 to this number; anything else
// means there are no annotations to fetch.
constexpr int userDataMostPages = 16;

const QByteArray& firmwareOk()
{
    static const QByteArray bytes = QByteArrayLiteral("OK");
    return bytes;
}

const QByteArray& firmwareErr()
{
    static const QByteArray bytes = QByteArrayLiteral("ERR");
    return bytes;
}

} // namespace

O_ODevicePLC::O_ODevicePLC(QObject* parent)
    : O_ODeviceUi(parent)
{
    connect(this, &O_ODeviceBase::deviceOnline, this, [] {});
}

void O_ODevicePLC::setIntervals(const Intervals& intervals)
{
    waits = intervals;
    // This class leaves the timer null; the task device creates it, so it may be missing here. A
    // timer already running starts its wait anew with the new interval.
    if (forceRunTimer)
        forceRunTimer->setInterval(waits.forceRunWatchdog);
}

O_OPLC* O_ODevicePLC::page()
{
    // The page exists once the application has built it; a device made
    // before (or without) it has no program to work on.
    return app ? O_OPLC::instance() : nullptr;
}

void O_ODevicePLC::say(const QString& text, int type) const
{
    if (!app)
        return;
    // A negative type follows the application's mode: mode 1 gives type 1, every other mode type
    // 0.
    if (type < 0)
        type = app->messageMode.load() == 1 ? 1 : 0;
    app->popUpMessage(type, text);
}

Senders* O_ODevicePLC::request(int code, const QByteArray& frame, QVariant* variant) const
{
    auto* sender = new Senders;
    // The device pointer is how a queued request is later recognised as this device's own, for
    // example in passwordError(). The cast is needed because this method is const and the request
    // holds a device that can be changed.
    sender->device = const_cast<O_ODevicePLC*>(this);
    sender->name = code;
    sender->name1 = -1;
    sender->data = frame;
    sender->variant = variant;
    sender->finished = Senders::DeleteAndWrite;
    return sender;
}

QList<Senders*> O_ODevicePLC::getSender(int code)
{
    QList<Senders*> senders;
    switch (code) {
    case GetTaskControl:
        senders.append(sendersModbus03(code, taskFlagRegister, taskFlagCount));
        break;
    case SetMyDataVersion:
    case SetMyDataSize:
    case SetMyData_ANT_MD5:
    case SetMyData:
        // Any one of the four write codes gives the complete write, built from the copy that
        // writeUserData() kept last. Before the first such copy both parts are empty, so the user
        // is told and the list stays empty.
        senders = userDataWrite(lastBlock, lastDigest);
        break;
    case GetMyDataVersion:
    case GetMyDataSize:
    case GetMyData_ANT_MD5:
        // Any of the three codes reads all three items. The reply with the page count is the one
        // that carries the operation on, in dealWithModbus03().
        senders.append(sendersModbus03(GetMyDataVersion, userDataVersionRegister, 2));
        senders.append(sendersModbus03(GetMyDataSize, userDataSizeRegister, 1));
        senders.append(sendersModbus03(GetMyData_ANT_MD5, userDataDigestRegister, userDataDigestBytes / 2));
        break;
    case GetMyData:
        // The pages come back one read each, from the register they were
        // all written to, in the order they were written.
        if (userDataPages >= 1 && userDataPages <= userDataMostPages) {
            // The page count must already have been read; at its initial 0 no request is made. A
            // Modbus register holds two bytes, so a page takes half as many registers as it has
            // bytes.
            for (int page = 0; page < userDataPages; ++page)
                senders.append(sendersModbus03(code, O_OPlcProtocol::userDataPageRegister,
                                               O_OPlcProtocol::userDataPage / 2));
        }
        break;
    default:
        break;
    }
    return senders;
}

QList<Senders*> O_ODevicePLC::userDataWrite(const QByteArray& block, const QByteArray& digest)
{
    QList<Senders*> senders;
    // Annotations that are not written will not come back with an upload:
    // the user must know.
    if (block.isEmpty()) {
        say(tr("No program annotations to keep in the controller"));
        return senders;
    }
    // The closing CR LF counts towards the limit: a block one byte under userDataLimit becomes one
    // byte too long and is refused.
    const QByteArray closed = block + QByteArrayLiteral("\r\n");
    if (closed.size() > O_OPlcProtocol::userDataLimit) {
        say(tr("The program annotations are too long to be kept in the controller"));
        return senders;
    }
    if (digest.isEmpty()) {
        say(tr("The program annotations have no digest and are not kept in the controller"));
        return senders;
    }
    const QList<QByteArray> pages = O_OPlcProtocol::userDataPages(closed);
    senders.append(sendersModbus10(SetMyDataVersion, userDataVersionRegister, O_O::uintToByte(1)));
    // The size register holds the number of pages, not of bytes. Three pages store 3, and a later
    // read asks for the page register three times, so this count and the pages written must agree.
    senders.append(sendersModbus06(SetMyDataSize, userDataSizeRegister, ushort(pages.size())));
    senders.append(sendersModbus10(SetMyData_ANT_MD5, userDataDigestRegister, digest));
    for (const QByteArray& page : pages)
        senders.append(sendersModbus10(SetMyData, O_OPlcProtocol::userDataPageRegister, page));
    return senders;
}

void O_ODevicePLC::writeUserData(const std::function<void()>& then)
{
    O_OPLC* plc = page();
    O_OPLCDevice* doc = plc ? plc->plcDevice : nullptr;
    if (!doc) {
        say(tr("No program annotations to keep in the controller"));
        // Without a program document the continuation runs at once, inside this call; otherwise it
        // runs later from the event loop. Callers must cope with both.
        if (then)
            then();
        return;
    }
    // The document answers in its own thread; its copy comes back here.
    const QPointer<O_ODevicePLC> self(this);
    QMetaObject::invokeMethod(
        doc,
        [doc, self, then] {
            // Block and digest are fetched in the same call in the document's thread and travel
            // back together as copies, so the device never touches the document from its own
            // thread.
            const QByteArray block = doc->dataToMap();
            const QByteArray digest = doc->ANT_MD5;
            O_ODevicePLC* device = self.data();
            if (!device)
                return;
            QMetaObject::invokeMethod(
                device,
                [self, block, digest, then] {
                    if (!self)
                        return;
                    self->lastBlock = block;
                    self->lastDigest = digest;
                    // The annotations are handed over before the continuation runs, because
                    // downloadMany() uses it to write its last image after them. It also runs when
                    // userDataWrite() refused the block.
                    self->writeSender(self->userDataWrite(block, digest));
                    if (then)
                        then();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

bool O_ODevicePLC::doing(int code)
{
    if (code == SetMyDataVersion || code == SetMyDataSize || code == SetMyData_ANT_MD5 || code == SetMyData) {
        // Returns true before anything is written, since the block must first be fetched from the
        // document.
        writeUserData();
        return true;
    }
    // Calls this class's version on purpose. The virtual one would also return the task device's
    // requests, such as PLCUpload or CheckDevice, and they would be written here instead of in the
    // task device's own doing().
    const QList<Senders*> senders = O_ODevicePLC::getSender(code);
    if (senders.isEmpty())
        return false;
    if (code == GetMyData) {
        // Emptied and counted before the first request goes out, because userDataRead() appends to
        // the one and counts the other down with each reply.
        pagesRead.clear();
        pagesLeft = senders.size();
    }
    for (Senders* sender : senders)
        writeSender(sender, false);
    return true;
}

void O_ODevicePLC::firmwareUpdate(const QList<QByteArray>& packets)
{
    // The acknowledgement of the packet with this number is what triggers the closing UpgradeSure
    // request.
    packCount = packets.size();
    QList<Senders*> senders;
    for (const QByteArray& packet : packets)
        senders.append(request(Upgrade, packet));
    writeSender(senders);
}

void O_ODevicePLC::forceRun()
{
    if (forceRunTimer && forceRunTimer->isActive())
        forceRunTimer->stop();
    if (communicationMode != WiFi && communicationMode != Mqtt4GPLC)
        return;
    // The frame itself comes from the task device's doing(), as this class has no request for the
    // code. With the device as context, the call is dropped if the device is destroyed during the
    // wait.
    QTimer::singleShot(waits.forceRunDelay, Qt::CoarseTimer, this, [this] { doing(PLCForceRun); });
}

bool O_ODevicePLC::textToPassword(const QString& first, const QString& second)
{
    if (!O_OPlcProtocol::passwordFromEntries(first, second, &password)) {
        say(tr("The admin and task passwords must be 12 digits in all"), 0);
        return false;
    }
    return true;
}

void O_ODevicePLC::passwordError(const QString& message)
{
    const int refused = currentName;
    say(message, 0);
    refusedOperation = refused;
    O_OPLC* plc = page();
    O_OPLCPassword* prompt = plc ? plc->password : nullptr;
    if (prompt) {
        // One answer per refusal: a prompt already open keeps its one
        // connection and repeats the latest refused operation.
        if (!promptConnected) {
            promptConnected = true;
            connect(prompt, &O_OPLCPassword::clicked, this, [this, prompt](const QString& text) {
                // Every button ends the connection, so the next refusal can make a fresh one; only
                // OK with two valid entries repeats the operation.
                disconnect(prompt, nullptr, this, nullptr);
                promptConnected = false;
                if (text != Tr::instance()->ok)
                    return;
                if (textToPassword(prompt->adminText(), prompt->taskText()))
                    doing(refusedOperation);
            });
        }
        prompt->show();
    }
    buffer.clear();
    forceRun();
    currentSenders = nullptr;
    if (!priorityGroup)
        return;
    // The images of a download still queued go with the queue: the user is
    // told which tasks the controller did not get.
    QStringList notWritten;
    // The list is gathered before the queue is cleared, as the task numbers exist only in the
    // queued requests. Tasks 7 and 12 are shown as "07, 12"; a PLCDownloadCurrent image is not
    // listed.
    for (const Senders* sender : qAsConst(priorityGroup->sendersList)) {
        if (sender && sender->device == this && sender->variant
            && (sender->name == PLCDownloadAll || sender->name == PLCDownloadNonEmpty))
            notWritten << QStringLiteral("%1").arg(sender->variant->toUInt(), 2, 10, QLatin1Char('0'));
    }
    priorityGroup->clear();
    if (!notWritten.isEmpty())
        say(tr("Tasks not written: %1").arg(notWritten.join(QStringLiteral(", "))), 0);
}

void O_ODevicePLC::setDeviceTypeRawData(const QString& hex)
{
    O_OPlcProtocol::Identity identity;
    // Filled with the present values first, so that a field the parser does not set keeps its
    // value when the identity is adopted. A text that cannot be parsed changes nothing.
    identity.model = model;
    identity.type = type;
    identity.versionText = versionText;
    identity.taskType = taskType;
    if (!O_OPlcProtocol::parseIdentification(hex, version, &identity))
        return;
    O_OPlcProtocol::adoptIdentity(*this, identity);
    taskType = identity.taskType;
}

void O_ODevicePLC::createCondition()
{
    switch (currentName) {
    case Upgrade:
        minSize = 2;
        heads = {firmwareOk(), firmwareErr()};
        // Sizes pair with heads by position: "OK" and a packet number make 3 bytes; "ERR", a
        // status digit and a packet number make 5.
        sizes = {3, 5};
        break;
    case UpgradeSure:
        minSize = 2;
        heads = {firmwareOk()};
        sizes = {2};
        break;
    case SetMyDataVersion:
    case GetMyDataVersion:
    case SetMyDataSize:
    case GetMyDataSize:
    case SetMyData_ANT_MD5:
    case GetMyData_ANT_MD5:
    case SetMyData:
    case GetMyData:
        createModbusCondition();
        break;
    default:
        O_ODeviceModbus::createCondition();
        break;
    }
}

void O_ODevicePLC::dealWithDatas()
{
    switch (currentName) {
    case Upgrade:
        dealWithFirmware();
        break;
    case UpgradeSure: {
        const Tr* t = Tr::instance();
        emit firmwareShowMessage(t->updateSuccess + QLatin1Char(',') + t->please + t->restart
                                 + QStringLiteral(" PLC"));
        break;
    }
    default:
        dealWithModbus();
        break;
    }
}

void O_ODevicePLC::dealWithFirmware()
{
    const Tr* t = Tr::instance();
    const QString ordinal = t->isTr ? QStringLiteral("The") : QStringLiteral("第");
    if (frame.startsWith(firmwareOk()) && frame.size() >= 3) {
        // The packet number is a raw byte, read unsigned so that values above 127 do not turn
        // negative. With 12 packets, "OK" followed by byte 5 reports packet 5 and moves the
        // progress to 5; byte 12 also sends UpgradeSure.
        const int n = quint8(frame.at(2));
        if (packCount >= n)
            emit firmwareShowMessage(t->successSend + QLatin1Char(' ') + ordinal + QString::number(n) + t->package);
        if (n != currentPack) {
            currentPack = n;
            emit currentPackChanged();
        }
        if (n == packCount)
            writeSender(request(UpgradeSure, PLC::UpgradeSure), false);
        return;
    }
    if (!frame.startsWith(firmwareErr()) || frame.size() < 5)
        return;
    // The status is an ASCII digit, unlike the raw packet number after it. Digits other than 1 and
    // 2 are ignored and leave the queue as it is.
    const bool checkCode = frame.at(3) == '1';
    const bool timeout = frame.at(3) == '2';
    if (!checkCode && !timeout)
        return;
    const QString number = QString::number(quint8(frame.at(4)));
    emit firmwareShowMessage(ordinal + number + t->package + QLatin1Char(' ')
                             + (checkCode ? t->checkCodeError : t->overtime));
    emit firmwareShowMessage(t->stop + t->send);
    // One failed packet ends the whole update: the packets still queued are dropped.
    if (priorityGroup)
        priorityGroup->clear();
}

void O_ODevicePLC::dealWithModbus03()
{
    switch (currentName) {
    case GetTaskControl: {
        const QList<unsigned short> values = convertToUShorts();
        if (values.size() != taskFlagCount)
            return;
        taskDefault = values;
        emit taskDefaultChanged();
        return;
    }
    case GetMyDataVersion: {
        const QList<unsigned int> values = convertToUInts();
        if (values.size() == 1)
            userDataVersion = values.first();
        return;
    }
    case GetMyDataSize: {
        const QList<unsigned short> values = convertToUShorts();
        if (values.size() != 1)
            return;
        userDataPages = values.first();
        // A count of 3 reads three pages first, while 0 or 17 goes on to the upload after a short
        // wait. The program is thus uploaded even when no annotations were kept.
        if (userDataPages >= 1 && userDataPages <= userDataMostPages)
            doing(GetMyData);
        else
            QTimer::singleShot(waits.afterUserData, this, [this] { doing(PLCUpload); });
        return;
    }
    case GetMyData_ANT_MD5:
        // A digest of any other length is ignored and the previous one stays.
        if (frame.size() == userDataDigestBytes)
            userDataDigest = frame;
        return;
    case GetMyData:
        userDataRead();
        return;
    default:
        O_ODeviceUi::dealWithModbus03();
        return;
    }
}

void O_ODevicePLC::userDataRead()
{
    pagesRead.append(frame);
    // With three pages the counter goes 2, 1, 0, and only the third reply passes this line; a
    // single page cannot be decoded before the others have arrived.
    if (--pagesLeft > 0)
        return;
    QJsonDocument document;
    // Unreadable pages and a null document both leave userDataDocument as it was, and the upload
    // follows in either case. The task device hands that document to each task table as its image
    // arrives, so it has to be set before the upload starts.
    if (!O_OPlcProtocol::readAnnotations(pagesRead, &document))
        say(tr("The program annotations read from the controller cannot be read"));
    else if (!document.isNull())
        userDataDocument = document;
    pagesRead.clear();
    QTimer::singleShot(waits.afterUserData, this, [this] { doing(PLCUpload); });
}

O_ODevicePLC_Modbus::O_ODevicePLC_Modbus(O_ODeviceBase::CommunicationMode, QObject* parent)
    : O_ODevicePLC(parent)
{
    // The base's watchdog serves: it says "offline" once and stops, where
    // a step of its own said it at every tick.
}

O_ODevicePLC_Modbus::~O_ODevicePLC_Modbus() = default;
