// A model download to all 16 zones of the rig, each zone a simulator on
// loopback with its own link: 16 channels × (7 globals + 15 parameters) =
// 352 counted writes a zone. The 112 global writes of a zone carry the
// controller's 20 ms delay, so a zone needs at least 2.24 s; the zones run
// in parallel, so the whole download must end within 2.5 s, as for one.
// Timed from the request until the last zone's writes are all answered.

#include <benchmark/benchmark.h>

#include "../tests/XM_RIG/RigZoneFixture.h"
#include "RigZoneSim.h"
#include "XM_RIG_ZoneCommands.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <memory>
#include <vector>

namespace {

XM_RIG_ZoneCommands::Request fullDownload(int zones)
{
    XM_RIG_ZoneCommands::Request request;
    for (int z = 0; z < zones; ++z) {
        for (int c = 1; c <= 16; ++c)
            request.selection[z][c] = true;
    }
    request.model = XM_RIG_ModelEditFile::defaultModel(0);
    request.model.globals = {65535, 150, 2000, 3000, 1, 0, 1};
    // The 15 parameters the channel table sends in its editor form.
    for (int p : {4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18, 19, 20, 21})
        request.writeData.insert(p, 100 + p);
    return request;
}

void downloadToZones(benchmark::State& state)
{
    const int zones = int(state.range(0));
    std::vector<std::unique_ptr<RigZoneSim>> sims;
    std::vector<std::unique_ptr<RigTest::Zone>> links;
    QList<XM_RIG_Device*> devices;
    for (int z = 0; z < zones; ++z) {
        sims.emplace_back(new RigZoneSim);
        if (!sims.back()->listen()) {
            state.SkipWithError("no loopback port");
            return;
        }
        links.emplace_back(new RigTest::Zone(sims.back()->port(), z));
        devices << &links.back()->device;
    }
    for (auto& link : links) {
        if (!link->online()) {
            state.SkipWithError("a zone did not come online");
            return;
        }
        link->quiet();
    }
    const XM_RIG_ZoneCommands::Request request = fullDownload(zones);
    int counted = 0;
    for (auto _ : state) {
        XM_RIG_DownloadProgress progress;
        QList<QMetaObject::Connection> connections;
        for (XM_RIG_Device* device : qAsConst(devices)) {
            const int zone = device->area;
            connections << QObject::connect(device, &XM_RIG_Device::countChanged,
                                            [&progress, zone](double ratio) { progress.report(zone, ratio); });
        }
        QElapsedTimer clock;
        clock.start();
        progress.start(XM_RIG_ZoneCommands::sendParams(devices, request));
        counted = progress.counted();
        while (progress.ratio() < 1.0 && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.SetIterationTime(clock.elapsed() / 1000.0);
        for (const QMetaObject::Connection& c : qAsConst(connections))
            QObject::disconnect(c);
        if (progress.ratio() < 1.0)
            state.SkipWithError("the download did not finish");
        // Let the read-backs and the restarted polling settle between runs.
        for (auto& link : links)
            link->quiet();
    }
    state.counters["writes"] = counted;
}

} // namespace

BENCHMARK(downloadToZones)->Arg(1)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
