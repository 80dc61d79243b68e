// One keystroke in the PLC page's search row over a full program: 66 tables
// of 179 commands and End, three columns each. The marks are set on the GUI
// thread at every keystroke, so the whole pass with its cell announcements
// must fit in one frame (16 ms).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>

#include "O_OPLC.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "SearchPLC.h"

namespace {

struct SearchedProgram
{
    O_OTaskTableHost host;
    int announced = 0;

    SearchedProgram()
    {
        for (int task = 0; task <= 65; ++task) {
            auto* table = new O_OTaskTableModel(&host);
            table->taskNumber = task;
            host.addTable(table);
            QList<O_OTaskTableModel::Pair> rows;
            for (int r = 0; r < 179; ++r) {
                switch (r % 3) {
                case 0: rows << qMakePair(QStringLiteral("Delay 00:00:01.00"), QStringLiteral("wait a second")); break;
                case 1: rows << qMakePair(QStringLiteral("Output Y00 ON"), QString()); break;
                default: rows << qMakePair(QStringLiteral("Wait X00 ON"), QStringLiteral("note")); break;
                }
            }
            rows << qMakePair(QStringLiteral("END----------------"), QString());
            table->fileToCentral(rows, true);
            // Whoever listens (the cells, the switcher) hears every change.
            QObject::connect(table, &QAbstractItemModel::dataChanged, &host, [this] { ++announced; });
        }
        O_OPLC::instance()->tableHost = &host;
    }
    ~SearchedProgram() { O_OPLC::instance()->tableHost = nullptr; }
};

void BM_SearchKeystroke(benchmark::State& state)
{
    SearchedProgram program;
    // Typing and deleting one letter: the marks change at every step.
    const QString texts[2] = {QStringLiteral("Delay"), QStringLiteral("X00")};
    int step = 0;
    for (auto _ : state)
        SearchPLC::searchTables(texts[step++ % 2]);
    state.counters["announced"] = program.announced;
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
