// One script download of 32 KiB to the simulated Air724 module on a paced
// 115200 baud pty pair, from doing(CompileDownload) to the module's answer.
// The line takes ten bit-times a byte, so the 43,792-byte message needs
// 3.80 s and the rest about 40 ms, plus the 100 ms pause before sending: the
// counter "of_wire" is the measured time over that sum and should stay
// within 5% of 1 (the user waits for the wire, not for us).

#include "Air724Sim.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceAir724.h"
#include "PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr qint32 baudRate = 115200;
const QString benchImei = QStringLiteral("861234567890123");

double wireSeconds(qint64 bytes)
{
    return double(bytes) * 10.0 / baudRate;
}

void BM_Air724Download32KiB(benchmark::State& state)
{
    PtyPair pty;
    if (!pty.isOpen()) {
        state.SkipWithError("no pseudo-terminal pair");
        return;
    }
    Air724Sim module(benchImei);
    QSerialPort port(pty.pathA());
    if (!port.open(QIODevice::ReadWrite) || !port.setBaudRate(baudRate) || !module.openSerial(pty.pathB())) {
        state.SkipWithError("no serial line");
        return;
    }
    pty.setPaced(true);
    O_OComAdminPlus link;
    link.transport = &port;
    QObject::connect(&link, &O_OComAdminPlus::write, &port, [&port](const QByteArray& bytes) { port.write(bytes); });
    QObject::connect(&port, &QSerialPort::readyRead, &link, [&] { link.receive(port.readAll(), &port); });
    O_ODeviceAir724 driver;
    driver.communicationMode = O_ODevice::SerialPortSearch;
    driver.info.imei = benchImei;
    driver.setComAdminPlus(&link);

    // A script of 32 KiB that Lua accepts.
    QString script;
    while (script.size() < 32 * 1024 - 40)
        script += QStringLiteral("v%1 = %1\n").arg(script.size());
    script += QString(32 * 1024 - script.size(), QLatin1Char(' '));
    const qint64 messageBytes = O_ODeviceAir724::downloadMessage(script, benchImei, {}).size();
    QEventLoop loop;
    QString answer;
    QObject::connect(&driver, &O_ODeviceAir724::message, &loop, [&](const QString& text) {
        if (text != QStringLiteral("Writing Task")) {
            answer = text;
            loop.quit();
        }
    });
    // Let the probe after the new link go by first.
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();

    double total = 0;
    for (auto _ : state) {
        answer.clear();
        driver.script = script;
        QElapsedTimer timer;
        timer.start();
        driver.doing(O_ODevice::CompileDownload);
        loop.exec();
        const double seconds = timer.nsecsElapsed() / 1e9;
        total += seconds;
        state.SetIterationTime(seconds);
        if (!answer.startsWith(QStringLiteral("Download succeeded"))) {
            state.SkipWithError(qPrintable(QStringLiteral("no answer: ") + answer + module.lastError()));
            break;
        }
    }
    const double expected = wireSeconds(messageBytes) + wireSeconds(60) + driver.downloadDelay / 1000.0;
    state.counters["message_bytes"] = double(messageBytes);
    state.counters["wire_s"] = expected;
    if (state.iterations() > 0)
        state.counters["of_wire"] = total / double(state.iterations()) / expected;
    driver.setComAdminPlus(nullptr);
}

} // namespace

BENCHMARK(BM_Air724Download32KiB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
