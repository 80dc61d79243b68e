/*
 * Turns register reads and writes into request records and routes the replies back to subclasses.
 * A factory wraps the frame for one function in a Senders record, together with what the caller
 * wants to find again when the reply comes, and the caller queues it. On the way back
 * dealWithDatas enters dealWithModbus, which picks the hook; inside the hook the convertTo methods
 * give the reply as values. O_ODeviceUi shows the full round: factory, writeSender, hook, signal.
 */
#pragma once

#include "O_ODeviceBase.h"
#include "Senders.h"

#include <QBitArray>
#include <QList>

class QVariant;

// Makes a device of the older stack a Modbus master: the request frames of
// the functions 03, 05, 06 and 10 for its slave address, closed by the CRC or
// the Modbus TCP header, the framing conditions of their replies, and the
// dispatch of a framed reply to one hook per function.
class O_ODeviceModbusBase : public O_ODeviceBase
{
    Q_OBJECT
public:
    explicit O_ODeviceModbusBase(QObject* parent = nullptr);

    // QByteArray constants with a definition elsewhere may be built at program start in no fixed
    // order between source files, so the constructor of another static object must not read them.
    static const QByteArray modbus01;
    static const QByteArray modbus02;
    static const QByteArray modbus03;
    static const QByteArray modbus04;
    static const QByteArray modbus05;
    static const QByteArray modbus06;
    static const QByteArray modbus0F;
    static const QByteArray modbus10;
    static const QByteArray _0000;
    static const QByteArray _00000000;
    static const QByteArray FF00;
    static const QByteArray crlf;

    // One raw byte, not text: count 1, fill 0x01, which is slave 1. For slave 17 it would hold the
    // single byte 0x11.
    QByteArray address = QByteArray(1, '\x01');

    // `num` counts registers of two bytes each, so a read of 10 brings back 20 data bytes behind a
    // one-byte count.
    QByteArray createModbus03(ushort registerAddress, ushort num) const;
    // A coil takes no plain 1 or 0: Modbus writes FF00 for on and 0000 for off.
    QByteArray createModbus05(ushort registerAddress, bool on) const;
    QByteArray createModbus06(ushort registerAddress, ushort value) const;
    // `data` is the register contents as raw bytes, two to a register and high byte first: 4 bytes
    // fill 2 registers.
    QByteArray createModbus10(ushort registerAddress, const QByteArray& data) const;
    // Static, so it has no device to ask about its link: `name`, the request's type, has to tell
    // which framing is wanted.
    static QByteArray checkSumModbus(const QByteArray& frame, int name);

    // Request factories; the record takes the variant. They do not queue.
    Senders* sendersModbus03(int name, ushort registerAddress, ushort num, QVariant* variant = nullptr,
                             Senders::Finished finished = Senders::DeleteAndWrite);
    // Lets a caller set `finished` without a variant. An enumerator does not convert to a pointer,
    // so the fourth argument decides the overload. `finished` must stay without a default here, or
    // a call with three arguments would be ambiguous.
    Senders* sendersModbus03(int name, ushort registerAddress, ushort num, Senders::Finished finished);
    Senders* sendersModbus05(int name, ushort registerAddress, bool on, QVariant* variant = nullptr,
                             Senders::Finished finished = Senders::DeleteAndWrite);
    Senders* sendersModbus05(int name, ushort registerAddress, bool on, Senders::Finished finished);
    Senders* sendersModbus06(int name, ushort registerAddress, ushort value, QVariant* variant = nullptr,
                             Senders::Finished finished = Senders::DeleteAndWrite);
    Senders* sendersModbus06(int name, ushort registerAddress, ushort value, Senders::Finished finished);
    Senders* sendersModbus10(int name, ushort registerAddress, const QByteArray& data, QVariant* variant = nullptr,
                             Senders::Finished finished = Senders::DeleteAndWrite);
    Senders* sendersModbus10(int name, ushort registerAddress, const QByteArray& data, Senders::Finished finished);
    Senders* senders1Modbus03(int name, int name1, ushort registerAddress, ushort num, QVariant* variant = nullptr,
                              Senders::Finished finished = Senders::DeleteAndWrite);
    Senders* senders1Modbus03(int name, int name1, ushort registerAddress, ushort num, Senders::Finished finished);
    Senders* senders1Modbus05(int name, int name1, ushort registerAddress, bool on, QVariant* variant = nullptr,
                              Senders::Finished finished = Senders::DeleteAndWrite);
    Senders* senders1Modbus05(int name, int name1, ushort registerAddress, bool on, Senders::Finished finished);
    Senders* senders1Modbus06(int name, int name1, ushort registerAddress, ushort value, QVariant* variant = nullptr,
                              Senders::Finished finished = Senders::DeleteAndWrite);
    Senders* senders1Modbus06(int name, int name1, ushort registerAddress, ushort value, Senders::Finished finished);
    Senders* senders1Modbus10(int name, int name1, ushort registerAddress, const QByteArray& data,
                              QVariant* variant = nullptr, Senders::Finished finished = Senders::DeleteAndWrite);
    Senders* senders1Modbus10(int name, int name1, ushort registerAddress, const QByteArray& data,
                              Senders::Finished finished);

    void dealWithModbus();
    // These conversions take no argument: they read the reply the device holds at that moment, so
    // call them from within a hook, as O_ODeviceUi does for function 03.
    QList<bool> convertToBools() const;
    QBitArray convertToBits() const;
    QList<short> convertToShorts() const;
    QList<unsigned short> convertToUShorts() const;
    QList<unsigned int> convertToUInts() const;
    void createModbusCondition();

    // The hooks are empty rather than pure, so a subclass overrides just the functions it uses,
    // and replies to the others pass without effect.
    virtual void dealWithModbus01() {}
    virtual void dealWithModbus02() {}
    virtual void dealWithModbus03() {}
    virtual void dealWithModbus05() {}
    virtual void dealWithModbus06() {}
    virtual void dealWithModbus0F() {}
    virtual void dealWithModbus10() {}
    // The slave refused the request in flight; said through message here.
    virtual void dealWithModbusException(int function, int code);

    // A refusing slave answers with the function code plus this bit: 0x83 is a refused 0x03, and
    // 0x83 without the bit gives the function back.
    static constexpr quint8 exceptionBit = 0x80;

private:
    Senders* makeSenders(int name, int name1, const QByteArray& frame, QVariant* variant, int finished);
};

// Adds the one-shot reads and writes QML calls, the binding call of the QML
// controls, and the choice of RTU or TCP framing by link kind.
class O_ODeviceModbus : public O_ODeviceModbusBase
{
    Q_OBJECT
public:
    explicit O_ODeviceModbus(QObject* parent = nullptr);

    Q_INVOKABLE void getWord(int name1, ushort registerAddress, ushort num);
    Q_INVOKABLE void getWord(int name0, int name1, ushort registerAddress, ushort num);
    Q_INVOKABLE void getWordRTU(int name1, ushort registerAddress, ushort num);
    Q_INVOKABLE void getWordTCP(int name1, ushort registerAddress, ushort num);
    Q_INVOKABLE void setWord(int name1, ushort registerAddress, ushort num);

    // O_ODeviceUi passes the result as the `name` of a request, so the choice is made when the
    // request is built, not when it is sent.
    int autoNameType() const;
    // Not virtual, and hidden in O_ODeviceUi by a bind with other parameters: there this one needs
    // the qualified name.
    void bind(int type, ushort registerAddress, ushort num, QVariant* variant);

    void dealWithDatas() override { dealWithModbus(); }
    void createCondition() override;
};
