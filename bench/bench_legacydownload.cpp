// "Download All" through the older PLC task device: every task image of a
// numbering-67 program (task 63, the controller's clock, left out) with the
// force run and the program annotations of firmware 5.4, then the settings
// menu from its page (the 5018-byte image of that firmware), to the controller
// simulator over a pseudo-terminal paced as a 115200 baud 8N1 line (ten
// bit-times a byte, 11,520 B/s). Run it from the build folder with
// KORVANE_SOURCE_DIR set to the source folder (the test program it loads).
//
// "bytes" is what goes from us to the controller: 65 task images and the
// menu ("image_bytes", 65 x 6138 + 5018 = 403,988) and the force run and
// program annotations of this firmware, 404,119 in all. (A figure of 66 x
// 6138 + 5018 = 410,126 counts task 63 as well, which Download All leaves
// to the controller.) "wire_s" is what those bytes take on such a line;
// "T_s" is the whole operation, acknowledgements included. "over_wire" =
// T / wire - 1 should stay at or under 0.10. "tasks_over" and "menu_over"
// split it between the task images and the menu step; "page_s" is the
// switch to the menu page until the window has drawn it, a user's step
// outside the transfer. What remains over the wire is the line standing
// idle between images while each acknowledgement makes its round trip and
// the device shows the task it wrote.
//
// The controller simulator runs in a thread of its own, as a controller
// beside our GUI thread does, and the waits here run this thread's events
// without sleeping between them: either shared thread or sleeps put their
// own latency on every acknowledgement, and the drawing of a page held the
// simulator's answers back.

#include "LegacyPlcRig.h"
#include "O_OPLCTableAll.h"
#include "PlcProgram.h"
#include "SimThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr double lineBytesPerSecond = 115200.0 / 10.0;
// What Download All writes of a numbering-67 program, whatever its rows:
// tasks 0 to 65 but 63, and the settings menu of firmware 5.4.
constexpr int imagesWritten = 65;
constexpr int imageBytes = 6138;
constexpr int menuBytes = 5018;

// Runs this thread's events, without a pause between them, until `line` is
// in the message window; false when the line has not moved for 10 s.
// (A poll with sleeps between would add its own latency to every
// acknowledgement the device waits for.)
bool waitLine(LegacyPlcRig& rig, const QString& line)
{
    const auto seen = [&rig, &line] { return rig.lines().contains(line); };
    if (seen())
        return true;
    QEventLoop loop;
    QObject context;
    const auto check = [&loop, &seen] {
        if (seen())
            loop.quit();
    };
    QObject::connect(app, &Application::popUpMsgBottom, &context, check, Qt::QueuedConnection);
    QObject::connect(app, &Application::addMsgBottom, &context, check, Qt::QueuedConnection);
    qint64 moved = -1;
    QTimer idle;
    idle.setInterval(10000);
    QObject::connect(&idle, &QTimer::timeout, &context, [&] {
        const qint64 now = rig.pty.bytesAtoB() + rig.pty.bytesBtoA();
        if (now == moved)
            loop.quit();
        moved = now;
    });
    idle.start();
    loop.exec();
    return seen();
}

// The user's switch to a page ends when the window shows it: its first frame
// is drawn then, not during the transfer the user starts afterwards.
bool showPageDrawn(int page)
{
    QQuickWindow* window = app ? app->mainWindow : nullptr;
    if (!window)
        return showPage(page);
    QEventLoop loop;
    const QMetaObject::Connection drawn =
        QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (!showPage(page))
        return false;
    window->update();
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(drawn);
    return true;
}

void BM_LegacyDownloadAllPaced(benchmark::State& state)
{
    if (!loadProgram()) {
        state.SkipWithError("the program cannot be opened");
        return;
    }
    LegacyPlcRig rig;
    rig.device->setIntervals(O_ODevicePLC::Intervals());
    // The controller answers from a thread of its own, as a real one does
    // beside our GUI thread: the page drawing there holds up our reading of
    // its acknowledgement, never its writing of one.
    SimThread<PlcSim> controller;
    const QString far = rig.pty.pathB();
    if (!rig.pty.isOpen() || !controller.call([far](PlcSim& sim) {
            sim.setVersion(QStringLiteral("5.4Y"));
            return sim.openSerial(far);
        }) || !rig.attachPort()) {
        state.SkipWithError("no serial line");
        return;
    }
    QSignalSpy online(rig.device.get(), &O_ODeviceBase::deviceOnline);
    rig.device->doing(O_ODeviceBase::CheckDevice);
    if (!online.wait(10000)) {
        state.SkipWithError("the controller was not identified");
        return;
    }
    showPageDrawn(0);
    rig.pty.setPacing(true);
    double total = 0;
    qint64 written = 0;
    double tasksSeconds = 0;
    double pageSeconds = 0;
    qint64 tasksWritten = 0;
    for (auto _ : state) {
        rig.messages.clear();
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
            // user's switch to that page (building and drawing its views)
            // is not part of the transfer and is timed on its own.
            QElapsedTimer page;
            page.start();
            ok = showPageDrawn(O_OPLCTableAll::MenuPage);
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
    // The bytes measured: the images below and the force run and program
    // annotations that go with them.
    state.counters["bytes"] = double(written);
    state.counters["image_bytes"] = double(imagesWritten * imageBytes + menuBytes);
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
