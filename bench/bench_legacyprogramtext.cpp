// The older pages' program text of a full 67-task program: 66 tables of 179
// rows plus the menu, on the data object. Opening a program must feel
// instant, so reading the text into the tables and composing it again each
// take at most 100 ms.

#include <benchmark/benchmark.h>

#include "BenchFullProgram.h"
#include "BenchQtMain.h"
#include "O_ODataAdmin.h"
#include "O_OPLCDevice.h"

namespace {

QString fullProgramText()
{
    BenchFullProgram program;
    return O_OPLCDevice::composeProgram(67, program.tables, program.menu);
}

void BM_LegacyParseProgram(benchmark::State& state)
{
    O_ODataAdmin admin;
    const QString text = fullProgramText();
    for (auto _ : state) {
        QString copy = text;
        admin.analysisFileData(copy);
    }
}
BENCHMARK(BM_LegacyParseProgram)->Unit(benchmark::kMillisecond);

void BM_LegacyComposeProgram(benchmark::State& state)
{
    O_ODataAdmin admin;
    QString text = fullProgramText();
    admin.analysisFileData(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(admin.programText());
}
BENCHMARK(BM_LegacyComposeProgram)->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_QAPPLICATION_MAIN()
