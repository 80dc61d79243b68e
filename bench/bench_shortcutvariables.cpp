// One full shortcut-variable refresh: 65 task tables of 180 rows follow a
// full definitions task of 178 definitions. It runs on the GUI thread 30 ms
// after each definition edit, so it must stay well below the 100 ms at which
// the pause after a keystroke is felt.

#include <benchmark/benchmark.h>

#include <QString>
#include <QVector>

#include <memory>

#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"

namespace {

constexpr int kTables = 65;
constexpr int kRows = 179;  // plus the End row: 180 numbered rows

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

void load(O_OTaskTableModel& table, const QStringList& details)
{
    table.setRowCount(0);
    table.setRowCount(details.size() + 1);
    for (int r = 0; r < details.size(); ++r) {
        table.setItemText(r, Explain, details.at(r));
        table.setItemText(r, Command, O_OCommandTableModel::explainToCmd(table.taskNumber, details.at(r), true));
    }
    table.setItemText(details.size(), Explain, O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End));
    table.modifyVerticalHeader();
}

QStringList definitions()
{
    QStringList d;
    for (int i = 0; i <= 24; ++i)
        d << "T" + two(i) + "  00:01:30.50";
    for (int i = 0; i <= 49; ++i)
        d << "Aval" + two(i) + "  04.75 V/mA";
    for (int i = 0; i <= 49; ++i)
        d << "Cval" + two(i) + "  00000100Ts";
    for (int i = 0; i <= 24; ++i)
        d << "Sval" + two(i) + "  012.50 KHz";
    for (int i = 0; i <= 24; ++i)
        d << "Lval" + two(i) + "  0100.00 mm/[]";
    d << "M-Ai00  00.00 V/mA " << "M-Ai01  00.00 V/mA " << "Current Time";
    return d;
}

// Every row of every task refers to something: timers, values, plain steps.
QStringList taskRows(int task)
{
    QStringList rows;
    for (int r = 0; r < kRows; ++r) {
        const int n = (r + task) % 50;
        switch (r % 4) {
        case 0:
            rows << "T" + two(n % 25) + " 00:00:00.00";
            break;
        case 1:
            rows << "Wait Aval" + two(n) + ">01.00";
            break;
        case 2:
            rows << "C" + two(n) + "=Cval" + two(n);
            break;
        default:
            rows << "Delay 00:00:" + two(n % 60) + ".00";
        }
    }
    return rows;
}

void fullRefresh(benchmark::State& state)
{
    O_OTaskTableHost host;
    host.setTaskType(67);
    std::vector<std::unique_ptr<O_OTaskTableModel>> tables;
    for (int task = 0; task <= 65; ++task) {
        tables.emplace_back(new O_OTaskTableModel);
        tables.back()->taskNumber = task;
        host.addTable(tables.back().get());
    }
    const QStringList defs = definitions();
    if (defs.size() != 178) {
        state.SkipWithError("the definitions task must hold 178 definitions");
        return;
    }
    load(*tables.at(65), defs);
    for (int task = 0; task < kTables; ++task)
        load(*tables.at(task), taskRows(task));

    // Alternate two times, so every refresh rewrites every timer row.
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i <= 24; ++i)
            tables.at(65)->setItemText(i, Explain, "T" + two(i) + (flip ? "  00:02:00.00" : "  00:01:30.50"));
        flip = !flip;
        state.ResumeTiming();
        tables.at(65)->shortcutVariableToOther();
    }
    state.counters["rows"] = kTables * (kRows + 1);
}

} // namespace

BENCHMARK(fullRefresh)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
