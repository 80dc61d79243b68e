// Cost of the device base's framer over answers that no condition takes, at
// 64 KiB, 256 KiB and 1 MiB fed in 4 KiB reads: the framer is linear when the
// time grows with the size (bytes/s stays flat). The answers start as the
// reply the condition waits for and never end as it (a tail or the count of
// a separator that never comes), or match no head at all, on bytes and on
// hex text. A 410 kB answer to a restart request, in one read and then read
// by read of one byte, is timed on its own. The `Scan` variants time the
// length-by-length scan the framer replaced (the tests' reference), on the
// sizes it finishes in seconds.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "FramerConditions.h"
#include "O_ODeviceFramer.h"
#include "ReferenceFramer.h"

namespace {

constexpr int kChunk = 4096;
constexpr int kRestartAnswer = 410 * 1000;
constexpr int kLaterReads = 16;

using Condition = O_ODeviceFramer::Condition;

// The older controller's restart request: its reply is F9 A0, two bytes, F9.
Condition restart()
{
    Condition c;
    c.headBytes = {QByteArray::fromHex("F9A0")};
    c.expectSizes = {4};
    c.backBytes = {QByteArray::fromHex("F9")};
    c.minSize = 4;
    return c;
}

Condition restartOnHexText()
{
    Condition c;
    c.hexText = true;
    c.headBytes = {QByteArrayLiteral("f9a0")};
    c.expectSizes = {8};
    c.backBytes = {QByteArrayLiteral("f9")};
    c.minSize = 8;
    return c;
}

struct Case {
    Condition condition;
    QByteArray answer;
};

// Kinds, by the benchmark's second argument.
Case answerOf(int kind, int size)
{
    switch (kind) {
    case 0: // the restart reply's head, then no F9 ever
        return {restart(), QByteArray::fromHex("F9A0") + QByteArray(size - 2, '\x55')};
    case 1: // "Model:", then a line that never ends
        return {TestSupport::plcInformationCondition(), QByteArrayLiteral("Model:") + QByteArray(size - 6, 'x')};
    case 2: // bytes that start no reply
        return {restart(), QByteArray(size, '\x55')};
    default: // the restart reply's head on hex text, then no f9 ever
        return {restartOnHexText(), QByteArrayLiteral("f9a0") + QByteArray(size - 4, '5')};
    }
}

using TakeFrame = QByteArray (*)(QByteArray&, Condition&);

template <TakeFrame takeFrame>
void readsOf4KiB(benchmark::State& state)
{
    const Case c = answerOf(int(state.range(1)), int(state.range(0)));
    for (auto _ : state) {
        QByteArray buffer;
        for (int at = 0; at < c.answer.size(); at += kChunk) {
            buffer.append(c.answer.constData() + at, std::min(kChunk, int(c.answer.size()) - at));
            // A device sets its condition again for every read.
            Condition condition = c.condition;
            benchmark::DoNotOptimize(takeFrame(buffer, condition));
        }
        state.counters["kept"] = buffer.size();
    }
    state.SetBytesProcessed(state.iterations() * c.answer.size());
}

template <TakeFrame takeFrame>
void restartAnswerThenSingleBytes(benchmark::State& state)
{
    const Case c = answerOf(int(state.range(0)), kRestartAnswer);
    for (auto _ : state) {
        QByteArray buffer = c.answer;
        Condition first = c.condition;
        benchmark::DoNotOptimize(takeFrame(buffer, first));
        for (int i = 0; i < kLaterReads; ++i) {
            buffer.append('\x55');
            Condition condition = c.condition;
            benchmark::DoNotOptimize(takeFrame(buffer, condition));
        }
        state.counters["kept"] = buffer.size();
    }
}

// The last read alone, after the first: what every later read costs.
template <TakeFrame takeFrame>
void restartAnswerOneLaterRead(benchmark::State& state)
{
    const Case c = answerOf(int(state.range(0)), kRestartAnswer);
    QByteArray buffer = c.answer;
    Condition first = c.condition;
    takeFrame(buffer, first);
    for (auto _ : state) {
        buffer.append('\x55');
        Condition condition = c.condition;
        benchmark::DoNotOptimize(takeFrame(buffer, condition));
    }
    state.counters["kept"] = buffer.size();
}

constexpr TakeFrame framer = &O_ODeviceFramer::takeFrame;
constexpr TakeFrame lengthByLength = &TestSupport::referenceTakeFrame;

} // namespace

BENCHMARK_TEMPLATE(readsOf4KiB, framer)
    ->ArgsProduct({{64 * 1024, 256 * 1024, 1024 * 1024}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(restartAnswerThenSingleBytes, framer)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(restartAnswerOneLaterRead, framer)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The replaced scan: bytes that start nothing at every size, answers that
// start a reply up to a quarter of a mebibyte (a mebibyte takes minutes).
BENCHMARK_TEMPLATE(readsOf4KiB, lengthByLength)
    ->ArgsProduct({{64 * 1024, 256 * 1024, 1024 * 1024}, {2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(readsOf4KiB, lengthByLength)
    ->ArgsProduct({{64 * 1024, 256 * 1024}, {0, 1, 3}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(restartAnswerThenSingleBytes, lengthByLength)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(restartAnswerOneLaterRead, lengthByLength)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
