// Two measures of the lighting application as it starts, against its
// gateway simulators.
//
// A lamp click to its coil write on the wire, through the lighting
// application as it starts, while the gateway of (2, 1) "1AL-1" (10 boxes,
// 20 output modules) is polled: the write is queued ahead of the waiting
// polls, so it waits at most for the poll in flight (the simulator's reply
// time) and its own gap. Budget: 95 % of clicks within 50 ms.
//
// A scene group that holds every box of the site, sent to the 38 gateway
// simulators dialled in from their test-plan addresses. Each module takes six
// writes with a 35 ms gap after each; gateways work in parallel and the
// largest serves 20 modules: 20 x 6 x 35 ms = 4.2 s. Budget: the bar at
// 100 % within 4.6 s.

#include "ApplicationLighting6In12Out.h"
#include "ElectricBox.h"
#include "ElectricBoxText.h"
#include "Lamp.h"
#include "LightingGatewaySim.h"
#include "LightingPlan.h"
#include "MultipleChoice.h"
#include "MultipleScene.h"
#include "MultipleSceneWindow.h"
#include "O_OTcpServer.h"
#include "O_OTcpThreadCall.h"
#include "O_OTextCenterAuto.h"
#include "O_OThread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQuick/private/qquickrectangle_p.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double budgetMs = 50;
constexpr double groupBudgetMs = 4600;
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

// The application as it starts, made once per process, listening on a free
// loopback port; null when its server does not listen.
ApplicationLighting6In12Out* lightingApp(benchmark::State& state)
{
    static ApplicationLighting6In12Out* app = nullptr;
    if (!app) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        LightingPlan::setListenAddress(QHostAddress::LocalHost);
        LightingPlan::setListenPort(port);
        app = new ApplicationLighting6In12Out;
    }
    O_OTcpServer* server = app->tcpServer;
    if (!waitFor([server] {
            return O_OTcpThreadCall::call(O_OThread::thread(0), [server] { return server->isListening(); });
        }, 5000)) {
        state.SkipWithError("the lighting server does not listen");
        return nullptr;
    }
    return app;
}

void BM_LampClickToCoilWrite(benchmark::State& state)
{
    ApplicationLighting6In12Out* app = lightingApp(state);
    if (!app)
        return;
    const quint16 port = LightingPlan::listenPort();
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

void BM_GroupSendToEveryBox(benchmark::State& state)
{
    // The group file goes to a folder of its own.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    ApplicationLighting6In12Out* app = lightingApp(state);
    if (!app)
        return;
    const quint16 port = LightingPlan::listenPort();
    std::vector<std::unique_ptr<LightingGatewaySim>> gateways;
    std::vector<ApplicationLighting6In12Out::DeviceElectricBox*> devices;
    for (const LightingPlan::GatewayAddress& plan : LightingPlan::gateways()) {
        auto* device = app->deviceNames.value(plan.row).value(plan.column).value(plan.device);
        if (!device)
            continue;
        QList<int> modules;
        for (ElectricBox* box : device->boxes)
            modules += box->moduleMap.keys();
        gateways.push_back(std::make_unique<LightingGatewaySim>(modules));
        gateways.back()->connectTo(LightingPlan::testAddress(plan.row, plan.column, plan.device), port);
        devices.push_back(device);
    }
    const QColor green = QColorConstants::Svg::green;
    if (!waitFor([&devices, green] {
            for (auto* device : devices) {
                if (device->boxes.first()->background->color() != green)
                    return false;
            }
            return true;
        }, 20000)) {
        state.SkipWithError("not every gateway was attached");
        return;
    }
    app->showGroupSettings();
    MultipleSceneWindow* window = app->multipleSceneWindow;
    MultipleChoice::Selection everything;
    for (ElectricBoxText* label : qAsConst(window->choice->labels))
        everything[label->row][label->column][label->floor].insert(label->text->text());
    window->choice->toUi(everything);
    window->scene->toSceneButtonUi(5);
    state.counters["boxes"] = window->choice->selectionList.size();
    // Writes the busiest gateway takes: six per module of each of its boxes.
    QHash<const void*, int> writes;
    for (ElectricBoxText* label : qAsConst(window->choice->selectionList))
        writes[label->device] += 6 * label->modbusList.size();
    int busiest = 0;
    for (int n : qAsConst(writes))
        busiest = std::max(busiest, n);
    state.counters["busiest_gateway_writes"] = busiest;
    state.counters["gateways"] = double(gateways.size());
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window->send();
        if (!waitFor([window] { return window->scene->progress() >= 1.0; }, 60000)) {
            state.SkipWithError("the bar did not reach 100 %");
            return;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        if (window->sendFailed > 0) {
            state.SkipWithError("a box counted a failed write");
            return;
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["budget_ms"] = groupBudgetMs;
    for (auto& gateway : gateways)
        gateway->disconnectFromServer();
    if (worst > groupBudgetMs) {
        static std::string why;
        why = "the bar reached 100 % after " + std::to_string(worst) + " ms, over 4600 ms";
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_GroupSendToEveryBox)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);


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
