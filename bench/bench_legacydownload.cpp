// "Download All" through the older PLC task device: every task image of a
// numbering-67 program (task 63, the controller's clock, left out) with the
// force run and the program annotations of firmware 5.4, then the settings
// menu from its page (the 5018-byte image of that firmware), to the controller
// simulator over a pseudo-terminal paced as a 115200 baud 8N1 line (ten
// bit-times a byte, 11,520 B/s). Run it from the build folder with
// KORVANE_SOURCE_DIR set to the source folder (the test program it loads).
//
// "wire_s" is what the bytes written take on such a line; "T_s" is the whole
// operation, acknowledgements included. "over_wire" = T / wire - 1 should
// stay at or under 0.10. "tasks_over" and "menu_over" split it between the
// task images and the menu step; "page_s" is the switch to the menu page,
// a user's step outside the transfer. What the images have over the wire is
// the line standing idle between them while each acknowledgement makes its
// round trip; the menu step adds its own force run and annotations.

#include "LegacyPlcRig.h"
#include "O_OPLCTableAll.h"
#include "PlcProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr double lineBytesPerSecond = 115200.0 / 10.0;

bool waitLine(LegacyPlcRig& rig, const QString& line)
{
    return TestSupport::waitProgressing([&rig, &line] { return rig.lines().contains(line); },
                                        [&rig] { return rig.pty.bytesAtoB() + rig.pty.bytesBtoA(); }, 10000);
}

void BM_LegacyDownloadAllPaced(benchmark::State& state)
{
    if (!loadProgram()) {
        state.SkipWithError("the program cannot be opened");
        return;
    }
    LegacyPlcRig rig;
    rig.device->setIntervals(O_ODevicePLC::Intervals());
    rig.sim.setVersion(QStringLiteral("5.4Y"));
    if (!rig.attachPty()) {
        state.SkipWithError("no serial line");
        return;
    }
    QSignalSpy online(rig.device.get(), &O_ODeviceBase::deviceOnline);
    rig.device->doing(O_ODeviceBase::CheckDevice);
    if (!online.wait(10000)) {
        state.SkipWithError("the controller was not identified");
        return;
    }
    rig.pty.setPacing(true);
    double total = 0;
    qint64 written = 0;
    double tasksSeconds = 0;
    double pageSeconds = 0;
    qint64 tasksWritten = 0;
    for (auto _ : state) {
        rig.messages.clear();
        showPage(0);
        const qint64 before = rig.pty.bytesAtoB();
        QElapsedTimer timer;
        timer.start();
        rig.device->doing(O_ODeviceBase::PLCDownloadAll);
        bool ok = waitLine(rig, QStringLiteral("Successful write Task:65"));
        tasksSeconds += timer.nsecsElapsed() / 1e9;
        tasksWritten = rig.pty.bytesAtoB() - before;
        double seconds = timer.nsecsElapsed() / 1e9;
        if (ok) {
            // The menu goes from its own page, as the user sends it; the
            // user's switch to that page (building its views) is not part
            // of the transfer and is timed on its own.
            QElapsedTimer page;
            page.start();
            ok = showPage(O_OPLCTableAll::MenuPage);
            pageSeconds += page.nsecsElapsed() / 1e9;
            QElapsedTimer menu;
            menu.start();
            ok = ok && rig.device->doing(O_ODeviceBase::PLCDownloadCurrent)
                 && waitLine(rig, QStringLiteral("Succeeded in writing to the total menu"));
            seconds += menu.nsecsElapsed() / 1e9;
        }
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("download failed: ") + rig.lines().join(QLatin1Char('|'))));
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        written = rig.pty.bytesAtoB() - before;
    }
    rig.pty.setPacing(false);
    if (state.iterations() == 0 || total <= 0)
        return;
    const double t = total / double(state.iterations());
    const double wire = double(written) / lineBytesPerSecond;
    state.counters["bytes"] = double(written);
    state.counters["wire_s"] = wire;
    state.counters["T_s"] = t;
    state.counters["over_wire"] = t / wire - 1.0;
    const double tasks = tasksSeconds / double(state.iterations());
    const double tasksWire = double(tasksWritten) / lineBytesPerSecond;
    state.counters["tasks_over"] = tasks / tasksWire - 1.0;
    state.counters["menu_over"] = (t - tasks) / (wire - tasksWire) - 1.0;
    state.counters["page_s"] = pageSeconds / double(state.iterations());
}

} // namespace

BENCHMARK(BM_LegacyDownloadAllPaced)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
