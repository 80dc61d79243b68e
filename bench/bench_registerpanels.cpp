// The visible counter panel in a 1280 x 800 window, polled through the real
// Modbus master (worker thread 0) over a pty pair from the controller
// simulator, every counter changed at every poll. Measured per poll: from the
// simulator's last reply byte to the loaded cells refreshed. The 205-byte
// reply takes about 18 ms on the wire at 115200 baud; the panel should add at
// most one 60 Hz frame (16 ms) to that.

#include <benchmark/benchmark.h>

#include "O_OBlockingCall.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceCreator.h"
#include "O_ODeviceModbusPlus.h"
#include "O_ODeviceModbusPlusQml.h"
#include "O_OPLCControlMonitorRegister.h"
#include "O_OPLCCounterRegister.h"
#include "O_OQTableModel.h"
#include "O_OThread.h"
#include "PlcMonitorSim.h"
#include "PtyPair.h"
#include "QtMyUiTablesRegister.h"
#include "Ui.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int benchPolls = 100;

void panelRefreshAfterReply(benchmark::State& state)
{
    registerQtMyUiTableTypes();
    registerControlMonitorTypes();
    delete Ui::instance()->create(QByteArray("import QtQuick 2.15\nItem {}"), QUrl());

    PtyPair pty;
    PlcMonitorSim sim;
    sim.loadRegisterImage();
    if (!pty.isOpen() || !sim.openSerial(pty.pathB(), 115200)) {
        state.SkipWithError("no pty or simulator");
        return;
    }
    QObject owner;
    auto* front = qobject_cast<O_ODeviceModbusPlusQml*>(O_ODeviceCreator::instance()->createModbus(&owner));
    auto* device = qobject_cast<O_ODeviceModbusPlus*>(front->device.data());
    QSerialPort* port = nullptr;
    O_OComAdminPlus* link = nullptr;
    O_OBlockingCall::run(device, [&] {
        port = new QSerialPort;
        port->setPortName(pty.pathA());
        port->open(QIODevice::ReadWrite);
        port->setBaudRate(115200);
        link = new O_OComAdminPlus;
        QObject::connect(link, &O_OComAdminPlus::write, port, [port](const QByteArray& b) { port->write(b); });
        QObject::connect(port, &QIODevice::readyRead, link, [port, link] { link->receive(port->readAll()); });
        device->setComAdminPlus(link);
    });

    // Every poll finds every counter changed.
    quint32 generation = 0;
    QObject::connect(&sim, &PlcSim::frameReceived, [&](PlcSim::Kind kind, const QByteArray& bytes) {
        if (kind != PlcSim::Kind::Modbus || bytes.size() < 2 || quint8(bytes.at(1)) != 0x03)
            return;
        ++generation;
        for (int i = 0; i < 50; ++i)
            sim.setCounter(i, generation * 1000 + quint32(i));
    });
    QElapsedTimer clock;
    clock.start();
    qint64 replyAt = -1;
    qint64 refreshedAt = -1;
    QObject::connect(&sim, &PlcSim::output, [&](const QByteArray& bytes) {
        if (bytes.size() == 205)
            replyAt = clock.nsecsElapsed();
    });

    QQuickWindow window;
    window.resize(1280, 800);
    auto* panel = new O_OPLCCounterRegister(window.contentItem());
    panel->setSize(QSizeF(1280, 800));
    window.show();
    QObject::connect(panel->model, &QAbstractItemModel::dataChanged, [&] { refreshedAt = clock.nsecsElapsed(); });
    panel->set_dv(front);

    std::vector<double> latencies;
    for (auto _ : state) {
        replyAt = -1;
        refreshedAt = -1;
        // One poll: wait for its reply, then for the handler to finish with
        // it (the last change it announces lies before the next event turn
        // after it).
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(3000);
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (replyAt >= 0 && refreshedAt > replyAt)
                loop.quit();
        });
        check.start(1);
        loop.exec();
        QCoreApplication::processEvents();
        const double ms = (refreshedAt - replyAt) / 1e6;
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        state.counters["median_ms"] = latencies.at(latencies.size() / 2);
        state.counters["max_ms"] = latencies.back();
    }
    delete panel;
    O_OBlockingCall::run(device, [&] {
        device->setComAdminPlus(nullptr);
        delete link;
        delete port;
    });
}

} // namespace

BENCHMARK(panelRefreshAfterReply)->UseManualTime()->Iterations(benchPolls)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // A debug line per request would measure the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    O_OThread::quitAll();
    return 0;
}
