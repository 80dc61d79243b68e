// Filling the PLC task tables (180 rows x 3 columns each, 65 of them when a
// whole program is opened) and announcing a refresh over a shown table.

#include <benchmark/benchmark.h>

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

#include "O_OTableBaseModel.h"

namespace {

constexpr int kRows = 180;
constexpr int kColumns = 3;
constexpr int kTables = 65;

// Sizes a table and writes every cell the way the task tables do: silent
// writes, then one announcement over the whole table.
void fill(O_OTableBaseModel &model, int seed)
{
    model.setRowCount(kRows);
    model.setColumnCount(kColumns);
    for (int r = 0; r < kRows; ++r) {
        model.setData(r, 0, QString::number(r + seed));
        model.setData(r, 1, QStringLiteral("M%1").arg(r));
        model.setData(r, 2, QStringLiteral("T%1.%2").arg(seed).arg(r));
        model.setData(r, 1, int(O_OQTableModel::Text), O_OQTableModel::QuickType);
    }
    model.setDataChanged(0, 0, kRows - 1, kColumns - 1);
}

void fillOneTable(benchmark::State &state)
{
    for (auto _ : state) {
        O_OTableBaseModel model;
        fill(model, 1);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void fillAllTables(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<O_OTableBaseModel>> tables;
        tables.reserve(kTables);
        for (int t = 0; t < kTables; ++t) {
            tables.push_back(std::make_unique<O_OTableBaseModel>());
            fill(*tables.back(), t);
        }
        benchmark::DoNotOptimize(tables.data());
        state.PauseTiming();
        tables.clear();
        state.ResumeTiming();
    }
    state.counters["cells"] = kTables * kRows * kColumns;
}

// A shown table: every loaded delegate of a changed cell reads its cell again.
void announceVisibleTable(benchmark::State &state)
{
    O_OTableBaseModel model;
    fill(model, 1);
    const QVector<int> roles = {Qt::DisplayRole, O_OQTableModel::QuickType,
                                O_OQTableModel::InputMask, O_OQTableModel::ComboBox,
                                O_OQTableModel::ComboBoxCurrentIndex, O_OQTableModel::EditStatus};
    qint64 reads = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                     [&](const QModelIndex &first, const QModelIndex &last) {
                         for (int r = first.row(); r <= last.row(); ++r)
                             for (int c = first.column(); c <= last.column(); ++c)
                                 for (int role : roles) {
                                     benchmark::DoNotOptimize(model.data(r, c, role));
                                     ++reads;
                                 }
                     });
    for (auto _ : state)
        model.setDataChanged(0, 0, kRows - 1, kColumns - 1);
    benchmark::DoNotOptimize(reads);
}

} // namespace

BENCHMARK(fillOneTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(fillAllTables)->Unit(benchmark::kMillisecond);
BENCHMARK(announceVisibleTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
