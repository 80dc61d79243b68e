#pragma once
// Shared pieces of the DTU tests: the test broker with the DTU login (its
// endpoint handed to the pages), simulated DTUs on it, and the wait for a
// page's client.

#include "DeviceTestDTU.h"
#include "DtuCalls.h"
#include "DtuSim.h"
#include "DtuTestPage.h"
#include "MosquittoBroker.h"
#include "O_OBlockingCall.h"
#include "O_OMqtt2Client.h"
#include "O_OSender.h"
#include "O_OThread.h"

#include <QTest>

#include <memory>

namespace DtuRig {

constexpr int brokerTimeout = 5000;

inline bool startTestBroker(TestSupport::MosquittoBroker& broker)
{
    broker.setLogin(DtuCalls::testBrokerUser, DtuCalls::testBrokerPassword);
    if (!broker.start())
        return false;
    DtuCalls::setTestBroker(broker.host(), broker.port());
    return true;
}

inline bool startDtu(DtuSim& dtu, const TestSupport::MosquittoBroker& broker)
{
    return dtu.start(broker.host(), broker.port(), DtuCalls::testBrokerUser, DtuCalls::testBrokerPassword);
}

// Every request of the device times out after ms, so silent cases end soon.
inline void shortenTimeouts(DeviceTestDTU* device, int ms)
{
    O_OBlockingCall::run(O_OThread::thread(0), [device, ms] {
        for (int code = DtuCalls::ExpandY1On; code <= DtuCalls::GetYmA; ++code) {
            if (O_OSender* record = device->record(code))
                record->timeout = ms;
        }
    });
}

// The time-out of the one request `code`.
inline void shortenTimeout(DeviceTestDTU* device, int code, int ms)
{
    O_OBlockingCall::run(O_OThread::thread(0), [device, code, ms] {
        if (O_OSender* record = device->record(code))
            record->timeout = ms;
    });
}

// Until the page's client is on the test broker; a press before that is
// told "not connected".
inline bool pageConnected(DtuTestPage* page)
{
    std::shared_ptr<DtuTestPage::Worker> worker = page->worker;
    return QTest::qWaitFor(
        [worker] {
            bool connected = false;
            O_OBlockingCall::run(O_OThread::thread(0), [&connected, worker] {
                connected = worker->client && worker->client->state() == QMqttClient::Connected;
            });
            return connected;
        },
        brokerTimeout);
}

}
