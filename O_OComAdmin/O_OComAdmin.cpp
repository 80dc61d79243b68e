#include "O_OComAdmin.h"

#include "O_O.h"
#include "O_ODataAdmin.h"
#include "O_OPlcPasswordModel.h"
#include "O_OPlcProtocol.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "PLC.h"
#include "Tr.h"

#include <QDateTime>
#include <QTimer>

namespace {

using Kind = O_OComAdminBase::NameType;

// Replies and marks in the receive text, which holds lower-case hex.
const QString uploadStop = QStringLiteral("f77701f7");
const QString imageHead = QStringLiteral("e1da");
const QString downloadHead = QStringLiteral("edea");
const QString zeroPassword(2 * O_OPlcProtocol::passwordBytes, QLatin1Char('0'));

// Written straight to the link during an upload, outside the queue.
const QByteArray socketSend = QByteArrayLiteral("SOCKET_SEND");
const QByteArray wifiOk = QByteArrayLiteral("OK");
const QByteArray wifiErr = QByteArrayLiteral("ERR");

// The first block of a paced upload is the image's head; then the controller
// sends blocks of these many bytes and waits for "OK" after each.
constexpr int firstBlockDigits = 2 * 18;
constexpr int menuBlockDigits = 2 * 200;
constexpr int taskBlockDigits = 2 * 306;
constexpr int imageNumberDigit = 2 * O_OPlcProtocol::uploadImageNumberAt;

bool isDownloadKind(int kind)
{
    return kind == Kind::PLCDownloadCurrent || kind == Kind::PLCDownloadAll || kind == Kind::PLCDownloadNonEmpty;
}

// The reads the monitor polls its shown tab with.
bool isPollKind(int kind)
{
    return kind == Kind::GetSwitchOutput || kind == Kind::GetSwitchInput || kind == Kind::GetAnalog
        || (kind >= Kind::GetTaskControl && kind <= Kind::GetAnalogOutput);
}

bool isRegisterKind(int kind)
{
    return (kind >= Kind::GetSwitchOutput && kind <= Kind::GetAnalog)
        || (kind >= Kind::SetTaskControl && kind <= Kind::SetAnalogOutput);
}

void firmwareLine(O_ODataAdmin* data, const QString& text)
{
    if (data)
        data->firmwareShowMessage(text);
}

// The words of the operation a request belongs to, as its button says it.
QString requestWords(int kind)
{
    const Tr* words = Tr::instance();
    switch (kind) {
    case Kind::GetInformation:
    case Kind::CheckOnline: return words->detectConnection;
    case Kind::PLCDownloadCurrent: return words->downloadCurrent;
    case Kind::PLCDownloadAll: return words->downloadAll;
    case Kind::PLCDownloadNonEmpty: return words->downloadNonEmpty;
    case Kind::PLCUpload: return words->uploadTask;
    case Kind::PLCForceRun: return words->forceRun;
    case Kind::PLCFormat: return words->format;
    case Kind::PLCRestart: return words->restart;
    case Kind::PLCCalibrationTime: return words->calibrationTime;
    case Kind::Upgrade:
    case Kind::UpgradeSure: return words->firmwareUpdate;
    default: return isRegisterKind(kind) ? words->monitor : QString();
    }
}

QString hexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex()).toUpper();
}

// The image number of an upload: the byte before the number is the task's
// run/stop default, not part of it.
int uploadNumber(const QString& text)
{
    return text.mid(imageNumberDigit, 2).toInt(nullptr, 16);
}

// What the codec needs to know of a table of the data object: its tables
// have no host of their own, so the task, the numbering and the menu's
// values for the task come from the data object.
O_OTaskImageContext imageRecord(const O_ODataAdmin* data, const O_OTaskTableModel* table, int task,
                                const QVersionNumber& version, const QString& type)
{
    O_OTaskImageContext record = table->imageContext(version, type, true);
    record.task = task;
    record.numbering = data->taskType;
    if (const O_OTaskMenu* menu = data->taskMenu) {
        if (task != O_OTaskImageCodec::shortcutTask(record.numbering))
            record.runStopDefault = menu->runStopDefault(task);
        for (int axis = 0; axis < int(record.pulseUnits.size()) && axis < menu->pulseSettings.size(); ++axis)
            record.pulseUnits[axis] = menu->pulseSettings.at(axis).unit;
    }
    return record;
}

} // namespace

O_OComAdmin::O_OComAdmin(QObject* parent)
    : O_OComAdminBase(parent)
{
    connect(this, &QtComAdministrator::timeoutOccurred, this, &O_OComAdmin::sayUnanswered);
}

O_OComAdmin::~O_OComAdmin()
{
    // Made without a parent by initPLC; they go with the handler.
    if (downLoadTimer)
        downLoadTimer->deleteLater();
    if (upLoadTimer8266)
        upLoadTimer8266->deleteLater();
}

void O_OComAdmin::initPLC()
{
    if (upLoadTimer8266)
        return;
    upLoadTimer8266 = new QTimer;
    upLoadTimer8266->setSingleShot(true);
    connect(upLoadTimer8266, &QTimer::timeout, this, &O_OComAdmin::slot_upLoadTimer8266);
    downLoadTimer = new QTimer;
    // One stall hides Stop once; an image answered after it shows Stop again.
    downLoadTimer->setSingleShot(true);
    connect(downLoadTimer, &QTimer::timeout, this, &O_OComAdmin::finishDownload);
}

int O_OComAdmin::menuSlot() const
{
    const O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    return data && data->taskType == PLC::Task23 ? PLC::Menu22 : PLC::Menu66;
}

int O_OComAdmin::lastTask() const
{
    const O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    return data && data->taskType == PLC::Task23 ? PLC::ShortcutVar21 : PLC::ShortcutVar65;
}

QString O_OComAdmin::taskNumberText(int task) const
{
    return O_O::doubleLimitToQString(65, 0, 2, 0, task);
}

void O_OComAdmin::say(const QString& text)
{
    if (O_ODataAdmin* data = O_ODataAdmin::dataAdmin)
        data->popUpMsg(text);
}

void O_OComAdmin::sayUnanswered(int kind)
{
    const Tr* words = Tr::instance();
    QString text = requestWords(kind);
    // The request is still the head: an image of a download names its task.
    const Sender* request = sendersList.value(0);
    if (request && request->name == kind && request->variant && isDownloadKind(kind))
        text = words->joined(text, words->task + QLatin1Char(':') + taskNumberText(request->variant->toInt()));
    say(words->joined(text, words->overtime));
}

void O_OComAdmin::writeRaw(const QByteArray& bytes)
{
    emit write(bytes);
}

// ---- identification ----

void O_OComAdmin::checkDevice()
{
    receiveData.clear();
    if (!sendersList.isEmpty() && sendersList.first() && sendersList.first()->name == GetInformation) {
        writeNow();
        return;
    }
    writeSender(new Sender(GetInformation, QString::fromLatin1(PLC::GetInformation), 0, 1, 0));
}

void O_OComAdmin::setDeviceTypeRawData(QString raw)
{
    O_OPlcProtocol::Identity identity;
    if (!O_OPlcProtocol::parseIdentification(raw, version, &identity, true))
        return;
    rawData = raw;
    O_OPlcProtocol::adoptIdentity(*this, identity);
    switchNumbering(identity.taskType);
    setIsOnline(true);
    if (pendingOperation != 0) {
        const int operation = pendingOperation;
        pendingOperation = 0;
        operationPLC(operation);
    }
    receiveData.clear();
    popAndWrite();
}

void O_OComAdmin::switchNumbering(int numbering)
{
    O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    if (!data || data->taskType == numbering)
        return;
    data->taskType = numbering;
    emit data->taskTypeChanged();
    // The scan and shortcut-variable tables sit at other numbers in the two
    // numberings; their rows follow them, once, the End row alone stays.
    const QList<QPair<int, int>> moves = numbering == PLC::Task67
        ? QList<QPair<int, int>>{{PLC::Scan18, PLC::Scan60}, {PLC::ShortcutVar21, PLC::ShortcutVar65}}
        : QList<QPair<int, int>>{{PLC::Scan60, PLC::Scan18}, {PLC::ShortcutVar65, PLC::ShortcutVar21}};
    for (const auto& move : moves) {
        O_OTaskTableModel* from = data->taskTables.value(move.first);
        O_OTaskTableModel* to = data->taskTables.value(move.second);
        if (from && to && from->rowCount() > 1) {
            to->copyFrom(from);
            from->clearExcludeEnd();
        }
    }
}

QString O_OComAdmin::mergeInformation() const
{
    return type + QLatin1Char('-') + versionText + QLatin1Char('(') + model + QLatin1Char(')');
}

void O_OComAdmin::setIsOnline(bool online)
{
    O_OComAdminBase::setIsOnline(online);
    O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    if (!data)
        return;
    const QString text = mergeInformation() + QLatin1Char(' ') + Tr::instance()->online;
    QMetaObject::invokeMethod(data, [data, text] { data->popUpMsg(text); }, Qt::QueuedConnection);
}

void O_OComAdmin::checkOnline()
{
    if (deviceType == PLC)
        writeSender(new Sender(CheckOnline, QString(), 1, 1, 1));
}

// ---- operations ----

void O_OComAdmin::queueFrame(int kind, const QString& hex, QVariant* task)
{
    const QByteArray frame = QByteArray::fromHex(hex.toLatin1());
    writeSender(new Sender(kind, hexText(O_OPlcProtocol::withPassword(frame, password)), 1, 1, 2, task));
}

void O_OComAdmin::operationPLC(int code)
{
    if (!isPasswordRetry)
        password.clear();
    switch (code) {
    case PLCDownloadCurrent:
        downloadCurrent();
        break;
    case PLCDownloadAll:
    case PLCDownloadNonEmpty:
        downloadTables(code);
        break;
    case PLCUpload:
        blockMark = 0;
        uploadCopyKept = false;
        queueFrame(PLCUpload, hexText(PLC::PLCUpload));
        break;
    case PLCForceRun:
        writeSender(new Sender(PLCForceRun, QString::fromLatin1(PLC::PLCForceRun), 0, 0, 0));
        break;
    case PLCFormat:
        queueFrame(PLCFormat, hexText(PLC::PLCFormat));
        break;
    case PLCRestart:
        queueFrame(PLCRestart, hexText(PLC::PLCRestart));
        break;
    case PLCCalibrationTime: {
        // The frame arrives about a second later; its own check code is
        // added as it is written, like every frame of this queue.
        QByteArray frame = O_OPlcProtocol::clockFrame(QDateTime::currentDateTime().addSecs(1), QString());
        frame.chop(2);
        queueFrame(PLCCalibrationTime, hexText(frame));
        break;
    }
    default:
        break;
    }
}

void O_OComAdmin::downloadCurrent()
{
    O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    if (!data)
        return;
    if (data->menuVisible) {
        if (!data->taskMenu)
            return;
        // The image of the numbering and of the identified firmware: from 5.4
        // on the controller takes the longer menu.
        const QString image = data->taskMenu->menuToStm32(data->taskType, version);
        if (image.isEmpty())
            return;
        say(tr("Writing Task", " 正在烧录程序 ") + tr("Total Menu", " 总菜单 "));
        queueFrame(PLCDownloadCurrent, image);
        return;
    }
    O_OTaskTableModel* table = data->currentTable();
    if (!table) {
        say(tr("Writing Task", " 正在烧录程序 ") + tr(": no task shown"));
        return;
    }
    // Faulty rows are marked and said by the encoder.
    const QString image = table->encodeImage(imageRecord(data, table, data->taskIndex, version, type), false);
    if (image.isEmpty())
        return;
    say(tr("Writing Task", " 正在烧录程序 ") + QLatin1Char(':') + taskNumberText(data->taskIndex));
    queueFrame(PLCDownloadCurrent, image);
}

void O_OComAdmin::downloadTables(int code)
{
    O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    if (!data)
        return;
    const bool task67 = data->taskType == PLC::Task67;
    QList<QPair<int, QString>> images;
    bool failed = false;
    for (auto it = data->taskTables.cbegin(); it != data->taskTables.cend(); ++it) {
        const int task = it.key();
        // The system-time table is the controller's own; it is never written.
        if (task > lastTask() || task == (task67 ? PLC::SystemTime63 : PLC::SystemTime19) || !it.value())
            continue;
        const QString image =
            it.value()->encodeImage(imageRecord(data, it.value(), task, version, type), code == PLCDownloadNonEmpty);
        if (image.isEmpty()) {
            failed = failed || it.value()->isError;
            continue;
        }
        images.append({task, image});
    }
    if (failed)
        return; // the encoder has named the faulty rows; nothing half is written
    if (images.isEmpty()) {
        say(tr("Writing Task", " 正在烧录程序 ") + tr(": nothing to write"));
        return;
    }
    say(tr("Writing Task", " 正在烧录程序 ") + QLatin1Char(':') + taskNumberText(images.first().first));
    m_downloadOpen = true;
    for (const auto& image : images)
        queueFrame(code, image.second, new QVariant(image.first));
}

// ---- replies ----

bool O_OComAdmin::createCondition()
{
    switch (currentName) {
    case PLCDownloadCurrent:
    case PLCDownloadAll:
    case PLCDownloadNonEmpty:
    case PLCCalibrationTime:
        minSize = 8;
        heads = {downloadHead};
        sizes = {8};
        return false;
    case PLCFormat:
        minSize = 8;
        heads = {QStringLiteral("f888")};
        sizes = {8};
        tails = {QStringLiteral("f8")};
        return false;
    case PLCRestart:
        minSize = 8;
        heads = {QStringLiteral("f9a0")};
        sizes = {8};
        tails = {QStringLiteral("f9")};
        return false;
    case GetInformation:
        minSize = 100;
        heads = {QStringLiteral("4d6f64656c")};
        sizes = {-1};
        tails = {QStringLiteral("0d0a")};
        counts.insert(QStringLiteral("0d0a"), 4);
        return false;
    case Upgrade:
        minSize = 4;
        heads = {QStringLiteral("4f4b"), QStringLiteral("455252")};
        sizes = {6, 10};
        return false;
    case UpgradeSure:
        minSize = 4;
        heads = {QStringLiteral("4f4b")};
        sizes = {4};
        return false;
    default:
        break;
    }
    if (isRegisterKind(currentName))
        return createModbusCondition();
    return true;
}

void O_OComAdmin::dealWithDatas()
{
    switch (currentName) {
    case PLCDownloadCurrent:
    case PLCDownloadAll:
    case PLCDownloadNonEmpty:
    case PLCCalibrationTime:
        dealWithDownLoad();
        return;
    case PLCFormat:
        dealWithFormatOrRestart(tr("PLC format completed", " PLC格式化完成 "),
                                tr("Formatting command check code error", " 格式化指令校验码错误 "),
                                QStringLiteral("f888"));
        return;
    case PLCRestart:
        dealWithFormatOrRestart(tr("PLC reboot completed", " PLC重启完成 "),
                                tr("Reboot command check code error", " 重启指令校验码错误 "),
                                QStringLiteral("f9a0"));
        return;
    case GetInformation:
        setDeviceTypeRawData(frame);
        return;
    case Upgrade:
    case UpgradeSure:
        dealWithFirmware();
        return;
    default:
        break;
    }
    if (isRegisterKind(currentName))
        dealWithPLCModbus();
}

// The reply ends the request at once: left to the time-out it would hold
// the queue for seconds and then be reported as unanswered.
void O_OComAdmin::dealWithFormatOrRestart(const QString& ok, const QString& badCheck, const QString& head)
{
    const QString status = frame.mid(head.size(), 2);
    if (status == QLatin1String("00")) {
        say(ok);
        endRequest();
    } else if (status == QLatin1String("01")) {
        say(badCheck);
        endRequest();
    } else if (status == QLatin1String("02")) {
        passwordError(Tr::instance()->passwordMistake);
    }
}

void O_OComAdmin::endRequest()
{
    receiveData.clear();
    popAndWrite();
}

// A refused or unanswered image leaves the queue here, and so does the
// refused one a password retry replaces: the download ends with its last
// image, whichever way that one went.
void O_OComAdmin::popAndWrite()
{
    O_OComAdminBase::popAndWrite();
    if (!imageQueued())
        finishDownload();
}

bool O_OComAdmin::repeats(const Sender* request) const
{
    return O_OComAdminBase::repeats(request) || (request && isPollKind(request->name));
}

void O_OComAdmin::sendersClear(int name)
{
    O_OComAdminBase::sendersClear(name);
    if (!imageQueued())
        finishDownload();
}

bool O_OComAdmin::imageQueued() const
{
    for (const Sender* request : sendersList) {
        if (request && request->variant && isDownloadKind(request->name))
            return true;
    }
    return false;
}

void O_OComAdmin::finishDownload()
{
    if (downLoadTimer)
        downLoadTimer->stop();
    if (!m_downloadOpen)
        return;
    m_downloadOpen = false;
    if (O_ODataAdmin* data = O_ODataAdmin::dataAdmin)
        emit data->downLoadCompleted();
}

void O_OComAdmin::dealWithDownLoad()
{
    O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    const Tr* words = Tr::instance();
    const QString status = frame.mid(4, 2);
    const int task = frame.mid(6, 2).toInt(nullptr, 16);
    const bool menu = task == menuSlot();
    const QString taskText = words->task + QLatin1Char(':') + taskNumberText(task);
    if (frame.startsWith(QLatin1String("edea00ed"))) {
        say(words->joined(words->success, words->joined(words->calibration, words->time)));
        endRequest();
        return;
    }
    if (status == QLatin1String("00")) {
        say(menu ? tr("Succeeded in writing to the total menu", " 成功写入总菜单 ")
                 : tr("Successful write Task", " 成功写入程序 ") + QLatin1Char(':') + taskNumberText(task));
        if (data)
            emit data->setModelVisible(uint(task));
        const Sender* head = sendersList.isEmpty() ? nullptr : sendersList.first();
        if (!head || !head->variant) {
            emit downLoadCompleted();
            endRequest();
            return;
        }
        receiveData.clear();
        // The image is answered: it leaves the queue, and its time-out stops,
        // now. The controller needs a moment before the next image.
        popAndWriteAfter(downloadStep);
        const Sender* next = sendersList.value(0);
        if (task == lastTask() || !next || !next->variant || !isDownloadKind(next->name)) {
            emit downLoadCompleted();
            finishDownload();
            return;
        }
        m_downloadOpen = true;
        if (downLoadTimer)
            downLoadTimer->start(downloadWatchdog);
        if (data)
            emit data->downLoading();
        say(tr("Writing Task", " 正在烧录程序 ") + QLatin1Char(':') + taskNumberText(next->variant->toInt()));
        return;
    }
    if (status == QLatin1String("01")) {
        say(tr("Writing to Task", " 写入程序 ") + QLatin1Char(':') + taskNumberText(task) + QLatin1Char(' ')
            + tr("Check code error", " 检验码错误 "));
        endRequest();
    } else if (status == QLatin1String("02")) {
        passwordError(taskText + QLatin1Char(' ') + words->passwordMistake);
    } else if (status == QLatin1String("03")) {
        say((menu ? tr("Total Menu", " 总菜单 ") : taskText + QLatin1Char(' '))
            + tr("Communication timeout", " 通信超时 "));
        endRequest();
    }
}

// ---- password ----

void O_OComAdmin::passwordError(const QString& message)
{
    O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    O_OPlcPasswordModel* store = data ? data->plcPasswordModel() : nullptr;
    if (!isPasswordRetry) {
        if (password == zeroPassword)
            password.clear();
        const QString stored = store ? store->getPassword(deviceId) : QString();
        if (stored != zeroPassword)
            password = stored;
        if (!password.isEmpty()) {
            if (sendersList.isEmpty() || !sendersList.first())
                return;
            isPasswordRetry = true;
            const int kind = sendersList.first()->name;
            // The images still queued were built without the password and
            // would be refused one by one: the operation is built anew.
            if (kind == PLCDownloadAll || kind == PLCDownloadNonEmpty) {
                for (int i = sendersList.size() - 1; i > 0; --i) {
                    if (sendersList.at(i) && sendersList.at(i)->name == kind)
                        deleteSender(sendersList.at(i));
                }
            }
            operationPLC(kind);
            receiveData.clear();
            popAndWrite();
            return;
        }
    }
    password.clear();
    isPasswordRetry = false;
    say(message);
    if (!sendersList.isEmpty() && sendersList.first())
        pendingOperation = sendersList.first()->name;
    if (store)
        store->qmlInputPasswordDialog(this, passwordPrefix + Tr::instance()->passwordMistake);
}

// ---- upload ----

bool O_OComAdmin::pretreatment()
{
    if (currentName == PLCForceRun) {
        // Whatever comes is the controller's answer to the force run; it
        // ends the request, and the next one goes out.
        endRequest();
        return true;
    }
    if (currentName != PLCUpload)
        return false;
    taskDataProcessing();
    return true;
}

void O_OComAdmin::taskDataProcessing()
{
    // A stream that keeps arriving is not a silent controller.
    if (administratorTimer)
        administratorTimer->start(overtime);
    if (receiveData.startsWith(QLatin1String("efe30001")) || receiveData.startsWith(QLatin1String("efe30002"))) {
        receiveData.clear();
        passwordError(Tr::instance()->passwordMistake);
        return;
    }
    forever {
        // Back in step at the next image or stop mark; the stop mark counts
        // only where an image would begin, never inside an image's data.
        int at = -1;
        for (int i = 0; i + 4 <= receiveData.size(); i += 2) {
            if (receiveData.midRef(i, 4) == imageHead || receiveData.midRef(i, 8) == uploadStop) {
                at = i;
                break;
            }
        }
        if (at < 0) {
            // Keep what may be the start of a mark still on its way.
            const int keep = qMin(receiveData.size() & ~1, uploadStop.size() - 2);
            receiveData = receiveData.right(keep);
            break;
        }
        receiveData.remove(0, at);
        if (receiveData.startsWith(uploadStop)) {
            stopUpload();
            return;
        }
        if (!takeUploadImage())
            break;
    }
    paceUpload();
}

void O_OComAdmin::stopUpload()
{
    if (upLoadTimer8266)
        upLoadTimer8266->stop();
    blockMark = 0;
    endRequest();
    say(tr("Stop Upload", " 停止获取 "));
}

// Cuts the whole image at the front of the receive text; false when it is
// not whole yet or the upload has ended.
bool O_OComAdmin::takeUploadImage()
{
    if (receiveData.size() < imageNumberDigit + 2)
        return false;
    const int number = uploadNumber(receiveData);
    const int length = 2 * O_OPlcProtocol::uploadImageLength(number, menuSlot(), version);
    if (receiveData.size() < length)
        return false;
    const QString image = receiveData.left(length);
    receiveData.remove(0, length);
    blockMark = 0;
    O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    // The first image replaces what the user sees: it is kept first.
    if (data && !uploadCopyKept) {
        uploadCopyKept = true;
        data->keepCopyBeforeUpload();
    }
    if (number == menuSlot()) {
        if (data && data->taskMenu)
            data->taskMenu->stm32ToMenu(data->taskType, version, image.toUpper());
        if (data)
            QMetaObject::invokeMethod(data, [data, number] { emit data->setModelVisible(uint(number)); },
                                      Qt::QueuedConnection);
        writeRaw(socketSend);
        return true;
    }
    if (number > lastTask()) {
        // Neither a task nor the menu: dropped, and the controller told to run.
        writeRaw(QByteArray(PLC::MCOM_RUN));
        return true;
    }
    if (data) {
        O_OTaskTableModel* table = data->taskTables.value(number);
        if (table && !table->applyImage(image.toUpper(), imageRecord(data, table, number, version, type)))
            say(Tr::instance()->task + QLatin1Char(':') + taskNumberText(number) + QLatin1Char(' ')
                + Tr::instance()->checkCodeError);
    }
    writeRaw(socketSend);
    if (data)
        emit data->setModelVisible(uint(number));
    if (number == lastTask()) {
        if (data)
            data->sayUploadCopyAgain();
        const quint64 upload = headTicket();
        QTimer::singleShot(uploadEndDelay, this, [this, upload] {
            writeRaw(QByteArray(PLC::MCOM_RUN));
            if (isHead(upload))
                endRequest();
        });
        return false;
    }
    return true;
}

// A Wi-Fi direct controller sends an image in blocks and waits for "OK"
// after each one; a block that stops short is asked for again.
void O_OComAdmin::paceUpload()
{
    if (!pacedUpload || !upLoadTimer8266)
        return;
    upLoadTimer8266->stop();
    if (receiveData.isEmpty() || !receiveData.startsWith(imageHead))
        return;
    int block = firstBlockDigits;
    if (blockMark > 0)
        block = receiveData.size() > imageNumberDigit + 1 && uploadNumber(receiveData) == menuSlot() ? menuBlockDigits
                                                                                                    : taskBlockDigits;
    if (receiveData.size() - blockMark >= block) {
        writeRaw(wifiOk);
        blockMark = receiveData.size();
    } else {
        m_pacedUpload = headTicket();
        upLoadTimer8266->start(uploadBlockWait);
    }
}

void O_OComAdmin::slot_upLoadTimer8266()
{
    // A block asked for again belongs to the upload that waited for it; a
    // clear since has ended that upload.
    if (!isHead(m_pacedUpload))
        return;
    writeRaw(wifiErr);
    receiveData.truncate(blockMark);
    upLoadTimer8266->stop();
}

// ---- firmware ----

void O_OComAdmin::writeFirmware(const QList<QByteArray>& packets)
{
    sendersClear(-1);
    firmwareCount = packets.size();
    const Tr* words = Tr::instance();
    firmwareLine(O_ODataAdmin::dataAdmin, words->total + QLatin1Char(' ') + QString::number(packets.size())
                                  + QLatin1Char(' ') + words->package);
    for (const QByteArray& packet : packets)
        writeSender(new Sender(Upgrade, QString::fromLatin1(packet.toHex()), 1, 1, 0));
}

void O_OComAdmin::dealWithFirmware()
{
    O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    const Tr* words = Tr::instance();
    const QString ordinal = words->isTr ? QStringLiteral("The") : QStringLiteral("第");
    const auto show = [data](const QString& text) { firmwareLine(data, text); };
    if (currentName == UpgradeSure) {
        show(words->updateSuccess + QLatin1Char(',') + words->please + words->restart + QStringLiteral(" PLC"));
        endRequest();
        return;
    }
    if (frame.startsWith(QLatin1String("4f4b"))) {
        const int n = frame.mid(4, 2).toInt(nullptr, 16);
        const int count = firmwareCount >= 0 ? firmwareCount : (data ? data->firmwarePackets.size() : 0);
        if (n <= count)
            show(words->successSend + QLatin1Char(' ') + ordinal + QString::number(n) + words->package);
        if (data && data->currentPack != n) {
            data->currentPack = n;
            emit data->currentPackChanged();
        }
        if (n == count)
            writeSender(new Sender(UpgradeSure, QString::fromLatin1(PLC::UpgradeSure.toHex()).toUpper(), 1, 1, 0));
        endRequest();
        return;
    }
    const bool badCheck = frame.startsWith(QLatin1String("45525231"));
    if (badCheck || frame.startsWith(QLatin1String("45525232"))) {
        show(ordinal + O_O::strToUIntStr(frame.mid(8)) + words->package + QLatin1Char(' ')
             + (badCheck ? words->checkCodeError : words->overtime));
        show(words->stop + words->send);
        sendersClear(-1);
        popAndWrite();
    }
}
