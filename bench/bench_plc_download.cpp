// "Download All" of a 65-task program through the PLC page, from the click on
// the tool bar's button to the controller's last acknowledgement, over a
// pseudo-terminal paced at 115200 baud 8N1 (11,520 bytes a second), the
// controller online at firmware 5.7Y with no reply delay.
//
// The wire carries 15 + 65 x 6138 bytes out and about 60 + 65 x 4 back:
// 34.7 s. The driver waits 250 ms before each image (16.25 s). The page (the
// switcher, panel and tables following every acknowledged task) and the
// driver together may add 5 % of the wire time: T - 16.25 s <= 36.4 s, so
// T <= 52.6 s. One timed run: it takes about a minute.
#include "../tests/QtKorvaneApp/PlcPageRig.h"

#include "O_OComAdminPlus.h"
#include "PlcSim.h"
#include "PtyPair.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <string>

namespace {
constexpr double wireBytes = 15 + 65 * 6138 + 60 + 65 * 4;
constexpr double wireSeconds = wireBytes / 11520.0;
constexpr double imageWaits = 65 * 0.25;
constexpr double budgetSeconds = imageWaits + 1.05 * wireSeconds;

void BM_PlcDownloadAll(benchmark::State& state)
{
    // One page per process, as the program has.
    static PlcPageRig* const shared = new PlcPageRig;
    PlcPageRig* page = shared;
    PlcPageRig& rig = *page;
    PtyPair line;
    line.setPacing(true);
    PlcSim sim;
    sim.setVersion(QStringLiteral("5.7Y"));
    if (!line.isOpen() || !sim.openSerial(line.pathB())) {
        state.SkipWithError("no pseudo-terminal for the controller");
        return;
    }
    rig.setPorts({line.pathA()});
    if (!rig.openProgram(QStringLiteral("bench65"), 67)) {
        state.SkipWithError("the program did not open");
        return;
    }
    const QMap<int, O_OTaskTableModel*>& tables = rig.page->tableAll->tables;
    for (int task = 0; task < 65; ++task) {
        O_OTaskTableModel* table = tables.value(task);
        table->initRow();
        // Delays only where the task may hold them: the ordinary tasks
        // (60 to 65 are the scan, system-time, dater and shortcut tasks).
        if (task < 60)
            table->addCommand(QStringLiteral("Delay==M0%1").arg(task % 9 + 1), QString());
    }
    const QString port = line.pathA();
    if (!rig.choosePointPort(port)) {
        state.SkipWithError("the port was not taken");
        return;
    }
    rig.click(O_OPLCToolBar::PLCRow, 1);
    if (!QTest::qWaitFor([page] { return page->current(); }, 10000)) {
        state.SkipWithError("the controller did not come online");
        return;
    }
    O_ODevicePLCPlus* driver = rig.current();
    if (!QTest::qWaitFor([driver] { return inWorker([driver] { return driver->isOnline; }); }, 5000)) {
        state.SkipWithError("the controller did not identify itself");
        return;
    }
    QTest::qWait(500);

    for (auto _ : state) {
        sim.clearFrames();
        QElapsedTimer clock;
        clock.start();
        rig.click(O_OPLCToolBar::PLCRow, 4);
        const bool done = QTest::qWaitFor(
                [&] {
                    return sim.frameCount(PlcSim::Kind::TaskImage) >= 65
                            && inWorker([driver] {
                                   return !driver->downloading && driver->comAdminPlus
                                           && driver->comAdminPlus->queue().isEmpty();
                               });
                },
                120000);
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        state.counters["seconds"] = seconds;
        state.counters["images"] = sim.frameCount(PlcSim::Kind::TaskImage);
        state.counters["wire_s"] = wireSeconds;
        state.counters["budget_s"] = budgetSeconds;
        state.counters["bytes_out"] = double(line.bytesAtoB());
        // Where the time goes: from one image's arrival to the next one's,
        // less its wire time and the driver's wait, is the acknowledgement's
        // way back and the page's and the driver's share.
        const QList<PlcSim::Frame> images = sim.frames(PlcSim::Kind::TaskImage);
        const double gapMs = images.size() > 1
                ? double(images.last().atMs - images.first().atMs) / (images.size() - 1)
                : 0;
        state.counters["overhead_ms_per_image"] = gapMs - 6138 * 1000.0 / 11520 - 250;
        // Said on the error line too: the counters are not shown for a run in error.
        static std::string verdict;
        verdict = QStringLiteral("%1 s for %2 images (budget %3 s, wire %4 s, %5 ms over the wire and "
                                 "the wait per image)")
                          .arg(seconds, 0, 'f', 1)
                          .arg(sim.frameCount(PlcSim::Kind::TaskImage))
                          .arg(budgetSeconds, 0, 'f', 1)
                          .arg(wireSeconds, 0, 'f', 1)
                          .arg(gapMs - 6138 * 1000.0 / 11520 - 250, 0, 'f', 0)
                          .toStdString();
        if (!done) {
            verdict = "the download did not end: " + verdict;
            state.SkipWithError(verdict.c_str());
        } else if (seconds > budgetSeconds) {
            verdict = "the page and the driver take more than 5 % over the wire time: " + verdict;
            state.SkipWithError(verdict.c_str());
        }
    }
    sim.close();
}
} // namespace

BENCHMARK(BM_PlcDownloadAll)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
