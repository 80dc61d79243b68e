#pragma once

#include "O_OComAdmin.h"

// The controller handler of a first-generation serial link. A serial
// controller answers more slowly between polls than over Wi-Fi, so a
// repeating request waits 50 ms (not 20) before the next write, and the
// loop list moves on at once.
class O_OSerialPortComAdmin : public O_OComAdmin
{
    Q_OBJECT
public:
    explicit O_OSerialPortComAdmin(QObject* parent = nullptr);

    int serialNextWriteDelay = 50; // ms

    void moveToLastAndWrite() override;
};
