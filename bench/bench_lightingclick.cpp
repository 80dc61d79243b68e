// A lamp click to its coil write on the wire, through the lighting
// application as it starts, while the gateway of (2, 1) "1AL-1" (10 boxes,
// 20 output modules) is polled: the write is queued ahead of the waiting
// polls, so it waits at most for the poll in flight (the simulator's reply
// time) and its own gap. Budget: 95 % of clicks within 50 ms.

#include "ApplicationLighting6In12Out.h"
#include "ElectricBox.h"
#include "Lamp.h"
#include "LightingGatewaySim.h"
#include "LightingPlan.h"
#include "O_OTcpServer.h"
#include "O_OTcpThreadCall.h"
#include "O_OThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>
#include <QtQuick/private/qquickrectangle_p.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double budgetMs = 50;
// The modules answer within a few milliseconds. A click then waits at most
// for the poll in flight (its 10 ms gap and the reply) before its own 35 ms
// gap: 48 ms.
constexpr int replyDelayMs = 3;

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(ms))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_LampClickToCoilWrite(benchmark::State& state)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    LightingPlan::setListenAddress(QHostAddress::LocalHost);
    LightingPlan::setListenPort(port);
    auto* app = new ApplicationLighting6In12Out;
    O_OTcpServer* server = app->tcpServer;
    if (!waitFor([server] {
            return O_OTcpThreadCall::call(O_OThread::thread(0), [server] { return server->isListening(); });
        }, 5000)) {
        state.SkipWithError("the lighting server does not listen");
        return;
    }
    ApplicationLighting6In12Out::DeviceElectricBox* device = app->deviceNames.value(2).value(1).value("1AL-1");
    QList<int> modules;
    for (ElectricBox* box : device->boxes)
        modules += box->moduleMap.keys();
    LightingGatewaySim gateway(modules);
    gateway.gateway()->setReplyDelay(replyDelayMs);
    gateway.connectTo(LightingPlan::testAddress(2, 1, "1AL-1"), port);
    const QColor green = QColorConstants::Svg::green;
    if (!waitFor([device, green] { return device->boxes.first()->background->color() == green; }, 10000)) {
        state.SkipWithError("the gateway was not attached");
        return;
    }
    // Let the polls of every module run before measuring.
    waitFor([&gateway, &modules] { return !gateway.requestsFor(modules.last()).isEmpty(); }, 20000);

    Lamp* lamp = device->boxes.at(4)->lamps.value(9).at(2);
    bool written = false;
    QObject::connect(&gateway, &LightingGatewaySim::requestReceived, &gateway, [&written](const QByteArray& pdu) {
        if (quint8(pdu.at(1)) == 0x05)
            written = true;
    });
    std::vector<double> latencies;
    int status = 0;
    for (auto _ : state) {
        written = false;
        QElapsedTimer clock;
        clock.start();
        emit lamp->clicked(9, 2, status);
        if (!waitFor([&written] { return written; }, 5000)) {
            state.SkipWithError("no coil write reached the gateway");
            return;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        latencies.push_back(ms);
        status = 1 - status;
        state.PauseTiming();
        // Clicks come at an operator's pace, between polls at any phase.
        QEventLoop pause;
        QTimer::singleShot(37 + int(latencies.size() % 5) * 11, &pause, &QEventLoop::quit);
        pause.exec();
        state.ResumeTiming();
    }
    std::sort(latencies.begin(), latencies.end());
    const double p95 = latencies.empty() ? 0 : latencies.at(size_t(0.95 * (latencies.size() - 1)));
    state.counters["p95_ms"] = p95;
    state.counters["median_ms"] = latencies.empty() ? 0 : latencies.at(latencies.size() / 2);
    state.counters["worst_ms"] = latencies.empty() ? 0 : latencies.back();
    state.counters["budget_ms"] = budgetMs;
    gateway.disconnectFromServer();
    if (p95 > budgetMs) {
        static std::string why;
        why = "95 % of lamp clicks reach the wire within " + std::to_string(p95) + " ms, over 50 ms";
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_LampClickToCoilWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    O_OThread::quitAll();
    return 0;
}
