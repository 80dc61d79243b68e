// Request/reply round trips per second through a real mosquitto broker on
// loopback: devices on one cloud-link client, each with its own simulated 4G
// module, every device with one request in flight per round.

#include <benchmark/benchmark.h>

#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OMqtt2Client.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "O_OThread.h"
#include "ThreadCall.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>

#include <memory>
#include <vector>

namespace {

// Milliseconds, shared by three waits: each request's timeout, the link to the broker and the
// replies of one round.
constexpr int replyLimit = 5000;

// Counts complete replies; lives in worker thread 0 with the client.
class BenchDevice : public O_ODevice
{
public:
    explicit BenchDevice(QSemaphore* done)
        : done(done)
    {
    }

    // Runs in worker thread 0, where the device lives; roundTrips calls it only through inWorker0.
    void request(const QByteArray& frame)
    {
        O_OSender* sender = O_OSenderCreator::instance()->createSender();
        sender->device = this;
        sender->name = O_ODevice::Modbus;
        sender->data = frame;
        sender->finished = O_OSender::Recycle;
        sender->timeout = replyLimit;
        writeSender(sender);
    }

    // Sets what counts as a reply to the current request. It has to start with the request's slave
    // and function bytes, 01 03 for the frame used here, and be 7 bytes long. A request for more
    // registers would need a larger size, 9 bytes for two.
    void createCondition() override
    {
        headBytes = {currentSender->data.left(2)};
        expectSizes = {7}; // one register: slave, function, count, 2 data, CRC
        minSize = 7;
    }

    // One permit per complete reply, released in the worker and collected by the benchmark thread
    // in roundTrips.
    void dealWithDatas() override { done->release(); }

private:
    QSemaphore* done;
};

using TestSupport::inWorker0;

void roundTrips(benchmark::State& state)
{
    const int deviceCount = int(state.range(0));
    TestSupport::MosquittoBroker broker;
    if (!broker.start()) {
        state.SkipWithError(qPrintable(broker.errorString()));
        return;
    }
    std::vector<std::unique_ptr<Mqtt4GModuleSim>> modules;
    for (int i = 0; i < deviceCount; ++i) {
        // The padded index keeps the ids distinct: i = 7 gives 861234567800007.
        modules.push_back(std::make_unique<Mqtt4GModuleSim>(QStringLiteral("8612345678%1").arg(i, 5, 10, QLatin1Char('0'))));
        if (!modules.back()->start(broker.host(), broker.port())) {
            state.SkipWithError("a simulated module did not start");
            return;
        }
    }

    // Declared outside the worker calls because the devices hold a pointer to it until they are
    // deleted at the end.
    QSemaphore done;
    auto* client = new O_OMqtt2Client(nullptr);
    std::vector<BenchDevice*> devices;
    const QString host = broker.host();
    const quint16 port = broker.port();
    inWorker0([&] {
        client->setHostname(host);
        client->setPort(port);
        client->connectToHost();
        for (int i = 0; i < deviceCount; ++i) {
            auto* device = new BenchDevice(&done);
            devices.push_back(device);
            client->addDevice(device, modules[size_t(i)]->sendTopic(), modules[size_t(i)]->receiveTopic(), 0);
        }
    });
    const QDeadlineTimer linkLimit(replyLimit);
    bool linked = false;
    while (!linked && !linkLimit.hasExpired()) {
        // Read in the worker, which owns the device. The result is used right after the call, so
        // inWorker0 must finish the lambda before it returns.
        inWorker0([&] { linked = devices.back()->comAdminPlus != nullptr; });
        QThread::msleep(5);
    }
    if (!linked) {
        state.SkipWithError("the client did not connect");
    } else {
        const QByteArray frame = Mqtt4GModuleSim::withCrc(QByteArray::fromHex("010300000001"));
        for (auto _ : state) {
            inWorker0([&] {
                for (BenchDevice* device : devices)
                    device->request(frame);
            });
            // A round ends when the slowest device has answered: with 50 devices it takes 50
            // permits at once, or none if the limit expires.
            if (!done.tryAcquire(deviceCount, replyLimit)) {
                state.SkipWithError("replies missing");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * deviceCount);
        state.counters["round_trips_per_s"] =
            benchmark::Counter(double(state.iterations() * deviceCount), benchmark::Counter::kIsRate);
    }
    // Also reached when the link failed. Devices and client are deleted in their own thread, while
    // the modules and the broker still exist.
    inWorker0([&] {
        for (BenchDevice* device : devices)
            delete device;
        delete client;
    });
}

}

// Wall time, because the benchmark thread mostly sleeps while others do the work; its CPU time
// would make the rate far too high.
BENCHMARK(roundTrips)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
