// The program file of a full program: 66 tables of 179 commands and End,
// and the whole settings menu. Autosaves come while the user types, so the
// text is composed on the GUI thread within one frame (16 ms); opening a file
// fills the tables within 100 ms, below which it reads as immediate.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>

#include "O_OPLCDevice.h"
#include "O_OPLCProgramText.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"

namespace {

struct FullProgram
{
    O_OTaskTableHost host;
    O_OTaskMenu menu;
    QMap<int, O_OTaskTableModel*> tables;

    FullProgram()
    {
        for (int task = 0; task <= 65; ++task) {
            auto* table = new O_OTaskTableModel(&host);
            table->taskNumber = task;
            host.addTable(table);
            tables.insert(task, table);
            QList<O_OTaskTableModel::Pair> rows;
            for (int r = 0; r < 179; ++r) {
                switch (r % 4) {
                case 0: rows << qMakePair(QStringLiteral("Delay 00:00:01.00"), QStringLiteral("wait a second")); break;
                case 1: rows << qMakePair(QStringLiteral("Output Y00 ON"), QString()); break;
                case 2: rows << qMakePair(QStringLiteral("Jump 001"), QString()); break;
                default: rows << qMakePair(QStringLiteral("Wait X00 ON"), QStringLiteral("note")); break;
                }
            }
            rows << qMakePair(QStringLiteral("END----------------"), QString());
            table->fileToCentral(rows, true);
        }
        for (int t = 0; t < menu.taskDefault.size(); t += 2)
            menu.taskDefault[t] = 1;
    }
};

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
