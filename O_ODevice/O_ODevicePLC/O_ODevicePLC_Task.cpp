#include "O_ODevicePLC_Task.h"

#include "Application.h"
#include "O_O.h"
#include "O_OComCreator.h"
#include "O_OMqtt24G.h"
#include "O_OMqtt2Creator_.h"
#include "O_OPLC.h"
#include "O_OPLCSwitchTask.h"
#include "O_OPLCTableAll.h"
#include "O_OPlcProtocol.h"
#include "O_OSerialPort.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "PLC.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"
#include "Tr.h"

#include <QDateTime>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>
#include <QtQuick/private/qquicklistview_p.h>

namespace {

constexpr int identifiedOvertime = 3500;
constexpr int searchOvertime = 3000;
constexpr int wifiFirstChunk = 18;
constexpr int wifiMenuChunk = 199;
constexpr int wifiTaskChunk = 305;
constexpr int imageHeaderSize = 17;
constexpr int slowDownloadInterval = 100;
constexpr int fastDownloadInterval = 30;
constexpr int pollingLoop = 1000;

const QByteArray& downloadHead()
{
    static const QByteArray bytes = QByteArray::fromHex("EDEA");
    return bytes;
}

const QByteArray& stopMarker()
{
    static const QByteArray bytes = QByteArray::fromHex("F77701F7");
    return bytes;
}

const QByteArray& imageHead()
{
    return O_OPlcProtocol::uploadImageHead();
}

// Written straight to a network link during an upload.
const QByteArray wifiOk = QByteArrayLiteral("OK");
const QByteArray wifiErr = QByteArrayLiteral("ERR");
const QByteArray socketSend = QByteArrayLiteral("SOCKET_SEND");

const QByteArray& crLf()
{
    static const QByteArray bytes = QByteArrayLiteral("\r\n");
    return bytes;
}

// The task byte of a reply as two digits; a number above 65 is said as it
// is, not as 65.
QString taskText(int task)
{
    return QStringLiteral("%1").arg(task, 2, 10, QLatin1Char('0'));
}

// The slot an uploaded image is for: its task byte. The byte before it is
// the task's run/stop default, not part of the number.
int imageNumber(const QByteArray& image)
{
    return quint8(image.at(15));
}

bool isForceRun(int code)
{
    return code == O_ODeviceBase::PLCForceRun || code == O_ODeviceBase::MCOM_RUN;
}

bool isDownload(int code)
{
    return code == O_ODeviceBase::PLCDownloadAll || code == O_ODeviceBase::PLCDownloadNonEmpty;
}

} // namespace

O_ODevicePLC_Task::O_ODevicePLC_Task(QObject* parent)
    : O_ODevicePLC(parent)
{
    forceRunTimer = new QTimer(this);
    forceRunTimer->setInterval(waits.forceRunWatchdog);
    connect(forceRunTimer, &QTimer::timeout, this, &O_ODevicePLC::forceRun);
    connect(this, &O_ODeviceBase::deviceOffline, this, &O_ODevicePLC_Task::offline);
    // Without a parent, as the device's other children are; freed below.
    uploadTimer = new QTimer;
    uploadTimer->setSingleShot(true);
    connect(uploadTimer, &QTimer::timeout, this, &O_ODevicePLC_Task::slot_upLoadTimer8266);
}

O_ODevicePLC_Task::~O_ODevicePLC_Task()
{
    delete uploadTimer;
}

int O_ODevicePLC_Task::programTaskType() const
{
    O_OPLC* plc = page();
    return plc && plc->taskMenu ? plc->taskMenu->taskType() : taskType;
}

int O_ODevicePLC_Task::menuSlot() const
{
    return programTaskType() == 67 ? 66 : 22;
}

bool O_ODevicePLC_Task::onNetworkLink() const
{
    return communicationMode == WiFi || communicationMode == Mqtt4GPLC;
}

void O_ODevicePLC_Task::writeToLink(const QByteArray& bytes)
{
    if (priorityGroup)
        emit priorityGroup->write(bytes);
}

void O_ODevicePLC_Task::showTask(int task) const
{
    // The switcher is a GUI object, as this device is: it is moved here and
    // now. Sent round through the program document's thread, a move landed
    // after whatever the user chose next (the menu page after Download All),
    // and the next Download Current wrote what the user no longer saw.
    O_OPLC* plc = page();
    O_OPLCSwitchTask* switcher = plc ? plc->switchTask : nullptr;
    if (!switcher || task < 0 || task >= switcher->count())
        return;
    switcher->setCurrentIndex(task);
    switcher->listView->positionViewAtIndex(task, QQuickItemView::Center);
}

void O_ODevicePLC_Task::setDownloading(bool value)
{
    if (downloading == value)
        return;
    downloading = value;
    emit downloadingChanged();
}

// ---------------------------------------------------------------- requests

QList<Senders*> O_ODevicePLC_Task::getSender(int code)
{
    QList<Senders*> senders = O_ODevicePLC::getSender(code);
    if (!senders.isEmpty())
        return senders;
    switch (code) {
    case PLCUpload:
        acceptedUploadLength = 0;
        senders.append(request(code, O_OPlcProtocol::checkCodeFrame(PLC::PLCUpload, password)));
        break;
    case PLCForceRun:
        senders.append(request(code, PLC::PLCForceRun));
        break;
    case PLCFormat:
        senders.append(request(code, O_OPlcProtocol::checkCodeFrame(PLC::PLCFormat, password)));
        break;
    case PLCRestart:
        senders.append(request(code, O_OPlcProtocol::checkCodeFrame(PLC::PLCRestart, password)));
        break;
    case PLCScreenOpen:
        senders.append(request(code, O_OPlcProtocol::screenFrame(PLC::PLCScreenOpen, password)));
        break;
    case PLCScreenClose:
        senders.append(request(code, O_OPlcProtocol::screenFrame(PLC::PLCScreenClose, password)));
        break;
    case PLCCalibrationTime:
        senders.append(request(code, O_OPlcProtocol::clockFrame(QDateTime::currentDateTime().addSecs(1), password)));
        break;
    case GetInformation:
    case CheckDevice:
        senders.append(request(CheckDevice, PLC::CheckDevice));
        break;
    default:
        break;
    }
    return senders;
}

bool O_ODevicePLC_Task::doing(int code)
{
    if (O_ODevicePLC::doing(code))
        return true;
    switch (code) {
    case PLCDownloadCurrent:
        downloadCurrent();
        return true;
    case PLCDownloadAll:
    case PLCDownloadNonEmpty:
        downloadMany(code);
        return true;
    case PLCUpload:
    case PLCForceRun:
    case PLCFormat:
    case PLCRestart:
    case PLCScreenOpen:
    case PLCScreenClose:
    case PLCCalibrationTime:
        writeSender(getSender(code).first(), false);
        return true;
    case GetInformation:
    case CheckDevice:
        writeSender(getSender(CheckDevice).first(), true);
        return true;
    default:
        return false;
    }
}

void O_ODevicePLC_Task::checkOnline()
{
    doing(CheckDevice);
}

void O_ODevicePLC_Task::setCommunicationMode(CommunicationMode mode)
{
    O_ODevicePLC::setCommunicationMode(mode);
    if (mode == WiFi || mode == Mqtt4GPLC)
        conncectPriorityGroup();
    if (mode == SerialPortSearch) {
        // The search link hands the manager its probes when asked, and hears
        // of its found port being unplugged.
        if (!searchSerialPort)
            searchSerialPort = new O_OSerialPort(this);
        O_OComCreator* creator = O_OComCreator::instance();
        connect(creator, &O_OComCreator::getSearchInfo, searchSerialPort, &O_OSerialPort::getSearchInfo,
                Qt::UniqueConnection);
        connect(creator, &O_OComCreator::missCom, searchSerialPort, &O_OSerialPort::missCom, Qt::UniqueConnection);
    }
}

void O_ODevicePLC_Task::addCom(const QString& portName)
{
    if (!searchSerialPort)
        return;
    constexpr int baud115200 = 7;
    constexpr int formats = 9;
    QSerialPort scratch;
    O_OTaskMenu::baudRateIndexToSerialPortInt(scratch, baud115200);
    for (int format = 0; format < formats; ++format) {
        O_OTaskMenu::serialIndexToSerialPortInt(scratch, format);
        searchSerialPort->addCom(portName, scratch.baudRate(), scratch.dataBits(), scratch.parity(),
                                 scratch.stopBits());
    }
}

// ---------------------------------------------------------------- download

bool O_ODevicePLC_Task::downloadCurrent()
{
    O_OPLC* plc = page();
    if (!plc || !plc->tableAll)
        return false;
    QString image;
    int slot = 0;
    if (plc->tableAll->isMenuVisible()) {
        if (!plc->taskMenu)
            return false;
        // Encoded now from what the menu holds, not an image left from an
        // earlier encoding.
        QStringList problems;
        image = plc->taskMenu->menuToStm32(plc->taskMenu->taskType(), version, &problems);
        if (image.isEmpty())
            return false;
        slot = menuSlot();
        say(tr("Writing Task", " 正在烧录程序 ") + tr("Total Menu", " 总菜单 "));
    } else {
        O_OTaskTableModel* table = plc->tableAll->tables.value(plc->tableAll->currentIndex());
        if (!table)
            return false;
        image = table->centralToStm32(this, false);
        if (image.isEmpty())
            return false;
        slot = table->taskNumber;
        say(tr("Writing Task", " 正在烧录程序 ") + QLatin1Char(':') + taskText(table->taskNumber));
    }
    const QByteArray frame = O_OPlcProtocol::checkCodeFrame(O_O::QString2Hex(image), password);
    watchWrites();
    writeSender(request(PLCDownloadCurrent, frame, new QVariant(uint(slot))), false);
    if (communicationMode == Mqtt4GPLC)
        forceRunTimer->start(waits.forceRunWatchdog);
    return true;
}

QList<Senders*> O_ODevicePLC_Task::imagesFor(int code, bool* failed)
{
    QList<Senders*> senders;
    *failed = false;
    O_OPLC* plc = page();
    if (!plc || !plc->tableAll)
        return senders;
    const int numbering = programTaskType();
    const QMap<int, O_OTaskTableModel*> tables = plc->tableAll->tables;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const int task = it.key();
        // The system-time table is the controller's own.
        if (numbering == 67 && task == 63)
            continue;
        if (numbering != 67 && (task > 21 || task == 19))
            continue;
        O_OTaskTableModel* table = it.value();
        if (!table)
            continue;
        const QString image = table->centralToStm32(this, code == PLCDownloadNonEmpty);
        if (image.isEmpty() || *failed) {
            if (table->isError)
                *failed = true;
            continue;
        }
        const QByteArray frame = O_OPlcProtocol::checkCodeFrame(O_O::QString2Hex(image), password);
        senders.append(request(code, frame, new QVariant(uint(task))));
    }
    if (*failed) {
        qDeleteAll(senders);
        senders.clear();
    }
    return senders;
}

bool O_ODevicePLC_Task::downloadMany(int code)
{
    bool failed = false;
    QList<Senders*> senders = imagesFor(code, &failed);
    if (failed)
        return false;
    if (senders.isEmpty()) {
        // Nothing goes out: the download is not under way, and the user is
        // told rather than left waiting for it.
        say(tr("No task holds commands: nothing was written"));
        return false;
    }
    // Under way before the first image goes: its acknowledgement may come
    // at once and end it.
    setDownloading(true);
    watchWrites();
    const bool slowLink = communicationMode == SerialPortSearch && priorityGroup;
    if (version < QVersionNumber(5, 3)) {
        if (slowLink)
            priorityGroup->set_intervalTime(slowDownloadInterval);
        writeSender(senders);
    } else if (senders.size() == 1) {
        // The controller takes the annotations between the force run and
        // the image; they are asked of the document first.
        doing(PLCForceRun);
        Senders* image = senders.first();
        const QPointer<O_ODevicePLC_Task> self(this);
        writeUserData([self, image] {
            if (self)
                self->writeSender(image, false);
            else
                delete image;
        });
    } else {
        if (slowLink)
            priorityGroup->set_intervalTime(slowDownloadInterval);
        Senders* last = senders.takeLast();
        writeSender(senders);
        doing(PLCForceRun);
        const QPointer<O_ODevicePLC_Task> self(this);
        writeUserData([self, last] {
            if (self)
                self->writeSender(last, false);
            else
                delete last;
        });
    }
    if (communicationMode == Mqtt4GPLC)
        forceRunTimer->start(waits.forceRunWatchdog);
    return true;
}

void O_ODevicePLC_Task::dealWithDownLoad()
{
    const int code = currentName;
    const Tr* t = Tr::instance();
    bool forcedAlready = false;
    if (frame.size() >= 4 && frame.startsWith(downloadHead())) {
        const int status = quint8(frame.at(2));
        const int task = quint8(frame.at(3));
        const bool menu = task == menuSlot();
        switch (status) {
        case 0:
            if (task == 0xED) {
                say(t->joined(t->success, t->joined(t->calibration, t->time)));
                break;
            }
            if (menu)
                say(tr("Succeeded in writing to the total menu", " 成功写入总菜单 "));
            else
                say(tr("Successful write Task", " 成功写入程序 ") + QLatin1Char(':') + taskText(task));
            showTask(task);
            if (!priorityGroup)
                return;
            if (isDownload(code)) {
                const bool remaining = priorityGroup->isSendersCotains(code, {0});
                if (!remaining && communicationMode == SerialPortSearch)
                    priorityGroup->set_intervalTime(fastDownloadInterval);
                setDownloading(remaining);
            } else if (code == PLCDownloadCurrent || code == PLCCalibrationTime) {
                setDownloading(false);
            }
            break;
        case 1:
            say(tr("Writing to Task", " 写入程序 ") + QLatin1Char(':') + taskText(task) + QLatin1Char(' ')
                + tr("Check code error", " 检验码错误 "));
            break;
        case 2:
            passwordError(t->task + QLatin1Char(':') + taskText(task) + QLatin1Char(' ') + t->passwordMistake);
            forcedAlready = true;
            break;
        case 3:
            if (menu)
                say(tr("Total Menu", " 总菜单 ") + tr("Communication timeout", " 通信超时 "));
            else
                say(t->task + QLatin1Char(':') + taskText(task) + QLatin1Char(' ')
                    + tr("Communication timeout", " 通信超时 "));
            break;
        default:
            break;
        }
    }
    // A network controller runs again only when told; after the last image
    // of a download (or any single write) it is.
    if (!forcedAlready && priorityGroup && onNetworkLink()
        && !priorityGroup->isSendersCotains(PLCDownloadAll, {0})
        && !priorityGroup->isSendersCotains(PLCDownloadNonEmpty, {0}))
        forceRun();
}

// ---------------------------------------------------------------- replies

void O_ODevicePLC_Task::createCondition()
{
    switch (currentName) {
    case PLCDownloadCurrent:
    case PLCDownloadAll:
    case PLCDownloadNonEmpty:
    case PLCCalibrationTime:
        minSize = 4;
        heads = {downloadHead()};
        sizes = {2};
        break;
    case PLCFormat:
        minSize = 4;
        heads = {QByteArray::fromHex("F888")};
        sizes = {4};
        tails = {QByteArray::fromHex("F8")};
        break;
    case PLCRestart:
        minSize = 4;
        heads = {QByteArray::fromHex("F9A0")};
        sizes = {4};
        tails = {QByteArray::fromHex("F9")};
        break;
    case PLCScreenOpen:
    case PLCScreenClose:
        minSize = 2;
        heads = {QByteArray::fromHex("FA06")};
        sizes = {-1};
        tails = {QByteArray::fromHex("FA")};
        counts.insert(QByteArray::fromHex("FA"), 2);
        break;
    case GetInformation:
    case CheckDevice:
        minSize = 50;
        heads = {QByteArrayLiteral("Model:")};
        sizes = {-1};
        tails = {crLf()};
        counts.insert(crLf(), 4);
        break;
    case SetTaskControl:
    case GetTaskControl:
        createModbusCondition();
        break;
    default:
        O_ODevicePLC::createCondition();
        break;
    }
}

void O_ODevicePLC_Task::dealWithDatas()
{
    switch (currentName) {
    case PLCDownloadCurrent:
    case PLCDownloadAll:
    case PLCDownloadNonEmpty:
    case PLCCalibrationTime:
        dealWithDownLoad();
        break;
    case PLCFormat:
        dealWithStatus(tr("PLC format completed", " PLC格式化完成 "),
                       tr("Formatting command check code error", " 格式化指令校验码错误 "));
        break;
    case PLCRestart:
        dealWithStatus(tr("PLC reboot completed", " PLC重启完成 "),
                       tr("Reboot command check code error", " 重启指令校验码错误 "));
        break;
    case PLCScreenOpen:
    case PLCScreenClose:
        dealWithScreen();
        break;
    case GetInformation:
    case CheckDevice:
        identified();
        break;
    case SetTaskControl:
    case GetTaskControl:
        dealWithModbus();
        break;
    default:
        O_ODevicePLC::dealWithDatas();
        break;
    }
}

// F8 88 or F9 A0, the status, the closing byte.
void O_ODevicePLC_Task::dealWithStatus(const QString& done, const QString& checkCode)
{
    if (frame.size() != 4)
        return;
    switch (frame.at(2)) {
    case 0: say(done); break;
    case 1: say(checkCode); break;
    case 2: passwordError(Tr::instance()->passwordMistake); break;
    default: break;
    }
}

void O_ODevicePLC_Task::dealWithScreen()
{
    const auto setOpened = [this](bool opened) {
        if (screenIsOpened == opened)
            return;
        screenIsOpened = opened;
        emit screenIsOpenedChanged();
    };
    if (frame == QByteArray::fromHex("FA060088FA")) {
        say(tr("Successfully turn on the LCD", " 成功打开显示屏 "));
        setOpened(true);
    } else if (frame == QByteArray::fromHex("FA060033FA")) {
        say(tr("Successfully turn off the LCD", " 成功关闭显示屏 "));
        setOpened(false);
    } else if (frame == QByteArray::fromHex("FA0601FA")) {
        say(tr("LCD command check code error", " 显示屏指令校验码错误 "));
    } else if (frame == QByteArray::fromHex("FA0602FA")) {
        passwordError(Tr::instance()->passwordMistake);
    }
}

void O_ODevicePLC_Task::setDeviceTypeRawData(const QString& hex)
{
    O_ODevicePLC::setDeviceTypeRawData(hex);
}

void O_ODevicePLC_Task::identified()
{
    const QString hex = QString::fromLatin1(frame.toHex());
    const QString online = Tr::instance()->online;
    switch (communicationMode) {
    case SerialPortSearch:
        foundBySearch();
        setDeviceTypeRawData(hex);
        if (priorityGroup && priorityGroup->overtime != searchOvertime)
            priorityGroup->set_overtime(searchOvertime);
        if (searchSerialPort && priorityGroup) {
            if (QtComAdmin* admin = O_OComCreator::instance()->locateQtComAdmin(priorityGroup);
                admin && admin != qtComAdmin) {
                qtComAdmin = admin;
                groupIndex = admin->contains(priorityGroup);
            }
            searchSerialPort->setSerialPortStatus(2);
        }
        say((searchSerialPort ? searchSerialPort->searchedCom : QString()) + QLatin1Char(':') + mergeInformation()
            + QLatin1Char(' ') + online);
        break;
    case SerialPortPoint:
        // A pointed port is a serial link too: it is said like a found one.
        setDeviceTypeRawData(hex);
        if (priorityGroup && priorityGroup->overtime != searchOvertime)
            priorityGroup->set_overtime(searchOvertime);
        say((serialPort ? serialPort->pointCom : QString()) + QLatin1Char(':') + mergeInformation()
            + QLatin1Char(' ') + online);
        break;
    case Mqtt4GPLC:
        setDeviceTypeRawData(hex);
        say((mqtt4G ? mqtt4G->mergeInformation() : QString()) + QLatin1Char(':') + mergeInformation()
            + QLatin1Char(' ') + online);
        if (priorityGroup && priorityGroup->overtime != identifiedOvertime)
            priorityGroup->set_overtime(identifiedOvertime);
        break;
    case WiFi:
        setDeviceTypeRawData(hex);
        say(QStringLiteral("WiFi:") + mergeInformation() + QLatin1Char(' ') + online);
        if (priorityGroup && priorityGroup->overtime != identifiedOvertime)
            priorityGroup->set_overtime(identifiedOvertime);
        break;
    default:
        break;
    }
    if (pendingOperation != 0) {
        const int pending = pendingOperation;
        QTimer::singleShot(waits.pendingDelay, this, [this, pending] { runPending(pending); });
    }
    buffer.clear();
    missCount = 0;
    setIsOnline(true);
}

void O_ODevicePLC_Task::runPending(int pending)
{
    pendingOperation = 0;
    if (version < QVersionNumber(5, 3)) {
        doing(pending);
        return;
    }
    if (pending == PLCDownloadCurrent) {
        doing(PLCForceRun);
        const QPointer<O_ODevicePLC_Task> self(this);
        writeUserData([self] {
            if (self)
                self->doing(PLCDownloadCurrent);
        });
    } else if (pending == PLCUpload) {
        userDataDocument = QJsonDocument();
        doing(PLCForceRun);
        doing(GetMyDataVersion);
    } else {
        doing(pending);
    }
}

// The answer came through a search probe: the port is found, every search
// ends, and the probe's group becomes the device's own. The administrator
// and group are held by guarded pointers, so a port unplugged later leaves
// the device without a link rather than with a dangling one.
void O_ODevicePLC_Task::foundBySearch()
{
    PriorityGroup* group = currentSenders ? currentSenders->priorityGroup : nullptr;
    if (!searchSerialPort || !group)
        return;
    searchSerialPort->hadSearchCom(group);
    if (group != priorityGroup) {
        priorityGroup = group;
        conncectPriorityGroup();
    }
}

void O_ODevicePLC_Task::offline()
{
    if (searchSerialPort)
        searchSerialPort->setSerialPortStatus(0);
    if (searchSerialPort && !searchSerialPort->searchedCom.isEmpty())
        say(searchSerialPort->searchedCom + QLatin1Char(':') + mergeInformation() + QLatin1Char(' ')
            + Tr::instance()->offline);
    if (priorityGroup)
        priorityGroup->stopOneLoop(pollingLoop);
}

// ---------------------------------------------------------------- group

void O_ODevicePLC_Task::conncectPriorityGroup()
{
    if (!priorityGroup)
        return;
    PriorityGroup* group = priorityGroup;
    watchWrites();
    connect(group, &PriorityGroup::writed, this, [this, group](Senders* sender) {
        if (!sender || sender->device != this || !isForceRun(sender->name))
            return;
        // The controller may say nothing to a force run: it is written once
        // more, and then passed over. An answer ends it before either.
        const quint64 serial = ++forceRunSerial;
        forceRunOpen = true;
        const QPointer<PriorityGroup> guard(group);
        QTimer::singleShot(waits.forceRunRepeat, this, [this, serial, guard] {
            if (guard && forceRunOpen && serial == forceRunSerial)
                emit guard->write(PLC::PLCForceRun);
        });
        QTimer::singleShot(waits.forceRunPass, this, [this, serial, guard] {
            if (!guard || !forceRunOpen || serial != forceRunSerial)
                return;
            forceRunOpen = false;
            const QList<Senders*>& queue = guard->sendersList;
            if (!queue.isEmpty() && queue.first() && isForceRun(queue.first()->name))
                guard->writeNext(-1);
        });
    });
}

// Every link's group, the pointed serial port's too: an image the controller
// never acknowledged is said, never dropped without a word.
void O_ODevicePLC_Task::watchWrites()
{
    if (priorityGroup)
        connect(priorityGroup, &PriorityGroup::timeoutOccurred, this, &O_ODevicePLC_Task::writeTimedOut,
                Qt::UniqueConnection);
}

void O_ODevicePLC_Task::writeTimedOut(Senders* sender)
{
    if (!sender || sender->device != this || !sender->variant)
        return;
    if (!isDownload(sender->name) && sender->name != PLCDownloadCurrent)
        return;
    const int task = int(sender->variant->toUInt());
    say(tr("Failed to write Task", " 失败写入程序 ") + QLatin1Char(':')
            + (task == menuSlot() ? tr("Total Menu", " 总菜单 ") : taskText(task)),
        0);
    // The request has left the queue: the download is over unless more of
    // its images wait.
    if (priorityGroup)
        setDownloading(priorityGroup->isSendersCotains(this, sender->name, {}));
}

// ---------------------------------------------------------------- upload

bool O_ODevicePLC_Task::pretreatment()
{
    if (isForceRun(currentName)) {
        // Whatever comes is the controller's answer to the force run.
        buffer.clear();
        forceRunOpen = false;
        if (forceRunTimer->isActive())
            forceRunTimer->stop();
        writeNext();
        return true;
    }
    if (currentName != PLCUpload)
        return false;
    forceRunTimer->start(waits.forceRunWatchdog);
    // The stop marker counts only where an image would begin: the same four
    // bytes may well occur inside an image's data.
    const int marker = buffer.indexOf(stopMarker());
    const int image = buffer.indexOf(imageHead());
    if (marker >= 0 && (image < 0 || marker < image)) {
        buffer.clear();
        uploadTimer->stop();
        say(tr("Stop Upload", " 停止获取 "), 0);
        writeNext();
        return true;
    }
    if (buffer.startsWith(QByteArray::fromHex("EFE30001")) || buffer.startsWith(QByteArray::fromHex("EFE30002"))) {
        passwordError(Tr::instance()->passwordMistake);
        return true;
    }
    O_OPlcProtocol::cutToUploadImage(buffer);
    taskDataProcessing();
    return true;
}

void O_ODevicePLC_Task::taskDataProcessing()
{
    if (buffer.isEmpty())
        return;
    // The upload stays in flight while its images arrive; the force-run
    // watchdog, not the request's time-out, ends a stream that stops. A
    // stopped overtime timer would read as an idle group: a request queued
    // meanwhile (the force run that follows a WiFi download) wrote the upload
    // request again, and the controller began its stream anew.
    if (priorityGroup)
        priorityGroup->overtimeTimer->start(waits.forceRunWatchdog + priorityGroup->overtime);
    if (communicationMode == WiFi) {
        uploadTimer->stop();
        if (acceptedUploadLength == 0 && buffer.size() == wifiFirstChunk) {
            writeToLink(wifiOk);
            // The head is kept when a later chunk is asked for again.
            acceptedUploadLength = buffer.size();
            return;
        }
        const int fresh = buffer.size() - acceptedUploadLength;
        const int number = buffer.size() > 15 ? imageNumber(buffer) : -1;
        if (fresh > (number == menuSlot() ? wifiMenuChunk : wifiTaskChunk)) {
            writeToLink(wifiOk);
            // Only a whole chunk is kept: a part of one is cut off again
            // when the controller is asked to send it anew.
            acceptedUploadLength = buffer.size();
        } else {
            uploadTimer->start(waits.uploadChunk);
        }
    }
    while (takeImage()) {
    }
}

// Cuts one whole image off the buffer; false when none is whole yet.
bool O_ODevicePLC_Task::takeImage()
{
    if (buffer.size() <= imageHeaderSize)
        return false;
    const int menuLength = O_OPlcProtocol::menuImageLength(version);
    if (buffer.size() < menuLength)
        return false;
    const int number = imageNumber(buffer);
    const int numbering = programTaskType();
    const int lastTask = numbering == 67 ? 65 : 21;
    O_OPLC* plc = page();
    if (number <= lastTask) {
        if (buffer.size() < O_OPlcProtocol::taskImageSize)
            return false;
        const QString hex = QString::fromLatin1(buffer.left(O_OPlcProtocol::taskImageSize).toHex()).toUpper();
        buffer.remove(0, O_OPlcProtocol::taskImageSize);
        O_OTaskTableModel* table = plc && plc->tableAll ? plc->tableAll->tables.value(number) : nullptr;
        if (table && !table->applyImage(hex, table->imageContext(version, type, true), userDataDocument.object()))
            say(Tr::instance()->task + QLatin1Char(':') + taskText(number) + QLatin1Char(' ')
                + Tr::instance()->checkCodeError);
        showTask(number);
        acceptedUploadLength = 0;
        if (onNetworkLink())
            writeToLink(socketSend);
        if (number == lastTask) {
            forceRun();
            writeNext();
            return false;
        }
        return true;
    }
    if (number == menuSlot()) {
        const QString hex = QString::fromLatin1(buffer.left(menuLength).toHex()).toUpper();
        buffer.remove(0, menuLength);
        if (plc && plc->taskMenu) {
            QString error;
            plc->taskMenu->stm32ToMenu(plc->taskMenu->taskType(), version, hex, &error);
        }
        showTask(menuSlot());
        acceptedUploadLength = 0;
        if (onNetworkLink())
            writeToLink(socketSend);
        return true;
    }
    buffer.remove(0, O_OPlcProtocol::taskImageSize);
    return true;
}

void O_ODevicePLC_Task::slot_upLoadTimer8266()
{
    writeToLink(wifiErr);
    buffer.truncate(acceptedUploadLength);
    uploadTimer->stop();
}

// The cloud router makes the task devices of its 4G modules (type 7); it
// sits below this library and learns how from here.
namespace {
void registerPlcTaskWithCloudRouter()
{
    O_OMqtt2Creator_::setPlcTaskMaker([]() -> O_ODeviceBase* { return new O_ODevicePLC_Task; });
}
}
Q_CONSTRUCTOR_FUNCTION(registerPlcTaskWithCloudRouter)
