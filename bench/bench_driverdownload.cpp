// Downloading a whole program (numbering 67: 65 task images, task 63 left
// out) to the controller simulator at firmware 5.7, as the tool bar starts
// it: a fresh identification, then every image with the controller's pause
// of 250 ms before each one.
//
// Paced: the pty pair takes as long as a 115200 baud 8N1 line, ten bit-times
// a byte, 11,520 B/s. With B the bytes carried both ways and P the pauses
// (65 x 250 ms), the line must be kept busy: "of_line" = B / (T - P) / 11,520
// should be at least 0.95 (T about 52.7 s or less).
// Unpaced: what is left besides the pauses is our own work, encoding
// included: "per_image_ms" = (T - P) / 65 should stay under 2 ms.

#include "PlcProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

constexpr int images = 65;
constexpr double lineBytesPerSecond = 115200.0 / 10.0;

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Every ordinary task full: 179 commands and End, the most an image holds;
// the scan, date, system-time and shortcut tasks stay empty (End alone,
// still one image each).
bool openBenchProgram()
{
    QFile file(QStringLiteral(KORVANE_BENCH_PROGRAM));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    QSignalSpy opened(doc, &O_OPLCDevice::opened);
    QMetaObject::invokeMethod(doc, [doc, text] { doc->openFile(text); }, Qt::QueuedConnection);
    if (!opened.wait(10000) || !opened.first().at(0).toBool())
        return false;
    for (int task = 0; task < 60; ++task) {
        Rows rows;
        for (int r = 0; r < 179; ++r) {
            switch (r % 3) {
            case 0: rows.append({QStringLiteral("Delay  01:02:03.45"), QString()}); break;
            case 1: rows.append({QStringLiteral("M") + two(r % 100) + QStringLiteral("     Pause"), QString()}); break;
            default: rows.append({QStringLiteral("Task") + two(task) + QStringLiteral("     Run"), QString()}); break;
            }
        }
        loadTable(task, rows);
    }
    return true;
}

struct Run {
    double seconds = 0;
    qint64 bytes = 0;
    bool ok = false;
};

// One download of all tasks, from the request to the acknowledgement of
// the last image.
Run downloadAll(PlcRig& rig)
{
    rig.messages.clear();
    const qint64 before = rig.pty.bytesAtoB() + rig.pty.bytesBtoA();
    QElapsedTimer timer;
    timer.start();
    rig.run([](O_ODevicePLCPlus* d) {
        d->nextTodo = O_ODevice::PLCDownloadAll;
        d->doing(O_ODevice::GetInformation);
    });
    Run run;
    run.ok = rig.waitMessage(QStringLiteral("Successful write Task:65"), 120000);
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.bytes = rig.pty.bytesAtoB() + rig.pty.bytesBtoA() - before;
    run.ok = run.ok && !rig.hasMessage(QStringLiteral("Failed to write Task"));
    return run;
}

void downloadBench(benchmark::State& state, bool paced)
{
    if (!openBenchProgram() || !showPage(0)) {
        state.SkipWithError("the program cannot be opened");
        return;
    }
    PlcRig rig;
    rig.sim.setVersion(QStringLiteral("5.7"));
    // The controller answers on its own, not when our GUI thread (which
    // shows every written task) has time for it.
    QThread controller;
    controller.start();
    rig.sim.moveToThread(&controller);
    QThread* here = QThread::currentThread();
    const auto stopController = [&rig, &controller, here] {
        O_OTcpThreadCall::call(&rig.sim, [&rig, here] {
            rig.sim.close();
            rig.sim.moveToThread(here);
        });
        controller.quit();
        controller.wait();
    };
    if (!rig.open(PlcRig::Link::Serial)) {
        stopController();
        state.SkipWithError("no serial line");
        return;
    }
    // The controller's own waits, not the shortened ones of the tests.
    rig.run([](O_ODevicePLCPlus* d) { d->setIntervals(O_ODevicePLCPlus::Intervals()); });
    if (!rig.identified()) {
        stopController();
        state.SkipWithError("the controller was not identified");
        return;
    }
    rig.pty.setPacing(paced);
    const double pauses = images * rig.read<int>([](O_ODevicePLCPlus* d) { return d->intervals().downloadDelay; })
                          / 1000.0;
    double total = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const Run run = downloadAll(rig);
        if (!run.ok) {
            state.SkipWithError(qPrintable(QStringLiteral("download failed: ") + rig.messages.join(QLatin1Char('|'))));
            break;
        }
        state.SetIterationTime(run.seconds);
        total += run.seconds;
        bytes = run.bytes;
    }
    rig.pty.setPacing(false);
    stopController();
    if (state.iterations() == 0 || total <= 0)
        return;
    // From one image taken by the controller to the next, on average: the
    // pause, the wire and whatever else sits between them.
    const QList<PlcSim::Frame> taken = rig.sim.frames(PlcSim::Kind::TaskImage);
    if (taken.size() >= 2)
        state.counters["image_gap_ms"] = double(taken.last().atMs - taken.first().atMs) / (taken.size() - 1);
    const double t = total / double(state.iterations());
    state.counters["bytes"] = double(bytes);
    state.counters["T_s"] = t;
    state.counters["P_s"] = pauses;
    if (paced) {
        state.counters["of_line"] = double(bytes) / (t - pauses) / lineBytesPerSecond;
        state.counters["bound_T_s"] = double(bytes) / (0.95 * lineBytesPerSecond) + pauses;
    } else {
        state.counters["per_image_ms"] = (t - pauses) / images * 1000.0;
    }
}

void BM_PlcDownloadAllPaced(benchmark::State& state)
{
    downloadBench(state, true);
}

void BM_PlcDownloadAllUnpaced(benchmark::State& state)
{
    downloadBench(state, false);
}

} // namespace

BENCHMARK(BM_PlcDownloadAllPaced)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlcDownloadAllUnpaced)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The page's views are made but never shown: no display, no GPU.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    initPlcPage();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
