#include "O_ODevicePLCPlus.h"
#include "O_ODevicePLCPlusInternal.h"

#include "Application.h"
#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_OGlobal.h"
#include "O_OMqtt2Data.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCPassword.h"
#include "O_OPlcProtocol.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "PLC.h"
#include "Tr.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QPointer>
#include <QSerialPort>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

constexpr int plcMonitorTimeout = 2500;
constexpr int plcMonitorDelay = 30;
constexpr int plcRunningTimeTimeout = 2000;
constexpr int plcRunningTimeDelay = 30;
constexpr int plcUserDataTimeout = 1500;
const QByteArray plcStopMarker = QByteArray::fromHex("F77701F7");
const QByteArray plcCrLf = QByteArrayLiteral("\r\n");

} // namespace

O_ODevicePLCPlus::O_ODevicePLCPlus(QObject* parent)
    : O_ODeviceModbusPlus(parent)
{
    connect(this, &O_ODevice::connected, this, &O_ODevicePLCPlus::linkChanged);

    forceRunWatchdog = new QTimer(this);
    forceRunWatchdog->setInterval(waits.forceRunWatchdog);
    connect(forceRunWatchdog, &QTimer::timeout, this, &O_ODevicePLCPlus::watchdogExpired);
    uploadTimer = new QTimer(this);
    uploadTimer->setSingleShot(true);
    connect(uploadTimer, &QTimer::timeout, this, &O_ODevicePLCPlus::slot_upLoadTimer8266);

    O_OSender* monitorSender = plcSender(PLCMonitorPointer, PLC::PLCMonitorPointer, plcMonitorTimeout,
                                         plcMonitorDelay);
    monitorSender->finished = O_OSender::OnlyRemove;
    prebuiltSenders.insert(PLCMonitorPointer, monitorSender);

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
    if (comAdminPlus)
        comAdminPlus->clear(own);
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

void O_ODevicePLCPlus::setIntervals(const Intervals& intervals)
{
    waits = intervals;
    waits.imageAck = qMax(waits.imageAck, waits.chunkTimeout + 1);
    waits.imageWrite = qMax(waits.imageWrite, waits.imageAck);
    waits.imagesWrite = qMax(waits.imagesWrite, waits.imageAck);
    forceRunWatchdog->setInterval(waits.forceRunWatchdog);
}

// ---------------------------------------------------------------- helpers

O_OSender* O_ODevicePLCPlus::plcSender(int kind, const QByteArray& data, int timeout, int delay)
{
    O_OSender* sender = O_OSenderCreator::instance()->createSender();
    sender->name = kind;
    sender->device = this;
    sender->data = data;
    sender->variant = QVariant();
    sender->finished = O_OSender::Recycle;
    if (timeout >= 0)
        sender->timeout = timeout;
    if (delay >= 0)
        sender->intervalTime = delay;
    return sender;
}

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
    if (sender->finished == O_OSender::Recycle)
        O_OSenderCreator::instance()->recycle(sender);
}

// An image sent in chunks (WiFi, LAN module) is one frame to the controller:
// a request put between its chunks would be read as image data and the
// image refused. The chunks before the last are the ones that wait less
// than an acknowledgement.
bool O_ODevicePLCPlus::isInnerChunk(const O_OSender* sender) const
{
    if (!sender || sender->device != this || sender->timeout >= waits.imageAck)
        return false;
    return sender->name == PLCDownloadCurrent || sender->name == PLCDownloadAll
            || sender->name == PLCDownloadNonEmpty;
}

QByteArray O_ODevicePLCPlus::withPassword(QByteArray frame, int at) const
{
    return O_OPlcProtocol::withPassword(frame, password, at);
}

bool O_ODevicePLCPlus::versionAtLeast(int major, int minor) const
{
    return deviceInfo.version >= QVersionNumber(major, minor);
}

bool O_ODevicePLCPlus::onNetworkLink() const
{
    const int mode = int(deviceInfo.communicationMode);
    return mode == WiFi || mode == Mqtt4GPLC || mode == MqttLanPLC;
}

O_OPLCDevice* O_ODevicePLCPlus::document() const
{
    return O_OPLC::instance()->plcDevice;
}

int O_ODevicePLCPlus::shownTask() const
{
    const O_OPLCDevice* doc = document();
    // The document knows no page until the tables view has reported one.
    return doc ? qMax(doc->currentPage(), -1) : -1;
}

void O_ODevicePLCPlus::report(const QString& text) const
{
    if (app)
        app->popUpMessage(app->messageMode.load() == 1 ? 1 : 0, text);
}

// ---------------------------------------------------------------- binding

void O_ODevicePLCPlus::linkChanged(bool isConnected)
{
    ++bindGeneration;
    if (!isConnected) {
        set_isOnline(false);
        uploadTimer->stop();
        // The force run it would ask for ends a transfer the link ended:
        // nobody asked for it, and it would only say there is no link.
        forceRunWatchdog->stop();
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
    QTimer::singleShot(waits.identifyDelay, this, [this, generation] {
        if (generation == bindGeneration && comAdminPlus)
            doing(GetInformation);
    });
    conncectPriorityGroup();
}

void O_ODevicePLCPlus::forceRun()
{
    if (forceRunWatchdog->isActive())
        forceRunWatchdog->stop();
    if (!onNetworkLink())
        return;
    const quint64 generation = bindGeneration;
    QTimer::singleShot(waits.forceRunDelay, this, [this, generation] {
        // Asked by no one: without a link there is nothing to say.
        if (generation == bindGeneration && comAdminPlus)
            doing(PLCForceRun);
    });
}

// ---------------------------------------------------------------- operations

int O_ODevicePLCPlus::doing(int code)
{
    O_ODEBUG << plcKindName(code);
    if (!comAdminPlus) {
        // A port taken by another page is taken back; a point-mode port may
        // be bound again at once, and the operation then goes out.
        const bool renewing = linkRenewal && linkRenewal();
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
        queue(getSender(CheckDevice).value(0), true);
        return 1;
    default: {
        const QList<O_OSender*> senders = getSender(code);
        for (O_OSender* sender : senders)
            queue(sender, false);
        return 0;
    }
    }
}

QList<O_OSender*> O_ODevicePLCPlus::getSender(int kind)
{
    QList<O_OSender*> senders;
    switch (kind) {
    case PLCUpload:
        acceptedUploadLength = 0;
        senders.append(plcSender(kind, O_OPlcProtocol::checkCodeFrame(PLC::PLCUpload, password)));
        break;
    case PLCForceRun:
        senders.append(plcSender(kind, PLC::PLCForceRun));
        break;
    case PLCFormat:
        senders.append(plcSender(kind, O_OPlcProtocol::checkCodeFrame(PLC::PLCFormat, password), waits.commandAnswer));
        break;
    case PLCRestart:
        senders.append(plcSender(kind, O_OPlcProtocol::checkCodeFrame(PLC::PLCRestart, password), waits.commandAnswer));
        break;
    case PLCScreenOpen:
    case PLCScreenClose: {
        const QByteArray& frame = kind == PLCScreenOpen ? PLC::PLCScreenOpen : PLC::PLCScreenClose;
        senders.append(plcSender(kind, O_OPlcProtocol::screenFrame(frame, password), waits.commandAnswer));
        break;
    }
    case PLCCalibrationTime: {
        senders.append(plcSender(kind, O_OPlcProtocol::clockFrame(QDateTime::currentDateTime().addSecs(1), password)));
        break;
    }
    case GetTaskControl:
        senders.append(plcSender(kind, createModbus03(100, 65)));
        break;
    case GetInformation:
    case CheckDevice:
        senders.append(plcSender(GetInformation, PLC::GetInformation, waits.identifyAnswer));
        break;
    case SetMyDataVersion:
    case SetMyDataSize:
    case SetMyData_ANT_MD5:
    case SetMyData:
        senders = userDataWriteList();
        break;
    case GetMyDataVersion:
    case GetMyDataSize:
    case GetMyData_ANT_MD5:
        // Any of the three reads the whole list, in the block's order.
        senders.append(plcSender(GetMyDataVersion, createModbus03(1000, 2), plcUserDataTimeout, waits.userDataDelay));
        senders.append(plcSender(GetMyDataSize, createModbus03(1002, 1), plcUserDataTimeout, waits.userDataDelay));
        senders.append(plcSender(GetMyData_ANT_MD5, createModbus03(1008, 8), plcUserDataTimeout, waits.userDataDelay));
        break;
    case GetMyData:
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

QList<O_OSender*> O_ODevicePLCPlus::userDataWriteList()
{
    QList<O_OSender*> senders;
    O_OPLCDevice* doc = document();
    if (!doc)
        return senders;
    QByteArray blob = doc->dataToMap();
    if (blob.isEmpty())
        return senders;
    blob.append(plcCrLf);
    if (blob.size() > O_OPlcProtocol::userDataLimit) {
        O_ODEBUG << "user data of" << blob.size() << "bytes, limit" << O_OPlcProtocol::userDataLimit;
        // Annotations that do not fit are not written; the user must know
        // they will not come back from the controller.
        report(tr("The program annotations are too long to be kept in the controller"));
        return senders;
    }
    const QByteArray digest = doc->ANT_MD5;
    if (digest.isEmpty())
        return senders;
    const QList<QByteArray> pages = O_OPlcProtocol::userDataPages(blob);
    const auto write10 = [this](int kind, ushort address, const QByteArray& data, int delay) {
        return plcSender(kind, createModbus10(address, data), plcUserDataTimeout, delay);
    };
    senders.append(write10(SetMyDataVersion, 1000, QByteArray::fromHex("00000001"), waits.userDataDelay));
    senders.append(plcSender(SetMyDataSize, createModbus06(1002, ushort(pages.size())), plcUserDataTimeout, 0));
    senders.append(write10(SetMyData_ANT_MD5, 1008, digest, waits.userDataDelay));
    for (const QByteArray& page : pages)
        senders.append(write10(SetMyData, O_OPlcProtocol::userDataPageRegister, page, waits.userDataDelay));
    return senders;
}

// ---------------------------------------------------------------- password

bool O_ODevicePLCPlus::textToPassword(const QString& first, const QString& second)
{
    if (!O_OPlcProtocol::passwordFromEntries(first, second, &password)) {
        // A short entry or a letter would lock the controller out with a
        // password the user never typed.
        report(tr("The admin and task passwords must be 12 digits in all"));
        return false;
    }
    return true;
}

void O_ODevicePLCPlus::passwordError(const QString& message)
{
    const int refused = currentName;
    if (app)
        app->popUpMessage(0, message);
    // One answer per refusal: a prompt already waiting keeps its one
    // connection and repeats the latest refused operation.
    const bool connectAnswer = !awaitingPassword;
    awaitingPassword = true;
    refusedOperation = refused;
    QPointer<O_ODevicePLCPlus> driver(this);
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
    receiveData.clear();
    forceRun();
    currentSender = nullptr;
    clearOwnRequests();
}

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
    const int operation = refusedOperation;
    awaitingPassword = false;
    refusedOperation = -1;
    if (button != Tr::instance()->ok || operation < 0)
        return;
    if (textToPassword(first, second))
        doing(operation);
}

// ---------------------------------------------------------------- framing

void O_ODevicePLCPlus::createCondition()
{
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
        expectCounts.insert(plcCrLf, 4);
        break;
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

    forceRunWatchdog->start(waits.forceRunWatchdog);
    // The stop marker counts only between images: the same four bytes may
    // well occur inside an image's data.
    const int marker = receiveData.indexOf(plcStopMarker);
    const int image = receiveData.indexOf(plcImageHead);
    if (marker >= 0 && (image < 0 || marker < image)) {
        receiveData.clear();
        if (app)
            app->popUpMessage(0, tr("Stop Upload"));
        writeNext();
    }
    if (receiveData.size() >= 4) {
        const QByteArray head = receiveData.left(4);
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
    O_OPlcProtocol::cutToUploadImage(receiveData);
    taskDataProcessing();
    return true;
}

// ---------------------------------------------------------------- identification

bool O_ODevicePLCPlus::setDeviceInfo(const QString& hex)
{
    O_OPlcProtocol::Identity identity;
    identity.model = deviceInfo.model;
    identity.type = deviceInfo.type;
    identity.versionText = deviceInfo.versionText;
    identity.taskType = taskType;
    if (!O_OPlcProtocol::parseIdentification(hex, deviceInfo.version, &identity))
        return false;
    deviceInfo.uniqueId = identity.uniqueId;
    deviceInfo.model = identity.model;
    if (identity.isPlc)
        deviceInfo.deviceType = O_ODeviceInfo::PLC;
    deviceInfo.type = identity.type;
    deviceInfo.versionText = identity.versionText;
    deviceInfo.version = identity.version;
    taskType = identity.taskType;
    return true;
}

QString O_ODevicePLCPlus::linkLabel() const
{
    QObject* transport = comAdminPlus ? comAdminPlus->transport : nullptr;
    if (!transport)
        return QString();
    if (auto* port = qobject_cast<QSerialPort*>(transport))
        return QLatin1Char('[') + port->portName() + QStringLiteral("]:");
    if (auto* topics = qobject_cast<O_OMqtt2Data*>(transport)) {
        const QStringList parts = topics->subscribeTopic.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        return QLatin1Char('[') + parts.value(0).mid(1) + QStringLiteral("]:");
    }
    if (transport->inherits("O_OTcpSocket"))
        return QLatin1Char('[') + Tr::instance()->wifiDirect + QStringLiteral("]:");
    return QString();
}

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
    nextTodo = -1;
    if (pending >= 0)
        runPending(pending);
}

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

void O_ODevicePLCPlus::runPending(int pending)
{
    const bool from53 = versionAtLeast(5, 3);
    const bool from56 = versionAtLeast(5, 6);
    const bool from57 = versionAtLeast(5, 7);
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
    handlingReply = true;
    dispatchReply();
    handlingReply = false;
}

void O_ODevicePLCPlus::dispatchReply()
{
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

// ---------------------------------------------------------------- link hooks

void O_ODevicePLCPlus::conncectPriorityGroup()
{
    if (!comAdminPlus)
        return;
    disconnect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, nullptr);
    disconnect(comAdminPlus, &O_OComAdminPlus::writeAfter, this, nullptr);
    connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, &O_ODevicePLCPlus::overtimeHook,
            Qt::DirectConnection);
    connect(comAdminPlus, &O_OComAdminPlus::writeAfter, this, &O_ODevicePLCPlus::writeAfterHook,
            Qt::DirectConnection);
}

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
        if (comAdminPlus->head() == sender)
            comAdminPlus->writeNext();
    });
}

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
        if (sender->timeout >= waits.imageAck && app)
            app->popUpMessage(0, tr("Failed to write Task") + QLatin1Char(':') + plcTwoDigits(shownTask()));
        break;
    default:
        break;
    }
}
