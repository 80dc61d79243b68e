// Cost of the reply searches over what a hostile peer streams, at 64 KiB and
// at 1 MiB, whole and in 4 KiB reads: the search is linear when the 1 MiB
// runs take about 16 times the 64 KiB ones (bytes/s stays flat); a search
// that copies or shifts the rest of the buffer per candidate grows 256-fold.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "O_O.h"
#include "O_ODeviceModbusReply.h"

namespace {

constexpr int kSmall = 64 * 1024;
constexpr int kLarge = 1024 * 1024;
constexpr int kChunk = 4096;

QByteArray withCrc(const QByteArray& bytes)
{
    return bytes + O_O::crc16(bytes);
}

QByteArray repeated(const QByteArray& pattern, int size)
{
    QByteArray stream;
    while (stream.size() < size)
        stream += pattern;
    stream.truncate(size);
    return stream;
}

// Kinds of stream, by the benchmark's second argument.
QByteArray rtuStream(int kind, int size)
{
    switch (kind) {
    case 0:
        return QByteArray(size, '\x01'); // the slave's address
    case 1:
        return repeated(QByteArray::fromHex("0103ff"), size); // longest replies, wrong CRCs
    default:
        return repeated(QByteArray::fromHex("0103"), size);
    }
}

QByteArray tcpStream(int kind, int size)
{
    switch (kind) {
    case 0:
        return QByteArray(size, '\0');
    case 1:
        return repeated(QByteArray::fromHex("1233000000070103040001000200"), size); // another transaction
    default:
        return repeated(QByteArray::fromHex("1234000000ff"), size);
    }
}

void run(benchmark::State& state, const QByteArray& stream, const QByteArray& request,
         int (*search)(QByteArray&, const QByteArray&), bool inChunks)
{
    for (auto _ : state) {
        QByteArray buffer;
        if (inChunks) {
            for (int at = 0; at < stream.size(); at += kChunk) {
                buffer.append(stream.constData() + at, std::min(kChunk, int(stream.size()) - at));
                benchmark::DoNotOptimize(search(buffer, request));
            }
        } else {
            buffer = stream;
            benchmark::DoNotOptimize(search(buffer, request));
        }
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}

void rtuWhole(benchmark::State& state)
{
    const QByteArray request = withCrc(QByteArray::fromHex("010300000002"));
    run(state, rtuStream(int(state.range(1)), int(state.range(0))), request, &O_ODeviceModbusReply::findRtuReply,
        false);
}

void rtuChunks(benchmark::State& state)
{
    const QByteArray request = withCrc(QByteArray::fromHex("010300000002"));
    run(state, rtuStream(int(state.range(1)), int(state.range(0))), request, &O_ODeviceModbusReply::findRtuReply,
        true);
}

void tcpWhole(benchmark::State& state)
{
    const QByteArray request = QByteArray::fromHex("123400000006010300000002");
    run(state, tcpStream(int(state.range(1)), int(state.range(0))), request, &O_ODeviceModbusReply::findTcpReply,
        false);
}

void tcpChunks(benchmark::State& state)
{
    const QByteArray request = QByteArray::fromHex("123400000006010300000002");
    run(state, tcpStream(int(state.range(1)), int(state.range(0))), request, &O_ODeviceModbusReply::findTcpReply,
        true);
}

} // namespace

BENCHMARK(rtuWhole)->ArgsProduct({{kSmall, kLarge}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(rtuChunks)->ArgsProduct({{kSmall, kLarge}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(tcpWhole)->ArgsProduct({{kSmall, kLarge}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(tcpChunks)->ArgsProduct({{kSmall, kLarge}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
