/*
 * Builds Modbus requests, wraps them for serial or TCP transport and takes their replies apart.
 * The request itself is the source of the framing rules: createModbusCondition reads the bytes
 * kept in currentSenders and derives which answers fit. Once a frame is cut, dealWithModbus strips
 * its leading bytes and hands the rest, still in the shared member frame, to the handler for its
 * function code. O_ODeviceModbus adds calls that build a record and queue it at once.
 */
#include "O_ODeviceModbusBase.h"

#include "O_O.h"
#include "O_ODeviceModbusFrame.h"
#include "O_ODeviceModbusReply.h"

#include <QVariant>

const QByteArray O_ODeviceModbusBase::modbus01 = QByteArray(1, '\x01');
const QByteArray O_ODeviceModbusBase::modbus02 = QByteArray(1, '\x02');
const QByteArray O_ODeviceModbusBase::modbus03 = QByteArray(1, '\x03');
const QByteArray O_ODeviceModbusBase::modbus04 = QByteArray(1, '\x04');
const QByteArray O_ODeviceModbusBase::modbus05 = QByteArray(1, '\x05');
const QByteArray O_ODeviceModbusBase::modbus06 = QByteArray(1, '\x06');
const QByteArray O_ODeviceModbusBase::modbus0F = QByteArray(1, '\x0F');
const QByteArray O_ODeviceModbusBase::modbus10 = QByteArray(1, '\x10');
// Zero bytes need the size-and-fill constructor: from a plain string literal the array would end
// at the first zero and be empty. The digits in the name are hex, so this one is two bytes long.
const QByteArray O_ODeviceModbusBase::_0000 = QByteArray(2, '\0');
const QByteArray O_ODeviceModbusBase::_00000000 = QByteArray(4, '\0');
const QByteArray O_ODeviceModbusBase::FF00 = QByteArray::fromHex("FF00");
const QByteArray O_ODeviceModbusBase::crlf = QByteArray("\r\n");

O_ODeviceModbusBase::O_ODeviceModbusBase(QObject* parent)
    : O_ODeviceBase(parent)
{
}

// The frame starts with this device's address and has no CRC or TCP header yet; checkSumModbus
// adds that when makeSenders builds the record.
QByteArray O_ODeviceModbusBase::createModbus03(ushort registerAddress, ushort num) const
{
    return O_ODeviceModbusFrame::read03(address, registerAddress, num);
}

QByteArray O_ODeviceModbusBase::createModbus05(ushort registerAddress, bool on) const
{
    return O_ODeviceModbusFrame::write05(address, registerAddress, on);
}

QByteArray O_ODeviceModbusBase::createModbus06(ushort registerAddress, ushort value) const
{
    return O_ODeviceModbusFrame::write06(address, registerAddress, value);
}

// data holds raw register bytes, two to a register, so 4 bytes write 2 registers. The length limit
// is checked in senders1Modbus10, not here.
QByteArray O_ODeviceModbusBase::createModbus10(ushort registerAddress, const QByteArray& data) const
{
    return O_ODeviceModbusFrame::write10(address, registerAddress, data);
}

// Only the name ModbusTCP gets a TCP header; every other name, plain Modbus included, gets a CRC.
// createModbusCondition makes the same test to decide whether a reply ends in a CRC, so the two
// must change together.
QByteArray O_ODeviceModbusBase::checkSumModbus(const QByteArray& frame, int name)
{
    if (name == ModbusTCP)
        return O_ODeviceModbusFrame::withTcpHeader(frame);
    return O_ODeviceModbusFrame::withCrc(frame);
}

// Every request record of this class is built here. name decides the wrapping and later the
// framing, while name1 is a second code that is merely carried along. The record is not queued: it
// belongs to the caller until passed to writeSender.
Senders* O_ODeviceModbusBase::makeSenders(int name, int name1, const QByteArray& frame, QVariant* variant,
                                          int finished)
{
    auto* sender = new Senders;
    sender->device = this;
    sender->name = name;
    sender->name1 = name1;
    sender->data = checkSumModbus(frame, name);
    sender->variant = variant;
    sender->finished = finished;
    return sender;
}

// The sendersModbus functions differ from the senders1Modbus ones in leaving name1 at -1, meaning
// no second code.
Senders* O_ODeviceModbusBase::sendersModbus03(int name, ushort reg, ushort num, QVariant* v, Senders::Finished f)
{
    return makeSenders(name, -1, createModbus03(reg, num), v, f);
}
Senders* O_ODeviceModbusBase::sendersModbus03(int name, ushort reg, ushort num, Senders::Finished f)
{
    return makeSenders(name, -1, createModbus03(reg, num), nullptr, f);
}
Senders* O_ODeviceModbusBase::sendersModbus05(int name, ushort reg, bool on, QVariant* v, Senders::Finished f)
{
    return makeSenders(name, -1, createModbus05(reg, on), v, f);
}
Senders* O_ODeviceModbusBase::sendersModbus05(int name, ushort reg, bool on, Senders::Finished f)
{
    return makeSenders(name, -1, createModbus05(reg, on), nullptr, f);
}
Senders* O_ODeviceModbusBase::sendersModbus06(int name, ushort reg, ushort value, QVariant* v, Senders::Finished f)
{
    return makeSenders(name, -1, createModbus06(reg, value), v, f);
}
Senders* O_ODeviceModbusBase::sendersModbus06(int name, ushort reg, ushort value, Senders::Finished f)
{
    return makeSenders(name, -1, createModbus06(reg, value), nullptr, f);
}
// Goes through senders1Modbus10 rather than straight to makeSenders so that the length check
// applies; the result can therefore be null.
Senders* O_ODeviceModbusBase::sendersModbus10(int name, ushort reg, const QByteArray& data, QVariant* v,
                                              Senders::Finished f)
{
    return senders1Modbus10(name, -1, reg, data, v, f);
}
Senders* O_ODeviceModbusBase::sendersModbus10(int name, ushort reg, const QByteArray& data, Senders::Finished f)
{
    return senders1Modbus10(name, -1, reg, data, nullptr, f);
}
Senders* O_ODeviceModbusBase::senders1Modbus03(int name, int name1, ushort reg, ushort num, QVariant* v,
                                               Senders::Finished f)
{
    return makeSenders(name, name1, createModbus03(reg, num), v, f);
}
Senders* O_ODeviceModbusBase::senders1Modbus03(int name, int name1, ushort reg, ushort num, Senders::Finished f)
{
    return makeSenders(name, name1, createModbus03(reg, num), nullptr, f);
}
Senders* O_ODeviceModbusBase::senders1Modbus05(int name, int name1, ushort reg, bool on, QVariant* v,
                                               Senders::Finished f)
{
    return makeSenders(name, name1, createModbus05(reg, on), v, f);
}
Senders* O_ODeviceModbusBase::senders1Modbus05(int name, int name1, ushort reg, bool on, Senders::Finished f)
{
    return makeSenders(name, name1, createModbus05(reg, on), nullptr, f);
}
Senders* O_ODeviceModbusBase::senders1Modbus06(int name, int name1, ushort reg, ushort value, QVariant* v,
                                               Senders::Finished f)
{
    return makeSenders(name, name1, createModbus06(reg, value), v, f);
}
Senders* O_ODeviceModbusBase::senders1Modbus06(int name, int name1, ushort reg, ushort value, Senders::Finished f)
{
    return makeSenders(name, name1, createModbus06(reg, value), nullptr, f);
}
// The byte count of a function-10 request is one byte: a longer write would
// go out with a wrong count and a wrong quantity, so it is refused (the
// record and its variant are never made; the caller's variant is freed).
Senders* O_ODeviceModbusBase::senders1Modbus10(int name, int name1, ushort reg, const QByteArray& data,
                                               QVariant* v, Senders::Finished f)
{
    if (data.size() > O_ODeviceModbusFrame::maxWriteBytes) {
        // No record will take the variant over, so it is freed here and the caller must not use it
        // after a null result. Deleting a null variant does nothing.
        delete v;
        emit message(tr("Modbus write of %1 bytes refused: at most %2 bytes (%3 registers) go in one write")
                         .arg(data.size())
                         .arg(O_ODeviceModbusFrame::maxWriteBytes)
                         .arg(O_ODeviceModbusFrame::maxWriteBytes / 2));
        return nullptr;
    }
    return makeSenders(name, name1, createModbus10(reg, data), v, f);
}
Senders* O_ODeviceModbusBase::senders1Modbus10(int name, int name1, ushort reg, const QByteArray& data,
                                               Senders::Finished f)
{
    return senders1Modbus10(name, name1, reg, data, nullptr, f);
}

// Expects frame to start at the address. A read reply 01 03 02 00 0A loses address and function,
// then the byte count 02, and the handler finds 00 0A. Frames under two bytes are ignored.
void O_ODeviceModbusBase::dealWithModbus()
{
    if (frame.size() < 2)
        return;
    const char code = frame.at(1);
    frame.remove(0, 2);
    // A refusal returns the function code with its top bit set: 01 83 02 is function 3 refused
    // with exception 2. The cast to quint8 matters because char may be signed, and 0x83 would then
    // widen to a negative number.
    if (quint8(code) & exceptionBit) {
        dealWithModbusException(quint8(code) & ~exceptionBit, frame.isEmpty() ? 0 : quint8(frame.at(0)));
        return;
    }
    // Replies to reads have a byte count before their data. Replies to writes do not, so their
    // four remaining bytes are left whole.
    if (code == 0x03 || code == 0x01 || code == 0x02)
        frame.remove(0, 1);
    switch (code) {
    case 0x03: dealWithModbus03(); break;
    case 0x05: dealWithModbus05(); break;
    case 0x06: dealWithModbus06(); break;
    case 0x0F: dealWithModbus0F(); break;
    case 0x10: dealWithModbus10(); break;
    case 0x01: dealWithModbus01(); break;
    case 0x02: dealWithModbus02(); break;
    default: break;
    }
}

// The address shown is the one set on this device, not one read from the reply. The function is
// printed as two hex digits, so 16 appears as 10.
void O_ODeviceModbusBase::dealWithModbusException(int function, int code)
{
    emit message(tr("Modbus exception %1 from address %2 on function %3")
                     .arg(code)
                     .arg(address.isEmpty() ? 0 : quint8(address.at(0)))
                     .arg(function, 2, 16, QLatin1Char('0')));
}

// These conversions work on frame as dealWithModbus leaves it, so they belong inside its handlers;
// earlier, the address, function and byte count would be converted as if they were values.
QList<bool> O_ODeviceModbusBase::convertToBools() const { return O_O::convertToBoolsL(frame); }
QBitArray O_ODeviceModbusBase::convertToBits() const { return O_O::convertToBitsL(frame); }
QList<short> O_ODeviceModbusBase::convertToShorts() const { return O_O::convertToShorts(frame); }
QList<unsigned short> O_ODeviceModbusBase::convertToUShorts() const { return O_O::convertToUShorts(frame); }
QList<unsigned int> O_ODeviceModbusBase::convertToUInts() const { return O_O::convertToUInts(frame); }

void O_ODeviceModbusBase::createModbusCondition()
{
    if (!currentSenders)
        return;
    // A copy, so cutting the TCP header off below leaves the queued request as it was sent.
    QByteArray request = currentSenders->data;
    if (request.size() < 2)
        return;
    auto isKnown = [](char c) {
        return c == 0x01 || c == 0x02 || c == 0x03 || c == 0x05 || c == 0x06 || c == 0x0F || c == 0x10;
    };
    char code = request.at(1);
    // A Modbus TCP request: the header's protocol id stands where the code would.
    if (!isKnown(code) && request.mid(2, 2) == _0000) {
        // Transaction id, protocol id and length take six bytes: 00 00 00 00 00 06 01 03 becomes
        // 01 03, with address and function where an RTU request has them.
        request = request.mid(6);
        if (request.size() < 2)
            return;
        code = request.at(1);
    }
    if (!isKnown(code))
        return; // no known reply: nothing frames
    // A write's reply is 6 bytes, its refusal 3: a shorter buffer frames nothing yet.
    minSize = (code == 0x01 || code == 0x02 || code == 0x03) ? 2 : 3;
    // The answer by its address, function and (a read's) byte count, and the
    // refusal: a late reply to an earlier read of another length is noise.
    for (const O_ODeviceModbusReply::ExpectedReply& reply : O_ODeviceModbusReply::expectedReplies(request)) {
        // Both lists grow together, so a head and its size share the same index.
        heads.append(reply.head);
        sizes.append(reply.size);
    }
    // An RTU reply goes on only with its CRC, which stays behind it in the
    // buffer; a reply with a wrong one is dropped and said.
    if (currentSenders->name != ModbusTCP) {
        // The expected sizes leave out the CRC. A one-register read is answered by 5 bytes, and
        // the frame goes on once 7 have come.
        trailerSize = 2;
        trailerCheck = &O_ODeviceModbusReply::crcMatches;
        trailerError = tr("Modbus reply with a wrong CRC dropped");
    }
}

O_ODeviceModbus::O_ODeviceModbus(QObject* parent)
    : O_ODeviceModbusBase(parent)
{
}

// Sent with a CRC, like getWordRTU; the two differ in the name the reply arrives under.
void O_ODeviceModbus::getWord(int name1, ushort registerAddress, ushort num)
{
    writeSender(senders1Modbus03(Modbus, name1, registerAddress, num), false);
}

// name0 has to lie between Modbus and SetUtf8, or createCondition sets no conditions for the
// reply.
void O_ODeviceModbus::getWord(int name0, int name1, ushort registerAddress, ushort num)
{
    writeSender(senders1Modbus03(name0, name1, registerAddress, num), false);
}

void O_ODeviceModbus::getWordRTU(int name1, ushort registerAddress, ushort num)
{
    writeSender(senders1Modbus03(ModbusRTU, name1, registerAddress, num), false);
}

void O_ODeviceModbus::getWordTCP(int name1, ushort registerAddress, ushort num)
{
    writeSender(senders1Modbus03(ModbusTCP, name1, registerAddress, num), false);
}

// Here num is the value written to the one register, not a count as in getWord.
void O_ODeviceModbus::setWord(int name1, ushort registerAddress, ushort num)
{
    writeSender(senders1Modbus06(Modbus, name1, registerAddress, num), false);
}

int O_ODeviceModbus::autoNameType() const
{
    return communicationMode == TCP ? ModbusTCP : ModbusRTU;
}

// type travels as name1, while name is the transport's. The tests rely on the enum order: a kind
// placed between Bit and Utf8 becomes a read of holding registers. Bit reads one whole register
// whatever num says; for SetBit num is the state, so 0 switches off and anything else on.
void O_ODeviceModbus::bind(int type, ushort registerAddress, ushort num, QVariant* variant)
{
    const int name = autoNameType();
    if (type == Bit)
        num = 1;
    if (type >= Bit && type <= Utf8)
        writeSender(senders1Modbus03(name, type, registerAddress, num, variant, Senders::MoveToLastAndWrite), false);
    else if (type == SetBit)
        writeSender(senders1Modbus05(name, SetBit, registerAddress, num != 0, variant), false);
    // Any other kind: nothing queued, and the variant stays the caller's.
}

// currentName is the record's name, set by receiveDatas before framing starts. Requests queued by
// bind pass as ModbusRTU or ModbusTCP, since their data kind is in name1.
void O_ODeviceModbus::createCondition()
{
    if (currentName >= Modbus && currentName <= SetUtf8)
        createModbusCondition();
}
