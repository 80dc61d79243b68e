/*
 * Turns register reads and writes into request records for the link's scheduler, and turns replies
 * into signals with the help of the context kept in each record's variant. The shape of that
 * context tells the paths apart: four entries for a read, three for a write with a note, a bare
 * number for the byte form of set10. Polls are kept in bindDatas under their note and join the
 * scheduler's loop once a link exists. For a reply, createCondition settles the frame's size
 * before dealWithDatas strips its head and picks the decoder.
 */
#include "O_ODeviceModbusPlus.h"

#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceCreator.h"
#include "O_ODeviceModbusFrame.h"
#include "O_ODeviceModbusReply.h"
#include "O_OGlobal.h"
#include "O_OSenderCreator.h"

#include <QCoreApplication>
#include <QVariantList>

namespace {

// The refusals are read where they are said, in the language in force then;
// the same context as the plain device's, so one entry serves both.
QString notConnectedText()
{
    return QCoreApplication::translate("O_ODevice", "No link connected yet: the data cannot be sent",
                                       "通讯方式尚未连接,无法发送数据");
}

QString badLengthText()
{
    return QCoreApplication::translate("O_ODevice", "Invalid length of the data to write: not sent",
                                       "写入数据长度无效,无法发送");
}

QString exceptionText()
{
    return QCoreApplication::translate("O_ODevice", "The slave refused the request", "从站拒绝请求");
}

QString writeTimeoutText()
{
    return QCoreApplication::translate("O_ODevice", "The write timed out: the slave did not answer",
                                       "写入超时,从站无应答");
}
// The context of a write made by set05, set06 and set10: note, register
// address and the written value; a read's context has four entries.
constexpr int writeContextSize = 3;

constexpr quint8 exceptionBit = 0x80;
constexpr int mbapSize = O_ODeviceModbusReply::mbapSize;

// Plain char may be signed, so 0x83 could read as -125; the cast keeps function codes comparable.
// The index must lie inside the array.
quint8 byteAt(const QByteArray& bytes, int index)
{
    return static_cast<quint8>(bytes.at(index));
}

QString numberText(ushort registerAddress, const QString& value)
{
    return QString::number(registerAddress) + QLatin1Char(',') + value;
}

} // namespace

O_ODeviceModbusPlus::O_ODeviceModbusPlus(QObject* parent)
    : O_ODevice(parent)
    , modbusAddress(1, '\x01')
{
    // Queued connections need the list types of the received03 signals known to the meta-type
    // system.
    qRegisterMetaType<QList<bool>>();
    qRegisterMetaType<QList<uchar>>();
    qRegisterMetaType<QList<ushort>>();
    qRegisterMetaType<QList<uint>>();
    connect(this, &O_ODevice::connected, this, &O_ODeviceModbusPlus::watchLink);
}

// The link drops this device's requests first, then the binding records still belonging to it are
// recycled. The ownership test reads records that may already be in the pool, so it relies on
// pooled records staying allocated.
O_ODeviceModbusPlus::~O_ODeviceModbusPlus()
{
    if (comAdminPlus)
        comAdminPlus->clear(this, -1, false);
    for (const BindData& bind : qAsConst(bindDatas)) {
        // A link owner may have handed the record back to the pool already.
        if (bind.sender && bind.sender->device == this)
            O_OSenderCreator::instance()->recycle(bind.sender);
    }
    bindDatas.clear();
}

// Runs on each change of the link state but acts on a connect only, when comAdminPlus must already
// be set. A reconnect on the same link comes here again; without the unique connections each
// transmission would be stamped twice and each lost write reported twice.
void O_ODeviceModbusPlus::watchLink(bool isConnected)
{
    if (!isConnected)
        return;
    // The transaction identifier is stamped at every transmission, resends
    // included, so that a late reply to an earlier send is told apart.
    connect(comAdminPlus, &O_OComAdminPlus::writeBefore, this, &O_ODeviceModbusPlus::stampTransaction,
            Qt::UniqueConnection);
    connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, &O_ODeviceModbusPlus::reportOvertime,
            Qt::UniqueConnection);
    // Bindings made before there was a link start here.
    tryStartBind();
}

// Values above 255 do not fit the one address byte and leave the old address in place. Frames copy
// the address when they are built, so existing bindings keep polling the previous slave until they
// are bound again.
bool O_ODeviceModbusPlus::setModbusAddress(ushort address)
{
    if (address > 255)
        return false;
    modbusAddress = QByteArray(1, char(address));
    return true;
}

// ---------------------------------------------------------------- frames

QByteArray O_ODeviceModbusPlus::createModbus03(ushort registerAddress, ushort num)
{
    // For slave 1, register 16 and 2 registers the body is 01 03 00 10 00 02. RTU appends the CRC
    // to it; TCP puts 00 00 00 00 00 06 in front.
    return checkSumModbus(O_ODeviceModbusFrame::read03(modbusAddress, registerAddress, num));
}

QByteArray O_ODeviceModbusPlus::createModbus05(ushort registerAddress, bool ON)
{
    return checkSumModbus(O_ODeviceModbusFrame::write05(modbusAddress, registerAddress, ON));
}

QByteArray O_ODeviceModbusPlus::createModbus06(ushort registerAddress, ushort num)
{
    return checkSumModbus(O_ODeviceModbusFrame::write06(modbusAddress, registerAddress, num));
}

QByteArray O_ODeviceModbusPlus::createModbus10(ushort registerAddress, const QByteArray& data)
{
    return checkSumModbus(O_ODeviceModbusFrame::write10(modbusAddress, registerAddress, data));
}

// The mode is read when the frame is built, so a later change of modbusMode does not convert
// requests already made. Any mode other than ModbusTCP gets the CRC form.
QByteArray O_ODeviceModbusPlus::checkSumModbus(const QByteArray& body)
{
    if (modbusMode == ModbusTCP)
        return O_ODeviceModbusFrame::withTcpHeader(body);
    return O_ODeviceModbusFrame::withCrc(body);
}

// The common start of every request. The name records the mode of the moment, and the device
// pointer marks the record as this object's, which later checks depend on. Recycle is the default
// for one-shot requests; get03 and bind03 replace it with their own choice. Data and variant are
// left to the caller.
O_OSender* O_ODeviceModbusPlus::createSender()
{
    O_OSender* sender = O_OSenderCreator::instance()->createSender();
    sender->name = modbusMode;
    sender->device = this;
    sender->finished = O_OSender::Recycle;
    return sender;
}

// Leaves alone records of other devices and frames that do not look like a TCP request: the
// protocol id must be zero and the length field must equal the bytes behind the header. A 12-byte
// read request with length field 6 passes.
void O_ODeviceModbusPlus::stampTransaction(O_OSender* sender)
{
    if (!sender || sender->device != this || modbusMode != ModbusTCP)
        return;
    // A reference, so the identifier lands in the record's own bytes, the same ones
    // createTcpCondition passes to findTcpReply when looking for the answer.
    QByteArray& frame = sender->data;
    if (frame.size() < mbapSize + 2 || frame.mid(2, 2) != _0000
        || O_O::bytesToUShort(frame.mid(4, 2)) != frame.size() - mbapSize)
        return;
    // The first identifier sent is 1, and after 65535 the counter wraps to 0. The high byte goes
    // first: 258 becomes 01 02.
    ++transactionId;
    frame[0] = char(transactionId >> 8);
    frame[1] = char(transactionId & 0xFF);
}

// ---------------------------------------------------------------- one-shot requests

// A write goes ahead of the waiting polls but behind the writes of this
// device that already wait there: the scheduler's "now" puts each record
// right behind the one in flight, which would send consecutive writes (the
// four fields of a timer, an off-then-on pulse) in reverse.
void O_ODeviceModbusPlus::queueAhead(O_OSender* sender)
{
    // With polls P1 and P2 waiting, writes W1 and W2 queued in that order should leave W1, W2, P1,
    // P2. The predicate tells the scheduler which waiting records belong to the group of writes.
    comAdminPlus->writeSenderAfterGroup(sender, [this](const O_OSender*, const O_OSender* next) {
        return isWaitingWrite(next);
    });
}

// Recognizes a write by the shape of its record, since there is no field for it. Reads have four
// context entries, and the byte form of set10 stores a bare number, so neither matches. Changing
// the number of entries in a context changes what this finds.
bool O_ODeviceModbusPlus::isWaitingWrite(const O_OSender* sender) const
{
    return sender->device == this && sender->finished == O_OSender::Recycle
           && sender->variant.type() == QVariant::List && sender->variant.toList().size() == writeContextSize;
}

// Polls come again; a write that got no answer is what the user asked for,
// so it is reported rather than left looking done.
void O_ODeviceModbusPlus::reportOvertime(O_OSender* sender)
{
    if (!sender || !isWaitingWrite(sender))
        return;
    // The context is copied out before the signals go out, so both report the same request
    // whatever the receivers do to the record. The value may be a number or hex text; toString
    // covers both.
    const QVariantList context = sender->variant.toList();
    const QString noteText = context.at(0).toString();
    const ushort registerAddress = ushort(context.at(1).toUInt());
    emit O_ODeviceCreator::instance()->message(writeTimeoutText()
                                               + writeNamed(noteText, registerAddress, context.at(2).toString()));
    emit writeTimedOut(noteText, registerAddress);
}

// With the note "start", register 100 and value 1, the result is " (start)[100,1]". If writeWords
// returns "pump on" for them, it is " (pump on)" instead.
QString O_ODeviceModbusPlus::writeNamed(const QString& note, ushort registerAddress, const QString& value) const
{
    const QString words = writeWords ? writeWords(note, registerAddress, value) : QString();
    if (!words.isEmpty())
        return QStringLiteral(" (") + words + QLatin1Char(')');
    return QStringLiteral(" (") + note + QStringLiteral(")[") + numberText(registerAddress, value)
           + QLatin1Char(']');
}

// The callers return after this, so the write is dropped and not kept for a later link, unlike a
// polling binding.
void O_ODeviceModbusPlus::reportUnbound(const QString& note, ushort registerAddress, const QString& value)
{
    emit O_ODeviceCreator::instance()->message(notConnectedText() + writeNamed(note, registerAddress, value));
}

// Any nonzero ON switches the coil on: 2 is sent as FF00, while the context and received05 still
// carry the 2. A negative timeout keeps the value the record already has.
void O_ODeviceModbusPlus::set05(const QString& note, ushort registerAddress, ushort ON, int timeout,
                                int intervalTime)
{
    if (!comAdminPlus) {
        reportUnbound(note, registerAddress, QString::number(ON));
        return;
    }
    O_OSender* sender = createSender();
    if (timeout >= 0)
        sender->timeout = timeout;
    sender->data = createModbus05(registerAddress, ON != 0);
    // The order note, address, value is read by position in reportOvertime and the reply decoders,
    // and the three entries mark the record as a write for queueAhead.
    sender->variant = QVariantList{note, int(registerAddress), int(ON)};
    // One resend; if that gets no answer either, the write is reported as timed out.
    sender->retryLimit = 1;
    sender->intervalTime = intervalTime;
    queueAhead(sender);
}

// Works as set05 does, but the value goes into the frame unchanged: 300 is sent as 01 2C.
void O_ODeviceModbusPlus::set06(const QString& note, ushort registerAddress, ushort num, int timeout,
                                int intervalTime)
{
    if (!comAdminPlus) {
        reportUnbound(note, registerAddress, QString::number(num));
        return;
    }
    O_OSender* sender = createSender();
    if (timeout >= 0)
        sender->timeout = timeout;
    sender->data = createModbus06(registerAddress, num);
    sender->variant = QVariantList{note, int(registerAddress), int(num)};
    sender->retryLimit = 1;
    sender->intervalTime = intervalTime;
    queueAhead(sender);
}

// Takes the payload as hex text: "000A0014" becomes four bytes, so two registers are written. The
// length is checked before a record is taken from the pool, so a refused write leaves nothing to
// give back.
void O_ODeviceModbusPlus::set10(const QString& note, ushort registerAddress, const QString& sendData,
                                int timeout, int intervalTime)
{
    if (!comAdminPlus) {
        reportUnbound(note, registerAddress, sendData);
        return;
    }
    // fromHex skips characters that are not hex digits, so "00 0A" also gives two bytes; the
    // length test therefore works on the decoded bytes, not on the text.
    const QByteArray bytes = QByteArray::fromHex(sendData.toUtf8());
    // Register count and byte count of the frame only agree for whole
    // registers, and the byte count field holds at most 123 of them.
    if (bytes.isEmpty() || bytes.size() % 2 != 0 || bytes.size() > 2 * maxWriteRegisters) {
        emit O_ODeviceCreator::instance()->message(badLengthText() + writeNamed(note, registerAddress, sendData));
        return;
    }
    O_OSender* sender = createSender();
    if (timeout >= 0)
        sender->timeout = timeout;
    sender->data = createModbus10(registerAddress, bytes);
    // The context keeps the caller's text as it came, so received10 and the messages show it
    // unchanged.
    sender->variant = QVariantList{note, int(registerAddress), sendData};
    sender->retryLimit = 1;
    sender->intervalTime = intervalTime;
    queueAhead(sender);
}

// The caller must pass whole registers, at most maxWriteRegisters of them, because the frame's
// quantity is taken as half the byte count. Here the caller also chooses the retry limit, where a
// negative one keeps the record's own, and whether the request goes ahead of the waiting ones.
void O_ODeviceModbusPlus::set10(ushort registerAddress, const QByteArray& data, int timeout, int intervalTime,
                                int retryLimit, bool now)
{
    if (!comAdminPlus) {
        reportUnbound(note, registerAddress, QString::fromLatin1(data.toHex()));
        return;
    }
    O_OSender* sender = createSender();
    if (timeout >= 0)
        sender->timeout = timeout;
    sender->data = createModbus10(registerAddress, data);
    // A bare number instead of a list makes dealWithModbus10 answer with received10Byte. It also
    // keeps this write out of the group of queueAhead and out of the timeout report.
    sender->variant = int(registerAddress);
    sender->intervalTime = intervalTime;
    if (retryLimit >= 0)
        sender->retryLimit = retryLimit;
    comAdminPlus->writeSender(sender, now);
}

// Only prepares the read: nothing is queued here, so the caller has to hand the returned record to
// the link. Negative times keep the record's own values.
O_OSender* O_ODeviceModbusPlus::get03(int kind, const QString& note, ushort registerAddress, ushort num,
                                      int timeout, int intervalTime, O_OSender::Finished finished)
{
    O_OSender* sender = createSender();
    if (timeout >= 0)
        sender->timeout = timeout;
    if (intervalTime >= 0)
        sender->intervalTime = intervalTime;
    sender->data = createModbus03(registerAddress, num);
    // The order kind, note, address, count is shared with bind03. dealWithModbus03 picks the
    // decoder by the first entry, and clearNoteNow finds the read by the second.
    sender->variant = QVariantList{kind, note, int(registerAddress), int(num)};
    sender->finished = finished;
    return sender;
}

O_OSender* O_ODeviceModbusPlus::get03UShort(const QString& note, ushort registerAddress, ushort num, int timeout,
                                            int intervalTime, O_OSender::Finished finished)
{
    return get03(UShort, note, registerAddress, num, timeout, intervalTime, finished);
}

// num goes into the request unchanged and so counts 16-bit registers, not 32-bit values.
O_OSender* O_ODeviceModbusPlus::get03UInt(const QString& note, ushort registerAddress, ushort num, int timeout,
                                          int intervalTime, O_OSender::Finished finished)
{
    return get03(UInt, note, registerAddress, num, timeout, intervalTime, finished);
}

void O_ODeviceModbusPlus::get03Bit(const QString&, ushort, ushort, int, int, int) {}

void O_ODeviceModbusPlus::clearAddress(ushort) {}

// ---------------------------------------------------------------- reply framing

void O_ODeviceModbusPlus::createCondition()
{
    createModbusCondition();
}

void O_ODeviceModbusPlus::createModbusCondition()
{
    // What counts as a reply depends on the request in flight; without one no condition is set.
    if (!currentSender)
        return;
    if (modbusMode == ModbusTCP)
        createTcpCondition(currentSender->data);
    else
        createRtuCondition(currentSender->data);
}

// The reply is searched in the buffer and only a whole frame whose CRC is
// right is handed to the framer (moved to the front, its exact size as the
// condition).
void O_ODeviceModbusPlus::createRtuCondition(const QByteArray& request)
{
    // The function code is the second byte, behind the slave address.
    if (request.size() < 2)
        return;
    if (!O_ODeviceModbusReply::hasKnownReply(byteAt(request, 1))) {
        // No reply of a known shape: the head alone never completes a frame.
        minSize = 2;
        headBytes.append(request.left(2));
        return;
    }
    // A negative size means that no complete matching frame was found in the buffer. No condition
    // is added then, and the search has to be repeated when more bytes are there.
    const int size = O_ODeviceModbusReply::findRtuReply(receiveData, request);
    if (size < 0)
        return;
    // Must follow findRtuReply, which brings the frame to the front. The head comes from the
    // reply, not from the request, because a refusal starts with 01 83 where the request had 01
    // 03. An answer with two registers has size 9: three head bytes, four data bytes and two of
    // CRC.
    headBytes.append(receiveData.left(2));
    expectSizes.append(size);
    minSize = size;
}

// Each reply is taken whole by the length of its header; the framer gets
// its PDU.
void O_ODeviceModbusPlus::createTcpCondition(const QByteArray& request)
{
    // The length covers the frame from the slave address on, without a CRC: an answer with two
    // registers counts 7 bytes. As in RTU, a negative result adds no condition.
    const int length = O_ODeviceModbusReply::findTcpReply(receiveData, request);
    if (length < 0)
        return;
    headBytes.append(receiveData.left(2));
    expectSizes.append(length);
    minSize = length;
}

// ---------------------------------------------------------------- dispatch and decoders

void O_ODeviceModbusPlus::dealWithDatas()
{
    dealWithModbus();
}

// Expects the slave address and the function code at the front of eligibleData and cuts them off
// before a decoder runs, so decoders and their overrides must not skip them again.
void O_ODeviceModbusPlus::dealWithModbus()
{
    if (eligibleData.size() < 2)
        return;
    const quint8 function = byteAt(eligibleData, 1);
    // A refusal sets the top bit of the function code: 01 83 02 is reported as function 3 with
    // code 2. This has to come before the cut below, as the code is read at its place in the whole
    // frame.
    if (function & exceptionBit) {
        dealWithModbusException(function & ~exceptionBit, eligibleData.size() > 2 ? byteAt(eligibleData, 2) : 0);
        return;
    }
    eligibleData.remove(0, 2);
    switch (function) {
    case 0x03:
        // Answers to reads carry a byte count before the data. From 01 03 04 00 0A 00 14 the
        // decoder sees data starting at 00 0A.
        eligibleData.remove(0, 1);
        dealWithModbus03();
        break;
    case 0x05:
        dealWithModbus05();
        break;
    case 0x06:
        dealWithModbus06();
        break;
    case 0x0F:
        dealWithModbus0F();
        break;
    case 0x10:
        dealWithModbus10();
        break;
    case 0x01:
        eligibleData.remove(0, 1);
        dealWithModbus01();
        break;
    case 0x02:
        eligibleData.remove(0, 1);
        dealWithModbus02();
        break;
    default:
        break;
    }
}

// The decoders use currentSender without a further null test after this one. Comparing the name
// with modbusMode also turns away a reply whose request was made under another mode.
bool O_ODeviceModbusPlus::isOwnModbusRecord() const
{
    return currentName == modbusMode && currentSender && currentSender->variant.isValid();
}

void O_ODeviceModbusPlus::dealWithModbusException(int function, int code)
{
    QString note;
    ushort registerAddress = 0;
    if (isOwnModbusRecord()) {
        const QVariantList context = currentSender->variant.toList();
        // The size of the context tells where note and address are: second and third place in a
        // read, first and second in a write. A bare number converts to an empty list and is itself
        // the address.
        if (context.size() >= 4) {
            note = context.at(1).toString();
            registerAddress = ushort(context.at(2).toUInt());
        } else if (context.size() >= 2) {
            note = context.at(0).toString();
            registerAddress = ushort(context.at(1).toUInt());
        } else {
            registerAddress = ushort(currentSender->variant.toUInt());
        }
    }
    O_ODEBUG << "exception reply, function" << function << "code" << code << note << registerAddress;
    // Sent for polls as well, and even without a usable context, so receivers must accept an empty
    // note with address 0.
    emit receivedException(note, registerAddress, function, code);
    // Polls repeat; a refused one-shot request is what the user asked for.
    if (currentSender && currentSender->finished == O_OSender::Recycle) {
        // Function and code appear as two hex digits each: note "start", register 100, function 6
        // and code 2 end the line with " (start)[100] 06 02".
        emit O_ODeviceCreator::instance()->message(
            exceptionText() + QStringLiteral(" (") + note + QStringLiteral(")[")
            + QString::number(registerAddress) + QStringLiteral("] ")
            + QStringLiteral("%1 %2").arg(function, 2, 16, QLatin1Char('0')).arg(code, 2, 16, QLatin1Char('0')));
    }
}

// This class builds no requests for functions 01, 02 and 0F; the three empty handlers are hooks
// for derived classes.
void O_ODeviceModbusPlus::dealWithModbus01() {}

void O_ODeviceModbusPlus::dealWithModbus02() {}

void O_ODeviceModbusPlus::dealWithModbus0F() {}

// The reply holds neither the register address nor the wanted type, so both come from the
// request's context. A context with fewer than four entries is no read and is ignored.
void O_ODeviceModbusPlus::dealWithModbus03()
{
    if (!isOwnModbusRecord())
        return;
    const QVariantList context = currentSender->variant.toList();
    if (context.size() < 4)
        return;
    const int kind = context.at(0).toInt();
    const QString noteText = context.at(1).toString();
    const ushort registerAddress = ushort(context.at(2).toUInt());
    const ushort num = ushort(context.at(3).toUInt());
    // Signed kinds share the unsigned decoders, so a receiver of a Short must convert the value
    // itself: -1 arrives as 65535. An unknown kind sends no signal.
    switch (kind) {
    case Bit:
        emit received03Bit(noteText, registerAddress, num, O_O::convertToBoolsL(eligibleData));
        break;
    case Short:
    case UShort:
    case Short16:
    case UShort16:
        emit received03UShort(noteText, registerAddress, num, O_O::convertToUShorts(eligibleData));
        break;
    case UChar:
        emit received03UChar(noteText, registerAddress, num, O_O::convertToUChars(eligibleData));
        break;
    case Int16:
    case UInt16:
    case Int:
    case UInt:
    case Int32:
    case UInt32:
        emit received03UInt(noteText, registerAddress, num, O_O::convertToUInts(eligibleData));
        break;
    case UIntR:
        emit received03UIntR(noteText, registerAddress, num, O_O::convertToUIntR(eligibleData));
        break;
    default:
        break;
    }
}

// Address and value in the signal are those of the request. The reply's own bytes follow as
// lower-case hex text, beginning with 0064ff00 when coil 100 was switched on.
void O_ODeviceModbusPlus::dealWithModbus05()
{
    if (!isOwnModbusRecord())
        return;
    const QVariantList context = currentSender->variant.toList();
    if (context.size() < 3)
        return;
    emit received05(context.at(0).toString(), ushort(context.at(1).toUInt()), ushort(context.at(2).toUInt()),
                    QString::fromLatin1(eligibleData.toHex()));
}

// As with function 05, the number reported is the one that was requested; a receiver that wants to
// compare it with the slave's echo has to read the hex text.
void O_ODeviceModbusPlus::dealWithModbus06()
{
    if (!isOwnModbusRecord())
        return;
    const QVariantList context = currentSender->variant.toList();
    if (context.size() < 3)
        return;
    emit received06(context.at(0).toString(), ushort(context.at(1).toUInt()), ushort(context.at(2).toUInt()),
                    QString::fromLatin1(eligibleData.toHex()));
}

void O_ODeviceModbusPlus::dealWithModbus10()
{
    if (!isOwnModbusRecord())
        return;
    const QVariant& context = currentSender->variant;
    // A list comes from the hex text form of set10, anything else from its byte form, which has no
    // note or payload to report.
    if (context.canConvert<QVariantList>() && context.type() == QVariant::List) {
        const QVariantList list = context.toList();
        if (list.size() < 3)
            return;
        emit received10(list.at(0).toString(), ushort(list.at(1).toUInt()), list.at(2).toString(),
                        QString::fromLatin1(eligibleData.toHex()));
        return;
    }
    emit received10Byte(ushort(context.toUInt()));
}

// ---------------------------------------------------------------- conversions

QList<bool> O_ODeviceModbusPlus::convertToBools() const
{
    // These conversions read eligibleData as dealWithModbus left it, with the head already cut
    // off, so they are meant to be called from a decoder while its reply is being handled.
    return O_O::convertToBoolsL(eligibleData);
}

QBitArray O_ODeviceModbusPlus::convertToBits() const
{
    return O_O::convertToBitsL(eligibleData);
}

QList<uchar> O_ODeviceModbusPlus::convertToUChars() const
{
    return O_O::convertToUChars(eligibleData);
}

QList<short> O_ODeviceModbusPlus::convertToShorts() const
{
    // A derived decoder gets negative register values here directly, which received03UShort does
    // not offer.
    return O_O::convertToShorts(eligibleData);
}

QList<ushort> O_ODeviceModbusPlus::convertToUShorts() const
{
    return O_O::convertToUShorts(eligibleData);
}

QList<uint> O_ODeviceModbusPlus::convertToUInts() const
{
    return O_O::convertToUInts(eligibleData);
}

// ---------------------------------------------------------------- polling bindings

void O_ODeviceModbusPlus::bind03(int kind, const QString& note, ushort registerAddress, ushort num, int loopTime,
                                 int timeout, int intervalTime, O_OSender::Finished finished)
{
    O_ODEBUG << "bind" << kind << note << registerAddress << num << loopTime << timeout << intervalTime << finished;
    // The note alone is the key: binding it again with another kind or address takes over the same
    // record and replaces the earlier poll. The ownership test below keeps this from overwriting a
    // record that now serves another device.
    auto bind = bindDatas.find(note);
    // A link owner may have handed the record back to the pool meanwhile.
    if (bind == bindDatas.end() || !bind->sender || bind->sender->device != this)
        bind = bindDatas.insert(note, BindData{loopTime, createSender()});
    bind->loopTime = loopTime;
    // Binding again lifts the mark of clearNote, so tryStartBind takes the poll up on later links.
    bind->cleared = false;
    O_OSender* sender = bind->sender;
    if (timeout >= 0)
        sender->timeout = timeout;
    if (intervalTime >= 0)
        sender->intervalTime = intervalTime;
    // Slave address and mode are fixed in the frame at this point; later links resend the same
    // bytes.
    sender->data = createModbus03(registerAddress, num);
    sender->variant = QVariantList{kind, note, int(registerAddress), int(num)};
    sender->finished = finished;
    // Without a link the binding just waits in bindDatas until tryStartBind enters it.
    if (comAdminPlus)
        comAdminPlus->addLoopSenders(loopTime, sender);
}

void O_ODeviceModbusPlus::bind03Bit(const QString& note, ushort registerAddress, ushort num, int loopTime,
                                    int timeout, int intervalTime)
{
    // The typed variants differ in the kind, which selects the signal. Bindings must not use
    // Recycle, since bindDatas goes on pointing to the record; it would also make
    // dealWithModbusException show a message for each refused poll.
    bind03(Bit, note, registerAddress, num, loopTime, timeout, intervalTime, O_OSender::OnlyRemove);
}

void O_ODeviceModbusPlus::bind03UChar(const QString& note, ushort registerAddress, ushort num, int loopTime,
                                      int timeout, int intervalTime)
{
    bind03(UChar, note, registerAddress, num, loopTime, timeout, intervalTime, O_OSender::OnlyRemove);
}

void O_ODeviceModbusPlus::bind03UShort(const QString& note, ushort registerAddress, ushort num, int loopTime,
                                       int timeout, int intervalTime)
{
    bind03(UShort, note, registerAddress, num, loopTime, timeout, intervalTime, O_OSender::OnlyRemove);
}

void O_ODeviceModbusPlus::bind03UInt(const QString& note, ushort registerAddress, ushort num, int loopTime,
                                     int timeout, int intervalTime)
{
    bind03(UInt, note, registerAddress, num, loopTime, timeout, intervalTime, O_OSender::OnlyRemove);
}

void O_ODeviceModbusPlus::bind03UIntR(const QString& note, ushort registerAddress, ushort num, int loopTime,
                                      int timeout, int intervalTime)
{
    // The values arrive through received03UIntR, so a receiver connected to received03UInt alone
    // gets nothing from this binding.
    bind03(UIntR, note, registerAddress, num, loopTime, timeout, intervalTime, O_OSender::OnlyRemove);
}

void O_ODeviceModbusPlus::bindML03Bit(const QString& note, ushort registerAddress, ushort num, int loopTime,
                                      int timeout)
{
    // The bindML variants use MoveLast and a fixed interval of 0. On a new link, tryStartBind also
    // queues such a record at once, besides entering it into the loop.
    bind03(Bit, note, registerAddress, num, loopTime, timeout, 0, O_OSender::MoveLast);
}

void O_ODeviceModbusPlus::bindML03UChar(const QString& note, ushort registerAddress, ushort num, int loopTime,
                                        int timeout)
{
    bind03(UChar, note, registerAddress, num, loopTime, timeout, 0, O_OSender::MoveLast);
}

void O_ODeviceModbusPlus::bindML03UShort(const QString& note, ushort registerAddress, ushort num, int loopTime,
                                         int timeout)
{
    bind03(UShort, note, registerAddress, num, loopTime, timeout, 0, O_OSender::MoveLast);
}

void O_ODeviceModbusPlus::bindML03UInt(const QString& note, ushort registerAddress, ushort num, int loopTime,
                                       int timeout)
{
    bind03(UInt, note, registerAddress, num, loopTime, timeout, 0, O_OSender::MoveLast);
}

void O_ODeviceModbusPlus::bindML03UIntR(const QString& note, ushort registerAddress, ushort num, int loopTime,
                                        int timeout)
{
    bind03(UIntR, note, registerAddress, num, loopTime, timeout, 0, O_OSender::MoveLast);
}

void O_ODeviceModbusPlus::tryStartBind()
{
    if (!comAdminPlus)
        return;
    // Iterates over a copy, because the calls in the loop may lead to code that binds or clears
    // and so changes bindDatas. For the same reason the link is tested again in each round.
    const QHash<QString, BindData> binds = bindDatas;
    for (const BindData& bind : binds) {
        if (!comAdminPlus)
            return;
        // Passes over records that went back to the pool and polls that clearNote ended.
        if (!bind.sender || bind.sender->device != this || bind.cleared)
            continue;
        comAdminPlus->addLoopSenders(bind.loopTime, bind.sender);
        comAdminPlus->startLoop(-1);
        if (bind.sender->finished == O_OSender::MoveLast)
            writeSender(bind.sender, false);
    }
}

void O_ODeviceModbusPlus::clearNote(const QString& note)
{
    // A page that hid its panel relies on the poll staying ended; without
    // the mark the next link (a device page shown again) would restart every
    // binding the pages ever made, panels long gone included.
    const auto bind = bindDatas.find(note);
    // The entry is marked and not removed, so bind03 can reuse its record and the destructor can
    // still give it back. For a note that was never bound, the passes below still run and end
    // reads that get03 made under it.
    if (bind != bindDatas.end())
        bind->cleared = true;
    // The first pass acts at once on what the link already lists.
    clearNoteNow(note);
    // A binding made just before joins its polling group from the link's
    // queue (addLoopSenders posts it); a second pass behind it keeps "bind,
    // then clear" meaning cleared. A later bind queues behind this pass.
    QMetaObject::invokeMethod(this, [this, note] { clearNoteNow(note); }, Qt::QueuedConnection);
}

void O_ODeviceModbusPlus::clearNoteNow(const QString& note)
{
    if (!comAdminPlus)
        return;
    // Only reads carry a note in their context's second place; a write keeps
    // its register address there and must not be matched by a note that
    // spells the same number.
    const auto isBindingOf = [this, &note](const O_OSender* sender) {
        // The type is tested before toList, so the bare number of a byte write is turned away
        // early. The name must match the current mode, so reads made under another mode are not
        // found.
        if (sender->device != this || sender->name != modbusMode || sender->variant.type() != QVariant::List)
            return false;
        const QVariantList context = sender->variant.toList();
        return context.size() >= 4 && context.at(1).toString() == note;
    };
    QList<O_OSender*> found;
    for (O_OSender* sender : comAdminPlus->requestsOf(this)) {
        if (isBindingOf(sender))
            found.append(sender);
    }
    // Logged before the clearing, while the records still hold the requests being ended.
    for (const O_OSender* sender : qAsConst(found))
        O_ODEBUG << "clear" << note << sender->data.toHex(' ');
    // Matches are gathered first and cleared in one call, so the link's requests do not change
    // while they are being searched.
    if (!found.isEmpty())
        comAdminPlus->clear(found);
}
