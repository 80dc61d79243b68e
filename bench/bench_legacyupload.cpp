// An upload through the first-generation controller handler: the settings
// menu of firmware 5.4 (5018 bytes) and the 66 task images of numbering 67
// (6138 bytes each), 410,126 bytes in all, delivered in pieces of 64 bytes
// as a serial link hands them over. At 115200 baud 8N1 (11,520 B/s) those
// bytes are 35.6 s on the wire.
//
// "cut_s" is the time the handler spends on the stream (resync, cutting,
// handing each image to its table); "share" = cut_s / wire_s should stay at
// or under 0.05 (1.8 s), which a cutter that rescans the stream does not.

#include "LegacyDataRig.h"
#include "O_OComAdmin.h"
#include "PlcSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr double lineBytesPerSecond = 115200.0 / 10.0;
constexpr int piece = 64;

void BM_LegacyUploadCut(benchmark::State& state)
{
    LegacyDataRig legacy;
    if (!legacy.start()) {
        state.SkipWithError("the data object did not start");
        return;
    }
    PlcSim sim;
    sim.setVersion(QStringLiteral("5.4"));
    QByteArray stream = sim.uploadImage(66);
    for (int task = 0; task <= 65; ++task)
        stream += sim.uploadImage(task);

    O_OComAdmin handler;
    handler.version = QVersionNumber(5, 4);
    handler.uploadEndDelay = 0;
    handler.init();
    handler.initPLC();
    double total = 0;
    for (auto _ : state) {
        handler.operationPLC(O_OComAdminBase::PLCUpload);
        QElapsedTimer timer;
        timer.start();
        for (int at = 0; at < stream.size(); at += piece)
            handler.slot_dealWithData(stream.mid(at, piece));
        const double seconds = timer.nsecsElapsed() / 1e9;
        // The request ends on the event loop after the last task.
        if (!QTest::qWaitFor([&handler] { return handler.sendersList.isEmpty(); }, 5000)) {
            state.SkipWithError("the upload did not end");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (state.iterations() == 0 || total <= 0)
        return;
    const double cut = total / double(state.iterations());
    const double wire = double(stream.size()) / lineBytesPerSecond;
    state.counters["bytes"] = double(stream.size());
    state.counters["wire_s"] = wire;
    state.counters["cut_s"] = cut;
    state.counters["share"] = cut / wire;
}

} // namespace

BENCHMARK(BM_LegacyUploadCut)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
