// The older 4G cloud stack against a plain client, through a real mosquitto
// on loopback in one run: 50 modules read with FC 03, in rounds of one
// request per module. The plain path is a bare QMqttClient publishing the
// frames itself; the routed path is one O_OMqtt2Creator_ with 50 verified
// channels, each an O_ODeviceUi whose request goes through its channel's
// queue. The difference of the median round trips is what the router and
// channels add (at most 0.5 ms, so that 50 modules at a 500 ms loop leave
// the broker as the limit).

#include <benchmark/benchmark.h>

#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_ODeviceUi.h"
#include "PriorityGroup.h"
#include "O_OMqtt24G.h"
#include "O_OMqtt2Creator_.h"
#include "O_OMqttCloud.h"
#include "QMqttClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int moduleCount = 50;
constexpr int waitLimitMs = 10000;

TestSupport::MosquittoBroker& broker()
{
    static TestSupport::MosquittoBroker instance;
    if (!instance.isRunning())
        instance.start();
    return instance;
}

QString imeiOf(int run, int i)
{
    return QStringLiteral("86%1%2").arg(run).arg(i, 12, 10, QLatin1Char('0'));
}

bool waitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer limit(waitLimitMs);
    while (!done()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Round-trip times in ms, from each request to its reply.
struct Latencies
{
    QElapsedTimer* clock = nullptr;
    QHash<int, qint64> sentAt;
    std::vector<double> samples;
    int replies = 0;

    void sent(int module) { sentAt.insert(module, clock->nsecsElapsed()); }
    void replied(int module)
    {
        samples.push_back(double(clock->nsecsElapsed() - sentAt.value(module)) / 1e6);
        ++replies;
    }
    double median()
    {
        if (samples.empty())
            return 0;
        std::nth_element(samples.begin(), samples.begin() + long(samples.size() / 2), samples.end());
        return samples[samples.size() / 2];
    }
};

std::vector<std::unique_ptr<Mqtt4GModuleSim>> startModules(int run, bool controlWords)
{
    std::vector<std::unique_ptr<Mqtt4GModuleSim>> modules;
    for (int i = 0; i < moduleCount; ++i) {
        auto module = std::make_unique<Mqtt4GModuleSim>(imeiOf(run, i));
        module->setRegister(0, 0xFFFF);
        if (controlWords)
            module->setControlWords(QStringLiteral("1.2.3"), QStringLiteral("123456"));
        if (!module->start(broker().host(), broker().port()))
            return {};
        modules.push_back(std::move(module));
    }
    return modules;
}

// One FC 03 read of the device, answered through its binding signal.
void readOnce(O_ODeviceUi* device, QObject* control)
{
    UiBinding binding;
    binding.object = control;
    binding.num = 1;
    binding.kind = O_ODeviceBase::Bit;
    device->writeSender(device->sendersModbus03(device->autoNameType(), 0, 1,
                                                new QVariant(QVariant::fromValue(binding))),
                        false);
}

// Each iteration: one round of 50 requests on the plain client, then one
// round of 50 through the router, each round waiting for its 50 replies, so
// both see the same broker and machine.
void routerAgainstPlainClient(benchmark::State& state)
{
    if (!broker().isRunning()) {
        state.SkipWithError(qPrintable(broker().errorString()));
        return;
    }
    auto plainModules = startModules(1, false);
    auto routedModules = startModules(2, true);
    if (plainModules.empty() || routedModules.empty()) {
        state.SkipWithError("a simulated module did not start");
        return;
    }
    QElapsedTimer clock;
    clock.start();

    const QByteArray frame = Mqtt4GModuleSim::withCrc(QByteArray::fromHex("010300000001"));
    QMqttClient client;
    client.setHostname(broker().host());
    client.setPort(broker().port());
    Latencies plain;
    plain.clock = &clock;
    QHash<QString, int> byTopic;
    for (int i = 0; i < moduleCount; ++i)
        byTopic.insert(plainModules[size_t(i)]->sendTopic(), i);
    QObject::connect(&client, &QMqttClient::messageReceived, &client,
                     [&](const QByteArray&, const QMqttTopicName& topic) {
                         const int i = byTopic.value(topic.name(), -1);
                         if (i >= 0)
                             plain.replied(i);
                     });
    client.connectToHost();
    if (!waitFor([&] { return client.state() == QMqttClient::Connected; })) {
        state.SkipWithError("the client did not connect");
        return;
    }
    for (int i = 0; i < moduleCount; ++i)
        client.subscribe(QMqttTopicFilter(plainModules[size_t(i)]->sendTopic()), 0);

    O_OMqttCloud::setBroker(broker().host(), broker().port());
    O_OMqtt2Creator_* router = O_OMqtt2Creator_::instance();
    std::vector<O_ODeviceUi*> devices;
    for (int i = 0; i < moduleCount; ++i)
        devices.push_back(qobject_cast<O_ODeviceUi*>(router->addToMqtt(
                O_ODeviceBase::Mqtt4GModbus, imeiOf(2, i), QStringLiteral("123456"), QStringLiteral("bench"))));
    if (!waitFor([&] {
            return std::all_of(devices.begin(), devices.end(), [](O_ODeviceUi* d) { return d->mqtt4G->online == 1; });
        })) {
        state.SkipWithError("the modules were not verified");
        return;
    }
    Latencies routed;
    routed.clock = &clock;
    QObject control;
    for (int i = 0; i < moduleCount; ++i)
        QObject::connect(devices[size_t(i)], &O_ODeviceUi::received03Bit, &control, [&routed, i] { routed.replied(i); });

    for (auto _ : state) {
        const int plainTarget = plain.replies + moduleCount;
        for (int i = 0; i < moduleCount; ++i) {
            plain.sent(i);
            client.publish(QMqttTopicName(plainModules[size_t(i)]->receiveTopic()), frame);
        }
        const int routedTarget = routed.replies + moduleCount;
        if (!waitFor([&] { return plain.replies >= plainTarget; })) {
            state.SkipWithError("plain replies missing");
            return;
        }
        for (int i = 0; i < moduleCount; ++i) {
            routed.sent(i);
            readOnce(devices[size_t(i)], &control);
        }
        if (!waitFor([&] { return routed.replies >= routedTarget; })) {
            state.SkipWithError("routed replies missing");
            return;
        }
    }
    const double plainMedian = plain.median();
    const double routedMedian = routed.median();
    state.counters["plain_median_ms"] = plainMedian;
    state.counters["router_median_ms"] = routedMedian;
    // The budget: at most 0.5 ms.
    state.counters["added_median_ms"] = routedMedian - plainMedian;
    state.SetItemsProcessed(state.iterations() * moduleCount * 2);
}

}

BENCHMARK(routerAgainstPlainClient)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
