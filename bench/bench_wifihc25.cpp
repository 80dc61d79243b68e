// One Set run of the HC25 AT set-up (the MAC read and twelve set-up steps,
// thirteen commands and replies) through the real device, link scheduler and
// QSerialPort over a paced 115200 baud pseudo-terminal pair, the module
// simulator answering at once in a thread of its own. The line itself takes
// ten bit-times a byte; what is left is ours: it should stay below 1 ms a
// step, so that on a line of modules the wire, not the program, sets the pace.

#include "Hc25AtSim.h"
#include "O_OBlockingCall.h"
#include "O_OComAdminPlus.h"
#include "O_OMqttCloud.h"
#include "PtyPair.h"
#include "WifiHC25Device.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

constexpr qint32 baudRate = 115200;
constexpr int bitsPerByte = 10;
constexpr int stepsPerRun = 13;
const QByteArray benchName = QByteArrayLiteral("Office");
const QByteArray benchPassword = QByteArrayLiteral("pw1");
const QByteArray benchMac = QByteArrayLiteral("A1B2C3D4E5F6");

QList<QByteArray> knownCommands()
{
    const QByteArray mac = benchMac;
    return {"+++",
            "AT+MAC",
            "AT+WMODE=APDELAY+STA",
            "AT+WAP=" + benchName + "-" + mac + "," + benchPassword,
            "AT+WSTA=zrvv,64395032",
            "AT+SOCK=MQTT,127.0.0.1,1884",
            "AT+MQTTSUBQOS=0",
            "AT+MQTTPUBQOS=0",
            "AT+MQTTCID=mkr-wifi" + mac,
            "AT+MQTTUSERNAME=",
            "AT+MQTTPASSWORD=",
            "AT+MQTTSUBTOPIC=$wifi" + mac + "/Receive",
            "AT+MQTTPUBTOPIC=$wifi" + mac + "/Send",
            "AT+RESET"};
}

void BM_WifiHC25SetRunOverPacedPair(benchmark::State& state)
{
    O_OMqttCloud::setBroker(QStringLiteral("127.0.0.1"), 1884);
    PtyPair pair;
    pair.setPacing(true);
    QSerialPort port(pair.pathA());
    if (!pair.isOpen() || !port.open(QIODevice::ReadWrite) || !port.setBaudRate(baudRate)) {
        state.SkipWithError("no pseudo-terminal line");
        return;
    }

    // The module in a thread of its own: its replies do not wait for ours.
    QThread moduleThread;
    moduleThread.start();
    QObject moduleContext;
    moduleContext.moveToThread(&moduleThread);
    Hc25AtSim* sim = nullptr;
    bool simOpen = false;
    O_OBlockingCall::run(&moduleContext, [&] {
        sim = new Hc25AtSim;
        sim->setKnownCommands(knownCommands());
        simOpen = sim->open(pair.pathB(), baudRate);
    });

    O_OComAdminPlus link;
    QObject::connect(&link, &O_OComAdminPlus::write, &port, [&port](const QByteArray& bytes) { port.write(bytes); });
    QObject::connect(&port, &QSerialPort::readyRead, &link, [&] { link.receive(port.readAll(), nullptr); });
    WifiHC25Device device;
    device.setWifiName(benchName);
    device.setWifiPassword(benchPassword);

    QEventLoop loop;
    QString last;
    QObject::connect(&device, &WifiHC25Device::message, &loop, [&](const QString& text) {
        last = text;
        if (text != QStringLiteral("已识别Wifi模块"))
            loop.quit();
    });
    QObject::connect(&device, &WifiHC25Device::macChanged, &loop, [&loop] { loop.quit(); });
    // Binding starts "+++" and the MAC read, as opening the port does.
    device.setComAdminPlus(&link);
    if (simOpen)
        loop.exec();
    if (!simOpen || device.mac != benchMac) {
        state.SkipWithError("module not identified");
    } else {
        int done = 0;
        qint64 bytes = 0;
        QElapsedTimer clock;
        clock.start();
        for (auto _ : state) {
            const qint64 before = pair.bytesAtoB() + pair.bytesBtoA();
            device.set();
            loop.exec();
            done += last == QStringLiteral("设置成功,模块重启!");
            bytes = pair.bytesAtoB() + pair.bytesBtoA() - before;
        }
        if (done != int(state.iterations()))
            state.SkipWithError(qPrintable(QStringLiteral("a run failed: ") + last));
        const double runMs = double(clock.nsecsElapsed()) / 1e6 / double(qMax<qint64>(1, state.iterations()));
        const double wireMs = double(bytes) * bitsPerByte * 1000.0 / baudRate;
        state.counters["bytes"] = double(bytes);
        state.counters["ours_ms_per_step"] = (runMs - wireMs) / stepsPerRun;
        state.counters["wire_ms"] = wireMs;
        state.counters["budget_ms"] = wireMs + stepsPerRun;
    }
    link.clear();
    device.setComAdminPlus(nullptr);
    O_OBlockingCall::run(&moduleContext, [&] { delete sim; });
    moduleThread.quit();
    moduleThread.wait();
}
BENCHMARK(BM_WifiHC25SetRunOverPacedPair)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("korvane.scheduler.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
