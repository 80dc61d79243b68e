// Request/reply round trips through one link scheduler on a fake transport,
// alone and with 100 polling groups ticking on the same link.

#include "FakeTransport.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

#include <memory>

class O_ODevice;

namespace {

const QByteArray request = QByteArray::fromHex("010300000002C40B");
const QByteArray reply = QByteArray::fromHex("0103040001000243F3");

// Stands for a device whose every chunk is a complete reply.
struct AnsweringDevice : QObject
{
    explicit AnsweringDevice(O_OComAdminPlus* link)
    {
        connect(link, &O_OComAdminPlus::deliverDatas, this, [link](O_OSender*, const QByteArray&) {
            link->writeNext();
        });
    }
    O_ODevice* id() { return reinterpret_cast<O_ODevice*>(this); }
};

O_OSender* makeRecord(O_ODevice* device, O_OSender::Finished finished)
{
    O_OSender* s = O_OSenderCreator::instance()->createSender();
    s->name = 67;
    s->data = request;
    s->device = device;
    s->finished = finished;
    return s;
}

struct Rig
{
    O_OComAdminPlus link;
    FakeTransport port;
    AnsweringDevice device{&link};
    qint64 writes = 0;
    Rig()
    {
        port.attach(&link);
        QObject::connect(&link, &O_OComAdminPlus::write, &port, [this] { ++writes; });
    }
};

// One round trip: queue, write, the reply comes back, the link moves on.
void roundTrip(Rig& rig, O_OSender* sender, int& iteration)
{
    rig.link.writeSender(sender, false);
    // A poll may be in flight first; each reply completes whatever heads the queue.
    while (rig.link.queue().contains(sender))
        rig.port.deliver(reply);
    if ((++iteration & 1023) == 0)
        rig.port.reset();
}

void BM_RoundTripKeptRecord(benchmark::State& state)
{
    Rig rig;
    O_OSender* sender = makeRecord(rig.device.id(), O_OSender::OnlyRemove);
    int iteration = 0;
    for (auto _ : state)
        roundTrip(rig, sender, iteration);
    state.SetItemsProcessed(state.iterations());
    state.counters["round_trips/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundTripKeptRecord);

// One-shot requests: a record from the pool each time, back to it on the reply.
void BM_RoundTripPooledRecord(benchmark::State& state)
{
    Rig rig;
    int iteration = 0;
    for (auto _ : state)
        roundTrip(rig, makeRecord(rig.device.id(), O_OSender::Recycle), iteration);
    state.SetItemsProcessed(state.iterations());
    state.counters["round_trips/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundTripPooledRecord);

// 100 groups of 1 to 100 ms, one record each; the event loop runs every 16
// round trips so that their ticks queue polls between the requests.
void BM_RoundTripWith100PollingGroups(benchmark::State& state)
{
    Rig rig;
    QList<O_OSender*> polls;
    for (int i = 0; i < 100; ++i) {
        polls << makeRecord(rig.device.id(), O_OSender::OnlyRemove);
        rig.link.addLoopSenders(i + 1, polls.last());
    }
    QCoreApplication::processEvents();
    O_OSender* sender = makeRecord(rig.device.id(), O_OSender::OnlyRemove);
    int iteration = 0;
    rig.writes = 0;
    for (auto _ : state) {
        if ((iteration & 15) == 0)
            QCoreApplication::processEvents();
        roundTrip(rig, sender, iteration);
    }
    rig.link.clear();
    state.SetItemsProcessed(state.iterations());
    state.counters["round_trips/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["all_writes/s"] = benchmark::Counter(double(rig.writes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundTripWith100PollingGroups);

// The same through the device base: the reply is framed by the Modbus
// byte-count rule before the link moves on.
struct ModbusReadDevice : O_ODevice
{
    void createCondition() override
    {
        headBytes = {request.left(2)};
        expectSizes = {-1};
        minSize = 2;
        isModbus = true;
    }
};

void BM_RoundTripThroughFramer(benchmark::State& state)
{
    O_OComAdminPlus link;
    FakeTransport port;
    port.attach(&link);
    ModbusReadDevice device;
    device.setComAdminPlus(&link);
    O_OSender* sender = makeRecord(&device, O_OSender::OnlyRemove);
    int iteration = 0;
    for (auto _ : state) {
        link.writeSender(sender, false);
        port.deliver(reply);
        if (link.queue().contains(sender)) {
            state.SkipWithError("the reply was not framed");
            break;
        }
        if ((++iteration & 1023) == 0)
            port.reset();
    }
    device.setComAdminPlus(nullptr);
    state.SetItemsProcessed(state.iterations());
    state.counters["round_trips/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundTripThroughFramer);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // One debug line per request would measure the terminal, not the link.
    QLoggingCategory::setFilterRules(QStringLiteral("korvane.scheduler.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
