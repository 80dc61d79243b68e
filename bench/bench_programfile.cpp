// The program file of a full program: 66 tables of 179 commands and End,
// and the whole settings menu. Autosaves come while the user types, so the
// text is composed on the GUI thread within one frame (16 ms); opening a file
// fills the tables within 100 ms, below which it reads as immediate.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchFullProgram.h"
#include "O_OPLCDevice.h"
#include "O_OPLCProgramText.h"

namespace {

using FullProgram = BenchFullProgram;

void BM_ComposeProgram(benchmark::State& state)
{
    FullProgram program;
    for (auto _ : state)
        benchmark::DoNotOptimize(O_OPLCDevice::composeProgram(67, program.tables, program.menu));
}
BENCHMARK(BM_ComposeProgram)->Unit(benchmark::kMillisecond);

void BM_OpenProgram(benchmark::State& state)
{
    FullProgram program;
    const QString text = O_OPLCDevice::composeProgram(67, program.tables, program.menu);
    for (auto _ : state) {
        const O_OPLCProgramText::Reading reading = O_OPLCProgramText::parse(text);
        O_OPLCDevice::applyReading(reading, program.tables, &program.menu);
    }
}
BENCHMARK(BM_OpenProgram)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
