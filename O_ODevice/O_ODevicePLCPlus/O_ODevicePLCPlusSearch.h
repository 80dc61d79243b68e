#pragma once

#include "O_ODevice.h"

class O_OSender;

// The serial search's question to one port setting: does a PLC-Plus
// controller answer here? It sends the information request and goes online
// when a complete information text comes back; the text itself is the
// driver's business.
class O_ODevicePLCPlusSearch : public O_ODevice
{
    Q_OBJECT
public:
    static constexpr int firstTimeout = 1300;
    static constexpr int laterTimeout = 350;

    explicit O_ODevicePLCPlusSearch(QObject* parent = nullptr);
    ~O_ODevicePLCPlusSearch() override;

    // After a time-out on a link that keeps the probe, the next try is short.
    void changeTime();
    // The waits for the answer (the constants above unless set): the first
    // try on a link, and each try after a time-out.
    void setTimeouts(int first, int later);

    void dealWithDatas() override;
    void createCondition() override;

    O_OSender* informationSender = nullptr;

private:
    void linkChanged(bool isConnected);

    int firstWait = firstTimeout;
    int laterWait = laterTimeout;
};
