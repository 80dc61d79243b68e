// Modbus 03 reads of 50 registers through the older request stack: a
// PriorityGroup of a QtComAdmin and an O_ODeviceModbus.
//
// Over a PtyPair paced as a 115200 8N1 line, against the simulator on the
// far end: the wire alone needs (8 + 105) x 10 bits / 115200 = 9.8 ms per
// poll, 102 polls/s; the counter "of_wire" is the share of that reached.
//
// Beside it, in interleaved rounds, libmodbus's own master polls the same
// way on the same line (against a libmodbus slave in both runs): the
// reference for what the paced pty gives on this machine, since pacing costs
// more than the wire when the machine is busy.
//
// In process over FakeTransport, the reply handed back inside the write: the
// round trips per second the stack itself allows.

#include "FakeTransport.h"
#include "ModbusRig.h"
#include "ModbusSim.h"
#include "O_ODeviceModbusBase.h"
#include "PriorityGroup.h"
#include "PtyPair.h"
#include "QtComAdmin.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr qint32 baudRate = 115200;
constexpr int registers = 50;
// Request 8 bytes, reply 5 + 2 x 50 bytes; 10 bits a character.
constexpr double wirePollsPerSecond = baudRate / ((8.0 + 5 + 2 * registers) * 10);

class CountingModbus : public O_ODeviceModbus
{
public:
    int answered = 0;
    std::function<void()> onRead;
    void dealWithModbus03() override
    {
        if (frame.size() == 2 * registers)
            ++answered;
        if (onRead)
            onRead();
    }
};

void BM_LegacyFc03PolledOver115200(benchmark::State& state)
{
    PtyPair pty;
    pty.setPacing(true);
    QSerialPort port(pty.pathA());
    LibmodbusSlave slave;
    if (!pty.isOpen() || !port.open(QIODevice::ReadWrite) || !port.setBaudRate(baudRate)
        || !slave.startRtu(pty.pathB())) {
        state.SkipWithError("no pseudo-terminal line");
        return;
    }
    {
        auto lock = slave.lock();
        for (int i = 0; i < registers; ++i)
            slave.map->tab_registers[i] = quint16(1000 + i);
    }
    QtComAdmin admin;
    admin.setCurrentIndex(0);
    QObject::connect(&admin, &QtComAdmin::write, &port, [&port](const QByteArray& bytes) { port.write(bytes); });
    QObject::connect(&port, &QSerialPort::readyRead, &admin, [&] { admin.receive(port.readAll()); });
    CountingModbus device;
    device.priorityGroup = admin.addDevices(0, &device);
    device.qtComAdmin = &admin;

    QEventLoop loop;
    device.onRead = [&loop] { loop.quit(); };
    // A lost reply ends the wait instead of hanging the run.
    QObject::connect(device.priorityGroup.data(), &PriorityGroup::timeoutOccurred, &loop, [&loop] { loop.quit(); });
    for (auto _ : state) {
        device.getWordRTU(1, 0, registers);
        loop.exec();
    }
    if (device.answered != int(state.iterations()))
        state.SkipWithError("polls went unanswered");
    state.counters["polls_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["wire_polls_per_s"] = wirePollsPerSecond;
    admin.clear();
}
BENCHMARK(BM_LegacyFc03PolledOver115200)->UseRealTime()->MinTime(3.0);

// Interleaved rounds on one paced line and one libmodbus slave: our stack,
// then libmodbus's master, round after round, so that both meet the same
// load. "ratio" is our polls per second over libmodbus's.
void BM_LegacyBesideLibmodbusOver115200(benchmark::State& state)
{
    constexpr int rounds = 10;
    constexpr int pollsPerRound = 30;
    using Clock = std::chrono::steady_clock;
    PtyPair pty;
    pty.setPacing(true);
    LibmodbusSlave slave;
    if (!pty.isOpen() || !slave.startRtu(pty.pathB())) {
        state.SkipWithError("no pseudo-terminal line");
        return;
    }
    double oursSeconds = 0;
    double theirsSeconds = 0;
    int answered = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            {
                QSerialPort port(pty.pathA());
                if (!port.open(QIODevice::ReadWrite) || !port.setBaudRate(baudRate)) {
                    state.SkipWithError("port did not open");
                    return;
                }
                QtComAdmin admin;
                admin.setCurrentIndex(0);
                QObject::connect(&admin, &QtComAdmin::write, &port,
                                 [&port](const QByteArray& bytes) { port.write(bytes); });
                QObject::connect(&port, &QSerialPort::readyRead, &admin, [&] { admin.receive(port.readAll()); });
                CountingModbus device;
                device.priorityGroup = admin.addDevices(0, &device);
                QEventLoop loop;
                device.onRead = [&loop] { loop.quit(); };
                QObject::connect(device.priorityGroup.data(), &PriorityGroup::timeoutOccurred, &loop,
                                 [&loop] { loop.quit(); });
                const auto start = Clock::now();
                for (int i = 0; i < pollsPerRound; ++i) {
                    device.getWordRTU(1, 0, registers);
                    loop.exec();
                }
                oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();
                answered += device.answered;
                admin.clear();
            }
            modbus_t* master = modbus_new_rtu(pty.pathA().toLocal8Bit().constData(), baudRate, 'N', 8, 1);
            if (!master || modbus_set_slave(master, 1) != 0 || modbus_connect(master) != 0) {
                state.SkipWithError("libmodbus did not connect");
                return;
            }
            uint16_t values[registers];
            const auto start = Clock::now();
            for (int i = 0; i < pollsPerRound; ++i)
                answered += modbus_read_registers(master, 0, registers, values) == registers;
            theirsSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            modbus_close(master);
            modbus_free(master);
        }
    }
    if (answered != 2 * rounds * pollsPerRound * int(state.iterations()))
        state.SkipWithError("polls went unanswered");
    const double polls = double(rounds * pollsPerRound * state.iterations());
    state.counters["ours_polls_per_s"] = polls / oursSeconds;
    state.counters["libmodbus_polls_per_s"] = polls / theirsSeconds;
    state.counters["ratio"] = theirsSeconds / oursSeconds;
    state.counters["wire_polls_per_s"] = wirePollsPerSecond;
}
BENCHMARK(BM_LegacyBesideLibmodbusOver115200)->Iterations(1)->UseRealTime();

void BM_LegacyRoundTripInProcess(benchmark::State& state)
{
    QtComAdmin admin;
    admin.setCurrentIndex(0);
    FakeTransport link;
    CountingModbus device;
    device.priorityGroup = admin.addDevices(0, &device);
    device.qtComAdmin = &admin;
    QByteArray values;
    for (int i = 0; i < registers; ++i) {
        values.append(char(0x03));
        values.append(char(i));
    }
    const QByteArray reply = O_ODeviceModbusBase::checkSumModbus(
        QByteArray::fromHex("0103") + QByteArray(1, char(2 * registers)) + values, O_ODeviceBase::ModbusRTU);
    QObject::connect(&admin, &QtComAdmin::write, &link, &FakeTransport::write);
    QObject::connect(&link, &FakeTransport::received, &admin, [&admin](const QByteArray& bytes) {
        admin.receive(bytes);
    });
    link.setAnswerer([&reply](const QByteArray&) { return reply; }, -1);
    int iteration = 0;
    for (auto _ : state) {
        device.getWordRTU(1, 0, registers);
        if ((++iteration & 1023) == 0)
            link.reset();
    }
    if (device.answered != int(state.iterations()))
        state.SkipWithError("round trips went unanswered");
    state.counters["round_trips_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LegacyRoundTripInProcess);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
