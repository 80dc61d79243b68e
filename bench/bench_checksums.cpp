// Throughput of the two frame checks: the Modbus CRC-16 and the controller
// check code, over a task/settings image and over a typical request frame.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "O_O.h"

namespace {

constexpr int kImageSize = 6 * 1024;
constexpr int kFrameSize = 64;

// The pattern is fixed, so every run checks the same bytes. Since 131 is odd, the low byte goes
// through all 256 values before repeating: i = 0, 1, 2 give 7, 138, 13 (269 - 256).
QByteArray sample(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 131 + 7);
    return bytes;
}

void rawCrc16(benchmark::State& state)
{
    const QByteArray data = sample(int(state.range(0)));
    // This points into `data`, which must stay alive and unmodified through the loop.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    for (auto _ : state) {
        // Hiding the pointer from the optimizer keeps the checksum from being computed once and
        // reused for every iteration.
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(O_O::crc16(bytes, data.size()));
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void byteCrc16(benchmark::State& state)
{
    const QByteArray data = sample(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(O_O::crc16(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}

void textCrc16(benchmark::State& state)
{
    // The hex text is built before the loop, so the conversion is not timed.
    const QString text = O_O::byte2HexStr(sample(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(O_O::crc16str(text));
    // Two characters count as one byte, so 128 characters count as 64 and the rate compares with
    // the byte variants.
    state.SetBytesProcessed(state.iterations() * (text.size() / 2));
}

void byteCheckCode(benchmark::State& state)
{
    const QByteArray data = sample(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(O_O::plcCheckCode(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}

void textCheckCode(benchmark::State& state)
{
    const QString text = O_O::byte2HexStr(sample(int(state.range(0))));
    // The QString argument selects the text overload; byteCheckCode passes a QByteArray.
    for (auto _ : state)
        benchmark::DoNotOptimize(O_O::plcCheckCode(text));
    state.SetBytesProcessed(state.iterations() * (text.size() / 2));
}

} // namespace

// The short frame makes fixed per-call cost visible, which the image size spreads thin.
BENCHMARK(rawCrc16)->Arg(kImageSize)->Arg(kFrameSize);
BENCHMARK(byteCrc16)->Arg(kImageSize)->Arg(kFrameSize);
BENCHMARK(textCrc16)->Arg(kImageSize)->Arg(kFrameSize);
BENCHMARK(byteCheckCode)->Arg(kImageSize)->Arg(kFrameSize);
BENCHMARK(textCheckCode)->Arg(kImageSize)->Arg(kFrameSize);

BENCHMARK_MAIN();
