// The speed-test root fed as its device feeds it: 6-byte frames at 921600
// baud (10 bits a byte: 15,360 frames a second) for 10 s over a paced
// pseudo-terminal. Reported: frames plotted of frames sent, the largest
// number of reads handed over but not yet plotted (the GUI thread's queue of
// them: over the whole run, after the first second, and at the end), and the
// time of the 100 ms replot, which must stay under 100 ms for the plot to
// keep pace with the wire.

#include <benchmark/benchmark.h>

#include "Application.h"
#include "O_OCustomPlotSpeedTest.h"
#include "ProgressWait.h"
#include "PtyPair.h"
#include "SpeedStreamFeeder.h"
#include "SpeedTestStream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

constexpr int framesPerSecond = SpeedStreamFeeder::baudRate / 10 / SpeedStreamFeeder::frameSize;

void tenSecondsAtWireSpeed(benchmark::State& state)
{
    const int seconds = int(state.range(0));
    const int total = framesPerSecond * seconds;
    for (auto _ : state) {
        PtyPair pty;
        pty.setPacing(true);
        Application::setTestPort(pty.pathA(), 0);
        std::unique_ptr<QQuickWindow> window(Application::ApplicationTest());
        auto* plot = window->contentItem()->findChild<O_OCustomPlotSpeedTest*>();
        auto* reader = window->findChild<SpeedTestLink*>()->reader();
        if (!QTest::qWaitFor([&] { return pty.baudRate(0) == SpeedStreamFeeder::baudRate; }, 5000)) {
            state.SkipWithError("the speed test did not open its port");
            return;
        }
        std::atomic<int> handedOver{0};
        int plotted = 0;
        int maxLag = 0;
        int maxLagLater = 0; // after the first second: a queue that grows shows here
        QElapsedTimer since;
        QObject::connect(
            reader, &SpeedTestReader::points, reader, [&] { ++handedOver; }, Qt::DirectConnection);
        QObject::connect(reader, &SpeedTestReader::points, plot, [&] {
            ++plotted;
            const int lag = handedOver.load() - plotted;
            maxLag = qMax(maxLag, lag);
            if (since.isValid() && since.elapsed() > 1000)
                maxLagLater = qMax(maxLagLater, lag);
        });
        double replotMax = 0;
        double replotSum = 0;
        int replots = 0;
        QObject::connect(plot->replotTimer(), &QTimer::timeout, plot, [&] {
            replotMax = qMax(replotMax, plot->lastReplotMs());
            replotSum += plot->lastReplotMs();
            ++replots;
        });

        SpeedStreamFeeder feeder;
        if (!feeder.open(pty.pathB())) {
            state.SkipWithError("the feeder could not open its end");
            return;
        }
        QElapsedTimer wall;
        wall.start();
        since.start();
        feeder.send(total);
        TestSupport::waitProgressing(
            [&] { return plot->pointCount() >= total; }, [&] { return plot->pointCount(); }, 3000);
        state.SetIterationTime(wall.elapsed() / 1000.0);
        state.counters["frames_sent"] = total;
        state.counters["frames_plotted"] = plot->pointCount();
        state.counters["max_reads_waiting"] = maxLag;
        state.counters["max_reads_waiting_after_1s"] = maxLagLater;
        state.counters["reads_waiting_at_end"] = handedOver.load() - plotted;
        state.counters["replot_max_ms"] = replotMax;
        state.counters["replot_mean_ms"] = replots ? replotSum / replots : 0;
        if (plot->pointCount() != total)
            state.SkipWithError("not every frame was plotted");
    }
}

} // namespace

BENCHMARK(tenSecondsAtWireSpeed)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
