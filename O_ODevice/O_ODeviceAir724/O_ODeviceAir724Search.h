#pragma once

#include "O_ODevice.h"

#include <QByteArray>

class O_OSender;

// The probe with which the serial-port creator tests whether a port holds an
// Air724 module: it sends "AT+CGMM\r\n" and reports a recognised answer
// through isOnlineChanged(), every time one arrives.
class O_ODeviceAir724Search : public O_ODevice
{
public:
    explicit O_ODeviceAir724Search(QObject* parent = nullptr);
    ~O_ODeviceAir724Search() override;

    // After a first time-out on a link the later probes wait less.
    void changeTime();
    // A shorter first wait, for a search that knows its ports' pace.
    void setFirstTimeout(int ms);

    void dealWithDatas() override;
    bool pretreatment() override;
    void createCondition() override;

    // A module that echoes what it receives puts our request in front of
    // its answer; the echo holds the answer's own head and marker, so it is
    // taken off before framing. True while the buffer may still be the start
    // of an echo.
    static bool skipEcho(QByteArray& buffer, const QByteArray& request);

    O_OSender* probe = nullptr;
    // Time-outs of the first probe on a link and of the later ones (ms).
    int firstTimeout = 1000;
    int laterTimeout = 250;

private:
    void linkChanged(bool isConnected);
};
