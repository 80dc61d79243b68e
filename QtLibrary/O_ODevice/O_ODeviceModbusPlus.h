#pragma once
// The Modbus master of the request stack: builds 03, 05, 06 and 10 requests in
// RTU or TCP form, tells the device base how the reply to the request in
// flight is framed, decodes it and keeps the named polling bindings.

#include "O_ODevice.h"
#include "O_OSender.h"

#include <QBitArray>
#include <functional>
#include <QHash>
#include <QList>

class O_ODeviceModbusPlus : public O_ODevice
{
    Q_OBJECT

public:
    struct BindData {
        int loopTime = 0;
        O_OSender* sender = nullptr;
        // Ended by clearNote: a later link leaves it alone until it is bound again.
        bool cleared = false;
    };

    // A write of registers carries at most 123 of them (function 10).
    static constexpr int maxWriteRegisters = 123;

    explicit O_ODeviceModbusPlus(QObject* parent = nullptr);
    // Binding records that the link no longer lists go back to the pool too.
    ~O_ODeviceModbusPlus() override;

    bool setModbusAddress(ushort address);

    QByteArray createModbus03(ushort registerAddress, ushort num);
    QByteArray createModbus05(ushort registerAddress, bool ON);
    QByteArray createModbus06(ushort registerAddress, ushort num);
    QByteArray createModbus10(ushort registerAddress, const QByteArray& data);
    QByteArray checkSumModbus(const QByteArray& body);

    O_OSender* createSender();

    // Names a write for the user in the UI language: the operation and its
    // values in words, from the caller's note, register address and value.
    // Empty when it does not know the note. Without words, or for a note they
    // do not know, a line shows the note and the raw "[address,value]".
    using WriteWords = std::function<QString(const QString& note, ushort registerAddress, const QString& value)>;
    void setWriteWords(WriteWords words) { writeWords = std::move(words); }

    void set05(const QString& note, ushort registerAddress, ushort ON, int timeout, int intervalTime);
    void set06(const QString& note, ushort registerAddress, ushort num, int timeout, int intervalTime);
    // Refuses (with a message) a payload that is not a whole number of
    // registers or exceeds maxWriteRegisters.
    void set10(const QString& note, ushort registerAddress, const QString& sendData, int timeout,
               int intervalTime);
    void set10(ushort registerAddress, const QByteArray& data, int timeout, int intervalTime, int retryLimit,
               bool now);

    O_OSender* get03(int kind, const QString& note, ushort registerAddress, ushort num, int timeout,
                     int intervalTime, O_OSender::Finished finished);
    O_OSender* get03UShort(const QString& note, ushort registerAddress, ushort num, int timeout,
                           int intervalTime, O_OSender::Finished finished);
    O_OSender* get03UInt(const QString& note, ushort registerAddress, ushort num, int timeout,
                         int intervalTime, O_OSender::Finished finished);
    void get03Bit(const QString& note, ushort registerAddress, ushort num, int timeout, int intervalTime, int);

    void clearAddress(ushort registerAddress);

    // Polling bindings
    void bind03(int kind, const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout,
                int intervalTime, O_OSender::Finished finished);
    void bind03Bit(const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout,
                   int intervalTime);
    void bind03UChar(const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout,
                     int intervalTime);
    void bind03UShort(const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout,
                      int intervalTime);
    void bind03UInt(const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout,
                    int intervalTime);
    void bind03UIntR(const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout,
                     int intervalTime);
    void bindML03Bit(const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout);
    void bindML03UChar(const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout);
    void bindML03UShort(const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout);
    void bindML03UInt(const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout);
    void bindML03UIntR(const QString& note, ushort registerAddress, ushort num, int loopTime, int timeout);
    void tryStartBind();
    // Stops the polling of the binding `note` (reads only; writes are never
    // matched by note).
    void clearNote(const QString& note);

    // Conversions of the current frame for derived classes.
    QList<bool> convertToBools() const;
    QBitArray convertToBits() const;
    QList<uchar> convertToUChars() const;
    QList<short> convertToShorts() const;
    QList<ushort> convertToUShorts() const;
    QList<uint> convertToUInts() const;

    QByteArray modbusAddress;
    int modbusMode = Modbus;
    QHash<QString, BindData> bindDatas;

signals:
    void received05(QString note, ushort registerAddress, ushort ON, QString data);
    void received06(QString note, ushort registerAddress, ushort num, QString data);
    void received10(QString note, ushort registerAddress, QString sendData, QString data);
    void received03Bit(QString note, ushort registerAddress, ushort num, QList<bool> data);
    void received03UChar(QString note, ushort registerAddress, ushort num, QList<uchar> data);
    void received03UShort(QString note, ushort registerAddress, ushort num, QList<ushort> data);
    void received03UInt(QString note, ushort registerAddress, ushort num, QList<uint> data);
    void received03UIntR(QString note, ushort registerAddress, ushort num, QList<uint> data);
    void received10Byte(ushort registerAddress);
    // The slave refused the request: function is the request's function code,
    // code the Modbus exception code. Note and register address come from the
    // request's context (empty / 0 when it has none).
    void receivedException(QString note, ushort registerAddress, int function, int code);
    // A write of set05, set06 or set10 got no reply after its resend; note
    // and register address are those of the request.
    void writeTimedOut(QString note, ushort registerAddress);

public slots:
    void dealWithDatas() override;
    void createCondition() override;
    virtual void dealWithModbus01();
    virtual void dealWithModbus02();
    virtual void dealWithModbus03();
    virtual void dealWithModbus05();
    virtual void dealWithModbus06();
    virtual void dealWithModbus0F();
    virtual void dealWithModbus10();

protected:
    void createModbusCondition();
    void dealWithModbus();
    void dealWithModbusException(int function, int code);

private:
    bool isOwnModbusRecord() const;
    void createRtuCondition(const QByteArray& request);
    void createTcpCondition(const QByteArray& request);
    void stampTransaction(O_OSender* sender);
    void watchLink(bool isConnected);
    void reportUnbound(const QString& note, ushort registerAddress, const QString& value);
    // " (what)" after a refusal or failure of a write: words, or the note and
    // the raw numbers.
    QString writeNamed(const QString& note, ushort registerAddress, const QString& value) const;
    void clearNoteNow(const QString& note);
    void queueAhead(O_OSender* sender);
    bool isWaitingWrite(const O_OSender* sender) const;
    void reportOvertime(O_OSender* sender);

    quint16 transactionId = 0;
    WriteWords writeWords;
};
