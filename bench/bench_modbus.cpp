// Modbus 03 polls of 10 registers, one after the other, through the real
// master, link scheduler and QSerialPort over a pseudo-terminal, against the
// simulator on the far end: once on the master side of one pty (the line as
// a serial driver gives it) and once across a PtyPair (two ptys joined by a
// forwarding thread, as the tests use them).
//
// Then side by side with libmodbus's own master against one libmodbus server,
// in interleaved rounds of the same polls: over TCP on 127.0.0.1 (our master
// on its O_OTcpSocket) and over RTU on a PtyPair (our master writing as the
// serial-port creator does). The counter "ratio" is our polls per second over
// libmodbus's, measured in the same run.

#include "ModbusSim.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OSender.h"
#include "O_OSerialPortCreator.h"
#include "O_OTcpSocket.h"
#include "PtyPair.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <modbus/modbus.h>
// libmodbus names these, and the master's signals have a parameter ON.
#undef ON
#undef OFF

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pty.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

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


// ---------------------------------------------------------------- side by side

constexpr int slaveId = 1;
constexpr int pollsPerRound = 100;
constexpr int rounds = 40;

using Clock = std::chrono::steady_clock;

// One libmodbus server for both masters: on TCP it serves every accepted
// connection from one select loop; on RTU it serves the line. In a thread of
// its own until destroyed.
class LibmodbusServer
{
public:
    LibmodbusServer() { map = modbus_mapping_new(0, 0, 100, 0); }
    ~LibmodbusServer()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
        for (int fd : clients)
            ::close(fd);
        if (listenSocket >= 0)
            ::close(listenSocket);
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
        }
        modbus_mapping_free(map);
    }

    bool startTcp()
    {
        fill();
        ctx = modbus_new_tcp("127.0.0.1", 0);
        if (!ctx)
            return false;
        listenSocket = modbus_tcp_listen(ctx, 2);
        if (listenSocket < 0)
            return false;
        sockaddr_in address{};
        socklen_t size = sizeof address;
        ::getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &size);
        tcpPort = ntohs(address.sin_port);
        thread = std::thread([this] { serveTcp(); });
        return true;
    }

    bool startRtu(const QString& path)
    {
        fill();
        ctx = modbus_new_rtu(path.toLocal8Bit().constData(), baudRate, 'N', 8, 1);
        if (!ctx || modbus_set_slave(ctx, slaveId) != 0 || modbus_connect(ctx) != 0)
            return false;
        modbus_set_indication_timeout(ctx, 0, 20000);
        thread = std::thread([this] {
            uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
            while (!stopping) {
                const int rc = modbus_receive(ctx, query);
                if (rc > 0)
                    modbus_reply(ctx, query, rc, map);
            }
        });
        return true;
    }

    quint16 port() const { return tcpPort; }

private:
    void fill()
    {
        for (int i = 0; i < registers; ++i)
            map->tab_registers[i] = quint16(1000 + i);
    }

    void serveTcp()
    {
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        while (!stopping) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(listenSocket, &ready);
            int highest = listenSocket;
            for (int fd : clients) {
                FD_SET(fd, &ready);
                highest = std::max(highest, fd);
            }
            timeval wait{0, 20000};
            if (::select(highest + 1, &ready, nullptr, nullptr, &wait) <= 0)
                continue;
            if (FD_ISSET(listenSocket, &ready)) {
                const int fd = ::accept(listenSocket, nullptr, nullptr);
                if (fd >= 0) {
                    // Both masters get their replies without coalescing.
                    const int on = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    clients.push_back(fd);
                }
            }
            for (auto it = clients.begin(); it != clients.end();) {
                if (!FD_ISSET(*it, &ready)) {
                    ++it;
                    continue;
                }
                modbus_set_socket(ctx, *it);
                const int rc = modbus_receive(ctx, query);
                if (rc > 0) {
                    modbus_reply(ctx, query, rc, map);
                    ++it;
                } else if (rc < 0) {
                    ::close(*it);
                    it = clients.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    modbus_t* ctx = nullptr;
    modbus_mapping_t* map = nullptr;
    int listenSocket = -1;
    quint16 tcpPort = 0;
    std::vector<int> clients;
    std::thread thread;
    std::atomic<bool> stopping{false};
};

// Our master: `polls` reads one after the other, each answered before the
// next is asked: the next is asked from the reply, as libmodbus's loop asks
// it once its read returns, so the event loop runs once for the round and
// not once per poll. The seconds they took, or a negative value when one
// went unanswered.
double ourRound(O_ODeviceModbusPlus& device, O_OComAdminPlus& link, int polls)
{
    QEventLoop loop;
    int answered = 0;
    bool failed = false;
    const auto ask = [&device] {
        device.writeSender(device.get03(O_ODevice::UShort, "bench", 0, registers, 1000, 0, O_OSender::Recycle));
    };
    const QMetaObject::Connection reply = QObject::connect(
        &device, &O_ODeviceModbusPlus::received03UShort, &loop, [&](QString, ushort, ushort, QList<ushort> values) {
            failed = values.size() != registers || values.at(registers - 1) != 1000 + registers - 1;
            if (!failed && ++answered < polls)
                ask();
            else
                loop.quit();
        });
    const QMetaObject::Connection lost = QObject::connect(&link, &O_OComAdminPlus::overtimeOccurred, &loop, [&] {
        failed = true;
        loop.quit();
    });
    const Clock::time_point start = Clock::now();
    ask();
    loop.exec();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    QObject::disconnect(reply);
    QObject::disconnect(lost);
    return failed || answered != polls ? -1.0 : seconds;
}

// libmodbus's master on `ctx`, connected: the same polls.
double libmodbusRound(modbus_t* ctx, int polls)
{
    uint16_t values[registers];
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < polls; ++i) {
        if (modbus_read_registers(ctx, 0, registers, values) != registers || values[registers - 1] != 1000 + registers - 1)
            return -1.0;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct SideBySide {
    double ours = 0;  // seconds over all rounds
    double theirs = 0;
    int polls = 0;    // each, over all rounds
    std::vector<double> ratios; // ours over theirs, round by round

    void add(double ourSeconds, double theirSeconds, int roundPolls)
    {
        ours += ourSeconds;
        theirs += theirSeconds;
        polls += roundPolls;
        ratios.push_back(theirSeconds / ourSeconds);
    }
};

// The ratio is the median of the rounds': a burst of other work on the
// machine falls into one round of one master, and the median leaves it out
// where a ratio of the totals would count it against that master.
void report(benchmark::State& state, SideBySide& total)
{
    state.counters["ours_polls_per_s"] = total.polls / total.ours;
    state.counters["libmodbus_polls_per_s"] = total.polls / total.theirs;
    std::sort(total.ratios.begin(), total.ratios.end());
    const size_t middle = total.ratios.size() / 2;
    state.counters["ratio"] = total.ratios.size() % 2
            ? total.ratios[middle]
            : (total.ratios[middle - 1] + total.ratios[middle]) / 2;
}

void BM_Modbus03TcpAgainstLibmodbus(benchmark::State& state)
{
    LibmodbusServer server;
    if (!server.startTcp()) {
        state.SkipWithError("no libmodbus server");
        return;
    }
    O_OTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    modbus_t* theirs = modbus_new_tcp("127.0.0.1", server.port());
    if (!socket.waitForConnected(2000) || !theirs || modbus_connect(theirs) != 0) {
        state.SkipWithError("no connection to the server");
        if (theirs)
            modbus_free(theirs);
        return;
    }
    O_ODeviceModbusPlus device;
    device.modbusMode = O_ODevice::ModbusTCP;
    socket.addDevice(&device);

    SideBySide total;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            const double ours = ourRound(device, *socket.comAdminPlus, pollsPerRound);
            const double their = libmodbusRound(theirs, pollsPerRound);
            if (ours < 0 || their < 0) {
                state.SkipWithError(ours < 0 ? "our master went unanswered" : "libmodbus went unanswered");
                break;
            }
            total.add(ours, their, pollsPerRound);
        }
    }
    if (total.polls > 0)
        report(state, total);
    modbus_close(theirs);
    modbus_free(theirs);
    socket.clearDevice();
}
BENCHMARK(BM_Modbus03TcpAgainstLibmodbus)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Modbus03RtuAgainstLibmodbus(benchmark::State& state)
{
    // One line, taken by each master in its turn: a serial port is opened
    // by one program at a time.
    PtyPair pty;
    LibmodbusServer server;
    if (!pty.isOpen() || !server.startRtu(pty.pathB())) {
        state.SkipWithError("no pseudo-terminal line");
        return;
    }
    QSerialPort port(pty.pathA());
    O_OComAdminPlus link;
    QObject::connect(&link, &O_OComAdminPlus::write, &port,
                     [&port](const QByteArray& bytes) { O_OSerialPortCreator::writeAtOnce(&port, bytes); });
    QObject::connect(&port, &QSerialPort::readyRead, &link, [&] { link.receive(port.readAll(), nullptr); });
    O_ODeviceModbusPlus device;
    device.setComAdminPlus(&link);
    modbus_t* theirs = modbus_new_rtu(pty.pathA().toLocal8Bit().constData(), baudRate, 'N', 8, 1);
    if (!theirs || modbus_set_slave(theirs, slaveId) != 0) {
        state.SkipWithError("no libmodbus master");
        return;
    }

    SideBySide total;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            if (!port.open(QIODevice::ReadWrite) || !port.setBaudRate(baudRate)) {
                state.SkipWithError("the line did not open for our master");
                break;
            }
            const double ours = ourRound(device, link, pollsPerRound);
            port.close();
            if (modbus_connect(theirs) != 0) {
                state.SkipWithError("the line did not open for libmodbus");
                break;
            }
            const double their = libmodbusRound(theirs, pollsPerRound);
            modbus_close(theirs);
            if (ours < 0 || their < 0) {
                state.SkipWithError(ours < 0 ? "our master went unanswered" : "libmodbus went unanswered");
                break;
            }
            total.add(ours, their, pollsPerRound);
        }
    }
    if (total.polls > 0)
        report(state, total);
    modbus_free(theirs);
    link.clear();
    device.setComAdminPlus(nullptr);
}
BENCHMARK(BM_Modbus03RtuAgainstLibmodbus)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
