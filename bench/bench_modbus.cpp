// Modbus 03 polls of 10 registers, one after the other, through the real
// master, link scheduler and QSerialPort over a pseudo-terminal, against the
// simulator on the far end: once on the master side of one pty (the line as
// a serial driver gives it) and once across a PtyPair (two ptys joined by a
// forwarding thread, as the tests use them).

#include "ModbusSim.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OSender.h"
#include "PtyPair.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr qint32 baudRate = 115200;
constexpr int registers = 10;

void pollLoop(benchmark::State& state, QSerialPort& port, ModbusSim& sim)
{
    for (int i = 0; i < registers; ++i)
        sim.setHoldingRegister(i, quint16(1000 + i));

    O_OComAdminPlus link;
    QObject::connect(&link, &O_OComAdminPlus::write, &port, [&port](const QByteArray& bytes) { port.write(bytes); });
    QObject::connect(&port, &QSerialPort::readyRead, &link, [&] { link.receive(port.readAll(), nullptr); });
    O_ODeviceModbusPlus device;
    device.setComAdminPlus(&link);

    QEventLoop loop;
    int answered = 0;
    QObject::connect(&device, &O_ODeviceModbusPlus::received03UShort, &loop,
                     [&](QString, ushort, ushort, QList<ushort> values) {
                         if (values.size() == registers)
                             ++answered;
                         loop.quit();
                     });
    // A lost reply ends the wait instead of hanging the run.
    QObject::connect(&link, &O_OComAdminPlus::overtimeOccurred, &loop, [&loop] { loop.quit(); });

    for (auto _ : state) {
        device.writeSender(device.get03(O_ODevice::UShort, "bench", 0, registers, 1000, 0, O_OSender::Recycle));
        loop.exec();
    }
    if (answered != int(state.iterations()))
        state.SkipWithError("polls went unanswered");
    state.counters["polls_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    link.clear();
    device.setComAdminPlus(nullptr);
}

void BM_Modbus03PollOverPty(benchmark::State& state)
{
    int master = -1;
    int slave = -1;
    char name[128] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (::openpty(&master, &slave, name, &raw, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    QSerialPort port(QString::fromLocal8Bit(name));
    ModbusSim sim;
    if (!port.open(QIODevice::ReadWrite) || !port.setBaudRate(baudRate) || !sim.adoptDescriptor(master)) {
        state.SkipWithError("no pseudo-terminal line");
        ::close(slave);
        return;
    }
    pollLoop(state, port, sim);
    port.close();
    ::close(slave);
}
BENCHMARK(BM_Modbus03PollOverPty)->UseRealTime()->MinTime(2.0);

void BM_Modbus03PollOverPtyPair(benchmark::State& state)
{
    PtyPair pty;
    QSerialPort port(pty.pathA());
    ModbusSim sim;
    if (!pty.isOpen() || !port.open(QIODevice::ReadWrite) || !port.setBaudRate(baudRate)
        || !sim.openSerial(pty.pathB(), baudRate)) {
        state.SkipWithError("no pseudo-terminal line");
        return;
    }
    pollLoop(state, port, sim);
}
BENCHMARK(BM_Modbus03PollOverPtyPair)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // One debug line per request would measure the terminal, not the link.
    QLoggingCategory::setFilterRules(QStringLiteral("korvane.scheduler.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
