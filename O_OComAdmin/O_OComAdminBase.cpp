/*
 * Cuts the hex receive text into the reply of the request at the head of the queue and hands it to
 * the derived class. checkData lets pretreatment go first, then ensureData collects the conditions
 * from createCondition and has the framer take one frame out of receiveData; a frame that is not
 * empty goes to dealWithDatas. For Modbus, createModbusCondition supplies the conditions and
 * dealWithModbus strips the frame and picks the handler. The converters read whatever is left in
 * frame, so the leading fields must be gone before they are called.
 */
#include "O_OComAdminBase.h"

#include "O_O.h"
#include "O_ODeviceFramer.h"
#include "O_ODeviceModbusReply.h"

namespace {

QList<QByteArray> toLatin1(const QList<QString>& texts)
{
    QList<QByteArray> bytes;
    for (const QString& text : texts)
        bytes.append(text.toLatin1());
    return bytes;
}

QList<QString> fromLatin1(const QList<QByteArray>& bytes)
{
    QList<QString> texts;
    for (const QByteArray& b : bytes)
        texts.append(QString::fromLatin1(b));
    return texts;
}

bool crcMatchesHex(const QByteArray& hexWithCrc)
{
    return O_ODeviceModbusReply::crcMatches(QByteArray::fromHex(hexWithCrc));
}

} // namespace

O_OComAdminBase::O_OComAdminBase(QObject* parent)
    : QtComAdministrator(parent)
{
}

void O_OComAdminBase::checkData()
{
    // With no request queued there is nothing to match the text against, so it is dropped rather
    // than left in front of the next reply.
    if (sendersList.isEmpty()) {
        receiveData.clear();
        return;
    }
    currentName = sendersList.first() ? sendersList.first()->name : -1;
    // True means the derived class has dealt with the data itself, and framing is skipped.
    if (pretreatment())
        return;
    ensureData();
    if (!frame.isEmpty())
        dealWithDatas();
}

// The framing engine of the device bases, on hex text.
void O_OComAdminBase::ensureData()
{
    minSize = 2;
    sizeFromCount = false;
    crcSize = 0;
    heads.clear();
    tails.clear();
    sizes.clear();
    counts.clear();
    frame.clear();
    // A true result means there is nothing to frame: the receive text stays as it is, and the
    // frame cleared above keeps checkData from dispatching an old one.
    if (createCondition() || heads.isEmpty())
        return;
    // Two characters make a byte, so an odd length loses its first character: "f0103" becomes
    // "0103".
    if (receiveData.size() % 2 != 0)
        receiveData.remove(0, 1);
    if (receiveData.isEmpty() || receiveData.size() < minSize)
        return;
    O_ODeviceFramer::Condition condition;
    condition.hexText = true;
    condition.headBytes = toLatin1(heads);
    condition.backBytes = toLatin1(tails);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        condition.expectCounts.insert(it.key().toLatin1(), it.value());
    condition.expectSizes = sizes;
    condition.minSize = minSize;
    condition.isModbus = sizeFromCount;
    if (crcSize > 0) {
        condition.trailerSize = crcSize;
        condition.trailerCheck = &crcMatchesHex;
    }
    // The framer works on copies, so the remaining text and the conditions are written back
    // afterwards.
    QByteArray text = receiveData.toLatin1();
    frame = QString::fromLatin1(O_ODeviceFramer::takeFrame(text, condition));
    receiveData = QString::fromLatin1(text);
    heads = fromLatin1(condition.headBytes);
    tails = fromLatin1(condition.backBytes);
    sizes = condition.expectSizes;
    minSize = condition.minSize;
    sizeFromCount = condition.isModbus;
    if (condition.trailerFailed)
        emit message(tr("Modbus reply with a wrong CRC dropped"));
}

// Returns false once the conditions are set and true when the head request gives none, as
// ensureData expects of createCondition.
bool O_OComAdminBase::createModbusCondition()
{
    if (sendersList.isEmpty() || !sendersList.first())
        return true;
    const QString request = sendersList.first()->data;
    const QString function = request.mid(2, 2).toLower();
    if (function == QLatin1String("01") || function == QLatin1String("02") || function == QLatin1String("03"))
        minSize = 4;
    else if (function == QLatin1String("05") || function == QLatin1String("06") || function == QLatin1String("0f")
             || function == QLatin1String("10"))
        minSize = 6; // not 12: the refusal is six characters long
    else
        return true;
    // The answer by its address, function and (a read's) byte count, and the
    // refusal: a late reply to an earlier read of another length is noise.
    const QByteArray bytes = QByteArray::fromHex(request.toLatin1());
    // Sizes double from bytes to characters: a refusal of three bytes, such as 01 83 02, is
    // awaited as six.
    for (const O_ODeviceModbusReply::ExpectedReply& reply : O_ODeviceModbusReply::expectedReplies(bytes)) {
        heads.append(QString::fromLatin1(reply.head.toHex()));
        sizes.append(2 * reply.size);
    }
    // The CRC stays in the receive text behind the frame, but must match.
    crcSize = 4;
    return false;
}

// Leaves only the payload for the handler: "01030400010002" loses address, function and byte count
// and becomes "00010002", while a write echo keeps its register and value.
void O_OComAdminBase::dealWithModbus()
{
    bool ok = false;
    const int function = frame.mid(2, 2).toInt(&ok, 16);
    if (!ok)
        return;
    frame.remove(0, 4);
    // The high bit marks a refusal: "018302" reports function 3 with code 2.
    if (function & 0x80) {
        dealWithModbusException(function & 0x7F, frame.left(2).toInt(nullptr, 16));
        return;
    }
    switch (function) {
    case 0x03:
        frame.remove(0, 2);
        dealWithModbus03();
        break;
    case 0x05: dealWithModbus05(); break;
    case 0x06: dealWithModbus06(); break;
    case 0x10: dealWithModbus10(); break;
    default: break;
    }
}

void O_OComAdminBase::dealWithModbusException(int function, int code)
{
    // The address comes from the request, since dealWithModbus has already cut it from the frame;
    // this must be read before the queue moves on.
    emit message(tr("Modbus exception %1 from address %2 on function %3")
                     .arg(code)
                     .arg(sendersList.isEmpty() || !sendersList.first() ? address : sendersList.first()->data.left(2))
                     .arg(function, 2, 16, QLatin1Char('0')));
    // A polled request goes to the back of the queue so that one refusal does not end its polling.
    if (!sendersList.isEmpty() && loopSendersList.contains(sendersList.first()))
        moveToLastAndWrite();
    else
        popAndWrite();
}

void O_OComAdminBase::setIsOnline(bool online)
{
    // Stored before the signal, so directly connected slots see the new state; a call with an
    // unchanged state still emits.
    isOnline = online;
    if (online)
        emit deviceOnline();
    else
        emit deviceOffline();
}

QList<QString> O_OComAdminBase::groups(int width) const
{
    QList<QString> list;
    // An incomplete group at the end is left out: ten characters at width 4 give two groups.
    for (int i = 0; i + width <= frame.size(); i += width)
        list.append(frame.mid(i, width));
    return list;
}

QList<QString> O_OComAdminBase::convertToHexs16() const { return groups(4); }
QList<QString> O_OComAdminBase::convertToHexs32() const { return groups(8); }

QList<ushort> O_OComAdminBase::convertToUShorts() const
{
    QList<ushort> values;
    for (const QString& group : groups(4))
        values.append(O_O::strToUShort(group));
    return values;
}

QList<int> O_OComAdminBase::convertToInts() const
{
    QList<int> values;
    for (const QString& group : groups(8))
        values.append(O_O::strToInt(group));
    return values;
}

QList<uint> O_OComAdminBase::convertToUInts() const
{
    QList<uint> values;
    for (const QString& group : groups(8))
        values.append(O_O::strToUInt(group));
    return values;
}

QList<bool> O_OComAdminBase::convertToBits() const
{
    QList<bool> bits;
    for (const QString& group : groups(4)) {
        const ushort value = group.toUShort(nullptr, 16);
        // Lowest bit first: "0005" gives true, false, true and then thirteen times false.
        for (int bit = 0; bit < 16; ++bit)
            bits.append(value & (1u << bit));
    }
    return bits;
}
