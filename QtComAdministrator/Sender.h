#pragma once

#include <QString>
#include <QVariant>

#include <atomic>

// One request of the first generation of the older stack: a command text
// (hex digits or plain text) and how to send it and read its reply. Made
// with new by the requester; the administrator owns it from writeSender on.
struct Sender
{
    Sender(int name, const QString& data, int isHex, int isReceiveHex, int checkType, QVariant* variant = nullptr)
        : name(name), data(data), isHex(isHex), isReceiveHex(isReceiveHex), checkType(checkType), variant(variant)
    {
    }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender() { delete variant; }

    int name;          // an O_OComAdminBase::NameType value: the request kind
    QString data;      // what is sent
    int isHex;         // data is hex digits, sent as the bytes they encode
    int isReceiveHex;  // the reply is collected as lower-case hex digits
    int checkType;     // hex only: 0 nothing, 1 Modbus CRC-16, 2 controller check code
    QVariant* variant; // the handler's value, owned by the record
    // Names this request, and no other, for a step that comes later (its
    // time-out, a pause, an end): never reused, unlike its address.
    const quint64 ticket = nextTicket();

private:
    static quint64 nextTicket()
    {
        static std::atomic<quint64> last{0};
        return ++last;
    }
};
