// Adding a device when the user already has 100: the commit, the write of
// the list file, the rebuild of the cards and the new device's page made and
// shown. A response under 100 ms reads as immediate; the mean of the timed
// runs is checked against that. The factory writes debug lines to stderr for
// every creation; run with 2>/dev/null to time the device centre, not a
// terminal.
#include "Application.h"
#include "Kv.h"
#include "O_OBlockingCall.h"
#include "O_OSerialPortCreator.h"
#include "O_OThread.h"
#include "PageDevice.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QtQuick/private/qquicklistview_p.h>

#include <string>

namespace {
constexpr double immediateMs = 100.0;
constexpr int devicesBefore = 100;
// The program's own serial page; with the device centre hidden it opens no port.
const QString page = QStringLiteral(":/PLC_SerialPort.qml");

void addDevice(int n)
{
    Kv* kv = Kv::instance();
    kv->addProperty(Kv::uiPath, page);
    kv->addProperty(Kv::COM, QString::number(n % 16 + 1));
    kv->addProperty(Kv::baudRate, QStringLiteral("115200"));
    kv->addProperty(Kv::dataBit, QStringLiteral("8"));
    kv->addProperty(Kv::parityBit, QStringLiteral("N"));
    kv->addProperty(Kv::stopBit, QStringLiteral("1"));
    kv->addProperty(QStringLiteral("ModbusAddress"), QStringLiteral("01"));
    kv->addProperty(Kv::postscript, QStringLiteral("device %1").arg(n));
    kv->refreshDeviceInfo();
}

bool prepare(TempDocuments& home)
{
    if (!home.isValid())
        return false;
    // The serial creator works in worker thread 0, as the program starts it:
    // a serial page added while the device centre is shown sets up its port
    // there, not in the timed GUI thread. Its scans see no port of the machine.
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->moveToThread(O_OThread::i(0));
    O_OBlockingCall::run(creator, [creator] {
        creator->setPortLister([] { return QList<O_OSerialPortCreator::PortEntry>(); });
        creator->init();
    });
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    QFile list(Kv::filePath());
    if (!list.open(QIODevice::WriteOnly) || list.write("{}\n") != 3)
        return false;
    list.close();
    new Application(nullptr);
    if (!app->pageDevice)
        return false;
    // Wait out the application's own load of the list.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < Application::deviceListDelayMs + 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int n = 0; n < devicesBefore; ++n)
        addDevice(n);
    return Kv::instance()->deviceInfos.size() == devicesBefore;
}

void BM_AddHundredAndFirstDevice(benchmark::State& state)
{
    TempDocuments home;
    if (!prepare(home)) {
        state.SkipWithError("the device centre could not be set up");
        return;
    }
    Kv* kv = Kv::instance();
    QQuickListView* list = app->pageDevice->listView;
    double totalMs = 0;
    double worstMs = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        addDevice(devicesBefore);
        const QString key = kv->deviceInfos.keys().last();
        QQuickItem* shown = kv->uiItems.value(key);
        // The card of the new device is made by the list; let it run once.
        QCoreApplication::processEvents();
        const bool done = shown && shown->isVisible() && list->count() == devicesBefore + 1
                          && list->currentIndex() == devicesBefore;
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        if (!done) {
            state.SkipWithError("the new device was not shown");
            return;
        }
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        ++runs;
        state.PauseTiming();
        kv->removeDevice(key);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double meanMs = runs ? totalMs / runs : 0;
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["budget_ms"] = immediateMs;
    if (meanMs > immediateMs) {
        static std::string why;
        why = "adding the 101st device takes " + std::to_string(meanMs) + " ms, longer than 100 ms";
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_AddHundredAndFirstDevice)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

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
