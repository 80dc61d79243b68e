/*
 * Binds a device to a link and turns the chunks delivered for its requests into whole replies.
 * receiveDatas adds each chunk to receiveData, and ensureData takes out a JSON document or a frame
 * that meets the condition in force. For a request named Qml that condition is looked up in
 * conditionDatas by its note, and the reply leaves through receiveHex and receiveUtf8. For other
 * names createCondition sets it and dealWithDatas handles the result. The buffer, the JSON scanner
 * and the blocked mark carry over between chunks until emptyOwnReceiveData resets them.
 */
#include "O_ODevice.h"

#include "O_OComAdminPlus.h"
#include "O_ODeviceCreator.h"
#include "O_ODeviceFramer.h"
#include "O_OGlobal.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The refusals are read where they are said, in the language in force then.
QString notConnectedText()
{
    return QCoreApplication::translate("O_ODevice", "No link connected yet: the data cannot be sent",
                                       "通讯方式尚未连接,无法发送数据");
}

QString nothingToSendText()
{
    return QCoreApplication::translate("O_ODevice", "No data to send", "没有可发送的数据");
}

QString tooLongText(int bytes)
{
    return QCoreApplication::translate("O_ODevice", "a reply longer than %1 bytes was not taken",
                                       "长于%1字节的回复未被接收")
        .arg(bytes);
}

const QString hexType = QStringLiteral("Hex");
const QString utf8Type = QStringLiteral("Utf8");
constexpr int defaultTimeout = 3000;

// Named conditions take every type beginning with "H" as hexadecimal text.
QByteArray conditionBytes(const QString& data, const QString& dataType)
{
    // With type "Hex" the text "0D0A" becomes the two bytes 0D and 0A; with "Utf8" it stays four
    // characters.
    return dataType.startsWith(QLatin1Char('H')) ? QByteArray::fromHex(data.toLatin1()) : data.toUtf8();
}

} // namespace

O_ODevice::O_ODevice(QObject* parent)
    : QObject(parent)
{
    // Binding, changing and losing a link all pass through comAdminPlusChanged, so connected
    // follows each of them.
    connect(this, &O_ODevice::comAdminPlusChanged, this, [this] { emit connected(comAdminPlus != nullptr); });
}

O_ODevice::~O_ODevice()
{
    // Requests carry a pointer to their device, so the link is told to clear them before the
    // device is gone.
    if (comAdminPlus)
        comAdminPlus->clear(this, -1, true);
}

void O_ODevice::setComAdminPlus(O_OComAdminPlus* link)
{
    if (link == comAdminPlus)
        return;
    if (comAdminPlus) {
        comAdminPlus->clear(this, -1, false);
        // This also removes the destroyed connection. Left in place, the end of the old link would
        // later set comAdminPlus to null although a new link is bound.
        disconnect(comAdminPlus, nullptr, this, nullptr);
    }
    comAdminPlus = link;
    if (link) {
        // The link reaches its devices through these two signals; each device
        // takes only what belongs to its own records.
        connect(link, &O_OComAdminPlus::deliverDatas, this, &O_ODevice::receiveOwnDatas);
        connect(link, &O_OComAdminPlus::emptyReceiveData, this, &O_ODevice::emptyOwnReceiveData);
        // A TCP socket takes its scheduler with it when it goes; the device must not
        // keep writing to, or clearing, a scheduler that no longer exists.
        connect(link, &QObject::destroyed, this, &O_ODevice::unbindLink, Qt::DirectConnection);
    }
    emit comAdminPlusChanged();
}

void O_ODevice::receiveOwnDatas(O_OSender* sender, const QByteArray& bytes)
{
    if (sender && sender->device == this)
        receiveDatas(sender, bytes);
}

void O_ODevice::emptyOwnReceiveData(O_OSender* sender)
{
    if (sender && sender->device == this) {
        receiveData.clear();
        jsonScanner.reset();
        // No buffer has a size of -1, so the blocked test in receiveDatas cannot match until a
        // frame is blocked again.
        blockedSize = -1;
        tooLongSaid = false;
    }
}

void O_ODevice::unbindLink()
{
    // QObject emits destroyed from its own destructor, when the derived part of the link has
    // already ended. Only the pointer is dropped here; calling clear on the link would be too
    // late.
    comAdminPlus = nullptr;
    emit comAdminPlusChanged();
}

void O_ODevice::writeSender(O_OSender* sender, bool now)
{
    if (comAdminPlus)
        comAdminPlus->writeSender(sender, now);
}

void O_ODevice::writeSender(const QList<O_OSender*>& senders)
{
    if (!comAdminPlus)
        return;
    for (O_OSender* sender : senders)
        comAdminPlus->writeSender(sender, false);
}

void O_ODevice::writeNext()
{
    if (comAdminPlus)
        comAdminPlus->writeNext();
}

void O_ODevice::set_isOnline(bool value)
{
    if (isOnline == value)
        return;
    isOnline = value;
    emit isOnlineChanged();
}

void O_ODevice::receiveDatas(O_OSender* sender, const QByteArray& bytes)
{
    if (!sender) {
        receiveData.clear();
        return;
    }
    // Nothing can come of what is held (the bytes that show it are kept):
    // more bytes are not looked at, and not kept.
    if (sender == blockedSender && receiveData.size() == blockedSize)
        return;
    // Another request is served now, or the buffer has changed size since it was blocked, so the
    // mark no longer holds.
    blockedSize = -1;
    // Set before the steps below, because chooseCondition and longestReply read the current
    // request and its name.
    currentSender = sender;
    currentName = sender->name;
    receiveData.append(bytes);
    // An override that returns true has dealt with this chunk itself: no frame is sought, and the
    // bytes stay in receiveData unless it removed them.
    if (pretreatment())
        return;
    ensureData();

    if (isJson) {
        if (!jsonDocument.isEmpty() && jsonError.error == QJsonParseError::NoError) {
            tooLongSaid = false;
            dealWithDatas();
            isJson = false;
            // A subclass that sets JSON mode in createCondition would otherwise be
            // handed this document again at its next chunk.
            jsonDocument = QJsonDocument();
            currentSender = nullptr;
            writeNext();
        }
        return;
    }
    // No whole frame yet: what is held stays in receiveData and is tried again together with the
    // next chunk.
    if (eligibleData.isEmpty())
        return;
    if (currentName == Qml) {
        // The QML side advances the link itself once it has handled the reply.
        emit receiveHex(note, writeData, QString::fromLatin1(eligibleData.toHex()));
        emit receiveUtf8(note, writeData, QString::fromUtf8(eligibleData));
    } else {
        tooLongSaid = false;
        dealWithDatas();
        // A request marked Keep holds its place, so the link is not moved on after its reply.
        if (sender->finished != O_OSender::Keep)
            writeNext();
    }
    currentSender = nullptr;
}

void O_ODevice::ensureData()
{
    if (isJson) {
        ensureJson();
        return;
    }
    // The condition is built anew for each chunk, since frameByCondition writes the framer's
    // changes back into these fields. Without the reset, heads and sizes added by createCondition
    // would pile up from chunk to chunk.
    minSize = 1;
    isModbus = false;
    conditionLongest = 0;
    headBytes.clear();
    expectSizes.clear();
    backBytes.clear();
    expectCounts.clear();
    eligibleData.clear();

    if (!chooseCondition())
        return;
    frameByCondition();
}

void O_ODevice::ensureJson()
{
    jsonDocument = QJsonDocument();
    const O_OJsonScanner::Outcome outcome = jsonScanner.scan(receiveData, longestReply());
    if (jsonScanner.dropped > 0)
        sayTooLong();
    switch (outcome) {
    case O_OJsonScanner::Document:
        // Taken off the buffer's front, so that a listener's buffer does not
        // keep it in front of every later document.
        jsonDocument = jsonScanner.document;
        jsonError = {0, QJsonParseError::NoError};
        break;
    case O_OJsonScanner::Refused:
        jsonError = {0, QJsonParseError::IllegalValue};
        refuseJson();
        break;
    default:
        // This only means that more bytes are needed. With {"a": held, the error offset is 5,
        // receiveDatas returns, and the buffer is kept for the next chunk.
        jsonError = {int(receiveData.size()), QJsonParseError::UnterminatedObject};
    }
}

int O_ODevice::longestReply() const
{
    // A limit set for the note wins for Qml requests when it is above 0. Otherwise the link's
    // limit holds, or the default while no link is bound.
    if (currentName == Qml && conditionLongest > 0)
        return conditionLongest;
    return comAdminPlus ? comAdminPlus->longestReply : O_OComAdminPlus::defaultLongestReply;
}

void O_ODevice::sayTooLong()
{
    // Said once, not for each further chunk. A handled reply of a request not named Qml, or an
    // emptied buffer, allows it to be said again.
    if (tooLongSaid)
        return;
    tooLongSaid = true;
    const QString link = comAdminPlus ? comAdminPlus->name : QString();
    const QString text = tooLongText(longestReply());
    emit O_ODeviceCreator::instance()->message(link.isEmpty() ? text : link + QStringLiteral(": ") + text);
}

void O_ODevice::refuseJson()
{
    receiveData.clear();
    // Buffer and scanner are reset together, so that the next document is scanned from its first
    // byte.
    jsonScanner.reset();
}

bool O_ODevice::chooseCondition()
{
    if (currentName != Qml) {
        createCondition();
        return true;
    }
    if (!currentSender || !currentSender->variant.isValid())
        return false;
    // The list is the one write stored: the note first, then the text that was sent. A missing
    // entry reads as an empty string.
    const QStringList context = currentSender->variant.toStringList();
    note = context.value(0);
    writeData = context.value(1);
    const auto condition = conditionDatas.constFind(note);
    // Without a condition there is no way to tell where a reply ends, so each chunk is passed on
    // as it comes: a reply arriving in two chunks gives two pairs of signals. The false return
    // then keeps the framer from running on the emptied buffer.
    if (condition == conditionDatas.constEnd()) {
        emit receiveHex(note, writeData, QString::fromLatin1(receiveData.toHex()));
        emit receiveUtf8(note, writeData, QString::fromUtf8(receiveData));
        receiveData.clear();
        return false;
    }
    // Copied rather than used in place, so that what the framer changes does not alter the stored
    // condition for later replies.
    headBytes = condition->headBytes;
    backBytes = condition->backBytes;
    expectCounts = condition->expectCounts;
    expectSizes = condition->expectSizes;
    minSize = condition->minSize;
    conditionLongest = condition->longest;
    return true;
}

void O_ODevice::frameByCondition()
{
    O_ODeviceFramer::Condition condition;
    condition.headBytes = headBytes;
    condition.backBytes = backBytes;
    condition.expectCounts = expectCounts;
    condition.expectSizes = expectSizes;
    condition.minSize = minSize;
    condition.isModbus = isModbus;
    condition.longest = longestReply();
    eligibleData = O_ODeviceFramer::takeFrame(receiveData, condition);
    if (condition.blocked) {
        blockedSender = currentSender;
        // Taken after takeFrame, which may have shortened the buffer; the next chunk for this
        // request is compared with this size.
        blockedSize = receiveData.size();
        if (condition.overLongest)
            sayTooLong();
    }
    // The fields now show the condition as the framer left it, which is what dealWithDatas sees.
    headBytes = condition.headBytes;
    backBytes = condition.backBytes;
    expectSizes = condition.expectSizes;
    minSize = condition.minSize;
    isModbus = condition.isModbus;
}

void O_ODevice::write(QString note, QString data, QString dataType, int timeout)
{
    if (!comAdminPlus) {
        emit O_ODeviceCreator::instance()->message(notConnectedText() + QStringLiteral(" (") + note
                                                   + QStringLiteral(")[") + data + QStringLiteral("]"));
        return;
    }
    // Only the exact type "Hex" is read as hexadecimal here, while conditions accept any type that
    // begins with "H". fromHex skips characters that are not hex digits, so a text without any
    // gives no bytes and is reported below.
    const QByteArray bytes = dataType == hexType ? QByteArray::fromHex(data.toLatin1()) : data.toUtf8();
    if (bytes.isEmpty()) {
        // The link would silently drop an empty request; the page must know.
        emit O_ODeviceCreator::instance()->message(nothingToSendText() + QStringLiteral(" (") + note
                                                   + QStringLiteral(")[") + data + QStringLiteral("]"));
        return;
    }
    O_OSender* sender = O_OSenderCreator::instance()->createSender();
    sender->device = this;
    sender->name = Qml;
    sender->data = bytes;
    // chooseCondition reads these two back in this order when the reply arrives.
    sender->variant = QStringList{note, data};
    sender->finished = O_OSender::Recycle;
    // A timeout of 0 or less leaves the one the sender already has.
    if (timeout > 0)
        sender->timeout = timeout;
    comAdminPlus->writeSender(sender, false);
}

void O_ODevice::write(QString note, QString data, QString dataType)
{
    write(note, data, dataType, defaultTimeout);
}

void O_ODevice::write(QString note, QString data)
{
    write(note, data, utf8Type, defaultTimeout);
}

void O_ODevice::addConditionHead(QString note, QString data, QString dataType)
{
    // The first use of a note creates its condition, and from then on its replies are framed
    // instead of passed on chunk by chunk. Further calls add more heads to the same condition.
    conditionDatas[note].headBytes.append(conditionBytes(data, dataType));
}

void O_ODevice::addConditionHead(QString note, QString data)
{
    addConditionHead(note, data, utf8Type);
}

void O_ODevice::addConditionBack(QString note, QString data, QString dataType)
{
    conditionDatas[note].backBytes.append(conditionBytes(data, dataType));
}

void O_ODevice::addConditionBack(QString note, QString data)
{
    addConditionBack(note, data, utf8Type);
}

void O_ODevice::addConditionExpectCounts(QString note, QString data, int count, QString dataType)
{
    conditionDatas[note].expectCounts.insert(conditionBytes(data, dataType), count);
}

void O_ODevice::addConditionExpectCounts(QString note, QString data, int count)
{
    addConditionExpectCounts(note, data, count, utf8Type);
}

void O_ODevice::addConditionExpectSizes(QString note, int expectSize)
{
    conditionDatas[note].expectSizes.append(expectSize);
}

void O_ODevice::setConditionMinSize(QString note, int minSize)
{
    // Replaces the earlier value, unlike the add methods, which collect theirs.
    conditionDatas[note].minSize = minSize;
}

void O_ODevice::setConditionLongest(QString note, int longest)
{
    // A value of 0 or less makes longestReply fall back to the link's limit.
    conditionDatas[note].longest = longest;
}

// A subclass has to take what it needs from eligibleData or jsonDocument during this call, because
// both are emptied for later chunks.
void O_ODevice::dealWithDatas() {}

bool O_ODevice::pretreatment()
{
    return false;
}

// Left empty, the defaults from ensureData apply: a minimum size of 1 and no heads, backs or
// expected sizes.
void O_ODevice::createCondition() {}
